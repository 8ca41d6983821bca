/*
 * Edits one staff account bound by BindUser, which must come before any of the overridden hooks,
 * since they all read FUser. BindUser fills the fields from the record or, for a new one with an
 * empty ID, clears the boxes and gives it the hash of the empty password. CanSave, NameExists and
 * MaySave are the checks the base edit form asks for, and SaveRecord writes the fields back into
 * the bound record and has the data manager store it.
 */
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
    // The window keeps its designed size and cannot be resized.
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
    SetCaption(ui->edtAdministrator, QStringLiteral("Ad&ministrator"));
    SetCaption(ui->btnOK, QStringLiteral("&OK"));
    SetCaption(ui->btnCancel, QStringLiteral("&Cancel"));
}

void TSysUserEditForm::BindUser(TSysUser& user)
{
    FUser = &user;
    // An empty ID marks a record that has not been stored yet.
    const bool existing = !user.ID().isEmpty();
    SetRecordTitle(existing, QStringLiteral("Edit User"), QStringLiteral("Add User"));
    if (existing) {
        ui->edtName->setText(user.Name());
        ui->edtCode->setText(user.Code());
        ui->edtPhone->setText(user.Phone());
        ui->edtStatus->setChecked(user.Status() == 1);
        ui->edtAdministrator->setChecked(user.IsAdministrator());
    } else {
        ui->edtStatus->setChecked(false);
        ui->edtAdministrator->setChecked(false);
        user.SetPassword(PasswordHash(QString()));
    }
    // The built-in administrator stays one, so the hotel always has an account that can manage it.
    if (IsBuiltInAdministrator()) {
        ui->edtAdministrator->setChecked(true);
        ui->edtAdministrator->setEnabled(false);
    }
    // Sets the OK state for the name just loaded; after this, each edit of the name repeats it
    // through edtNamePropertiesChange.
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
    // The record's own ID goes along with the typed name, which is empty for a new account.
    return FrameManager->UserNameExists(FUser->ID(), ui->edtName->text());
}

bool TSysUserEditForm::IsBuiltInAdministrator() const
{
    return FUser->ID() == TSysUser::BuiltInAdministratorID();
}

// Demoting or disabling the last available administrator would leave no one who may manage
// rooms, room types and users.
bool TSysUserEditForm::MaySave()
{
    // Example: an available administrator whose Available box is cleared gives staysActive false;
    // if the data manager finds no other administrator, the save is refused with the message
    // below. A user who was not an active administrator before is always let through.
    const bool staysActive = ui->edtAdministrator->isChecked() && ui->edtStatus->isChecked();
    if (!FUser->IsActiveAdministrator() || staysActive || FrameManager->OtherAdministratorExists(FUser->ID()))
        return true;
    ShowInfo(this, ComponentCaption(QStringLiteral("LastAdministrator"),
                                    QStringLiteral("This is the last available administrator: it must stay "
                                                   "an available administrator.")));
    return false;
}

void TSysUserEditForm::SaveRecord()
{
    FUser->SetName(ui->edtName->text());
    FUser->SetCode(ui->edtCode->text());
    FUser->SetPhone(ui->edtPhone->text());
    FUser->SetStatus(ui->edtStatus->isChecked() ? 1 : 0);
    // The built-in administrator is stored with the administrator role even if its box were
    // unchecked.
    const bool administrator = ui->edtAdministrator->isChecked() || IsBuiltInAdministrator();
    FUser->SetRoleID(administrator ? TSysUser::AdministratorRole : TSysUser::StaffRole);
    FrameManager->SaveUser(*FUser);
}
