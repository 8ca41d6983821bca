/*
 * Builds the about box that fades in. The constructor sets up the designed controls, styles the
 * e-mail label as a link and starts the fade timer. Each showing fills the fixed texts, makes the
 * box fully transparent and centres it on the primary screen. Each timer tick raises FAlpha by
 * FadeStep until the sum reaches FadeEnd; then the box becomes fully opaque and the timer stops.
 * FAlpha is the state that the timer and SetOpacity share.
 */
#include "ui/AboutFrm.h"

#include "ui/UiUtils.h"
#include "ui/widgets/ImageButton.h"

#include "ui_AboutFrm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

// The divisor that turns the integer alpha into Qt's window opacity, which runs from 0.0 to 1.0.
const int OpaqueAlpha = 255;
const QColor LinkColour(0, 0, 128); // navy

} // namespace

QString TAboutForm::ProductVersion()
{
    return QStringLiteral("4.3");
}

QString TAboutForm::FileVersion()
{
    return QStringLiteral("4.3.8.26");
}

QString TAboutForm::SupportEmail()
{
    return QStringLiteral("support@varnholt.com");
}

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TAboutForm>())
{
    // This must run first, because every later line reaches the controls through ui.
    ui->setupUi(this);
    setObjectName(QStringLiteral("AboutForm"));
    setModal(true);
    ui->btnOK->setDefault(true);
    QFont bold;
    bold.setBold(true);
    ui->lblName->setFont(bold);
    StyleAsLink();
    connect(ui->btnOK, &QPushButton::clicked, this, &TAboutForm::btnOKClick);
    connect(ui->lblEmail, &TImageButton::clicked, this, &TAboutForm::lblEmailClick);
    // The timer is parented to the dialog, so it is deleted with it, and it runs from construction
    // on.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(FadeInterval);
    connect(Timer, &QTimer::timeout, this, &TAboutForm::TimerTimer);
    Timer->start();
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::StyleAsLink()
{
    // Fonts that name only the attribute they change keep following the window's font.
    QFont underlined;
    underlined.setUnderline(true);
    ui->lblEmail->setFont(underlined);
    QPalette palette = ui->lblEmail->palette();
    palette.setColor(QPalette::WindowText, LinkColour);
    ui->lblEmail->setPalette(palette);
}

void TAboutForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TAboutForm::FormShow()
{
    ApplyDefaultFont(this);
    SetTexts();
    KeepTitleVisible(this);
    // The box restarts from invisible each time it is shown, whatever alpha an earlier fade
    // reached.
    SetOpacity(0);
    // Moves the dialog's centre onto the centre of the available area; without a primary screen
    // the box stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TAboutForm::SetTexts()
{
    setWindowTitle(QStringLiteral("About Varnholt ") + ApplicationTitle());
    ui->lblName->setText(ApplicationTitle());
    ui->lblVersion->setText(
        QStringLiteral("Lite Version %1 (Build %2)").arg(ProductVersion(), FileVersion()));
    ui->lblCompany->setText(QStringLiteral("Varnholt Software, hotel front-desk programs."));
    ui->lblCopyright->setText(QStringLiteral("Copyright (C) Varnholt Software. All rights reserved."));
    ui->lblSupport->setText(QStringLiteral("Support Email"));
    ui->lblEmail->setText(SupportEmail());
    ui->btnOK->setText(QStringLiteral("&OK"));
}

void TAboutForm::SetOpacity(int alpha)
{
    // FAlpha holds the exact integer the next tick adds to, not the opacity read back from the
    // window.
    FAlpha = alpha;
    // Example: an alpha of 25 gives an opacity of 25/255, about 0.098.
    setWindowOpacity(alpha / double(OpaqueAlpha));
}

void TAboutForm::TimerTimer()
{
    // Trace from 0: nine ticks set 25, 50 and so on up to 225. The tenth tick computes 250, which
    // reaches FadeEnd, so it sets 255 and stops the timer. At 100 ms a tick, that takes about one
    // second.
    const int alpha = FAlpha + FadeStep;
    if (alpha >= FadeEnd) {
        Timer->stop();
        SetOpacity(OpaqueAlpha);
    } else {
        SetOpacity(alpha);
    }
}

void TAboutForm::lblEmailClick()
{
    // Without a mail program nothing happens; there is nothing useful to tell the user.
    OpenUrl(QUrl(QStringLiteral("mailto:") + SupportEmail()));
}

void TAboutForm::btnOKClick()
{
    // Result 1 is the value of QDialog::Accepted.
    done(1);
}

void TAboutForm::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves the box open; OK or the close box close it.
    if (event->matches(QKeySequence::Cancel)) {
        // Accepting the key and returning keeps QDialog's own handling from rejecting the dialog
        // and closing it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
