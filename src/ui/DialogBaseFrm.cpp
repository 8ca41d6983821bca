#include "ui/DialogBaseFrm.h"

#include "ui/UiUtils.h"

#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TDialogBaseForm::TDialogBaseForm(const QString& windowName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(windowName);
    setWindowTitle(ApplicationTitle());
    setModal(true);
    ApplyDefaultFont(this);
}

void TDialogBaseForm::accept()
{
    done(mrOk);
}

void TDialogBaseForm::reject()
{
    done(mrCancel);
}

QString TDialogBaseForm::ComponentCaption(const QString& name, const QString& defaultText) const
{
    return ::ComponentCaption(this, name, defaultText);
}

void TDialogBaseForm::SetCaption(QObject* component, const QString& defaultText)
{
    SetComponentCaption(this, component, defaultText);
}

void TDialogBaseForm::SetTitleCaption(const QString& captionName, const QString& defaultText)
{
    setWindowTitle(ComponentCaption(captionName, defaultText));
}

void TDialogBaseForm::SetDialogButtons(QPushButton* ok, QPushButton* cancel)
{
    if (ok) {
        ok->setDefault(true);
        ok->setAutoDefault(true);
    }
    if (cancel) {
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &TDialogBaseForm::reject);
    }
}

void TDialogBaseForm::showEvent(QShowEvent* event)
{
    FixSize();
    PlaceWindow();
    // Limited first: setting a box's limit puts its cursor at the end of its text.
    LimitTextBoxLengths(this);
    ShowTextsFromTheirStart();
    QDialog::showEvent(event);
}

// A text put into a box leaves the cursor at its end, so a text longer than the box would show
// only its end ("lara.554@example.com"): opened, the boxes show where their texts begin.
void TDialogBaseForm::ShowTextsFromTheirStart()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (!edit->hasFocus())
            edit->setCursorPosition(0);
    }
}

void TDialogBaseForm::FixSize()
{
    // A size set by the descendant (a designed client size) wins over the layout's wish.
    const QSize fixed = minimumSize() == maximumSize() ? minimumSize() : size().expandedTo(sizeHint());
    setFixedSize(fixed);
    KeepTitleVisible(this);
}

void TDialogBaseForm::PlaceWindow()
{
    QRect area;
    QWidget* mainWindow = AppMainWindow();
    if (!FCentreOnScreen && mainWindow && mainWindow != this && mainWindow->isVisible())
        area = mainWindow->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) {
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    }
}
