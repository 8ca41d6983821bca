#pragma once

#include "admin/SysUserEditFrm.h"
#include "store/SysUserDSClasses.h"
#include "ui/RecordSectionFrm.h"

// The staff accounts: live users whose names begin with the filter, edited with the user editor.
// The built-in administrator cannot be deleted. The section keeps its own list: the accounts the
// login dialog offers are read once at start.
class TAdminSectionForm : public TRecordListSection<TSysUserList, TSysUserDataSource, TSysUserEditForm,
                                                    &TSysUserEditForm::BindUser> {
    Q_OBJECT
public:
    explicit TAdminSectionForm(QWidget* parent = nullptr);

protected:
    void LoadRecords(TSysUserList& list, const QString& filter) override;
    bool MayDeleteRecord(const TSysUser& user) override;
    bool DeleteRecordFromDatabase(const TSysUser& user) override;
};
