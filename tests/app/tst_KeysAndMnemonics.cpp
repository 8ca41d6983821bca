// The front desk works from the keyboard: every screen's Alt letters are its own, Alt+A and Alt+D
// add and delete in every list, and Up and Down move through the grids that have no previous and
// next of their own.
#include "app/MainFrm.h"
#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/ChangeFeed.h"
#include "store/FrameManagerClasses.h"
#include "ui/ListSectionFrm.h"
#include "ui/SectionBaseFrm.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/ImageButton.h"
#include "ui/widgets/Ribbon.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// Each TDesk logs in as this user through FrameManager->Login, with an empty string as the second
// argument.
const QString AdminID = QStringLiteral("{0CB966CE-97FC-4E06-8E42-BC7946880687}");

// The text of a control that an Alt letter reaches: buttons, labels with a buddy, tabs.
QStringList MnemonicTexts(const QWidget* widget)
{
    // A button's own text counts whether or not it is a push button, a check box or a tool button,
    // because each of them takes its Alt letter.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return {button->text()};
    // A label with no buddy is left out: a label's Alt letter only works when it has a buddy to
    // move the focus to.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->buddy() ? QStringList{label->text()} : QStringList();
    // Only checkable group boxes count here; the titles of plain group boxes are left out.
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->isCheckable() ? QStringList{group->title()} : QStringList();
    // Every tab's text counts, not just the current tab's, because any tab of a visible tab bar
    // can be reached by its letter.
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    }
    // Any other widget takes no Alt letter, so it adds no text.
    return {};
}

// The Alt letters taken by more than one visible control of the window, with the controls.
QStringList Clashes(const QWidget* window)
{
    // The map is keyed by the key's text, so the clashes come out sorted by key and the failure
    // message is the same on every run.
    QMap<QString, QStringList> byKey;
    // findChildren searches the whole tree, so controls inside nested pages and panels count as
    // well.
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // Controls hidden on another ribbon tab or another page are skipped, so the same letter
        // used on two pages that are never shown together is no clash.
        if (!widget->isVisibleTo(window))
            continue;
        for (const QString& text : MnemonicTexts(widget)) {
            // For example, "&Quit" gives Alt+Q. A text with no single ampersand gives an empty
            // sequence, and the next line drops it.
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (!key.isEmpty())
                byKey[key.toString()]
                    << widget->objectName() + QStringLiteral(" \"") + text + QLatin1Char('"');
        }
    }
    QStringList clashes;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        // A key named by only one control is fine. Two or more give a line such as "MainForm:
        // Alt+Q btnA \"&Quit\", btnB \"&Query\"".
        if (it.value().size() > 1)
            clashes << window->objectName() + QStringLiteral(": ") + it.key() + QStringLiteral(" ") +
                           it.value().join(QStringLiteral(", "));
    }
    return clashes;
}

// The fixture's members are built in the order they are declared: RoomTypeID, db, ui, then form.
// So the database exists before the constructor body inserts into it. They are destroyed in
// reverse, so the form goes before the scripted UI and the database.
struct TDesk {
    TDesk()
    {
        // The login comes before the main form is made, so the form opens with a user already
        // logged in.
        FrameManager->Login(AdminID, QString());
        db.Insert("RoomType", {{"ID", RoomTypeID}, {"Name", "Double"}, {"IsDelete", 0}});
        db.Insert("Room", {{"ID", TTestDatabase::NewID()},
                           {"Name", "101"},
                           {"RoomTypeID", RoomTypeID},
                           {"RoomType", "Double"},
                           {"Status", 0},
                           {"IsDelete", 0}});
        form = std::make_unique<TMainForm>();
        form->show();
        // Activating the window lets the tests wait for qWaitForWindowActive, so that the Alt
        // letters and other keys they send reach this window.
        form->activateWindow();
    }
    TSectionBaseForm* Section() const { return form->CurrentSection(); }

    QString RoomTypeID = TTestDatabase::NewID();
    TTestDatabase db;
    TScriptedUi ui;
    std::unique_ptr<TMainForm> form;
};

// A dialog script that notes the dialog's clashes, runs the nested step, and cancels.
std::function<int(QDialog&)> NoteClashes(QStringList& clashes, std::function<void(QDialog&)> inside = {})
{
    // The clash list is captured by reference, so it must outlive every dialog that this script
    // may still be run for. The nested step is copied into the script.
    return [&clashes, inside](QDialog& dialog) {
        clashes << Clashes(&dialog);
        if (inside)
            inside(dialog);
        return 2;
    };
}

// Finds the named push button among the dialog's children and clicks it with the left button. The
// scripts use this to open the nested dialogs.
void Click(QDialog& dialog, const char* name)
{
    QTest::mouseClick(SectionTestKit::Child<QPushButton>(&dialog, QLatin1String(name)), Qt::LeftButton);
}

} // namespace

