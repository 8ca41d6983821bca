#pragma once

#include "ui/DialogBaseFrm.h"

#include <memory>

namespace Ui {
class TPasswordForm;
}

// Changes the password of the logged-in user: the old password, the new one and its
// confirmation. OK closes the dialog (result OK) only after the data manager stored the new
// password; a confirmation that differs or a wrong old password is told and the dialog stays
// open with everything as typed.
class TPasswordForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TPasswordForm(QWidget* parent = nullptr);
    ~TPasswordForm() override;

    void btnOKClick();
    void btnCancelClick();

private:
    void FormCreate();

    std::unique_ptr<Ui::TPasswordForm> ui;
};
