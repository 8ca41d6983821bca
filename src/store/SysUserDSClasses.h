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
