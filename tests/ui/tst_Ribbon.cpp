/*
 * Tests the application's named pictures and the ribbon widgets. AppPicture must give a distinct,
 * visibly drawn 32 by 32 picture for each name the ribbon uses. Ribbons are built as tabs holding
 * groups holding buttons through AddTab, AddGroup and AddButton, and each button follows its
 * QAction's text and enabled state. Further tests cover checkable buttons, breaking button text
 * onto two lines when narrow, screen tips, captions set through SetComponentCaption, and
 * separators.
 */
#include "common/TestRegistry.h"
#include "ui/UiUtils.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/Ribbon.h"

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// A picture is visible when a fair share of its pixels is not transparent.
int OpaquePixels(const QPixmap& picture)
{
    // The pixmap is converted to an image to read its pixels; any pixel with alpha above zero
    // counts, even a faint one.
    const QImage image = picture.toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

} // namespace

class TRibbonTest : public QObject {
    Q_OBJECT
private slots:
    void everyNamedPictureIsDrawnAndDistinct()
    {
        const QStringList needed{"RoomSearch",     "Reservation", "RoomType", "Room",    "Users",
                                 "ChangePassword", "Settings",    "LeadTime", "Help",    "About",
                                 "Backup",         "Restore",     "Export",   "Calendar"};
        // Pictures are keyed by their raw pixel bytes, so identical pictures collapse and the set
        // only reaches the list's size of 14 when every picture differs.
        QSet<QByteArray> seen;
        for (const QString& name : needed) {
            const QPixmap picture = AppPicture(name);
            QVERIFY2(!picture.isNull(), qPrintable(name));
            QCOMPARE(picture.size(), QSize(32, 32));
            // The threshold is 32 * 32 / 5 = 204 of the 1024 pixels.
            QVERIFY2(OpaquePixels(picture) > 32 * 32 / 5, qPrintable(name));
            const QImage image = picture.toImage();
            seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
        QCOMPARE(seen.size(), needed.size());
        // An unknown name gives a null pixmap.
        QVERIFY(AppPicture(QStringLiteral("NoSuchPicture")).isNull());
    }

    void checkableButtonsAreSetOnlyByTheProgram()
    {
        TRibbon ribbon;
        QAction search(QStringLiteral("Room Search Center"));
        QAction help(QStringLiteral("&Online Help"));
        TRibbonGroup* group =
            ribbon.AddTab(QStringLiteral("HomeTab"))->AddGroup(QStringLiteral("ReservationBar"));
        // The final true makes the button checkable; the help button below omits it and is not.
        TRibbonButton* searchButton = group->AddButton(QStringLiteral("barRoomSearchCenter"), &search,
                                                       AppIcon(QStringLiteral("RoomSearch")), true);
        TRibbonButton* helpButton =
            group->AddButton(QStringLiteral("barHelp"), &help, AppIcon(QStringLiteral("Help")));
        QSignalSpy searched(&search, &QAction::triggered);

        // Only the program checks or unchecks it: a click triggers the action each time but leaves
        // the checked state as it was, so the count goes 1, then 2.
        searchButton->setChecked(true);
        QTest::mouseClick(searchButton, Qt::LeftButton);
        QVERIFY(searchButton->isChecked()); // clicking the pressed button does not release it
        QCOMPARE(searched.count(), 1);
        searchButton->setChecked(false);
        QTest::mouseClick(searchButton, Qt::LeftButton);
        QVERIFY(!searchButton->isChecked());
        QCOMPARE(searched.count(), 2);

        QVERIFY(!helpButton->isCheckable());
        QCOMPARE(helpButton->text(), QStringLiteral("&Online Help"));
        QCOMPARE(helpButton->iconSize(), QSize(32, 32));
        // Buttons are looked up by the object name given to AddButton.
        QCOMPARE(ribbon.Button(QStringLiteral("barHelp")), helpButton);
    }

    // Too narrow for its text on one line, a button breaks the text into two lines rather than
    // cutting it short; a single word stays whole.
    void narrowButtonsBreakTheirTextIntoTwoLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("narrow");
        QTest::newRow("three words") << "Room Search Center"
                                     << "Room Search\nCenter";
        QTest::newRow("two words") << "Change Password"
                                   << "Change\nPassword";
        QTest::newRow("one word") << "Reservations"
                                  << "Reservations";
    }

