/*
 * Maps rows of SysUser onto TSysUser through the field bindings and gives the staff grid its four
 * columns.
 */
#include "store/SysUserDSClasses.h"

void TSysUser::LoadFromDataSet(const TDataSet& dataSet)
{
    TRecordReader<TSysUser>(dataSet).Read(*this);
}

void TSysUser::Assign(const TSysUser& other)
{
    *this = other;
}

const TFieldBindings<TSysUser>& TSysUser::Fields()
{
    using R = TSysUser;
    // Each binding ties a column name of the data set to a member; LoadFromDataSet reads a row
    // through them with TRecordReader.
    static const TFieldBindings<R> fields{
        TextField<R>("ID", &R::FID),
        TextField<R>("Name", &R::FName),
        TextField<R>("Code", &R::FCode),
        TextField<R>("Password", &R::FPassword),
        TextField<R>("Phone", &R::FPhone),
        IntegerField<R>("Status", &R::FStatus),
        IntegerField<R>("RoleID", &R::FRoleID),
        IntegerField<R>("IsDelete", &R::FIsDelete),
    };
    return fields;
}

QVariant TSysUserDataSource::RecordValue(const TSysUser& record, int column) const
{
    // Column 3 returns the raw Status number, which the grid draws as a check box.
    switch (column) {
    case 0:
        return record.Name();
    case 1:
        return record.Code();
    case 2:
        return record.Phone();
    case 3:
        return record.Status();
    default:
        return {};
    }
}
