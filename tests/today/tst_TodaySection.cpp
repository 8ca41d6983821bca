/*
 * Drives the Today section with the keys a receptionist uses and checks what each action leaves
 * behind: the group-box counts, booking statuses read straight from the database, the undo step,
 * the questions and messages caught by the scripted UI, live updates, the printed list, and the
 * history and audit trail. Each test builds its own TDesk, which saves four bookings dated from
 * today before the section is shown, so the section's first load already sees all of them.
 * Scripted answers have to be set in desk.ui.Answers before the key that makes the section ask.
 */
#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "core/DateUtils.h"
#include "store/FrameManagerClasses.h"
#include "store/StoreTestHelpers.h"

#include "admin/AuditListFrm.h"
#include "reservations/ReservationHistoryFrm.h"
#include "today/TodaySectionFrm.h"
#include "ui/AuditGrid.h"
#include "ui/widgets/DateEdit.h"

#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>

using namespace SectionTestKit;

namespace {

// Every booking date and expected date is an offset from this one value, so the tests do not
// depend on a fixed calendar date.
const QDate DeskDay = QDate::currentDate();
// Column of the booking code in the Today grids, read by ColumnTexts and FocusedText.
const int colCode = 0;

// A booking with its own code, its stay counted from today.
QString Book(TTestDatabase& db, const QString& code, const QList<TRoom>& rooms, int fromDay, int toDay,
             int status, double balance = 0)
{
    // SaveTestBooking is given only rooms, dates and status, so the code, night count and balance
    // are written afterwards with SQL; for example Book(db, "S-300", {r3}, -1, 2, 2, 45.5) gives a
    // stay from yesterday to the day after tomorrow with DayNum 3 and balance 45.5.
    const TTestBooking booking =
        SaveTestBooking(rooms, DeskDay.addDays(fromDay), DeskDay.addDays(toDay), status);
    db.Exec("Update Reservation Set Code = ?, DayNum = ?, Balance = ? Where ID = ?",
            {code, toDay - fromDay, balance, booking.ID});
    return booking.ID;
}

QString Status(TTestDatabase& db, const QString& id)
{
    // Reads the stored status as text, bypassing whatever the section has loaded, which is why the
    // tests compare against strings such as "2".
    return db.Value("Select Status From Reservation Where ID = ?", {id});
}

QStringList Titles(const TTodaySectionForm& section)
{
    QStringList titles;
    // The fixed order lets tests pick titles by position, as first() and mid(0, 2) do.
    for (const char* name : {"grpArrivals", "grpInHouse", "grpDepartures", "grpOverdue"})
        titles << Child<QGroupBox>(&section, QLatin1String(name))->title();
    return titles;
}

// The key pressed where the receptionist is: in the list.
void Press(TGridView* grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Focus goes to the inner table first so the key reaches the list as it would at the desk.
    grid->Table()->setFocus();
    QTest::keyClick(grid->Table(), key, modifiers);
}

} // namespace

// The Today section as the receptionist uses it: the day's lists, one key per action.
class TTodaySectionTest : public QObject {
    Q_OBJECT

    struct TDesk {
        // Members are built in declaration order and destroyed in reverse, so the section goes
        // before the scripted UI and the database.
        TTestDatabase db;
        TScriptedUi ui;
        // IDs returned by Book, used by the status and row queries in the tests.
        QString Arriving, Second, Staying, Late;
        std::unique_ptr<TTodaySectionForm> section;