    // At sizeHint width the text shows on one line. At minimumSizeHint width, ShownText breaks it
    // in two, while text() keeps the original.
    void narrowButtonsBreakTheirTextIntoTwoLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, narrow);
        TRibbon ribbon;
        QAction action(text);
        TRibbonButton* button = ribbon.AddTab(QStringLiteral("HomeTab"))
                                    ->AddGroup(QStringLiteral("Group"))
                                    ->AddButton(QStringLiteral("barButton"), &action, QIcon());
        button->resize(button->sizeHint());
        QCOMPARE(button->ShownText(), text);
        button->resize(button->minimumSizeHint());
        QCOMPARE(button->ShownText(), narrow);
        // A button closes up to its text in a narrow window, more so where the text breaks.
        QVERIFY(button->minimumSizeHint().width() <= button->sizeHint().width());
        if (narrow != text)
            QVERIFY(button->minimumSizeHint().width() < button->sizeHint().width());
        // Two lines fit at the narrow width, and the height is the same either way.
        const QFontMetrics metrics = button->fontMetrics();
        for (const QString& line : narrow.split(QLatin1Char('\n')))
            QVERIFY(metrics.horizontalAdvance(line) < button->minimumSizeHint().width());
        // The second line fits within the button's full height, so breaking the text never makes
        // the button taller.
        QCOMPARE(button->minimumSizeHint().height(), button->sizeHint().height());
        QCOMPARE(button->text(), text);
    }

    void buttonsFollowTheirActions()
    {
        TRibbon ribbon;
        QAction backup(QStringLiteral("Backup"));
        TRibbonButton* button =
            ribbon.AddTab(QStringLiteral("MaintenanceTab"))
                ->AddGroup(QStringLiteral("MaintenanceBar"))
                ->AddButton(QStringLiteral("barBackupDB"), &backup, AppIcon(QStringLiteral("Backup")));
        QSignalSpy triggered(&backup, &QAction::triggered);
        // Text and enabled state are read from the action, and a click on the disabled button
        // never triggers it.
        backup.setText(QStringLiteral("Backup Database"));
        backup.setEnabled(false);
        QCOMPARE(button->text(), QStringLiteral("Backup Database"));
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(triggered.count(), 0);
    }

    void screenTipsHaveABoldHeaderAndADescription_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("toolTip");
        // The header is bold; a description follows after a line break, and without one nothing
        // follows the header.
        QTest::newRow("header only") << "Room Types" << QString() << "<b>Room Types</b>";
        QTest::newRow("with description")
            << "Restore Database"
            << "You can restore your database backup file."
            << "<b>Restore Database</b><br>You can restore your database backup file.";
        // Header and description are HTML-escaped in the tool tip, while ScreenTipHeader and
        // ScreenTipDescription return them unescaped.
        QTest::newRow("markup is shown as text") << "Rooms/Beds <new>"
                                                 << "a & b"
                                                 << "<b>Rooms/Beds &lt;new&gt;</b><br>a &amp; b";
    }
    void screenTipsHaveABoldHeaderAndADescription()
    {
        QFETCH(QString, header);
        QFETCH(QString, description);
        QFETCH(QString, toolTip);
        QAction action;
        // Built directly with a null icon, not checkable and without a parent.
        TRibbonButton button(&action, QIcon(), false, nullptr);
        button.SetScreenTip(header, description);
        QCOMPARE(button.toolTip(), toolTip);
        QCOMPARE(button.ScreenTipHeader(), header);
        QCOMPARE(button.ScreenTipDescription(), description);
    }

    void tabAndGroupCaptionsComeFromTheCaptionLookup()
    {
        QWidget mainForm;
        mainForm.setObjectName(QStringLiteral("MainForm"));
        // The ribbon is parented to mainForm, which deletes it.
        auto* ribbon = new TRibbon(&mainForm);
        TRibbonTab* home = ribbon->AddTab(QStringLiteral("HomeTab"));
        TRibbonTab* maintenance = ribbon->AddTab(QStringLiteral("MaintenanceTab"));
        TRibbonGroup* admin = home->AddGroup(QStringLiteral("AdminBar"));
        // The tab's text and the group's caption follow the caption given for each component of
        // the form.
        SetComponentCaption(&mainForm, home, QStringLiteral("Home"));
        SetComponentCaption(&mainForm, maintenance, QStringLiteral("Maintenance"));
        SetComponentCaption(&mainForm, admin, QStringLiteral("Administration"));
        QCOMPARE(ribbon->tabText(0), QStringLiteral("Home"));
        QCOMPARE(ribbon->tabText(1), QStringLiteral("Maintenance"));
        QCOMPARE(admin->Caption(), QStringLiteral("Administration"));
    }

    void separatorStandsBetweenButtonsOfAGroup()
    {
        TRibbon ribbon;
        QAction staff, leadTime;
        TRibbonGroup* admin = ribbon.AddTab(QStringLiteral("HomeTab"))->AddGroup(QStringLiteral("AdminBar"));
        TRibbonButton* first =
            admin->AddButton(QStringLiteral("barStaff"), &staff, AppIcon(QStringLiteral("Users")), true);
        admin->AddSeparator();
        TRibbonButton* last = admin->AddButton(QStringLiteral("barLeadTime"), &leadTime,
                                               AppIcon(QStringLiteral("LeadTime")), true);
        // Showing the ribbon lays the group out, so the geometries below are real.
        ribbon.show();
        QFrame* line = nullptr;
        for (QFrame* frame : admin->findChildren<QFrame*>())
            line = frame->frameShape() == QFrame::VLine ? frame : line;
        QVERIFY(line);
        // Strict comparisons require the separator to lie fully between the two buttons, left to
        // right.
        QVERIFY(first->geometry().right() < line->geometry().left());
        QVERIFY(line->geometry().right() < last->geometry().left());
    }
};

OSTRAKON_TEST(TRibbonTest);
#include "tst_Ribbon.moc"