class TKeysAndMnemonicsTest : public QObject {
    Q_OBJECT
private slots:
    void noTwoControlsOnAScreenShareAnAltLetter()
    {
        TDesk desk;
        QVERIFY(QTest::qWaitForWindowActive(desk.form.get()));
        QStringList clashes;
        // These are member function pointers, each of which shows one section of the main form.
        // They are called through ->*.
        const auto sections = {
            &TMainForm::RoomSearchCenterActionExecute, &TMainForm::ReservationActionExecute,
            &TMainForm::RoomTypeActionExecute,         &TMainForm::RoomActionExecute,
            &TMainForm::LeadTimeReportActionExecute,   &TMainForm::AdminActionExecute};
        for (auto show : sections) {
            (desk.form.get()->*show)();
            // Each ribbon tab shows other controls, so the clashes are checked once for each tab
            // of each section.
            for (int tab = 0; tab < desk.form->Ribbon()->count(); ++tab) {
                desk.form->Ribbon()->setCurrentIndex(tab);
                clashes << Clashes(desk.form.get());
            }
            // The ribbon goes back to its first tab so that the next section starts from the same
            // state.
            desk.form->Ribbon()->setCurrentIndex(0);
        }
        // The same clash shows up once for every tab and section that shows it, so each clash is
        // kept only once.
        clashes.removeDuplicates();

        // Every dialog the desk opens from the ribbon and the lists, nested ones inside theirs.
        TScriptedUi& ui = desk.ui;
        desk.form->ReservationActionExecute();
        // The scripts in ui.Dialogs are used up in order as dialogs open. Each nested script is
        // queued before the Click that opens its dialog; queued after it, the dialog would find no
        // script waiting.
        ui.Dialogs << NoteClashes(clashes, [&](QDialog& editor) {
            ui.Dialogs << NoteClashes(clashes, [&](QDialog& line) {
                ui.Dialogs << NoteClashes(clashes);
                Click(line, "btnRoom");
            });
            Click(editor, "btnRoomGuestAdd");
        });
        // Adding in the reservation list opens the editor that the first script above handles.
        static_cast<TListSectionForm*>(desk.Section())->AddAction->trigger();
        for (auto show : {&TMainForm::RoomTypeActionExecute, &TMainForm::RoomActionExecute,
                          &TMainForm::AdminActionExecute}) {
            (desk.form.get()->*show)();
            // Two scripts are queued before anything is opened: one for the editor that the add
            // action opens, and one for the dialog that the export button opens.
            ui.Dialogs << NoteClashes(clashes);
            static_cast<TListSectionForm*>(desk.Section())->AddAction->trigger();
            ui.Dialogs << NoteClashes(clashes);
            // The clicked signal is emitted directly, without a mouse click on the button.
            emit static_cast<TListSectionForm*>(desk.Section())->ExportImage->clicked();
        }
        ui.Dialogs << NoteClashes(clashes, [&](QDialog& lookups) {
            ui.Dialogs << NoteClashes(clashes);
            SectionTestKit::Child<QAction>(&lookups, "AddAction")->trigger();
        });
        // Opens the lookups dialog that the script above handles. Inside that script, AddAction
        // opens one more dialog.
        desk.form->PayMethodActionExecute();
        // Each of these scripts is queued before its action runs, because the action opens its
        // dialog straight away.
        for (auto open : {&TMainForm::ChangePasswordActionExecute, &TMainForm::CommonOptionActionExecute,
                          &TMainForm::AboutActionExecute}) {
            ui.Dialogs << NoteClashes(clashes);
            (desk.form.get()->*open)();
        }
        // An empty queue shows that each scripted dialog really opened.
        QCOMPARE(ui.Dialogs.size(), 0);
        QStringList opened = ui.Texts(TScriptedUi::Dialog);
        opened.removeDuplicates();
        QVERIFY2(opened.size() >= 12, qPrintable(opened.join(", ")));
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("\n")));
    }

    // Alt+A adds and Alt+D deletes in every list section, whatever has the focus there.
    void altAAndAltDAddAndDeleteInEveryList_data()
    {
        // The section is an index into the list of show functions in the test, so the rows must
        // keep the same order, 0 to 3.
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("editor");
        QTest::newRow("reservations") << 0 << "ReservationEditForm";
        QTest::newRow("room types") << 1 << "RoomTypeEditForm";
        QTest::newRow("rooms") << 2 << "RoomEditForm";
        QTest::newRow("users") << 3 << "SysUserEditForm";
    }

    void altAAndAltDAddAndDeleteInEveryList()
    {
        QFETCH(int, section);
        QFETCH(QString, editor);
        TDesk desk;
        // Today's date at midnight as text. The reservation made with it gives the reservations
        // list a row to delete.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        desk.db.Insert("Reservation", {{"ID", TTestDatabase::NewID()},
                                       {"Code", "R1"},
                                       {"Status", 1},
                                       {"BookTime", today},
                                       {"CheckInDate", today},
                                       {"CheckOutDate", today},
                                       {"IsDelete", 0}});
        QVERIFY(QTest::qWaitForWindowActive(desk.form.get()));
        const QList<void (TMainForm::*)()> shows{
            &TMainForm::ReservationActionExecute, &TMainForm::RoomTypeActionExecute,
            &TMainForm::RoomActionExecute, &TMainForm::AdminActionExecute};
        (desk.form.get()->*shows[section])();
        auto* list = static_cast<TListSectionForm*>(desk.Section());
        // The focus is put in the grid to show that Alt+A works even when a control other than a
        // button has the focus.
        list->MainGrid->Table()->setFocus();
        QTest::keyClick(list->MainGrid->Table(), Qt::Key_A, Qt::AltModifier);
        // A mnemonic presses its button as a click does, shown for a moment first.
        QTRY_COMPARE(desk.ui.Texts(TScriptedUi::Dialog), QStringList{editor});
        // Delete asks (or says why it may not) about the focused row.
        list->MainGrid->FocusFirstRow();
        list->MainGrid->Table()->setFocus();
        // The only user is the one logged in, whom nobody deletes.
        if (editor == "SysUserEditForm")
            return;
        // The delete action must be enabled for the focused row; without that, Alt+D would do
        // nothing and the wait below would time out.
        QVERIFY(list->DeleteAction->isEnabled());
        QTest::keyClick(list->MainGrid->Table(), Qt::Key_D, Qt::AltModifier);
        // Deleting either asks first or says why it cannot delete, so exactly one of the two kinds
        // of message is expected.
        QTRY_COMPARE(
            desk.ui.Texts(TScriptedUi::Question).size() + desk.ui.Texts(TScriptedUi::Information).size(), 1);
    }

    // The availability chart and the lead-time grid move their own cursor with Up and Down.
    void upAndDownMoveThroughTheChartAndTheLeadTimeGrid()
    {
        TDesk desk;
        // A second room, so that the chart has two rows for Up and Down to move between.
        desk.db.Insert("Room", {{"ID", TTestDatabase::NewID()},
                                {"Name", "102"},
                                {"RoomTypeID", desk.RoomTypeID},
                                {"RoomType", "Double"},
                                {"Status", 0},
                                {"IsDelete", 0}});
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        // Two bookings, made today for today and for five days from now, give the lead-time grid
        // two rows.
        for (const QString& checkIn :
             {today, QDate::currentDate().addDays(5).toString("yyyy-MM-dd 00:00:00")})
            desk.db.Insert("Reservation", {{"ID", TTestDatabase::NewID()},
                                           {"Status", 1},
                                           {"BookTime", today},
                                           {"CheckInDate", checkIn},
                                           {"IsDelete", 0}});
        // Written past the data manager on its own connection: the chart hears of it as of
        // another desk's change of the rooms.
        FrameManager->Changes().Announce(TChangeFeed::RoomKind, QString());
        QVERIFY(QTest::qWaitForWindowActive(desk.form.get()));
        for (auto show :
             {&TMainForm::RoomSearchCenterActionExecute, &TMainForm::LeadTimeReportActionExecute}) {
            (desk.form.get()->*show)();
            // Refreshing makes the shown grid load the rows inserted above before they are
            // counted.
            desk.form->RefreshActionExecute();
            auto* grid = desk.Section()->findChild<QAbstractItemView*>(QStringLiteral("GridTable"));
            QVERIFY(grid);
            QCOMPARE(grid->model()->rowCount(), 2);
            grid->setFocus();
            // The cursor starts on the first row, in column 1.
            grid->setCurrentIndex(grid->model()->index(0, 1));
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(grid->currentIndex().row(), 1);
            QTest::keyClick(grid, Qt::Key_Up);
            QCOMPARE(grid->currentIndex().row(), 0);
        }
    }

    // Shown from the ribbon the lead-time report has searched; F5 with the focus still on the
    // ribbon searches again.
    void theLeadTimeReportSearchesWhenShownAndOnF5FromTheRibbon()
    {
        TDesk desk;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        // Inserts a reservation booked today that checks in daysAhead days from now.
        const auto book = [&](int daysAhead) {
            desk.db.Insert(
                "Reservation",
                {{"ID", TTestDatabase::NewID()},
                 {"Status", 1},
                 {"BookTime", today},
                 {"CheckInDate", QDate::currentDate().addDays(daysAhead).toString("yyyy-MM-dd 00:00:00")},
                 {"IsDelete", 0}});
        };
        book(0);
        QVERIFY(QTest::qWaitForWindowActive(desk.form.get()));
        // Clicking the ribbon button with no refresh afterwards: seeing the one row shows that the
        // report searched as it was shown.
        QTest::mouseClick(desk.form->Ribbon()->Button(QStringLiteral("barLeadTime")), Qt::LeftButton);
        auto* grid = desk.Section()->findChild<QAbstractItemView*>(QStringLiteral("GridTable"));
        QVERIFY(grid);
        QCOMPARE(grid->model()->rowCount(), 1);
        // A booking with a lead time of 3 days is added after the first search, so the grid only
        // shows it if the report searches again.
        book(3);
        // F5 is sent to the ribbon button itself, so the focus stays on the ribbon and not on the
        // report.
        QTest::keyClick(desk.form->Ribbon()->Button(QStringLiteral("barLeadTime")), Qt::Key_F5);
        QCOMPARE(grid->model()->rowCount(), 2);
    }
};

OSTRAKON_TEST(TKeysAndMnemonicsTest);
#include "tst_KeysAndMnemonics.moc"
