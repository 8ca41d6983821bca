#include "admin/LoginFrm.h"

#include "store/FrameManagerClasses.h"
#include "store/SysUserDSClasses.h"
#include "ui/UiUtils.h"
#include "ui/widgets/BalloonHint.h"

#include "ui_LoginFrm.h"

#include <QKeyEvent>
#include <QPaintEvent>

namespace {

QString DefaultPasswordError()
{
    return QStringLiteral("Incorrect password. Please, try again.") + QChar(13) +
           QStringLiteral("All user have an empty default password.");
}

QString DefaultTooManyAttempts()
{
    return QStringLiteral("The password was wrong %1 times. The program will close now.")
        .arg(TLoginForm::MaxAttempts);
}

// Caption texts break their lines with a carriage return alone; Qt draws that as a space, so the
// balloon gets a line feed in its place.
QString BalloonText(QString text)
{
    return text.replace(QChar(13), QChar(10));
}

} // namespace

TLoginForm::TLoginForm(QWidget* parent)
    : TDialogBaseForm(QStringLiteral("LoginForm"), parent), ui(std::make_unique<Ui::TLoginForm>())
{
    ui->setupUi(this);
    SetCentreOnScreen(true);
    SetDialogButtons(ui->btnOK, nullptr);
    MainHint = new TBalloonHint(this);
    MainHint->setObjectName(QStringLiteral("MainHint"));
    connect(ui->btnOK, &QPushButton::clicked, this, &TLoginForm::btnOKClick);
}

TLoginForm::~TLoginForm() = default;

void TLoginForm::showEvent(QShowEvent* event)
{
    FormShow();
    TDialogBaseForm::showEvent(event);
}

void TLoginForm::FormShow()
{
    ApplyDefaultFont(this);
    setWindowTitle(ApplicationTitle());
    SetCaption(ui->btnOK, QStringLiteral("&OK"));
    SetCaption(ui->lblUserName, QStringLiteral("&Username"));
    SetCaption(ui->lblPassword, QStringLiteral("&Password"));
    LimitEditLengths(ui->MainPanel);
    FFailedCount = 0;
    FillUserList();
    ui->btnOK->setEnabled(true);
    // Typing goes into the password box at once: a letter typed into the user list would pick
    // another user, and Enter would then log that one in.
    ui->edtPassword->setFocus();
}

void TLoginForm::FillUserList()
{
    FUserList = FrameManager->Users();
    ui->cbbUserName->clear();
    for (int i = 0; i < FUserList->Count(); ++i)
        ui->cbbUserName->addItem(FUserList->Items(i)->Name());
    ui->cbbUserName->setCurrentIndex(0);
}

void TLoginForm::btnOKClick()
{
    // Taking the focus makes the editors hand over what was typed.
    if (ui->btnOK->isEnabled() && ui->btnOK->isVisible() && ui->btnOK->focusPolicy() != Qt::NoFocus)
        ui->btnOK->setFocus();
    const QString password = ui->edtPassword->text();
    const TSysUser* user = FUserList->Items(ui->cbbUserName->currentIndex());
    if (!FrameManager->Login(user->ID(), password).isEmpty()) {
        done(mrOk);
        return;
    }
    ++FFailedCount;
    if (FFailedCount >= MaxAttempts) {
        // The program ends with this dialog; say so, or it looks like a crash.
        ShowError(this, ComponentCaption(QStringLiteral("TooManyAttempts"), DefaultTooManyAttempts()));
        done(mrCancel);
        return;
    }
    // What is typed next replaces the wrong password instead of going to OK, where Enter would
    // count the same wrong password again.
    ui->edtPassword->setFocus();
    ui->edtPassword->selectAll();
    ShowPasswordError();
}

// The balloon points at the password box and leaves it and OK uncovered, so the user sees what
// is typed and where Enter goes.
void TLoginForm::ShowPasswordError()
{
    const QString text = ComponentCaption(QStringLiteral("PasswordError"), DefaultPasswordError());
    MainHint->ShowHintAt(ui->edtPassword, BalloonText(text), {ui->btnOK});
}

void TLoginForm::paintEvent(QPaintEvent* event)
{
    // Only a repaint of the whole window (uncovered, restored) takes the balloon away; a control
    // redrawing itself, such as the OK button after the click that opened the balloon, does not.
    if (event->rect().contains(rect()))
        MainHint->HideHint();
    TDialogBaseForm::paintEvent(event);
}

void TLoginForm::keyPressEvent(QKeyEvent* event)
{
    // Without a cancel button Esc closes nothing: leaving without a login takes the close box.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    TDialogBaseForm::keyPressEvent(event);
}
