#include "common/TestDatabase.h"
#include "common/TestRegistry.h"

#include "store/DemoHotel.h"
#include "store/FrameManagerClasses.h"

#include <QTest>

// The demonstration hotel is what a new installation shows first: it must hold every kind of
// row, and every row must obey the rules the program keeps.
class TDemoHotelTest : public QObject {
    Q_OBJECT

private slots:
    void demoHotelIsCompleteAndConsistent()
    {
        TTestDatabase db;
        CreateDemoHotel(QDate(2030, 6, 15));

        QCOMPARE(db.Count("RoomType", "IsDelete = 0"), 4);
        // Every room type has its price list, so a new booking is priced from it.
        QCOMPARE(db.Count("RoomRate", "Weekday = 0 And FirstNight Is Null And Price > 0"), 4);
        QCOMPARE(db.Count("Room", "IsDelete = 0"), 25);
        QCOMPARE(db.Count("Room", "Status <> 0"), 1);
        QCOMPARE(db.Count("SysUser", "IsDelete = 0"), 4);
        QVERIFY(db.Count("SysUser", "RoleID <> 1") >= 1);

        const int reservations = db.Count("Reservation");
        QVERIFY2(reservations >= 24 && reservations <= 100, qPrintable(QString::number(reservations)));
        for (int status = 0; status <= 5; ++status)
            QVERIFY2(db.Count("Reservation", "Status = ?", {status}) > 0,
                     qPrintable(QString::number(status)));
        QVERIFY(db.Count("Reservation", "BookTime < '2030-06-15' And CheckInDate > '2030-06-15'") > 0);

        // Codes are the booking day and the counter, each number handed out once.
        QCOMPARE(db.Value("Select Count(Distinct Code) From Reservation"), QString::number(reservations));
        for (const QString& row : db.Rows("Select Code, BookTime From Reservation")) {
            const QStringList codeAndDay = row.split('|');
            const QString day = codeAndDay[1].left(10).remove('-');
            QVERIFY2(codeAndDay[0].size() == 12 && codeAndDay[0].startsWith(day), qPrintable(row));
        }
        QCOMPARE(FrameManager->NextNameCount("Reservation"), reservations + 1);

        // Amounts add up; counts match the lines; no room is taken twice on one night.
        QCOMPARE(db.Count("Reservation", "Abs(FinalTotal - (Total - Discount + Tax)) > 0.005 "
                                         "Or Abs(Balance - (FinalTotal - Paid)) > 0.005"),
                 0);
        QCOMPARE(db.Count("Reservation", "RoomNum <> (Select Count(*) From ReservationRoomGuest g "
                                         "Where g.ReservationID = Reservation.ID)"),
                 0);
        QCOMPARE(db.Value("Select Count(*) From (Select RoomID, BookTime From RoomOccupation "
                          "Group By RoomID, BookTime Having Count(*) > 1) As Twice"),
                 QStringLiteral("0"));
        // Occupation exactly for the nights of the stays that are not cancelled.
        QCOMPARE(db.Value("Select Count(*) From RoomOccupation"),
                 db.Value("Select Sum(r.DayNum) From ReservationRoomGuest g Join Reservation r "
                          "On r.ID = g.ReservationID Where r.Status <> 5"));
    }
};

OSTRAKON_TEST(TDemoHotelTest);
#include "tst_DemoHotel.moc"
