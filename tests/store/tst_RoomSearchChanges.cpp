#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/ChangeFeed.h"
#include "store/FrameManagerClasses.h"
#include "store/RoomSearchDSClasses.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

TDateTime Day(const QDate& date)
{
    return DateTimeFromQDate(date);
}

// A room's row of the chart as text: each night's guest, reservation (by a short name) and
// status, and how many bookings hold it.
QStringList RowText(const TRoomSearch& row, const QMap<QString, QString>& names)
{
    QStringList nights;
    for (int i = 0; i < row.Days().size(); ++i) {
        const TRoomSearchNight& night = row.Nights().at(i);
        nights << QStringLiteral("%1 %2 %3 %4")
                      .arg(row.Days().at(i), names.value(night.ReservationID, night.ReservationID))
                      .arg(night.Status)
                      .arg(night.BookingCount);
    }
    return nights;
}

QStringList ChartText(const TRoomSearchList& list, const QMap<QString, QString>& names)
{
    QStringList rows;
    for (int i = 0; i < list.Count(); ++i)
        rows << list.Items(i)->Name() + ": " + RowText(*list.Items(i), names).join(QStringLiteral(" | "));
    return rows;
}

// Another desk's connection to the same database, in this thread.
class TSecondConnection {
public:
    TSecondConnection() : FName(QStringLiteral("second-") + QUuid::createUuid().toString())
    {
        QSqlDatabase::cloneDatabase(MainDataModule->Database().connectionName(), FName);
        for (const QString& sql : TSqlDialect::SessionSetup())
            Exec(sql);
    }
    ~TSecondConnection()
    {
        QSqlDatabase::database(FName).close();
        QSqlDatabase::removeDatabase(FName);
    }
    void Exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(FName));
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
    QSqlDriver* Driver() const { return QSqlDatabase::database(FName).driver(); }

private:
    QString FName;
};

} // namespace

class TRoomSearchChangesTest : public QObject {
    Q_OBJECT
private slots:
    // After a booking moved to another room, grew a night, or was cancelled, reading it again
    // repaints only the rooms it held before and holds now, and leaves the chart as a full
    // search would.
    void reloadingABookingRereadsOnlyItsRooms()
    {
        TTestDatabase db;
        const QDate base(2030, 5, 1);
        const TRoom r101 = SaveTestRoom("101");
        const TRoom r102 = SaveTestRoom("102");
        const TRoom r103 = SaveTestRoom("103");
        const TTestBooking ann = SaveTestBooking({r101}, base.addDays(1), base.addDays(3), 1, "Ann");
        const TTestBooking bo = SaveTestBooking({r103}, base, base.addDays(2), 2, "Bo");
        const QMap<QString, QString> names{{ann.ID, "ann"}, {bo.ID, "bo"}};

        TRoomSearchList chart;
        FrameManager->LoadRoomSearch(chart, Day(base), Day(base.addDays(4)));

        // Ann moves to room 102 and stays a night longer, as a move on the chart saves it.
        TReservation reservation;
        QVERIFY(FrameManager->LoadReservation(reservation, ann.ID));
        TReservationRoomGuestList lines;
        FrameManager->LoadReservationRoomGuests(lines, ann.ID);
        lines.Items(0)->SetRoomID(r102.ID());
        lines.Items(0)->SetRoom(r102.Name());
        reservation.SetCheckOutDate(DayText(base.addDays(4)));
        reservation.SetStatus(2);
        FrameManager->SaveReservationWithRoomGuests(reservation, lines);

        QCOMPARE(FrameManager->ReloadRoomSearchReservations(chart, Day(base), {ann.ID}),
                 QVector<int>({0, 1}));
        TRoomSearchList fresh;
        FrameManager->LoadRoomSearch(fresh, Day(base), Day(base.addDays(4)));
        QCOMPARE(ChartText(chart, names), ChartText(fresh, names));
        QCOMPARE(RowText(*chart.Items(1), names),
                 QStringList({"  -1 0", "Ann ann 2 1", "Ann ann 2 1", "Ann ann 2 1", "  -1 0"}));
        QCOMPARE(chart.Reservations().value(ann.ID).CheckOutDate, DayText(base.addDays(4)));

        // Cancelled: its nights are free again.
        reservation.SetStatus(5);
        FrameManager->SaveReservationWithRoomGuests(reservation, lines);
        QCOMPARE(FrameManager->ReloadRoomSearchReservations(chart, Day(base), {ann.ID}), QVector<int>({1}));
        FrameManager->LoadRoomSearch(fresh, Day(base), Day(base.addDays(4)));
        QCOMPARE(ChartText(chart, names), ChartText(fresh, names));
        QVERIFY(chart.Items(1)->Days().join(QString()).isEmpty());
    }

