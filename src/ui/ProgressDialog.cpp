/*
 * Shows the progress of work that runs on the user-interface thread, in a window-modal dialog that
 * is created lazily. Start records the stage. Advance creates the dialog on first use, then
 * updates it and handles pending events only when the pace says it is due. Finish deletes the
 * dialog, and the destructor calls Finish again. A Cancel click is remembered until the next
 * Start.
 */
#include "ui/ProgressDialog.h"

#include "ui/UiUtils.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// QProgressDialog counts in int.
const qint64 MaxSteps = 1000000;

} // namespace

TProgressDialog::TProgressDialog(QWidget* owner) : FOwner(owner) {}

TProgressDialog::~TProgressDialog()
{
    Finish();
}

// The dialog of an earlier stage, if one is shown, takes the new text and range at once. Otherwise
// the pace starts again, so the dialog waits before it first appears.
void TProgressDialog::Start(const QString& text, qint64 total, bool cancellable)
{
    FText = text;
    FTotal = total;
    FCancellable = cancellable;
    FCancelled = false;
    if (FDialog) {
        Show();
    } else {
        FPace.Restart();
    }
}

bool TProgressDialog::Advance(qint64 done)
{
    // Once cancelled, every further call returns false without touching the dialog, until Start is
    // called again.
    if (FCancelled)
        return false;
    if (FPace.Due()) {
        if (!FDialog)
            Show();
        Update(done);
        // The Cancel click, repainting and the window manager's requests are handled here,
        // between two steps of the work.
        QCoreApplication::processEvents();
    }
    // This is checked on every call, including calls between updates, so a Cancel click already
    // recorded is seen at once.
    if (FCancellable && FDialog && FDialog->wasCanceled())
        FCancelled = true;
    return !FCancelled;
}

void TProgressDialog::Finish()
{
    // The QPointer becomes null when the dialog is deleted, so the destructor's call after an
    // explicit Finish finds nothing to do.
    if (FDialog) {
        FDialog->hide();
        delete FDialog;
    }
}

void TProgressDialog::Show()
{
    if (!FDialog) {
        FDialog = new QProgressDialog(FOwner);
        FDialog->setObjectName(QStringLiteral("ProgressForm"));
        FDialog->setWindowTitle(ApplicationTitle());
        FDialog->setWindowModality(Qt::WindowModal);
        FDialog->setAutoClose(false);
        FDialog->setAutoReset(false);
        FDialog->setMinimumDuration(0);
        FDialog->setMinimumWidth(360);
    }
    FDialog->setLabelText(FText);
    // Each call gives the dialog a fresh button or removes it, so a later stage can switch Cancel
    // on or off.
    if (FCancellable) {
        auto* cancel = new QPushButton(GetCaptionText(
            QStringLiteral("ProgressForm"), QStringLiteral("btnCancel"), QStringLiteral("&Cancel")));
        cancel->setObjectName(QStringLiteral("btnCancel"));
        FDialog->setCancelButton(cancel);
    } else {
        FDialog->setCancelButton(nullptr);
    }
    // An unknown total shows a busy bar.
    FDialog->setRange(0, int(qMin(FTotal, MaxSteps)));
    FDialog->show();
}

void TProgressDialog::Update(qint64 done)
{
    // With a total of zero or less the range stays 0 to 0 and the bar stays busy.
    if (FTotal <= 0)
        return;
    // Totals above MaxSteps are scaled: a total of 5,000,000 with 2,500,000 done gives 2,500,000 *
    // 1,000,000 / 5,000,000 = 500,000.
    const qint64 value = FTotal > MaxSteps ? done * MaxSteps / FTotal : done;
    FDialog->setValue(int(qBound(qint64(0), value, MaxSteps)));
}
