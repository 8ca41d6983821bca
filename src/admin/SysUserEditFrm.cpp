#include "admin/SysUserEditFrm.h"

#include "store/FrameManagerClasses.h"
#include "store/PasswordUtils.h"
#include "store/SysUserDSClasses.h"
#include "ui/UiUtils.h"
#include "ui_SysUserEditFrm.h"

TSysUserEditForm::TSysUserEditForm(QWidget* parent)
    : TRecordEditForm(QStringLiteral("SysUserEditForm"), QStringLiteral("UserExist"),
                      QStringLiteral("This user exists"), parent),
      ui(std::make_unique<Ui::TSysUserEditForm>())
{
    ui->setupUi(this);
    setFixedSize(size());
    SetEditButtons(ui->btnOK, ui->btnCancel);
    connect(ui->edtName, &QLineEdit::textChanged, this, &TSysUserEditForm::edtNamePropertiesChange);
    FormCreate();
}

TSysUserEditForm::~TSysUserEditForm() = default;

void TSysUserEditForm::FormCreate()
{
    ApplyDefaultFont(this);
    SetCaption(ui->lblName, QStringLiteral("&Name"));
    SetCaption(ui->lblCode, QStringLiteral("Co&de"));
    SetCaption(ui->lblPhone, QStringLiteral("P&hone"));
    SetCaption(ui->edtStatus, QStringLiteral("&Available"));
    SetCaption(ui->btnOK, QStringLiteral("&OK"));
    SetCaption(ui->btnCancel, QStringLiteral("&Cancel"));
}

void TSysUserEditForm::BindUser(TSysUser& user)
{
    FUser = &user;
    const bool existing = !user.ID().isEmpty();
    SetRecordTitle(existing, QStringLiteral("Edit User"), QStringLiteral("Add User"));
    if (existing) {
        ui->edtName->setText(user.Name());
        ui->edtCode->setText(user.Code());
        ui->edtPhone->setText(user.Phone());
        ui->edtStatus->setChecked(user.Status() == 1);
    } else {
        ui->edtStatus->setChecked(false);
        user.SetPassword(PasswordHash(QString()));
    }
    UpdateOkState();
}

void TSysUserEditForm::edtNamePropertiesChange()
{
    UpdateOkState();
}

bool TSysUserEditForm::CanSave() const
{
    return !ui->edtName->text().isEmpty();
}

bool TSysUserEditForm::NameExists() const
{
    return FrameManager->UserNameExists(FUser->ID(), ui->edtName->text());
}

void TSysUserEditForm::SaveRecord()
{
    FUser->SetName(ui->edtName->text());
    FUser->SetCode(ui->edtCode->text());
    FUser->SetPhone(ui->edtPhone->text());
    FUser->SetStatus(ui->edtStatus->isChecked() ? 1 : 0);
    FUser->SetRoleID(1);
    FrameManager->SaveUser(*FUser);
}
