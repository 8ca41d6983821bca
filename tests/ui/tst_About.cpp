/*
 * Checks the About box: its texts are fixed even when the caption table holds a value for one of
 * its labels, the email label looks and acts like a link and asks for a mailto URL through the
 * scripted UI, the window fades in from transparent over ten ticks of a 100 ms timer, and only OK
 * or the window's close box closes it.
 */
#include "common/ScriptedUi.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"

#include "store/FrameManagerClasses.h"
#include "ui/AboutFrm.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QLabel* Label(const TAboutForm& form, const char* name)
{
    // Finds the label by its object name.
    return form.findChild<QLabel*>(name);
}

int Alpha(const QWidget& window)
{
    // Rounding the opacity to a 0 to 255 alpha lets each fade tick compare as an exact integer, 25
    // per tick.
    return qRound(window.windowOpacity() * 255);
}

} // namespace

class TAboutTest : public QObject {
    Q_OBJECT

private slots:
    void showsFixedTextsWhateverTheCaptionTableSays()
    {
        TTestDatabase db;
        // A caption row for lblVersion that the form must ignore.
        db.Insert("SysCaption", {{"SectionName", "AboutForm"},
                                 {"CaptionName", "lblVersion"},
                                 {"Value", "Version X"},
                                 {"LangIndex", 1}});
        // Reloaded so the row above is among the loaded captions when the form is built.
        FrameManager->LoadCaptions();
        TAboutForm form;
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("About Varnholt Ostrakon Lite Version"));
        QCOMPARE(Label(form, "lblName")->text(), QStringLiteral("Ostrakon Lite Version"));
        QVERIFY(Label(form, "lblName")->font().bold());
        QCOMPARE(Label(form, "lblVersion")->text(), QStringLiteral("Lite Version 4.3 (Build 4.3.8.26)"));
        QCOMPARE(Label(form, "lblSupport")->text(), QStringLiteral("Support Email"));
        QVERIFY(!Label(form, "lblCompany")->text().isEmpty());
        QCOMPARE(form.findChild<QPushButton*>("btnOK")->text(), QStringLiteral("&OK"));
    }

    void theEmailLabelLooksLikeALinkAndStartsAMail()
    {
        TScriptedUi ui;
        ui.UrlOpens = false; // no mail program: nothing visible may happen
        TAboutForm form;
        form.show();
        QLabel* email = Label(form, "lblEmail");
        QCOMPARE(email->text(), TAboutForm::SupportEmail());
        QVERIFY(email->font().underline());
        QCOMPARE(email->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(email->cursor().shape(), Qt::PointingHandCursor);

        QTest::mouseClick(email, Qt::LeftButton);
        // The click asks for exactly one URL, mailto with the support address, and nothing else is
        // asked of the scripted UI.
        QCOMPARE(ui.Texts(TScriptedUi::Url), QStringList{"mailto:" + TAboutForm::SupportEmail()});
        QCOMPARE(ui.Asked.size(), 1);
        QVERIFY(form.isVisible());
    }

    void fadesInStepByStepUntilFullyOpaque()
    {
        TAboutForm form;
        auto* timer = form.findChild<QTimer*>("Timer");
        // The timer already runs once the form is built, before it is shown.
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 100);
        form.show();
        QCOMPARE(Alpha(form), 0);
        // Ticks are driven by calling the slot directly, 25 alpha each, so nine ticks reach 225.
        for (int step = 1; step <= 9; ++step) {
            form.TimerTimer();
            QCOMPARE(Alpha(form), 25 * step);
        }
        QVERIFY(timer->isActive());
        // The tenth tick sets full opacity instead of 250 and stops the timer.
        form.TimerTimer();
        QCOMPARE(form.windowOpacity(), 1.0);
        QVERIFY(!timer->isActive());
    }

    void theRunningTimerLeavesTheBoxOpaque()
    {
        TAboutForm form;
        form.show();
        auto* timer = form.findChild<QTimer*>("Timer");
        // Lets the real timer run; ten ticks of 100 ms end well inside QTRY_VERIFY's timeout.
        QTRY_VERIFY(!timer->isActive());
        QCOMPARE(form.windowOpacity(), 1.0);
    }

    void okClosesAndEscDoesNot()
    {
        TAboutForm form;
        form.show();
        // Escape is ignored.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QTest::mouseClick(form.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), 1);
    }

    void theCloseBoxCloses()
    {
        TAboutForm form;
        form.show();
        // close() returns true when the close was accepted.
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
    }
};

OSTRAKON_TEST(TAboutTest);

#include "tst_About.moc"
