/*
 * Runs the change-password dialog: the constructor builds the generated widgets, wires OK and
 * Cancel and sets the captions. OK first compares the new password with its confirmation and only
 * then hands the old and new password to the data manager. The dialog closes with the OK result
 * only when that call returns without throwing; on a mismatch or on any exception a message is
 * shown and the dialog stays open.
 */
#include "admin/PasswordFrm.h"

#include "store/FrameManagerClasses.h"
#include "ui/UiUtils.h"

#include "ui_PasswordFrm.h"

TPasswordForm::TPasswordForm(QWidget* parent)
    : TDialogBaseForm(QStringLiteral("PasswordForm"), parent), ui(std::make_unique<Ui::TPasswordForm>())
{
    ui->setupUi(this);
    SetDialogButtons(ui->btnOK, nullptr);
    connect(ui->btnOK, &QPushButton::clicked, this, &TPasswordForm::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TPasswordForm::btnCancelClick);
    // FormCreate needs the widgets that setupUi made, so it runs last.
    FormCreate();
}

TPasswordForm::~TPasswordForm() = default;

void TPasswordForm::FormCreate()
{
    ApplyDefaultFont(this);
    SetTitleCaption(QStringLiteral("Caption"), QStringLiteral("Change Password"));
    SetCaption(ui->lblOldPassword, QStringLiteral("O&ld Password"));
    SetCaption(ui->lblNewPassword, QStringLiteral("&New Password"));
    SetCaption(ui->lblConfirmPassword, QStringLiteral("Con&firm"));
    SetCaption(ui->btnOK, QStringLiteral("&OK"));
    SetCaption(ui->btnCancel, QStringLiteral("&Cancel"));
}

void TPasswordForm::btnOKClick()
{
    // Compared exactly as typed, case and spaces included; on a mismatch the data manager is never
    // reached, so the old password is not checked either.
    if (ui->edtNewPassword->text() != ui->edtConfirmPassword->text()) {
        ShowInfo(this, ComponentCaption(
                           QStringLiteral("ConfirmFail"),
                           QStringLiteral("The password was not correctly confirmed. Please ensure that "
                                          "the password and confirmation match exactly.")));
        return;
    }
    try {
        // Any exception from this call, whatever its cause, ends in the same old-password message
        // below.
        FrameManager->ChangePassword(ui->edtOldPassword->text(), ui->edtNewPassword->text());
    } catch (...) {
        // Whatever went wrong, the user is told only that the old password did not match: the
        // error's own text could reveal more than a password dialog should.
        ShowInfo(this, ComponentCaption(QStringLiteral("PasswordError"),
                                        QStringLiteral("The old password do not match.")));
        return;
    }
    ShowInfo(this, ComponentCaption(QStringLiteral("Success"),
                                    QStringLiteral("The password has been updated successfully.")));
    done(mrOk);
}

void TPasswordForm::btnCancelClick()
{
    done(mrCancel);
}
