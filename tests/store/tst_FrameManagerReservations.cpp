/*
 * Tests the FrameManager's reservation storage. A save writes one occupation row per booked night,
 * while a failed save or delete rolls back everything. Double bookings are refused both by a check
 * and by the unique index OccupationOncePerNight. The tests also cover per-name counters, room
 * lists filtered by text and availability, the room-search chart with its nights and reservations,
 * and the lead-time report. Each test builds its own TTestDatabase, and rooms and bookings come
 * from SaveTestRoom and SaveTestBooking. The helpers here read results back through
 * MainDataModule's shared control query.
 */
#include "common/RoomSearchPerNight.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "core/AppErrors.h"
#include "core/SqlDialect.h"
#include "store/FrameManagerClasses.h"
#include "store/Money.h"
#include "store/ReportDSClasses.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/RoomDSClasses.h"
#include "store/RoomSearchDSClasses.h"

#include <QTest>

namespace {

// Computed once, so every booking "tonight" in one test run uses the same day.
const QDate Today0 = QDate::currentDate();

// The result counts days, which lets callers add a fraction of a day to it (+ 0.7 is later that
// same day).
TDateTime Day(const QDate& date)
{
    return DateTimeFromQDate(date);
}

QStringList OccupiedNights(const QString& reservationID)
{
    QStringList nights;
    TDataSet& query = MainDataModule->ControlQuery();
    // The rows are ordered by room and night, so expected lists can be written in that order.
    MainDataModule->OpenSQL(query,
                            "Select RoomID, BookTime, GuestName From RoomOccupation Where ReservationID = ? "
                            "Order By RoomID, BookTime",
                            {reservationID});
    for (; !query.Eof(); query.Next())
        nights << query.AsString(0) + " " + query.AsString(1) + " " + query.AsString(2);
    // The control query is shared, so it is closed before returning.
    query.Close();
    return nights;
}

// Makes the next statement that writes a row for guest "Boom" fail.
void FailOnGuestBoom(TTestDatabase& db, const QString& table)
{
    db.FailOn("FailOnBoom", "Insert", table, "New.GuestName = 'Boom'");
}

// A fingerprint of the tables a reservation save touches, to prove a failed save changed nothing.
QString TablesFingerprint(TTestDatabase& db)
{
    // UpdateTime is included, so even a row rewritten with its old values counts as a change. The
    // "|" entries keep rows of one table from running into the next.
    return (db.Rows("Select ID, IsDelete, UpdateTime From Reservation Order By ID") + QStringList{"|"} +
            db.Rows("Select ID, GuestName From ReservationRoomGuest Order By ID") + QStringList{"|"} +
            db.Rows("Select RoomID, BookTime, GuestName From RoomOccupation Order By RoomID, BookTime"))
        .join(";");
}

} // namespace

