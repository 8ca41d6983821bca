#pragma once

#include "ui/DialogBaseFrm.h"

#include <memory>

class TBalloonHint;
class TSysUserList;

namespace Ui {
class TLoginForm;
}

// The login dialog that stands between start-up and the main window: the user picks a name,
// types the password and the data manager's Login decides. It tells its outcome only through
// FrameManager->CurrentUser(): after a successful login that user has an ID. The keyboard starts
// in the password box and goes back there, with the text selected, after each failure. Five
// failed attempts each show a balloon beside the password box; the sixth says in an error box
// that the program ends, and closes the dialog. There is no cancel button;
// closing the window by its title bar means nobody logged in. The balloon goes away when the
// window is repainted as a whole; it hides itself when the keyboard focus moves, which also
// happens when the window or its panel becomes active.
class TLoginForm : public TDialogBaseForm {
    Q_OBJECT
public:
    static constexpr int MaxAttempts = 6;

    explicit TLoginForm(QWidget* parent = nullptr);
    ~TLoginForm() override;

    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void FillUserList();
    void ShowPasswordError();

    std::unique_ptr<Ui::TLoginForm> ui;
    TBalloonHint* MainHint;
    TSysUserList* FUserList = nullptr; // owned by the data manager
    int FFailedCount = 0;
};
