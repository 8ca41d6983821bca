/*
 * Reads lookup items from query rows through their field bindings, answers list indexes past the
 * end with the last item, and gives a grid four columns per item: name, code, description and
 * identifier. Fields() builds the bindings on its first call, and TRecordReader uses them to
 * resolve column names and fill each member.
 */
#include "store/LookupDSClasses.h"

void TLookup::LoadFromDataSet(const TDataSet& dataSet)
{
    TRecordReader<TLookup>(dataSet).Read(*this);
}

void TLookup::Assign(const TLookup& other)
{
    *this = other;
}

const TFieldBindings<TLookup>& TLookup::Fields()
{
    using R = TLookup;
    // Static because each TRecordReader keeps only a reference to this vector, so it must outlive
    // every reader.
    static const TFieldBindings<R> fields{
        TextField<R>("ID", &R::FID),
        TextField<R>("Code", &R::FCode),
        TextField<R>("Name", &R::FName),
        TextField<R>("Description", &R::FDescription),
        IntegerField<R>("LookupID", &R::FLookupID),
        IntegerField<R>("IsSystem", &R::FIsSystem),
        IntegerField<R>("IsDelete", &R::FIsDelete),
    };
    return fields;
}

TLookup* TLookupList::Items(int index) const
{
    // An empty list has no last item: index Count()-1 = -1 raises the index error.
    if (index >= Count())
        index = Count() - 1;
    return TNamedItemList<TLookup>::Items(index);
}

QVariant TLookupDataSource::RecordValue(const TLookup& record, int column) const
{
    switch (column) {
    case 0:
        return record.Name();
    case 1:
        return record.Code();
    case 2:
        return record.Description();
    case 3:
        return record.ID();
    default:
        return {};
    }
}
