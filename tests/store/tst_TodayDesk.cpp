/*
 * Tests the Today desk lists and actions against a fixture of bookings spread over the days around
 * Day. Each booking's code and DayNum are overwritten so the lists can be compared by code. Entry
 * finds a booking the way the desk would read it. The action tests then check the result through
 * direct queries of nights, status, check-out and DayNum, and through AuditLog rows. A refused
 * action must throw an EAppError whose message names the reason and must leave the rows and the
 * audit log unchanged. Undo takes the TTodayAction an action returned.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "core/AppErrors.h"
#include "store/TodayDSClasses.h"

#include <QTest>
#include <map>

// QTest::addColumn needs the enum registered as a metatype so it can carry it in the data rows.
Q_DECLARE_METATYPE(TTodayListKind)

namespace {

// The desk's day in these tests; the fixture spans the days around it.
const QDate Day(2031, 5, 10);

TDateTime At(const QDate& date)
{
    return DateTimeFromQDate(date);
}

// A booking with a code of its own, so the lists can be compared by code.
QString Book(TTestDatabase& db, const QString& code, const QList<TRoom>& rooms, int fromDay, int toDay,
             int status)
{
    const TTestBooking booking = SaveTestBooking(rooms, Day.addDays(fromDay), Day.addDays(toDay), status);
    // DayNum is set to the number of nights. For example, E-late from -1 to 2 gives 3.
    db.Exec("Update Reservation Set Code = ?, DayNum = ? Where ID = ?", {code, toDay - fromDay, booking.ID});
    return booking.ID;
}

QStringList Codes(TTodayListKind kind, const QDate& day)
{
    TTodayList list;
    FrameManager->LoadTodayList(list, kind, At(day));
    QStringList codes;
    for (int i = 0; i < list.Count(); ++i)
        codes << list.Items(i)->Code();
    return codes;
}

// The entry of a reservation as the lists read it now.
TTodayEntry Entry(const QString& code)
{
    // Today's Arrivals, InHouse and Overdue lists are searched first. Tomorrow's arrivals are
    // searched next, which is the only way to reach C-tomorrow. A code found nowhere yields a
    // default-constructed entry.
    for (TTodayListKind kind : {TTodayListKind::Arrivals, TTodayListKind::InHouse, TTodayListKind::Overdue}) {
        TTodayList list;
        FrameManager->LoadTodayList(list, kind, At(Day));
        for (int i = 0; i < list.Count(); ++i) {
            if (list.Items(i)->Code() == code)
                return *list.Items(i);
        }
    }
    TTodayEntry entry;
    TTodayList arrivals;
    FrameManager->LoadTodayList(arrivals, TTodayListKind::Arrivals, At(Day.addDays(1)));
    for (int i = 0; i < arrivals.Count(); ++i) {
        if (arrivals.Items(i)->Code() == code)
            entry = *arrivals.Items(i);
    }
    return entry;
}

QStringList Nights(TTestDatabase& db, const QString& reservationID)
{
    // Each row is a room name and a night, sorted by night and then by room. Two rooms on one
    // night therefore appear in name order.
    return db.Rows("Select Room.Name, RoomOccupation.BookTime From RoomOccupation Join Room On Room.ID = "
                   "RoomOccupation.RoomID Where ReservationID = ? Order By BookTime, Room.Name",
                   {reservationID});
}

QString Stay(TTestDatabase& db, const QString& id)
{
    // The result is the status followed by a row of check-out and DayNum. For example, "2 …|2"
    // means checked in with two nights.
    return db.Value("Select Status From Reservation Where ID = ?", {id}) + " " +
           db.Rows("Select CheckOutDate, DayNum From Reservation Where ID = ?", {id}).join(";");
}

// An empty string means the action was not refused. Exceptions other than EAppError are not
// caught.
template <typename Action> QString RefusalOf(Action action)
{
    try {
        action();
    } catch (const EAppError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

// The Today section's lists and its one-key check-in, check-out, no-show and undo.
class TTodayDeskTest : public QObject {
    Q_OBJECT

    // Yesterday, today and tomorrow around Day.
    void MakeFixture(TTestDatabase& db)
    {
        // Rooms 101 and 103 are each shared by bookings on separate days. I-cancelled has status 5
        // and J-gone has status 3. Neither may appear in any list below.
        const TRoom r1 = SaveTestRoom("101"), r2 = SaveTestRoom("102"), r3 = SaveTestRoom("103"),
                    r4 = SaveTestRoom("104"), r5 = SaveTestRoom("105"), r6 = SaveTestRoom("106"),
                    r7 = SaveTestRoom("107");
        FIds["arrives"] = Book(db, "A-arrives", {r1}, 0, 2, 1);
        FIds["pending"] = Book(db, "B-pending", {r2}, 0, 1, 0);
        FIds["tomorrow"] = Book(db, "C-tomorrow", {r3}, 1, 3, 1);
        FIds["late"] = Book(db, "E-late", {r4}, -1, 2, 1);
        FIds["leaves"] = Book(db, "F-leaves", {r5}, -2, 0, 2);
        FIds["stays"] = Book(db, "G-stays", {r6, r7}, -1, 3, 2);
        FIds["overstays"] = Book(db, "H-overstays", {r3}, -3, -1, 2);
        Book(db, "I-cancelled", {r1}, 2, 4, 5);
        Book(db, "J-gone", {r1}, -3, -1, 3);
    }

    // Reservation IDs by short key, filled again by MakeFixture in each test on a new database.
    std::map<QString, QString> FIds;

private slots:
    void theListsOfTheDay_data()
    {
        QTest::addColumn<TTodayListKind>("kind");
        QTest::addColumn<int>("day");
        QTest::addColumn<QStringList>("codes");
        // B-pending has status 0 but still arrives today, so the arrival list includes it beside
        // the confirmed A-arrives.
        QTest::newRow("arrivals today")
            << TTodayListKind::Arrivals << 0 << QStringList{"A-arrives", "B-pending"};
        QTest::newRow("arrivals tomorrow") << TTodayListKind::Arrivals << 1 << QStringList{"C-tomorrow"};
        QTest::newRow("arrivals yesterday") << TTodayListKind::Arrivals << -1 << QStringList{"E-late"};
        // H-overstays has status 2 and a check-out two days ago, and it is still in house. So is
        // F-leaves, which leaves today.
        QTest::newRow("in house") << TTodayListKind::InHouse << 0
                                  << QStringList{"H-overstays", "F-leaves", "G-stays"};
        QTest::newRow("departures today") << TTodayListKind::Departures << 0 << QStringList{"F-leaves"};
        QTest::newRow("departures yesterday")
            << TTodayListKind::Departures << -1 << QStringList{"H-overstays"};
        // Overdue today holds H-overstays, which should have left, and E-late, which arrived
        // yesterday but is not checked in.
        QTest::newRow("overdue today")
            << TTodayListKind::Overdue << 0 << QStringList{"H-overstays", "E-late"};
        // By tomorrow, F-leaves and the two unchecked arrivals of today are overdue too. G-stays
        // is not overdue, since it leaves on Day + 3.
        QTest::newRow("overdue tomorrow")
            << TTodayListKind::Overdue << 1
            << QStringList{"H-overstays", "F-leaves", "E-late", "A-arrives", "B-pending"};
    }

    void theListsOfTheDay()
    {
        QFETCH(TTodayListKind, kind);
        QFETCH(int, day);
        QFETCH(QStringList, codes);
        TTestDatabase db;
        MakeFixture(db);
        QCOMPARE(Codes(kind, Day.addDays(day)), codes);
    }

    void anEntryShowsItsRoomsGuestsAndBalance()
    {
        TTestDatabase db;
        MakeFixture(db);
        db.Exec("Update Reservation Set Balance = 120.5, AdultNum = 2, SpecialDetails = 'Late\narrival' "
                "Where ID = ?",
                {FIds["stays"]});
        const TTodayEntry entry = Entry("G-stays");
        QCOMPARE(entry.Rooms(), QString("106, 107"));
        QCOMPARE(entry.Guests(), QString("Guest 106, Guest 107"));
        QCOMPARE(entry.Balance(), 120.5);
        TTodayList list;
        list.Add(new TTodayEntry(entry));
        TTodayDataSource source(list);
        // Column 6 joins AdultNum, here 2, with a second count of 0. Column 8 shows the special
        // details with the line break turned into a space.
        QCOMPARE(source.index(0, 6).data().toString(), QString("2 / 0"));
        QCOMPARE(source.index(0, 8).data().toString(), QString("Late arrival"));
    }

    void checkInIsRefusedBeforeTheArrivalDayAndOutOfState()
    {
        TTestDatabase db;
        MakeFixture(db);
        // Each refusal below must leave the AuditLog count unchanged.
        const int entries = db.Count("AuditLog");
        const QString early =
            RefusalOf([&] { FrameManager->CheckInReservation(Entry("C-tomorrow"), At(Day)); });
        // Check-in before the arrival day is refused, and the message names the arrival date.
        QVERIFY2(early.contains("2031-05-11"), qPrintable(early));
        const QString twice = RefusalOf([&] { FrameManager->CheckInReservation(Entry("G-stays"), At(Day)); });
        QVERIFY2(twice.contains("Check In"), qPrintable(twice));
        QVERIFY(!RefusalOf([&] {
                     // A-arrives is not checked in yet, so it cannot be checked out.
                     FrameManager->CheckOutReservation(Entry("A-arrives"), At(Day), true);
                 }).isEmpty());
        QCOMPARE(db.Count("AuditLog"), entries);

        FrameManager->CheckInReservation(Entry("A-arrives"), At(Day));
        // Check-in sets status 2 and keeps the check-out date and DayNum 2.
        QCOMPARE(Stay(db, FIds["arrives"]), QString("2 2031-05-12|2"));
        // A late arrival keeps the night already past.
        FrameManager->CheckInReservation(Entry("E-late"), At(Day));
        QCOMPARE(Nights(db, FIds["late"]).first(), QString("104|2031-05-09"));
        QCOMPARE(db.Rows("Select Action, OldValue, NewValue From AuditLog Where RecordID = ? And Action = "
                         "'Checked in'",
                         {FIds["arrives"]}),
                 QStringList{"Checked in|Confirmed|Check In"});
    }

    void anEarlyDepartureFreesExactlyTheRemainingNights()
    {
        TTestDatabase db;
        MakeFixture(db);
        const QString id = FIds["stays"];
        // G-stays holds two rooms for four nights, from -1 to 3, which makes eight nights.
        QCOMPARE(Nights(db, id).size(), 8);
        const TTodayAction action = FrameManager->CheckOutReservation(Entry("G-stays"), At(Day), true);
        // Checking out on Day keeps only the night before Day in both rooms. That frees six
        // nights, sets status 3, and sets check-out to Day with DayNum 1.
        QCOMPARE(Nights(db, id), QStringList({"106|2031-05-09", "107|2031-05-09"}));
        QCOMPARE(Stay(db, id), QString("3 2031-05-10|1"));
        QCOMPARE(int(action.FreedNights.size()), 6);
        // Checked out without shortening: every night stays booked.
        FrameManager->CheckOutReservation(Entry("F-leaves"), At(Day), false);
        QCOMPARE(Nights(db, FIds["leaves"]).size(), 2);
    }

    void aNoShowFreesFromItsDayAndUndoBringsItBack()
    {
        TTestDatabase db;
        MakeFixture(db);
        const QString id = FIds["late"];
        const TTodayAction action = FrameManager->MarkNoShow(Entry("E-late"), At(Day));
        // A no-show keeps the night before Day and frees Day and the night after it. The status
        // becomes 4, while check-out and DayNum 3 stay as they were.
        QCOMPARE(Nights(db, id), QStringList{"104|2031-05-09"});
        QCOMPARE(Stay(db, id), QString("4 2031-05-12|3"));

        FrameManager->UndoTodayAction(action);
        QCOMPARE(Nights(db, id), QStringList({"104|2031-05-09", "104|2031-05-10", "104|2031-05-11"}));
        QCOMPARE(Stay(db, id), QString("1 2031-05-12|3"));
        QCOMPARE(db.Rows("Select Action, Field, OldValue, NewValue From AuditLog Where RecordID = ? And "
                         "Action In ('No show', 'Undone') Order By ID",
                         {id}),
                 QStringList({"No show|Status|Confirmed|No Show", "Undone|Status|No Show|Confirmed"}));
        // Undone once: the stamp moved on, so the same undo again is refused.
        QVERIFY(!RefusalOf([&] { FrameManager->UndoTodayAction(action); }).isEmpty());
    }

    void undoOfAnEarlyDepartureRestoresTheStay()
    {
        TTestDatabase db;
        MakeFixture(db);
        const QString id = FIds["stays"];
        const QStringList nights = Nights(db, id);
        const TTodayAction action = FrameManager->CheckOutReservation(Entry("G-stays"), At(Day), true);
        FrameManager->UndoTodayAction(action);
        QCOMPARE(Nights(db, id), nights);
        // Undo restores all eight nights, status 2, the original check-out and DayNum 4.
        QCOMPARE(Stay(db, id), QString("2 2031-05-13|4"));
    }

    void undoIsRefusedWhenANightWasBookedAgain()
    {
        TTestDatabase db;
        MakeFixture(db);
        const TTodayAction action = FrameManager->MarkNoShow(Entry("E-late"), At(Day));
        TRoom room104;
        room104.SetID(db.Value("Select ID From Room Where Name = '104'"));
        room104.SetName("104");
        // The new booking takes room 104 on Day + 1, which is one of the nights the no-show freed.
        SaveTestBooking({room104}, Day.addDays(1), Day.addDays(2));
        const QString refusal = RefusalOf([&] { FrameManager->UndoTodayAction(action); });
        // The refusal names the room and the night already taken again, and the no-show stays as
        // it is.
        QVERIFY2(refusal.contains("104") && refusal.contains("2031-05-11"), qPrintable(refusal));
        QCOMPARE(Stay(db, FIds["late"]), QString("4 2031-05-12|3"));
    }

    void anActionOnABookingChangedAtAnotherDeskIsRefused()
    {
        TTestDatabase db;
        MakeFixture(db);
        // The entry is read before the other desk's save, so it carries the earlier state.
        const TTodayEntry read = Entry("A-arrives");
        // Another desk saves the booking after this desk read its list.
        TReservation other;
        FrameManager->LoadReservation(other, FIds["arrives"]);
        other.SetFirstName("Changed");
        FrameManager->SaveReservation(other);
        const int entries = db.Count("AuditLog");
        const QString refusal = RefusalOf([&] { FrameManager->CheckInReservation(read, At(Day)); });
        QVERIFY2(refusal.contains("another desk"), qPrintable(refusal));
        // The stale check-in changes nothing: the status is still 1, and no audit row is added.
        QCOMPARE(Stay(db, FIds["arrives"]), QString("1 2031-05-12|2"));
        QCOMPARE(db.Count("AuditLog"), entries);
    }
};

OSTRAKON_TEST(TTodayDeskTest);
#include "tst_TodayDesk.moc"