class TFrameManagerReservationsTest : public QObject {
    Q_OBJECT

private slots:
    void occupationCoversCheckInToNightBeforeCheckOut_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("nights");
        // A check-in on the 1st and check-out on the 4th give the nights of the 1st, 2nd and 3rd
        // for each room. The helper's guest is named after the room.
        const QStringList sixRows{"{A} 2030-05-01 00:00:00 Guest 101", "{A} 2030-05-02 00:00:00 Guest 101",
                                  "{A} 2030-05-03 00:00:00 Guest 101", "{B} 2030-05-01 00:00:00 Guest 102",
                                  "{B} 2030-05-02 00:00:00 Guest 102", "{B} 2030-05-03 00:00:00 Guest 102"};
        QTest::newRow("confirmed") << 1 << sixRows;
        QTest::newRow("checked out") << 3 << sixRows;
        // A cancelled booking (status 5) keeps its two lines but occupies no night.
        QTest::newRow("cancelled") << 5 << QStringList();
    }

    void occupationCoversCheckInToNightBeforeCheckOut()
    {
        QFETCH(int, status);
        QFETCH(QStringList, nights);
        TTestDatabase db;
        TRoom a;
        a.SetID("{A}");
        a.SetName("101");
        TRoom b;
        b.SetID("{B}");
        b.SetName("102");
        // Rooms are inserted with fixed IDs so the expected strings can name them.
        db.Insert("Room", {{"ID", "{A}"}, {"Name", "101"}});
        db.Insert("Room", {{"ID", "{B}"}, {"Name", "102"}});
        const TTestBooking booking = SaveTestBooking({a, b}, QDate(2030, 5, 1), QDate(2030, 5, 4), status);
        QCOMPARE(OccupiedNights(booking.ID), nights);
        QCOMPARE(db.Count("ReservationRoomGuest", "ReservationID = ?", {booking.ID}), 2);
    }

    void savingLinesTwiceLeavesOneSet()
    {
        TTestDatabase db;
        const TRoom room = SaveTestRoom("101");
        TReservation reservation;
        reservation.SetCode("T0001");
        reservation.SetStatus(1);
        reservation.SetCheckInDate("2030-05-01");
        reservation.SetCheckOutDate("2030-05-03");
        TReservationRoomGuestList lines;
        auto* line = new TReservationRoomGuest;
        line->SetRoomID(room.ID());
        line->SetGuestName("Ann");
        lines.Add(line);
        FrameManager->SaveReservationWithRoomGuests(reservation, lines);
        // The save gives the line its reservation's ID and a new 38-character ID of its own (a
        // braced 36-character GUID).
        QCOMPARE(line->ReservationID(), reservation.ID());
        const QString lineID = line->ID();
        QCOMPARE(lineID.size(), 38);

        line->SetGuestName("Ann Lee");
        // The second save updates the same line in place. The occupation rows are rewritten under
        // the new guest name rather than added.
        FrameManager->SaveReservationWithRoomGuests(reservation, lines);
        QCOMPARE(line->ID(), lineID);
        QCOMPARE(db.Count("Reservation"), 1);
        QCOMPARE(db.Count("ReservationRoomGuest"), 1);
        QCOMPARE(OccupiedNights(reservation.ID()), QStringList({room.ID() + " 2030-05-01 00:00:00 Ann Lee",
                                                                room.ID() + " 2030-05-02 00:00:00 Ann Lee"}));
    }

    void addOccupation_data()
    {
        QTest::addColumn<QDateTime>("checkIn");
        QTest::addColumn<QDateTime>("checkOut");
        QTest::addColumn<QStringList>("nights");
        const QDate first(2030, 5, 1);
        // Nights run from the check-in day up to the day before check-out: the 1st to the 4th
        // gives three nights.
        QTest::newRow("1st to 4th") << QDateTime(first, QTime()) << QDateTime(first.addDays(3), QTime())
                                    << QStringList({"2030-05-01", "2030-05-02", "2030-05-03"});
        QTest::newRow("times of day are dropped")
            << QDateTime(first, QTime(14, 0)) << QDateTime(first.addDays(2), QTime(10, 0))
            << QStringList({"2030-05-01", "2030-05-02"});
        QTest::newRow("one night") << QDateTime(first, QTime()) << QDateTime(first.addDays(1), QTime())
                                   << QStringList({"2030-05-01"});
        // A check-out on or before the check-in day gives no night at all, not an error.
        QTest::newRow("check-out on check-in")
            << QDateTime(first, QTime()) << QDateTime(first, QTime(23, 0)) << QStringList();
        QTest::newRow("check-out before check-in")
            << QDateTime(first, QTime()) << QDateTime(first.addDays(-2), QTime()) << QStringList();
    }

    void addOccupation()
    {
        QFETCH(QDateTime, checkIn);
        QFETCH(QDateTime, checkOut);
        QFETCH(QStringList, nights);
        TTestDatabase db;
        FrameManager->AddOccupation("{R}", "{RES}", DateTimeFromQDateTime(checkIn),
                                    DateTimeFromQDateTime(checkOut), "O'Neil");
        QStringList expected;
        for (const QString& night : nights)
            expected << "{R} " + night + " 00:00:00 O'Neil";
        QCOMPARE(OccupiedNights("{RES}"), expected);
    }

    void reservationLoadsBackWithEveryColumn()
    {
        TTestDatabase db;
        TReservation r;
        r.SetCode("203005010001");
        r.SetStatus(2);
        r.SetCheckInDate("2030-05-01");
        r.SetCheckOutDate("2030-05-03");
        r.SetDayNum(2);
        r.SetRoomNum(1);
        r.SetAdultNum(2);
        r.SetChildNum(1);
        r.SetHasCar(1);
        r.SetGuestTitle("Ms");
        r.SetFirstName("Siobhán");
        r.SetLastName("O'Brien");
        r.SetCity("Cork");
        r.SetPayMethodID("{PAY}");
        r.SetPayMethod("Visa");
        r.SetExpireYear(2031);
        r.SetExpireMonth(12);
        r.SetTotal(200.5);
        r.SetDiscount(10.25);
        r.SetTax(19.05);
        r.SetFinalTotal(209.3);
        r.SetPaid(100);
        r.SetBalance(109.3);
        r.SetSpecialDetails("Late arrival;\nquiet room");
        r.SetBookTime("2030-04-20");
        FrameManager->SaveReservation(r);
        // CheckInDate is stored with a midnight time, but it loads back as the date alone (line
        // below).
        QCOMPARE(db.Value("Select CheckInDate From Reservation"), QStringLiteral("2030-05-01 00:00:00"));

        TReservationList list;
        // LoadReservations selects by booking day, so the range is BookTime's single day.
        FrameManager->LoadReservations(list, Day(QDate(2030, 4, 20)), Day(QDate(2030, 4, 20)));
        QCOMPARE(list.Count(), 1);
        const TReservation& loaded = *list.Items(0);
        QCOMPARE(loaded.ID(), r.ID());
        // The save sets UpdateTime on the object, and the stored value must load back identical.
        QCOMPARE(loaded.UpdateTime(), r.UpdateTime());
        QCOMPARE(loaded.CheckInDate(), QStringLiteral("2030-05-01"));
        QCOMPARE(loaded.FirstName(), QStringLiteral("Siobhán"));
        QCOMPARE(loaded.LastName(), QStringLiteral("O'Brien"));
        QCOMPARE(loaded.HasCar(), 1);
        QCOMPARE(loaded.ExpireMonth(), 12);
        QCOMPARE(loaded.Tax(), 19.05);
        QCOMPARE(loaded.Balance(), 109.3);
        QCOMPARE(loaded.SpecialDetails(), QStringLiteral("Late arrival;\nquiet room"));
        QCOMPARE(loaded.BookTime(), QStringLiteral("2030-04-20"));
    }

    // What is stored is what is shown: no binary residue of a sum reaches the table, whoever
    // computed the amounts.
    void amountsAreStoredAtFourDecimals()
    {
        TTestDatabase db;
        TReservation r;
        r.SetCode("203004200001");
        r.SetCheckInDate("2030-05-01");
        r.SetCheckOutDate("2030-05-02");
        r.SetBookTime("2030-04-20");
        r.SetTotal(0.1);
        r.SetDiscount(1.23456);
        r.SetTax(0.2);
        r.SetFinalTotal(0.1 + 0.2);
        r.SetPaid(106.58);
        // 0.3 - 106.58 = -106.28 once rounded to four decimals; in binary the result carries
        // residue.
        r.SetBalance((0.1 + 0.2) - 106.58);
        FrameManager->SaveReservation(r);
        QCOMPARE(db.Rows("Select Total, Discount, Tax, FinalTotal, Paid, Balance From Reservation"),
                 QStringList{"0.1|1.2346|0.2|0.3|106.58|-106.28"});
        // The object in memory keeps the unrounded sum; only the stored value was rounded.
        QCOMPARE(QString::number(r.FinalTotal(), 'g', 17), QString("0.29999999999999999"));
    }

    void amountsAreComputedInTenThousandths_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("finalTotal");
        QTest::addColumn<QString>("balance");
        // FinalTotal = Total - Discount + Tax and Balance = FinalTotal - Paid. For example 0.1 - 0
        // + 0.2 = 0.3.
        QTest::newRow("tenths") << 0.1 << 0.0 << 0.2 << 0.0 << "0.3"
                                << "0.3";
        QTest::newRow("negative balance") << 0.1 << 0.0 << 0.2 << 106.58 << "0.3"
                                          << "-106.28";
        // 33.333 - 100 + 5 = -61.667: a discount larger than the total is kept, not clamped.
        QTest::newRow("discount beyond") << 33.333 << 100.0 << 5.0 << 0.0 << "-61.667"
                                         << "-61.667";
        // 10.00006 rounds to 10.0001 and a payment of 0.00004 rounds to 0, so the balance stays
        // 10.0001.
        QTest::newRow("fifth place rounds") << 10.00006 << 0.0 << 0.0 << 0.00004 << "10.0001"
                                            << "10.0001";
        // At 1e9 a double still holds 0.0001 exactly enough for the text to match.
        QTest::newRow("a billion") << 1e9 << 0.0 << 0.0001 << 0.0 << "1000000000.0001"
                                   << "1000000000.0001";
    }

    void amountsAreComputedInTenThousandths()
    {
        QFETCH(double, total);
        QFETCH(double, discount);
        QFETCH(double, tax);
        QFETCH(double, paid);
        QFETCH(QString, finalTotal);
        QFETCH(QString, balance);
        TReservation r;
        r.SetTotal(total);
        r.SetDiscount(discount);
        r.SetTax(tax);
        r.SetPaid(paid);
        ComputeReservationAmounts(r);
        // Seventeen significant digits require the very double that the decimal text parses to,
        // not merely a close one.
        QCOMPARE(QString::number(r.FinalTotal(), 'g', 17), QString::number(finalTotal.toDouble(), 'g', 17));
        QCOMPARE(QString::number(r.Balance(), 'g', 17), QString::number(balance.toDouble(), 'g', 17));
    }

    void reservationWithAnImpossibleDateIsRejected()
    {
        TTestDatabase db;
        TReservation r;
        r.SetCode("T0001");
        r.SetCheckInDate("2030-13-01");
        // Month 13 is refused by the database layer, and no row is written.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, FrameManager->SaveReservation(r));
        QCOMPARE(db.Count("Reservation"), 0);
    }

    void loadReservationsByBookingDay_data()
    {
        QTest::addColumn<QString>("bookTime");
        QTest::addColumn<int>("isDelete");
        QTest::addColumn<bool>("listed");
        // The range is the 1st to the 5th of March 2030.
        QTest::newRow("first day at midnight") << "2030-03-01 00:00:00" << 0 << true;
        QTest::newRow("last day, last second") << "2030-03-05 23:59:59" << 0 << true;
        QTest::newRow("day before") << "2030-02-28 23:59:59" << 0 << false;
        QTest::newRow("day after") << "2030-03-06 00:00:00" << 0 << false;
        QTest::newRow("deleted") << "2030-03-03 00:00:00" << 1 << false;
    }

    void loadReservationsByBookingDay()
    {
        QFETCH(QString, bookTime);
        QFETCH(int, isDelete);
        QFETCH(bool, listed);
        TTestDatabase db;
        db.Insert("Reservation", {{"ID", "{R}"}, {"BookTime", bookTime}, {"IsDelete", isDelete}});
        TReservationList list;
        // The bounds carry fractions of a day, yet the whole first and last days are included, so
        // the range works on calendar days.
        FrameManager->LoadReservations(list, Day(QDate(2030, 3, 1)) + 0.7, Day(QDate(2030, 3, 5)) + 0.2);
        QCOMPARE(list.Count(), listed ? 1 : 0);
    }

    void deleteReservationKeepsLinesAndRemovesOccupation()
    {
        TTestDatabase db;
        const TTestBooking booking =
            SaveTestBooking({SaveTestRoom("101")}, QDate(2030, 5, 1), QDate(2030, 5, 4));
        // Deleting marks the reservation deleted but keeps its lines. It removes the occupied
        // nights so the room is free again.
        FrameManager->DeleteReservation(booking.ID);
        QCOMPARE(db.Count("Reservation", "IsDelete = 1"), 1);
        QCOMPARE(db.Count("ReservationRoomGuest", "ReservationID = ?", {booking.ID}), 1);
        QCOMPARE(db.Count("RoomOccupation"), 0);
        TReservationRoomGuestList lines;
        FrameManager->LoadReservationRoomGuests(lines, booking.ID);
        QCOMPARE(lines.Count(), 1);
    }

    void failedWritesLeaveTheDatabaseAsItWas_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("save lines") << "lines";
        QTest::newRow("save reservation with lines") << "both";
        QTest::newRow("new reservation with lines") << "new";
        QTest::newRow("delete reservation") << "delete";
    }

    void failedWritesLeaveTheDatabaseAsItWas()
    {
        QFETCH(QString, operation);
        TTestDatabase db;
        const TRoom r1 = SaveTestRoom("101");
        const TRoom r2 = SaveTestRoom("102");
        const TTestBooking booking = SaveTestBooking({r1, r2}, QDate(2030, 5, 1), QDate(2030, 5, 4));
        const QString before = TablesFingerprint(db);

        TReservationList stored;
        // The booking written by SaveTestBooking is found on the 28th of April 2030, the booking
        // day this test expects of the helper.
        FrameManager->LoadReservations(stored, Day(QDate(2030, 4, 28)), Day(QDate(2030, 4, 28)));
        TReservation reservation;
        reservation.SetCode("T0001");
        // Assign replaces every field, the code set just above included.
        reservation.Assign(*stored.Items(0));
        if (operation == "new") {
            // The same rooms a month later: the stored booking holds the original nights.
            reservation.SetID(QString());
            reservation.SetCheckInDate("2030-06-01");
            reservation.SetCheckOutDate("2030-06-04");
        }
        TReservationRoomGuestList lines;
        FrameManager->LoadReservationRoomGuests(lines, booking.ID);
        // The second line's occupation is written after the first line's rows, so the rollback
        // must undo writes already made.
        lines.Items(1)->SetGuestName("Boom");
        if (operation == "new")
            for (int i = 0; i < lines.Count(); ++i)
                lines.Items(i)->SetID(QString());

        if (operation == "delete") {
            // Makes removing the occupied nights fail after the reservation has already been
            // marked deleted.
            db.FailOn("FailOnDelete", "Delete", "RoomOccupation");
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, FrameManager->DeleteReservation(booking.ID));
        } else {
            FailOnGuestBoom(db, "RoomOccupation");
            if (operation == "lines")
                QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                         FrameManager->SaveReservationRoomGuests(lines, reservation));
            else
                QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                         FrameManager->SaveReservationWithRoomGuests(reservation, lines));
        }
        // Whatever had been written before the failure is undone, and no transaction is left open.
        QCOMPARE(TablesFingerprint(db), before);
        QVERIFY(!MainDataModule->InTransaction());
    }

    void linesForAStayThatCannotBeReadWriteNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("checkIn");
        QTest::addColumn<QString>("checkOut");
        // Dates that cannot be read (empty, letters, a time alone, month 13, 30 February) must
        // stop the save before anything is written.
        QTest::newRow("lines, empty check-in") << "lines"
                                               << ""
                                               << "2030-05-04";
        QTest::newRow("lines, empty check-out") << "lines"
                                                << "2030-05-01"
                                                << "";
        QTest::newRow("lines, letters") << "lines"
                                        << "soon"
                                        << "2030-05-04";
        QTest::newRow("lines, a time alone") << "lines"
                                             << "08:05:00"
                                             << "2030-05-04";
        QTest::newRow("lines, month 13") << "lines"
                                         << "2030-05-01"
                                         << "2030-13-04";
        QTest::newRow("new reservation, empty check-in") << "new"
                                                         << ""
                                                         << "2030-05-04";
        QTest::newRow("new reservation, february 30") << "new"
                                                      << "2030-02-30"
                                                      << "2030-05-04";
        QTest::newRow("stored reservation, empty check-out") << "both"
                                                             << "2030-05-01"
                                                             << "";
    }

    void linesForAStayThatCannotBeReadWriteNothing()
    {
        QFETCH(QString, operation);
        QFETCH(QString, checkIn);
        QFETCH(QString, checkOut);
        TTestDatabase db;
        const TRoom room = SaveTestRoom("101");
        const TTestBooking booking = SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 4));
        const QString before = TablesFingerprint(db);

        TReservation reservation;

        reservation.SetCode("T0001");
        if (operation != "new")
            reservation.SetID(booking.ID);
        reservation.SetStatus(1);
        reservation.SetCheckInDate(checkIn);
        reservation.SetCheckOutDate(checkOut);
        TReservationRoomGuestList lines;
        auto* line = new TReservationRoomGuest;
        line->SetRoomID(room.ID());
        line->SetGuestName("Ann");
        lines.Add(line);

        try {
            if (operation == "lines")
                FrameManager->SaveReservationRoomGuests(lines, reservation);
            else
                FrameManager->SaveReservationWithRoomGuests(reservation, lines);
            // Reached only if no exception was thrown.
            QFAIL("the save was not refused");
        } catch (const EAppError& error) {
            QVERIFY2(error.Message().contains("not a valid date"), qPrintable(error.Message()));
        }
        QCOMPARE(TablesFingerprint(db), before);
        QVERIFY(!MainDataModule->InTransaction());
        if (operation == "new")
            QVERIFY(reservation.ID().isEmpty());
    }

    void aReservationWithoutRoomsNeedsNoStay()
    {
        TTestDatabase db;
        TReservation reservation;
        reservation.SetCode("T0001");
        TReservationRoomGuestList noLines;
        // Without lines no nights are written, so the empty dates are never read.
        FrameManager->SaveReservationWithRoomGuests(reservation, noLines);
        QCOMPARE(db.Count("Reservation"), 1);
        QCOMPARE(db.Count("RoomOccupation"), 0);
    }

    void aRoomIsNeverBookedTwiceForOneNight_data()
    {
        QTest::addColumn<QStringList>("rooms");
        QTest::addColumn<int>("firstNight");
        QTest::addColumn<int>("checkOutDay");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("refusal");
        // Room 101 is booked from the 1st to the 4th of May 2030 (nights 1, 2, 3); 102 is free.
        QTest::newRow("overlapping nights")
            << QStringList({"101"}) << 2 << 6 << 1 << "Room 101 is already booked on 2030-05-02, 2030-05-03.";
        QTest::newRow("one of two rooms taken")
            << QStringList({"102", "101"}) << 3 << 5 << 1 << "Room 101 is already booked on 2030-05-03.";
        QTest::newRow("a stay around the booking") << QStringList({"101"}) << 1 << 9 << 1
                                                   << "Room 101 is already booked on 2030-05-01, "
                                                      "2030-05-02, 2030-05-03.";
        // The same room on two lines of one booking clashes with itself even on a free night.
        QTest::newRow("one room on two lines")
            << QStringList({"102", "102"}) << 10 << 11 << 1 << "Room 102 is already booked on 2030-05-10.";
        // Check-out days hold no night, so a stay may start on the day another ends and end on the
        // day another starts.
        QTest::newRow("arriving on the day the other leaves") << QStringList({"101"}) << 4 << 6 << 1 << "";
        QTest::newRow("leaving on the day the other arrives")
            << QStringList({"101", "102"}) << 0 << 1 << 1 << "";
        // A cancelled booking is saved even over taken nights, since it occupies none.
        QTest::newRow("cancelled, holds no night") << QStringList({"101"}) << 2 << 3 << 5 << "";
    }

    void aRoomIsNeverBookedTwiceForOneNight()
    {
        QFETCH(QStringList, rooms);
        QFETCH(int, firstNight);
        QFETCH(int, checkOutDay);
        QFETCH(int, status);
        QFETCH(QString, refusal);
        TTestDatabase db;
        const QDate may(2030, 4, 30);
        QMap<QString, TRoom> byName{{"101", SaveTestRoom("101")}, {"102", SaveTestRoom("102")}};
        SaveTestBooking({byName["101"]}, may.addDays(1), may.addDays(4));
        const QString before = TablesFingerprint(db);

        QList<TRoom> booked;
        for (const QString& name : rooms)
            booked << byName[name];
        try {
            SaveTestBooking(booked, may.addDays(firstNight), may.addDays(checkOutDay), status);
            // Without a refusal the booking must have been saved as a second reservation.
            QVERIFY2(refusal.isEmpty(), "the save was not refused");
            QCOMPARE(db.Count("Reservation"), 2);
        } catch (const EAppError& error) {
            QCOMPARE(error.Message(), refusal);
            QCOMPARE(TablesFingerprint(db), before);
            QVERIFY(!MainDataModule->InTransaction());
        }
        // Whether refused or saved, no room and night pair appears twice.
        QCOMPARE(db.Value("Select Count(*) From (Select RoomID, BookTime From RoomOccupation "
                          "Group By RoomID, BookTime Having Count(*) > 1) As Twice"),
                 QStringLiteral("0"));
    }

    void aBookingKeepsItsOwnNightsWhenSavedAgain()
    {
        TTestDatabase db;
        const TRoom room = SaveTestRoom("101");
        const TTestBooking booking = SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 4));
        TReservationList stored;
        FrameManager->LoadReservations(stored, Day(QDate(2030, 4, 28)), Day(QDate(2030, 4, 28)));
        TReservation reservation;
        reservation.SetCode("T0001");
        reservation.Assign(*stored.Items(0));
        // Extending the stay by one night must not count the booking's own three nights against
        // it, giving four nights.
        reservation.SetCheckOutDate("2030-05-05");
        TReservationRoomGuestList lines;
        FrameManager->LoadReservationRoomGuests(lines, booking.ID);
        FrameManager->SaveReservationWithRoomGuests(reservation, lines);
        QCOMPARE(db.Count("RoomOccupation", "ReservationID = ?", {booking.ID}), 4);
    }

    // The editor marks a line whose room another booking holds on a night of a changed stay; the
    // reservation's own nights never count against it.
    void nightsTakenByOtherReservations()
    {
        TTestDatabase db;
        const TRoom room = SaveTestRoom("101");
        const TTestBooking own = SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 4));
        const TTestBooking other = SaveTestBooking({room}, QDate(2030, 5, 5), QDate(2030, 5, 7));
        const auto taken = [&](const QString& reservationID, const QDate& from, const QDate& to) {
            return FrameManager->LoadNightsTaken(room.ID(), reservationID, Day(from), Day(to));
        };
        // With the reservation's own stay excluded, nights 1–4 are free. The range end is a
        // check-out, so the other booking's first night (the 5th) falls outside.
        QCOMPARE(taken(own.ID, QDate(2030, 5, 1), QDate(2030, 5, 5)), QStringList());
        QCOMPARE(taken(own.ID, QDate(2030, 5, 1), QDate(2030, 5, 7)),
                 (QStringList{"2030-05-05", "2030-05-06"}));
        // With no reservation excluded, both bookings count: the 3rd is the own stay's last night
        // and the 5th is the other's first. The 4th is free.
        QCOMPARE(taken(QString(), QDate(2030, 5, 3), QDate(2030, 5, 6)),
                 (QStringList{"2030-05-03", "2030-05-05"}));
        // A range whose start equals its end holds no night.
        QCOMPARE(taken(other.ID, QDate(2030, 5, 6), QDate(2030, 5, 6)), QStringList());
    }

    void theUniqueIndexIsTheLastGuard()
    {
        TTestDatabase db;
        const TRoom room = SaveTestRoom("101");
        SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 2));
        // A writer that skips the check meets the index.
        QVERIFY_THROWS_EXCEPTION(EUniqueViolation,
                                 FrameManager->AddOccupation(room.ID(), "{OTHER}", Day(QDate(2030, 5, 1)),
                                                             Day(QDate(2030, 5, 2)), "Bypass"));
        // A row that appears between the check and the insert: the refusal still names the room.
        const QString otherDesksRow =
            "Insert Into RoomOccupation(RoomID, BookTime, ReservationID, GuestName, "
            "IsDelete) Values(New.RoomID, New.BookTime, '{OTHER}', 'Other desk', 0);";
        // The trigger writes another desk's row for the same room and night just before the
        // booking's own insert. The check has already passed by then, so only the index can refuse
        // the booking.
        if (TTestDatabase::OnServer()) {
            db.Exec("Create Function race() Returns trigger Language plpgsql As $$ Begin "
                    "If New.GuestName = 'Racer' Then " +
                    otherDesksRow + " End If; Return New; End $$");
            db.Exec(
                "Create Trigger Race Before Insert On RoomOccupation For Each Row Execute Function race()");
        } else {
            db.Exec(
                "Create Trigger Race Before Insert On RoomOccupation When New.GuestName = 'Racer' Begin " +
                otherDesksRow + " End");
        }
        const QString before = TablesFingerprint(db);
        try {
            SaveTestBooking({room}, QDate(2030, 5, 6), QDate(2030, 5, 8), 1, "Racer");
            QFAIL("the save was not refused");
        } catch (const EAppError& error) {
            // The index refusal cannot tell which night clashed, so the message names the whole
            // stay, from check-in to the last night.
            QCOMPARE(error.Message(), "Room 101 is already booked on a night from 2030-05-06 to 2030-05-07.");
        }
        QCOMPARE(TablesFingerprint(db), before);
    }

    void theRefusalComesFromTheCaptionTable()
    {
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        // The caption row is written before the FrameManager starts, so the refusal text is taken
        // from it, with %1 as the room and %2 as the nights.
        db.Insert("SysCaption", {{"SectionName", "FrameManager"},
                                 {"CaptionName", "RoomAlreadyBooked"},
                                 {"Value", "Zimmer %1 ist belegt am %2."},
                                 {"LangIndex", 1}});
        db.StartFrameManager();
        const TRoom room = SaveTestRoom("101");
        SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 2));
        // Proves that the booking is refused, since the try block below passes silently if nothing
        // is thrown.
        QVERIFY_THROWS_EXCEPTION(EAppError, SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 2)));
        try {
            SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 2));
        } catch (const EAppError& error) {
            QCOMPARE(error.Message(), "Zimmer 101 ist belegt am 2030-05-01.");
        }
    }

    void aDatabaseMadeBeforeTheIndex_data()
    {
        QTest::addColumn<bool>("holdsDoubleBookings");
        QTest::addColumn<bool>("indexAfterStart");
        QTest::newRow("without double bookings it gets the index") << false << true;
        QTest::newRow("with double bookings it still opens") << true << false;
    }

    void aDatabaseMadeBeforeTheIndex()
    {
        QFETCH(bool, holdsDoubleBookings);
        QFETCH(bool, indexAfterStart);
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        // Without the index the database looks like one made before it existed, and two rows for
        // one room and night can be written.
        db.Exec("Drop Index OccupationOncePerNight");
        const QString roomID = TTestDatabase::NewID();
        db.Insert("Room", {{"ID", roomID}, {"Name", "101"}});
        const auto occupy = [&](const QString& guest) {
            db.Insert("RoomOccupation", {{"RoomID", roomID},
                                         {"BookTime", "2030-05-01 00:00:00"},
                                         {"ReservationID", TTestDatabase::NewID()},
                                         {"GuestName", guest},
                                         {"IsDelete", 0}});
        };
        occupy("Ann");
        if (holdsDoubleBookings)
            occupy("Bo");

        db.StartFrameManager();
        // At start the index is created only when no room and night is held twice; otherwise the
        // database still opens without it.
        QCOMPARE(db.Rows(TSqlDialect::IndexLookup(), {"OccupationOncePerNight"}).size(),
                 indexAfterStart ? 1 : 0);
        TRoomSearchList search;
        FrameManager->LoadRoomSearch(search, Day(QDate(2030, 5, 1)), Day(QDate(2030, 5, 1)));
        // An existing double booking is shown with both guests joined by " / ".
        QCOMPARE(search.Items(0)->Days().first(), holdsDoubleBookings ? "Ann / Bo" : "Ann");

        // New double bookings are refused either way.
        TRoom room;
        room.SetID(roomID);
        room.SetName("101");
        // The stay from 30 April to 2 May includes the 1st, so the check refuses it with or
        // without the index, and no row is added.
        QVERIFY_THROWS_EXCEPTION(EAppError, SaveTestBooking({room}, QDate(2030, 4, 30), QDate(2030, 5, 2)));
        QCOMPARE(db.Count("RoomOccupation"), holdsDoubleBookings ? 2 : 1);
    }

    // A desk that starts on a database with the index neither changes the schema nor runs a
    // statement the server refuses (each would leave an error in the server's log). The server
    // counts the transactions that failed; its count is brought up to date before each reading.
    void startingOnAServerRunsNoFailingStatement()
    {
        if (!TTestDatabase::OnServer())
            QSKIP("counts the failed statements of a PostgreSQL server");
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        const auto failedSoFar = [&db] {
            // Pushes pending statistics so the rollback count read next is current.
            db.Value("SELECT pg_stat_force_next_flush()");
            return db.Value("SELECT xact_rollback FROM pg_stat_database WHERE datname = current_database()");
        };
        const QString before = failedSoFar();
        db.StartFrameManager();
        QCOMPARE(failedSoFar(), before);
        QCOMPARE(db.Rows(TSqlDialect::IndexLookup(), {"OccupationOncePerNight"}).size(), 1);
    }

    void nextNameCountCountsPerName()
    {
        TTestDatabase db;
        // Each call hands out the next number of that name; different names count separately.
        QCOMPARE(FrameManager->NextNameCount("Reservation"), 1);
        QCOMPARE(FrameManager->NextNameCount("Reservation"), 2);
        QCOMPARE(FrameManager->NextNameCount("Invoice"), 1);
        QCOMPARE(FrameManager->NextNameCount("Reservation"), 3);
        // The stored value is the next number to hand out, 4 after three calls. The column name is
        // quoted through the dialect.
        QCOMPARE(db.Value(QStringLiteral("Select %1 From NameCount Where Name = 'Reservation'")
                              .arg(TSqlDialect::QuoteIdentifier("Count"))),
                 QStringLiteral("4"));
    }

    void nextNameCountThatFailsHandsOutNothing()
    {
        TTestDatabase db;
        FrameManager->NextNameCount("Reservation");
        db.FailOn("FailOnCount", "Update", "NameCount");
        // The failed update must not use up a number, so the next successful call returns 2.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, FrameManager->NextNameCount("Reservation"));
        db.StopFailing("FailOnCount", "NameCount");
        QCOMPARE(FrameManager->NextNameCount("Reservation"), 2);
    }

    void loadRoomsFiltersAndAvailability_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("reservation");
        QTest::addColumn<int>("checkInOffset");
        QTest::addColumn<int>("checkOutOffset");
        QTest::addColumn<QStringList>("lineRooms");
        QTest::addColumn<QStringList>("rooms");
        // Live rooms 101 (booked tonight by A), 102 (booked tonight by B), 103, 1010 (described
        // "Sea view"); deleted room 104. Offsets are days from today; 99 means no date (0).
        const QStringList all{"101", "1010", "102", "103"};
        // Offset 99 gives the date 0, meaning no stay, so no room is left out for being booked.
        QTest::newRow("rooms section: no stay") << ""
                                                << "" << 99 << 99 << QStringList() << all;
        // Rooms booked tonight by other reservations are left out; a reservation's own room stays
        // listed.
        QTest::newRow("tonight, new reservation")
            << ""
            << "" << 0 << 1 << QStringList() << QStringList({"1010", "103"});
        QTest::newRow("tonight, reservation B")
            << ""
            << "B" << 0 << 1 << QStringList() << QStringList({"1010", "102", "103"});
        QTest::newRow("stay began yesterday")
            << ""
            << "" << -1 << 1 << QStringList() << QStringList({"1010", "103"});
        QTest::newRow("stay began yesterday, reservation B")
            << ""
            << "B" << -1 << 1 << QStringList() << QStringList({"1010", "102", "103"});
        // Check-out on the check-in day holds no night, so nothing is booked.
        QTest::newRow("check-out on check-in") << ""
                                               << "" << 0 << 0 << QStringList() << all;
        QTest::newRow("from tomorrow") << ""
                                       << "" << 1 << 3 << QStringList() << all;
        // Rooms already on the reservation's lines are left out.
        QTest::newRow("two lines left out")
            << ""
            << "" << 99 << 99 << QStringList({"102", "103"}) << QStringList({"101", "1010"});
        // The filter matches any part of the name or description, ignoring letter case. A typed %
        // or _ keeps its wildcard meaning, and surrounding blanks are trimmed.
        QTest::newRow("any part of a name")
            << "101"
            << "" << 99 << 99 << QStringList() << QStringList({"101", "1010"});
        QTest::newRow("one-character wildcard typed")
            << "1_3"
            << "" << 99 << 99 << QStringList() << QStringList({"103"});
        QTest::newRow("wildcard typed") << "101%"
                                        << "" << 99 << 99 << QStringList() << QStringList({"101", "1010"});
        QTest::newRow("trimmed") << " 103\t"
                                 << "" << 99 << 99 << QStringList() << QStringList({"103"});
        QTest::newRow("part of a description, other case")
            << "A VI"
            << "" << 99 << 99 << QStringList() << QStringList({"1010"});
        // "10%" matches all four live rooms. Tonight's bookings remove 101 and 102 and the line
        // removes 103, leaving 1010.
        QTest::newRow("filter and stay") << "10%"
                                         << "" << 0 << 1 << QStringList({"103"}) << QStringList({"1010"});
    }

    void loadRoomsFiltersAndAvailability()
    {
        QFETCH(QString, filter);
        QFETCH(QString, reservation);
        QFETCH(int, checkInOffset);
        QFETCH(int, checkOutOffset);
        QFETCH(QStringList, lineRooms);
        QFETCH(QStringList, rooms);
        TTestDatabase db;
        QMap<QString, TRoom> byName;
        for (const char* name : {"101", "102", "103", "1010", "104"})
            byName[name] = SaveTestRoom(name);
        TRoom described = byName["1010"];
        described.SetDescription("Sea view");
        FrameManager->SaveRoom(described);
        FrameManager->DeleteRoom(byName["104"].ID());
        const QMap<QString, QString> bookings{
            {"A", SaveTestBooking({byName["101"]}, Today0, Today0.addDays(1)).ID},
            {"B", SaveTestBooking({byName["102"]}, Today0, Today0.addDays(1)).ID},
        };
        // A booking of the deleted room tonight does not matter: the room is not listed anyway.
        SaveTestBooking({byName["104"]}, Today0, Today0.addDays(1));

        TReservationRoomGuestList lines;
        for (const QString& name : lineRooms) {
            auto* line = new TReservationRoomGuest;
            line->SetRoomID(byName[name].ID());
            lines.Add(line);
        }
        const auto dateOf = [](int offset) { return offset == 99 ? 0.0 : Day(Today0.addDays(offset)); };
        TRoomList list;
        // A null line list means no rooms are left out for being on the lines.
        FrameManager->LoadRooms(list, filter, bookings.value(reservation), dateOf(checkInOffset),
                                dateOf(checkOutOffset), lineRooms.isEmpty() ? nullptr : &lines);
        QCOMPARE(SortedNames(list), rooms);
    }

    void loadRoomSearch_data()
    {
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<int>("endOffset");
        QTest::addColumn<QStringList>("rows");
        // Rooms 101, 102, 103 (deleted 104). 101: Ann from day 1 to 3; 102: Bo day 2 and Cy
        // day 2 to 4 (a double booking on night 2).
        QTest::newRow("single day") << 1 << 1 << QStringList({"101: Ann", "102: ", "103: "});
        // Each row has one column per day. A night held twice joins its guests with " / "; a free
        // night is empty.
        QTest::newRow("three nights")
            << 1 << 3 << QStringList({"101: Ann|Ann|", "102: |Guest Bo / Guest Cy|Guest Cy", "103: ||"});
        // An end before the start gives no rows, not even the rooms.
        QTest::newRow("end before start") << 2 << 1 << QStringList();
        QTest::newRow("nothing booked") << 10 << 11 << QStringList({"101: |", "102: |", "103: |"});
    }

    void loadRoomSearch()
    {
        QFETCH(int, startOffset);
        QFETCH(int, endOffset);
        QFETCH(QStringList, rows);
        TTestDatabase db;
        const QDate base(2030, 5, 1);
        const TRoom r102 = SaveTestRoom("102");
        const TRoom r101 = SaveTestRoom("101");
        SaveTestRoom("103");
        const TRoom r104 = SaveTestRoom("104");
        SaveTestBooking({r101}, base.addDays(1), base.addDays(3), 1, "Ann");
        SaveTestBooking({r102}, base.addDays(2), base.addDays(3), 1, "Guest Bo");
        // Without the index the unchecked save can write Cy over Bo's night of the 3rd.
        DropOccupationIndex();
        SaveUncheckedBooking({r102}, base.addDays(2), base.addDays(4), 1, "Guest Cy");
        SaveTestBooking({r104}, base.addDays(1), base.addDays(4));
        FrameManager->DeleteRoom(r104.ID());

        TRoomSearchList list;
        // A row left from before shows that the load replaces the list's contents.
        list.Add(new TRoomSearch);
        // Fractions of a day on the bounds do not change which days are shown.
        FrameManager->LoadRoomSearch(list, Day(base.addDays(startOffset)) + 0.4,
                                     Day(base.addDays(endOffset)) + 0.6);
        QStringList shown;
        for (int i = 0; i < list.Count(); ++i)
            shown << list.Items(i)->Name() + ": " + list.Items(i)->Days().join("|");
        QCOMPARE(shown, rows);
    }

    void loadRoomSearchWithoutRooms()
    {
        TTestDatabase db;
        TRoomSearchList list;
        FrameManager->LoadRoomSearch(list, Day(QDate(2030, 1, 1)), Day(QDate(2030, 1, 31)));
        QCOMPARE(list.Count(), 0);
    }

    void loadReservationFindsOnlyALiveOne()
    {
        TTestDatabase db;
        const TRoom room = SaveTestRoom("101");
        const TTestBooking live = SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 3), 2, "Ann");
        const TTestBooking gone = SaveTestBooking({room}, QDate(2030, 6, 1), QDate(2030, 6, 3));
        FrameManager->DeleteReservation(gone.ID);

        TReservation reservation;

        reservation.SetCode("T0001");
        QVERIFY(FrameManager->LoadReservation(reservation, live.ID));
        QCOMPARE(reservation.ID(), live.ID);
        QCOMPARE(reservation.Status(), 2);
        QCOMPARE(reservation.CheckInDate(), QString("2030-05-01"));

        TReservation untouched;
        untouched.SetCode("keep");
        // A deleted or unknown reservation is not found, and the object keeps its values (Code
        // stays "keep").
        QVERIFY(!FrameManager->LoadReservation(untouched, gone.ID));
        QVERIFY(!FrameManager->LoadReservation(untouched, "{NONE}"));
        QCOMPARE(untouched.Code(), QString("keep"));
    }

    // Each occupied night names its reservation and that reservation's status; the chart knows
    // each reservation's code and stay; a double-booked night counts both bookings and keeps the
    // first guest's reservation; a free night has none.
    void loadRoomSearchCarriesTheBookingOfEachNight()
    {
        TTestDatabase db;
        const QDate base(2030, 5, 1);
        const TRoom room = SaveTestRoom("101");
        DropOccupationIndex();
        const TTestBooking ann = SaveTestBooking({room}, base, base.addDays(2), 2, "Ann");
        // Bo's stay (2nd to 4th May) overlaps Ann's night of the 2nd, written without the check.
        const QString bo = SaveUncheckedBooking({room}, base.addDays(1), base.addDays(3), 0, "Bo");
        db.Exec("Update Reservation Set Code = ? Where ID = ?", {"203005010001", ann.ID});
        // Occupation whose reservation no longer exists.
        db.Insert("RoomOccupation", {{"RoomID", room.ID()},
                                     {"BookTime", "2030-05-04 00:00:00"},
                                     {"ReservationID", "{GONE}"},
                                     {"GuestName", "Orphan"},
                                     {"IsDelete", 0}});

        TRoomSearchList list;
        FrameManager->LoadRoomSearch(list, Day(base), Day(base.addDays(4)));
        QCOMPARE(list.Count(), 1);
        const TRoomSearch& row = *list.Items(0);
        QCOMPARE(row.Days(), QStringList({"Ann", "Ann / Bo", "Bo", "Orphan", ""}));
        QStringList nights;
        for (const TRoomSearchNight& night : row.Nights())
            nights << QStringLiteral("%1 %2 %3")
                          .arg(night.ReservationID == ann.ID ? "ann"
                               : night.ReservationID == bo   ? "bo"
                                                             : night.ReservationID)
                          .arg(night.Status)
                          .arg(night.BookingCount);
        // Each night reads reservation, status and booking count. A night held twice keeps the
        // first guest's reservation, while a night whose reservation is gone, or a free one, has
        // status -1.
        QCOMPARE(nights, QStringList({"ann 2 1", "ann 2 2", "bo 0 1", "{GONE} -1 1", " -1 0"}));
        const TRoomSearchReservation stay = list.Reservations().value(ann.ID);
        QCOMPARE(stay.Code, QString("203005010001"));
        QCOMPARE(stay.CheckInDate, QString("2030-05-01"));
        QCOMPARE(stay.CheckOutDate, QString("2030-05-03"));

        FrameManager->LoadRoomSearch(list, Day(base.addDays(4)), Day(base.addDays(4)));
        // Reservations are rebuilt by each load, and the orphan night's missing reservation adds
        // none.
        QVERIFY(list.Reservations().isEmpty());
    }

    void loadRoomSearchAgreesWithTheNightByNightReading()
    {
        TTestDatabase db;
        const QDate base(2030, 1, 1);
        QList<TRoom> rooms;
        for (int i = 0; i < 12; ++i)
            rooms << SaveTestRoom(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')));
        // Stays of varied lengths, some overlapping on purpose as older databases may hold them,
        // one with two rooms, one cancelled.
        DropOccupationIndex();
        // Room = 7i mod 12 and check-in = (5i mod 50) - 3 days from 1 January, so some stays begin
        // before the range. Every 9th stay takes two rooms and every 13th is cancelled. For
        // example, i = 9 books rooms 3 and 4 from day 42 for four nights.
        for (int i = 0; i < 40; ++i) {
            const int room = (i * 7) % rooms.size();
            const QDate checkIn = base.addDays((i * 5) % 50 - 3);
            const QList<TRoom> booked = i % 9 == 0
                                            ? QList<TRoom>({rooms[room], rooms[(room + 1) % rooms.size()]})
                                            : QList<TRoom>({rooms[room]});
            SaveUncheckedBooking(booked, checkIn, checkIn.addDays(1 + i % 6), i % 13 == 0 ? 5 : 1,
                                 QStringLiteral("G%1").arg(i));
        }
        // Double bookings: one room twice on the same nights, and a booking that repeats a room.
        SaveUncheckedBooking({rooms[6]}, base.addDays(20), base.addDays(24), 1, "First");
        SaveUncheckedBooking({rooms[6]}, base.addDays(22), base.addDays(26), 1, "Second");
        SaveUncheckedBooking({rooms[7], rooms[7]}, base.addDays(30), base.addDays(31), 1, "Twice");
        FrameManager->DeleteRoom(rooms[3].ID());
        // Rows no save would write: off midnight, and a room ID in other letter case.
        db.Insert("RoomOccupation", {{"RoomID", rooms[4].ID()},
                                     {"BookTime", "2030-01-10 12:00:00"},
                                     {"ReservationID", "{X}"},
                                     {"GuestName", "Noon"},
                                     {"IsDelete", 0}});
        db.Insert("RoomOccupation", {{"RoomID", rooms[5].ID().toLower()},
                                     {"BookTime", "2030-01-11 00:00:00"},
                                     {"ReservationID", "{X}"},
                                     {"GuestName", "lower"},
                                     {"IsDelete", 0}});
        // One room's nights under one guest of one reservation that do not run unbroken: a gap,
        // a gap with an off-midnight row in it, a night stored twice beside a gap, and one
        // guest's name in two letter cases.
        const auto occupy = [&](const TRoom& room, const char* night, const char* reservation,
                                const char* guest) {
            db.Insert("RoomOccupation", {{"RoomID", room.ID()},
                                         {"BookTime", night},
                                         {"ReservationID", reservation},
                                         {"GuestName", guest},
                                         {"IsDelete", 0}});
        };
        for (const char* night : {"2030-02-02 00:00:00", "2030-02-03 00:00:00", "2030-02-05 00:00:00"})
            occupy(rooms[8], night, "{GAP}", "Gap");
        for (const char* night : {"2030-02-08 00:00:00", "2030-02-09 12:00:00", "2030-02-10 00:00:00"})
            occupy(rooms[8], night, "{GAP}", "Gap");
        for (const char* night : {"2030-02-02 00:00:00", "2030-02-02 00:00:00", "2030-02-04 00:00:00"})
            occupy(rooms[9], night, "{TWICE}", "Dup");
        occupy(rooms[10], "2030-02-08 00:00:00", "{CASE}", "Case");
        occupy(rooms[10], "2030-02-09 00:00:00", "{CASE}", "CASE");
        QVERIFY(db.Count("RoomOccupation") > 100);

        const TDateTime start = Day(base);
        const TDateTime end = Day(base.addDays(45));
        TRoomSearchList fast;
        FrameManager->LoadRoomSearch(fast, start, end);
        TRoomSearchList reference;
        // The per-night reader gives the expected chart for the same range, room by room and day
        // by day.
        LoadRoomSearchPerNight(reference, start, end);
        QCOMPARE(fast.Count(), reference.Count());
        int doubleBooked = 0;
        for (int i = 0; i < fast.Count(); ++i) {
            QCOMPARE(fast.Items(i)->ID(), reference.Items(i)->ID());
            QCOMPARE(fast.Items(i)->Days(), reference.Items(i)->Days());
            doubleBooked += fast.Items(i)->Days().filter(" / ").size();
        }
        // At least one night must be double booked, so the " / " joining is compared too.
        QVERIFY(doubleBooked > 0);
    }

    void leadTimeReport_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("rows");
        // Reservations booked 2030-03-01..03 with lead times 2, 2, 2, 5, 5, 0 (live), 2 (cancelled),
        // 2 (deleted) and one booked outside the range.
        QTest::newRow("by booking day")
            << "Reservation.BookTime" << QStringList({"1: 2 x3", "2: 5 x2", "3: 0 x1"});
        // By check-in on the 3rd and 4th, the reservations give lead times 2, 2 and 0.
        QTest::newRow("by check-in day") << "Reservation.CheckInDate" << QStringList({"1: 2 x2", "2: 0 x1"});
    }

    void leadTimeReport()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, rows);
        TTestDatabase db;
        struct {
            const char* Booked;
            const char* CheckIn;
            int Status;
            int IsDelete;
        } const reservations[] = {
            {"2030-03-01 00:00:00", "2030-03-03 00:00:00", 1, 0},
            {"2030-03-02 00:00:00", "2030-03-04 00:00:00", 0, 0},
            {"2030-03-03 00:00:00", "2030-03-08 00:00:00", 3, 0},
            {"2030-03-03 00:00:00", "2030-03-03 00:00:00", 2, 0},
            {"2030-03-01 00:00:00", "2030-03-03 00:00:00", 5, 0},
            {"2030-03-01 00:00:00", "2030-03-03 00:00:00", 1, 1},
            {"2030-03-09 00:00:00", "2030-03-20 00:00:00", 1, 0},
            {"2030-03-03 00:00:00", "2030-03-05 00:00:00", 1, 0},
            {"2030-03-01 00:00:00", "2030-03-06 00:00:00", 4, 0},
        };
        for (const auto& r : reservations)
            db.Insert("Reservation", {{"ID", TTestDatabase::NewID()},
                                      {"BookTime", r.Booked},
                                      {"CheckInDate", r.CheckIn},
                                      {"Status", r.Status},
                                      {"IsDelete", r.IsDelete}});
        TReportList list;
        const bool byCheckIn = column.endsWith("CheckInDate");
        FrameManager->LoadLeadTimeReport(list, column, Day(QDate(2030, 3, byCheckIn ? 3 : 1)),
                                         Day(QDate(2030, 3, byCheckIn ? 4 : 3)));
        QStringList shown;
        for (int i = 0; i < list.Count(); ++i)
            shown << QStringLiteral("%1: %2 x%3")
                         .arg(list.Items(i)->RowNo())
                         .arg(list.Items(i)->Values().at(0), list.Items(i)->Values().at(1));
        QCOMPARE(shown, rows);
    }

    void leadTimeReportRefusesOtherColumns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("other table") << "SysUser.Name";
        // Only the listed columns are accepted, as exact text. Anything else, a different case or
        // appended SQL included, is refused.
        QTest::newRow("injected text") << "Reservation.BookTime Or 1 = 1 --";
        QTest::newRow("other case") << "reservation.booktime";
        QTest::newRow("empty") << "";
    }

    void leadTimeReportRefusesOtherColumns()
    {
        QFETCH(QString, column);
        TTestDatabase db;
        FrameManager->Query("Select Name From SysUser");
        TReportList list;
        list.Add(new TReport(1));
        QVERIFY_THROWS_EXCEPTION(EAppError, FrameManager->LoadLeadTimeReport(list, column, 0, 100000));
        // The refusal comes before anything is loaded, so the list keeps its row.
        QCOMPARE(list.Count(), 1);
        // Nothing ran: the previous result is still open on the query.
        QCOMPARE(FrameManager->MainQuery().FieldAsString("Name"), QStringLiteral("Admin"));
    }
};

OSTRAKON_TEST(TFrameManagerReservationsTest);
#include "tst_FrameManagerReservations.moc"
