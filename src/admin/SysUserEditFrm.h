#pragma once

#include "ui/RecordEditFrm.h"

#include <memory>

class TSysUser;

namespace Ui {
class TSysUserEditForm;
}

// The staff account editor. The "Administrator" box gives role 1 (checked) or 2; a new account
// starts as other staff, the built-in administrator stays an administrator, and the last
// available administrator can be neither demoted nor made unavailable. The password is never
// changed here (a new account starts with the empty password).
class TSysUserEditForm : public TRecordEditForm {
    Q_OBJECT
public:
    explicit TSysUserEditForm(QWidget* parent = nullptr);
    ~TSysUserEditForm() override;

    void BindUser(TSysUser& user);

    void FormCreate();
    void edtNamePropertiesChange();

protected:
    bool CanSave() const override;
    bool NameExists() const override;
    bool MaySave() override;
    void SaveRecord() override;

private:
    bool IsBuiltInAdministrator() const;

    std::unique_ptr<Ui::TSysUserEditForm> ui;
    TSysUser* FUser = nullptr;
};
