#include "admin/LoginFrm.h"

#include "store/FrameManagerClasses.h"
#include "store/SysUserDSClasses.h"
#include "ui/UiUtils.h"
#include "ui/widgets/BalloonHint.h"

#include "ui_LoginFrm.h"

#include <QKeyEvent>
#include <QPaintEvent>

namespace {

// Where the balloon's callout points, from the window's outer top-left corner: just under the
// password editor.
const QPoint HintOffset(96, 160);

QString DefaultPasswordError()
{
    return QStringLiteral("Incorrect password. Please, try again.") + QChar(13) +
           QStringLiteral("All user have an empty default password.");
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
        done(mrCancel);
        return;
    }
    ShowPasswordError();
}

void TLoginForm::ShowPasswordError()
{
    const QString text = ComponentCaption(QStringLiteral("PasswordError"), DefaultPasswordError());
    MainHint->ShowHint(frameGeometry().topLeft() + HintOffset, BalloonText(text));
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
