/*
 * Reads audit entries from a data set through a shared table of field bindings, and maps an
 * entry's fields to the nine columns of the audit grid.
 */
#include "store/AuditDSClasses.h"

void TAuditEntry::LoadFromDataSet(const TDataSet& dataSet)
{
    TRecordReader<TAuditEntry>(dataSet).Read(*this);
}

void TAuditEntry::Assign(const TAuditEntry& other)
{
    *this = other;
}

const TFieldBindings<TAuditEntry>& TAuditEntry::Fields()
{
    using R = TAuditEntry;
    // The table is built once, on the first call; each binding ties a data set column name to a
    // member.
    static const TFieldBindings<R> fields{
        IntegerField<R>("ID", &R::FID),
        DateTimeField<R>("LogTime", &R::FLogTime),
        TextField<R>("UserID", &R::FUserID),
        TextField<R>("UserName", &R::FUserName),
        TextField<R>("Desk", &R::FDesk),
        TextField<R>("Action", &R::FAction),
        TextField<R>("RecordKind", &R::FRecordKind),
        TextField<R>("RecordID", &R::FRecordID),
        TextField<R>("RecordName", &R::FRecordName),
        TextField<R>("Field", &R::FField),
        TextField<R>("OldValue", &R::FOldValue),
        TextField<R>("NewValue", &R::FNewValue),
    };
    return fields;
}

QVariant TAuditDataSource::RecordValue(const TAuditEntry& record, int column) const
{
    // Cases 0 to 8 follow the grid's header order, and ID, UserID and RecordID are read but never
    // shown. Any other column gets an empty QVariant.
    switch (column) {
    case 0:
        return record.LogTime();
    case 1:
        return record.UserName();
    case 2:
        return record.Desk();
    case 3:
        return record.Action();
    case 4:
        return record.RecordKind();
    case 5:
        return record.RecordName();
    case 6:
        return record.Field();
    case 7:
        return record.OldValue();
    case 8:
        return record.NewValue();
    default:
        return {};
    }
}
