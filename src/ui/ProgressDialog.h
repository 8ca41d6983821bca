#pragma once

#include "store/Progress.h"

#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

// The program's progress display: a progress dialog owned by the given window, titled with the
// application title, that comes up only when the work has run for about half a second, shows the
// stage's text and how far it got, and offers Cancel while stopping would leave nothing behind.
// The work runs on the user-interface thread; the dialog keeps the screen drawn and takes the
// Cancel click whenever it is brought up to date. It blocks the other windows of the program
// meanwhile.
//
//     TProgressDialog progress(this);
//     TDatabaseBackup::BackupTo(target, progress);
class TProgressDialog final : public TProgress {
public:
    explicit TProgressDialog(QWidget* owner);
    ~TProgressDialog() override;
    TProgressDialog(const TProgressDialog&) = delete;
    TProgressDialog& operator=(const TProgressDialog&) = delete;

    void Start(const QString& text, qint64 total, bool cancellable) override;
    bool Advance(qint64 done) override;
    void Finish() override;

    // The dialog while it is shown, else none (for tests and the screen check).
    QProgressDialog* Dialog() const { return FDialog; }

private:
    void Show();
    void Update(qint64 done);

    QWidget* FOwner;
    QPointer<QProgressDialog> FDialog;
    TProgressPace FPace;
    QString FText;
    qint64 FTotal = 0;
    bool FCancellable = false;
    bool FCancelled = false;
};