        TDesk()
        {
            LogIn();
            const TRoom r1 = SaveTestRoom("101"), r2 = SaveTestRoom("102"), r3 = SaveTestRoom("103"),
                        r4 = SaveTestRoom("104");
            // With these four, today's lists are A-100 and A-200 arriving, S-300 in house, nobody
            // leaving today, and L-400 overdue because it was due yesterday and still has the
            // status it was saved with.
            Arriving = Book(db, "A-100", {r1}, 0, 2, 1);
            Second = Book(db, "A-200", {r2}, 0, 1, 0, 80);
            Staying = Book(db, "S-300", {r3}, -1, 2, 2, 45.5);
            Late = Book(db, "L-400", {r4}, -1, 1, 1);
            // Shown only after all bookings are saved, so the first load holds them;
            // activateWindow lets the key presses reach the grids.
            section = ShownSection<TTodaySectionForm>();
            section->activateWindow();
        }
        TGridView* Grid(TTodayListKind kind) const { return section->Grid(kind); }
    };

private slots:
    void theDaysListsWithTheirCounts()
    {
        TDesk desk;
        QCOMPARE(Titles(*desk.section),
                 QStringList({"Arrivals (2)", "In house (1)", "Departures (0)", "Overdue (1)"}));
        QCOMPARE(ColumnTexts(desk.Grid(TTodayListKind::Arrivals), colCode), QStringList({"A-100", "A-200"}));
        QCOMPARE(ColumnTexts(desk.Grid(TTodayListKind::Overdue), colCode), QStringList{"L-400"});
        // The day box starts on today's date.
        QCOMPARE(desk.section->edtDay->Date(), DeskDay);

        // Right in a list shows tomorrow: A-200 leaves then, and nobody arrives.
        Press(desk.Grid(TTodayListKind::Arrivals), Qt::Key_Right);
        // Right moves the day box forward one day and reloads the lists for that day.
        QCOMPARE(desk.section->edtDay->Date(), DeskDay.addDays(1));
        QCOMPARE(Titles(*desk.section).first(), QString("Arrivals (0)"));
        Press(desk.Grid(TTodayListKind::Arrivals), Qt::Key_Left);
        QCOMPARE(desk.section->edtDay->Date(), DeskDay);
    }

    void morningArrivalsCheckedInWithTheKeyboardAndUndone()
    {
        TDesk desk;
        TGridView* arrivals = desk.Grid(TTodayListKind::Arrivals);
        Press(arrivals, Qt::Key_I);
        // The check-in writes the status S-300 was saved with, which is why the booking then
        // counts as in house.
        QCOMPARE(Status(desk.db, desk.Arriving), QString("2"));
        // The next arrival has the focus now.
        QCOMPARE(FocusedText(arrivals, colCode), QString("A-200"));
        Press(arrivals, Qt::Key_I);
        QCOMPARE(Status(desk.db, desk.Second), QString("2"));
        // Two check-ins move both arrivals into the in-house list beside S-300: 0 arrivals, 3 in
        // house.
        QCOMPARE(Titles(*desk.section).mid(0, 2), QStringList({"Arrivals (0)", "In house (3)"}));

        // Ctrl+Z takes back only the latest check-in, so A-200 returns to its saved status 0 while
        // A-100 stays checked in, and nothing further can be undone.
        Press(arrivals, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Status(desk.db, desk.Second), QString("0"));
        QCOMPARE(Status(desk.db, desk.Arriving), QString("2"));
        QVERIFY(!desk.section->CanUndo());
        // A successful check-in shows no information message.
        QVERIFY(desk.ui.Texts(TScriptedUi::Information).isEmpty());
    }

    void anEarlyDepartureAsksForTheBalanceAndToShortenTheStay()
    {
        TDesk desk;
        TGridView* inHouse = desk.Grid(TTodayListKind::InHouse);
        // No to the editor, Yes to shortening the stay.
        desk.ui.Answers = {false, true};
        // O on the in-house list acts on its only row, S-300, which was due to leave in two days.
        Press(inHouse, Qt::Key_O);
        const QStringList questions = desk.ui.Texts(TScriptedUi::Question);
        // The first question names the booking and its open balance 45.5, the second the planned
        // departure date written as yyyy-MM-dd.
        QCOMPARE(questions.size(), 2);
        QVERIFY2(questions[0].contains("S-300") && questions[0].contains("45.5"), qPrintable(questions[0]));
        QVERIFY2(questions[1].contains(DeskDay.addDays(2).toString("yyyy-MM-dd")), qPrintable(questions[1]));
        QCOMPARE(Status(desk.db, desk.Staying), QString("3"));
        // Yes to shortening moves the check-out date to today.
        QCOMPARE(desk.db.Rows("Select CheckOutDate From Reservation Where ID = ?", {desk.Staying}),
                 QStringList{DeskDay.toString("yyyy-MM-dd")});
        // Of the three nights booked from yesterday only yesterday's remains, since the stay now
        // ends today.
        QCOMPARE(desk.db.Count("RoomOccupation", "ReservationID = ?", {desk.Staying}), 1);
    }

