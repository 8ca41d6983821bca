#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"
#include "store/RecordFields.h"

// A staff account (table SysUser). Password holds its stored form
// (PasswordUtils), never the password itself.
class TSysUser {
public:
    TSysUser() = default;
    virtual ~TSysUser() = default;

    void LoadFromDataSet(const TDataSet& dataSet);
    void Assign(const TSysUser& other);
    static const TFieldBindings<TSysUser>& Fields();

    // Role 1 manages rooms, room types and users and may restore a backup; role 2 is the rest
    // of the staff.
    static constexpr int AdministratorRole = 1;
    static constexpr int StaffRole = 2;
    // The account every database starts with: it cannot be deleted and stays an administrator.
    static QString BuiltInAdministratorID()
    {
        return QStringLiteral("{0CB966CE-97FC-4E06-8E42-BC7946880687}");
    }

    bool IsAdministrator() const { return RoleID() == AdministratorRole; }
    // An administrator who is available: one who keeps the hotel's setup in someone's hands.
    bool IsActiveAdministrator() const { return IsAdministrator() && Status() == 1; }

    OSTRAKON_FIELD(QString, ID)
    OSTRAKON_FIELD(QString, Name)
    OSTRAKON_FIELD(QString, Code)
    OSTRAKON_FIELD(QString, Password)
    OSTRAKON_FIELD(QString, Phone)
    OSTRAKON_FIELD(int, Status)
    OSTRAKON_FIELD(int, RoleID)
    OSTRAKON_FIELD(int, IsDelete)
};

class TSysUserList : public TOwningList<TSysUser> {
public:
    using TOwningList<TSysUser>::Delete;
};

// The staff accounts; the status column is drawn as a check box (ticked for 1).
class TSysUserDataSource : public TListDataSource<TSysUserList> {
public:
    static constexpr int ColumnTotal = 4;
    using TListDataSource::TListDataSource;

protected:
    int ColumnCount() const override { return ColumnTotal; }
    QVariant RecordValue(const TSysUser& record, int column) const override;
};
