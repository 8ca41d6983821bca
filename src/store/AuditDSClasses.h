#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"
#include "store/RecordFields.h"

// One entry of the audit trail (table AuditLog): who (user and desk) did what to which record
// when. A changed field has an entry of its own with its old and new value; passwords and card
// data never have values here.
class TAuditEntry {
public:
    TAuditEntry() = default;
    virtual ~TAuditEntry() = default;

    void LoadFromDataSet(const TDataSet& dataSet);
    void Assign(const TAuditEntry& other);
    static const TFieldBindings<TAuditEntry>& Fields();

    OSTRAKON_FIELD(int, ID)
    OSTRAKON_FIELD(QString, LogTime)
    OSTRAKON_FIELD(QString, UserID)
    OSTRAKON_FIELD(QString, UserName)
    OSTRAKON_FIELD(QString, Desk)
    OSTRAKON_FIELD(QString, Action)
    OSTRAKON_FIELD(QString, RecordKind)
    OSTRAKON_FIELD(QString, RecordID)
    OSTRAKON_FIELD(QString, RecordName)
    OSTRAKON_FIELD(QString, Field)
    OSTRAKON_FIELD(QString, OldValue)
    OSTRAKON_FIELD(QString, NewValue)
};

class TAuditList : public TOwningList<TAuditEntry> {
public:
    using TOwningList<TAuditEntry>::Delete;
};

// The audit list's grid: time, user, desk, action, record kind, record, field, old, new.
class TAuditDataSource : public TListDataSource<TAuditList> {
public:
    static constexpr int ColumnTotal = 9;
    using TListDataSource::TListDataSource;

protected:
    int ColumnCount() const override { return ColumnTotal; }
    QVariant RecordValue(const TAuditEntry& record, int column) const override;
};

// The words the audit trail writes in its Action column.
namespace AuditAction {
inline const char* const Created = "Created";
inline const char* const Changed = "Changed";
inline const char* const Deleted = "Deleted";
inline const char* const LineAdded = "Room added";
inline const char* const LineRemoved = "Room removed";
inline const char* const LineChanged = "Room changed";
inline const char* const CheckedIn = "Checked in";
inline const char* const CheckedOut = "Checked out";
inline const char* const NoShow = "No show";
inline const char* const Undone = "Undone";
inline const char* const StayShortened = "Stay shortened";
inline const char* const PasswordChanged = "Password changed";
inline const char* const Backup = "Backup";
inline const char* const Restore = "Restore";
inline const char* const SettingChanged = "Setting changed";
inline const char* const PaymentTaken = "Payment taken";
inline const char* const PaymentRemoved = "Payment removed";
inline const char* const InvoiceIssued = "Invoice issued";
} // namespace AuditAction