    // The feed names this desk's saves of reservations and rooms, once each, and nothing more
    // after they were asked for.
    void theFeedNamesThisDesksSaves()
    {
        TTestDatabase db;
        TChangeFeed& feed = FrameManager->Changes();
        const quint64 start = feed.Generation();
        QVERIFY(feed.ChangesSince(start).IsEmpty());
        const TRoom room = SaveTestRoom("101");
        const TTestBooking booking = SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 3));
        FrameManager->DeleteReservation(booking.ID);

        const TChangeSet changes = feed.ChangesSince(start);
        QCOMPARE(changes.Reservations, QSet<QString>({booking.ID}));
        QCOMPARE(changes.OtherKinds, QSet<QString>({TChangeFeed::RoomKind}));
        QVERIFY(!changes.Unknown);
        QVERIFY(feed.ChangesSince(changes.UpTo).IsEmpty());
    }

    // Another connection's commit reaches the feed: on SQLite as a change of the data version
    // (what changed is unknown), on PostgreSQL as the message sent in its transaction, naming
    // the reservation. A transaction rolled back sends nothing.
    void anotherDesksCommitReachesTheFeed()
    {
        TTestDatabase db;
        TChangeFeed& feed = FrameManager->Changes();
        const quint64 start = feed.Generation();
        TSecondConnection other;
        const QString notify =
            TSqlDialect::ChangeNotification().isEmpty()
                ? QString()
                : QStringLiteral("Select pg_notify('ostrakon_changes', 'Reservation {FROM-ELSEWHERE}')");
        const QString insert =
            QStringLiteral("Insert Into RoomOccupation(RoomID, BookTime, ReservationID, GuestName, IsDelete) "
                           "Values('{R}', '2030-05-01 00:00:00', '{FROM-ELSEWHERE}', 'Elsewhere', 0)");

        for (const QString& sql : TSqlDialect::BeginWriteTransaction())
            other.Exec(sql);
        other.Exec(insert);
        if (!notify.isEmpty())
            other.Exec(notify);
        other.Exec(TSqlDialect::RollbackTransaction());
        QTest::qWait(300);
        QVERIFY(feed.ChangesSince(start).IsEmpty());

        for (const QString& sql : TSqlDialect::BeginWriteTransaction())
            other.Exec(sql);
        other.Exec(insert);
        if (!notify.isEmpty())
            other.Exec(notify);
        other.Exec(TSqlDialect::CommitTransaction());
        if (notify.isEmpty()) {
            QVERIFY(feed.ChangesSince(start).Unknown);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(feed.ChangesSince(start).Reservations,
                                      QSet<QString>({QStringLiteral("{FROM-ELSEWHERE}")}), 2000);
            QVERIFY(!feed.ChangesSince(start).Unknown);
        }
    }

    // On PostgreSQL a save tells the other desks which reservation it changed, when it commits.
    void aSaveTellsTheOtherDesks()
    {
        if (!TTestDatabase::OnServer())
            QSKIP("SQLite has no messages: the other desks look at its data version");
        TTestDatabase db;
        TSecondConnection other;
        QStringList heard;
        QObject::connect(other.Driver(),
                         qOverload<const QString&, QSqlDriver::NotificationSource, const QVariant&>(
                             &QSqlDriver::notification),
                         [&heard](const QString&, QSqlDriver::NotificationSource, const QVariant& payload) {
                             heard << payload.toString();
                         });
        QVERIFY(other.Driver()->subscribeToNotification(QStringLiteral("ostrakon_changes")));
        const TRoom room = SaveTestRoom("101");
        const TTestBooking booking = SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 3));
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains(QStringLiteral("Reservation ") + booking.ID), 2000);
        QVERIFY(heard.contains(QStringLiteral("Room ") + room.ID()));
    }
};

OSTRAKON_TEST(TRoomSearchChangesTest);
#include "tst_RoomSearchChanges.moc"
