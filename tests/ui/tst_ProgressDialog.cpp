#include "common/TestRegistry.h"
#include "ui/ProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

// The progress dialog of long work: nothing for the first half second, then the stage's text,
// how far it got and, while stopping leaves nothing behind, a Cancel button that stops the work.
class TProgressDialogTest : public QObject {
    Q_OBJECT
private slots:
    void nothingShowsDuringTheFirstHalfSecond()
    {
        QWidget owner;
        TProgressDialog progress(&owner);
        progress.Start(QStringLiteral("Backing up the database..."), 10, true);
        QVERIFY(progress.Advance(1));
        QVERIFY(!progress.Dialog());
        progress.Finish();
        QVERIFY(!progress.Dialog());
    }

    void afterHalfASecondItShowsHowFarTheWorkGotAndCancelStopsIt()
    {
        QWidget owner;
        owner.show();
        TProgressDialog progress(&owner);
        progress.Start(QStringLiteral("Exporting the list..."), 200000, true);
        QVERIFY(progress.Advance(0));
        QTest::qWait(TProgressPace::ShowAfterMs + 100);
        QVERIFY(progress.Advance(50000));
        QProgressDialog* dialog = progress.Dialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), &owner);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Ostrakon Lite Version"));
        QCOMPARE(dialog->labelText(), QStringLiteral("Exporting the list..."));
        QCOMPARE(dialog->value() * 4, dialog->maximum());

        auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!progress.Advance(50001));
        QVERIFY(!progress.Advance(50002)); // stays stopped
        progress.Finish();
        QVERIFY(!progress.Dialog());
    }

    // Work that cannot be undone any more offers no Cancel; an unknown length shows a busy bar.
    void workThatCannotStopOffersNoCancel()
    {
        QWidget owner;
        owner.show();
        TProgressDialog progress(&owner);
        progress.Start(QStringLiteral("Making the demonstration hotel..."), 0, false);
        QTest::qWait(TProgressPace::ShowAfterMs + 100);
        QVERIFY(progress.Advance(0));
        QVERIFY(progress.Dialog());
        QVERIFY(!progress.Dialog()->findChild<QPushButton*>(QStringLiteral("btnCancel")));
        QCOMPARE(progress.Dialog()->maximum(), 0);
    }
};

OSTRAKON_TEST(TProgressDialogTest);
#include "tst_ProgressDialog.moc"