    void aNoShowIsAskedFirst()
    {
        TDesk desk;
        TGridView* overdue = desk.Grid(TTodayListKind::Overdue);
        desk.ui.Answers = {false};
        // No to the question leaves L-400 as it was; the second press, answered Yes, changes its
        // status.
        Press(overdue, Qt::Key_N);
        QCOMPARE(Status(desk.db, desk.Late), QString("1"));
        desk.ui.Answers = {true};
        Press(overdue, Qt::Key_N);
        QCOMPARE(Status(desk.db, desk.Late), QString("4"));
        // Yesterday's night stays booked; tonight is free.
        QCOMPARE(desk.db.Count("RoomOccupation", "ReservationID = ?", {desk.Late}), 1);
    }

    void aBookingChangedAtAnotherDeskIsRefusedWithTheReason()
    {
        TDesk desk;
        // The stored update time no longer matches the one the section loaded, as if the row had
        // been saved elsewhere, so the next action on it is refused.
        desk.db.Exec("Update Reservation Set UpdateTime = ? Where ID = ?",
                     {"2001-01-01 10:00:00", desk.Arriving});
        Press(desk.Grid(TTodayListKind::Arrivals), Qt::Key_I);
        QCOMPARE(Status(desk.db, desk.Arriving), QString("1"));
        const QStringList told = desk.ui.Texts(TScriptedUi::Information);
        // Exactly one message, and it gives the reason.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains("another desk"), qPrintable(told.first()));
        // F5 reads the lists again, and then the check-in goes through.
        desk.section->RefreshSection();
        Press(desk.Grid(TTodayListKind::Arrivals), Qt::Key_I);
        QCOMPARE(Status(desk.db, desk.Arriving), QString("2"));
    }

    // A check-in made elsewhere on this desk (or at another) shows in the lists without F5.
    void theListsFollowChangesAsTheyHappen()
    {
        TDesk desk;
        // A separate list loaded through the store, so the check-in below does not go through the
        // section at all.
        TTodayList arrivals;
        const TDateTime today = DateTimeFromQDate(DeskDay);
        FrameManager->LoadTodayList(arrivals, TTodayListKind::Arrivals, today);
        QCOMPARE(arrivals.Count(), 2);
        // Checks in the first of today's two arrivals through the store.
        FrameManager->CheckInReservation(*arrivals.Items(0), today);
        // QTRY_COMPARE keeps processing events and retrying until the titles match or its timeout
        // passes, so an update that arrives later still counts.
        QTRY_COMPARE(Titles(*desk.section).mid(0, 2), QStringList({"Arrivals (1)", "In house (2)"}));
    }

    void aListPrintsAsPdf()
    {
        TDesk desk;
        QTemporaryDir folder;
        const QString file = folder.filePath("arrivals.pdf");
        // The temporary folder and the file in it are removed when folder goes out of scope.
        desk.section->WritePdf(file);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file begins with the bytes %PDF.
        QVERIFY(pdf.read(4) == "%PDF");
        // The printed document holds the arrivals list with both of today's codes.
        const QString printed = desk.section->PrintedList()->toPlainText();
        QVERIFY2(printed.contains("Arrivals") && printed.contains("A-100") && printed.contains("A-200"),
                 qPrintable(printed));
    }

    void theHistoryAndTheAuditListShowTheActions()
    {
        TDesk desk;
        // Checks in A-100 so both the history and the audit list have an entry for it.
        Press(desk.Grid(TTodayListKind::Arrivals), Qt::Key_I);
        TReservationHistoryForm history(desk.Arriving, "A-100");
        // Column 3 holds the action names in the order they happened; column 8 of the last row
        // names the check-in.
        QCOMPARE(ColumnTexts(history.grdHistory, 3), QStringList({"Created", "Room added", "Checked in"}));
        QCOMPARE(ColumnTexts(history.grdHistory, 8).last(), QString("Check In"));

        TAuditListForm audit;
        QVERIFY(ColumnTexts(audit.grdAudit, 3).contains("Checked in"));
        // Choosing the user Admin still leaves rows in the grid.
        audit.cbbUser->setCurrentIndex(audit.cbbUser->findText("Admin"));
        QVERIFY(audit.grdAudit->RecordCount() > 0);
        // No entry is dated tomorrow or later, so searching from tomorrow finds none.
        audit.edtFrom->SetDate(DeskDay.addDays(1));
        audit.btnSearchClick();
        QCOMPARE(audit.grdAudit->RecordCount(), 0);
    }
};

OSTRAKON_TEST(TTodaySectionTest);
#include "tst_TodaySection.moc"
