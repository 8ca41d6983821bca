#pragma once

#include "ui/RecordEditFrm.h"

#include <memory>

class TSysUser;

namespace Ui {
class TSysUserEditForm;
}

// The staff account editor. Every account saved here gets role 1; the password is never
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
    void SaveRecord() override;

private:
    std::unique_ptr<Ui::TSysUserEditForm> ui;
    TSysUser* FUser = nullptr;
};
