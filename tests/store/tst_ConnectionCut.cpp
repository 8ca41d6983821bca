#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "store/FrameManagerClasses.h"
#include "store/SysUserDSClasses.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const QString LostDuringSave = QStringLiteral(
    "The connection to the database server was lost; nothing of this change was saved. Try again.");

int BackendPid()
{
    FrameManager->Query(QStringLiteral("Select pg_backend_pid()"));
    const int pid = FrameManager->MainQuery().AsInteger(0);
    FrameManager->MainQuery().Close();
    return pid;
}

// An administrator at a second connection, in a thread of its own, who ends the desk's server
// session after a delay, as pg_terminate_backend does when a pooler restarts or a network drops.
class TSessionCutter {
public:
    TSessionCutter(int pid, int delayMs)
    {
        const QString mainConnection = MainDataModule->Database().connectionName();
        FThread = std::thread([this, mainConnection, pid, delayMs] {
            const QString name = QStringLiteral("cutter-") + QUuid::createUuid().toString();
            {
                QSqlDatabase db = QSqlDatabase::cloneDatabase(mainConnection, name);
                const bool opened = db.open();
                Signal();
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                if (opened) {
                    QSqlQuery query(db);
                    query.exec(QStringLiteral("Select pg_terminate_backend(%1)").arg(pid));
                    // Until the session is really gone, so the desk meets a dead connection.
                    for (int i = 0; i < 200; ++i) {
                        if (!query.exec(
                                QStringLiteral("Select 1 From pg_stat_activity Where pid = %1").arg(pid)) ||
                            !query.next())
                            break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        std::unique_lock<std::mutex> lock(FMutex);
        FReadyChanged.wait(lock, [this] { return FReady; });
    }
    ~TSessionCutter() { FThread.join(); }

private:
    void Signal()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FReady = true;
        FReadyChanged.notify_all();
    }

    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FReadyChanged;
    bool FReady = false;
};

// A booking of every room over the nights, its customer and guests named by marker.
void SaveBigBooking(const QList<TRoom>& rooms, const QDate& checkIn, int nights, const QString& marker)
{
    TReservation reservation;
    reservation.SetCode(marker);
    reservation.SetStatus(1);
    reservation.SetCheckInDate(DayText(checkIn));
    reservation.SetCheckOutDate(DayText(checkIn.addDays(nights)));
    reservation.SetBookTime(DayText(checkIn.addDays(-3)));
    reservation.SetLastName(marker);
    TReservationRoomGuestList lines;
    for (const TRoom& room : rooms) {
        auto* line = new TReservationRoomGuest;
        line->SetRoomID(room.ID());
        line->SetRoom(room.Name());
        line->SetGuestName(marker);
        line->SetAdultNum(1);
        lines.Add(line);
    }
    reservation.SetRoomNum(lines.Count());
    FrameManager->SaveReservationWithRoomGuests(reservation, lines);
}

} // namespace

class TConnectionCutTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!TTestDatabase::OnServer())
            QSKIP("a connection to a PostgreSQL server is what is cut");
    }

    // The loss is noticed where nothing reports it (freeing the statement whose result was read)
    // and the rest of the work is never run on a new connection, outside the transaction.
    void aCutWithinATransactionFailsItWholeAndTheNextStepConnectsAgain()
    {
        TTestDatabase db;
        const QString count = TSqlDialect::QuoteIdentifier(QStringLiteral("Count"));
        const QString insert = QStringLiteral("Insert Into NameCount(Name, %1) Values(?, 1)").arg(count);
        QString message;
        try {
            TTransaction transaction(*MainDataModule);
            FrameManager->Execute(insert, {QStringLiteral("before the cut")});
            FrameManager->Query(QStringLiteral("Select Name From NameCount"));
            {
                TSessionCutter cut(BackendPid(), 0);
            }
            FrameManager->Execute(insert, {QStringLiteral("after the cut")});
            transaction.Commit();
        } catch (const EConnectionLost& e) {
            message = e.Message();
        }
        QCOMPARE(message, LostDuringSave);
        QCOMPARE(db.Count(QStringLiteral("NameCount")), 0);
        QVERIFY(!MainDataModule->InTransaction());
        // Between transactions the program connects again by itself.
        QCOMPARE(FrameManager->NextNameCount(QStringLiteral("Reservation")), 1);
    }

    void aCutBeforeTheCommitFailsTheSave()
    {
        TTestDatabase db;
        const QList<TRoom> rooms{SaveTestRoom(QStringLiteral("101"))};
        QString message;
        try {
            TTransaction transaction(*MainDataModule);
            SaveBigBooking(rooms, QDate(2031, 5, 1), 3, QStringLiteral("Cut before commit"));
            {
                TSessionCutter cut(BackendPid(), 0);
            }
            transaction.Commit();
        } catch (const EConnectionLost& e) {
            message = e.Message();
        }
        QCOMPARE(message, LostDuringSave);
        QCOMPARE(db.Count(QStringLiteral("Reservation")), 0);
        QCOMPARE(db.Count(QStringLiteral("RoomOccupation")), 0);
    }

    // A session the server ended while the desk stood idle is replaced without a word.
    void anIdleDeskConnectsAgainByItself()
    {
        TTestDatabase db;
        const int pid = BackendPid();
        {
            TSessionCutter cut(pid, 0);
        }
        QVERIFY(FrameManager->LoadUsers()->Count() > 0);
        QVERIFY(BackendPid() != pid);
    }

    // A cut while a statement outside a transaction runs is told in words that name the server,
    // never in libpq's; the next step connects again.
    void aCutDuringAReadIsToldNamingTheServer()
    {
        TTestDatabase db;
        QString message;
        try {
            TSessionCutter cut(BackendPid(), 300);
            FrameManager->Query(QStringLiteral("Select pg_sleep(3)"));
        } catch (const EConnectionLost& e) {
            message = e.Message();
        }
        QCOMPARE(message, QStringLiteral("The connection to the database server %1 was lost. Try again: the "
                                         "program connects again by itself once the server answers.")
                              .arg(MainDataModule->ServerName()));
        QVERIFY(FrameManager->LoadUsers()->Count() > 0);
    }

    // Cuts at random moments of many big saves: every save is either complete (and then it was
    // reported saved or lost with the connection) or absent (and then it was not reported saved);
    // nothing belongs to no reservation.
    void randomCutsNeverLoseASaveReportedAsSaved()
    {
        TTestDatabase db;
        QList<TRoom> rooms;
        for (int i = 0; i < 8; ++i)
            rooms << SaveTestRoom(QString::number(201 + i));
        const int nights = 25;
        QElapsedTimer timer;
        timer.start();
        SaveBigBooking(rooms, QDate(2030, 1, 1), nights, QStringLiteral("Uncut"));
        const int saveMs = qMax(20, static_cast<int>(timer.elapsed()));

        QRandomGenerator random(20260613);
        int reportedSaved = 0;
        int lost = 0;
        for (int i = 0; i < 30; ++i) {
            const QString marker = QStringLiteral("Cut %1").arg(i);
            bool reported = false;
            {
                TSessionCutter cut(BackendPid(), random.bounded(saveMs * 5 / 4));
                try {
                    SaveBigBooking(rooms, QDate(2031, 1, 1).addDays(i * (nights + 1)), nights, marker);
                    reported = true;
                } catch (const EConnectionLost& e) {
                    // Cut within the save's transaction, or while it still read its checks.
                    const QString betweenTransactions =
                        QStringLiteral("The connection to the database server %1 was lost.")
                            .arg(MainDataModule->ServerName());
                    QVERIFY2(e.Message() == LostDuringSave || e.Message().startsWith(betweenTransactions),
                             qPrintable(e.Message()));
                    ++lost;
                }
            }
            const int stored =
                db.Count(QStringLiteral("Reservation"), QStringLiteral("LastName = ?"), {marker});
            const int lines =
                db.Count(QStringLiteral("ReservationRoomGuest"), QStringLiteral("GuestName = ?"), {marker});
            const int occupied =
                db.Count(QStringLiteral("RoomOccupation"), QStringLiteral("GuestName = ?"), {marker});
            const bool complete = stored == 1 && lines == rooms.size() && occupied == rooms.size() * nights;
            const bool absent = stored == 0 && lines == 0 && occupied == 0;
            QVERIFY2(complete || absent,
                     qPrintable(QStringLiteral("%1: %2 reservation(s), %3 line(s), %4 night(s)")
                                    .arg(marker)
                                    .arg(stored)
                                    .arg(lines)
                                    .arg(occupied)));
            if (reported) {
                QVERIFY2(complete, qPrintable(marker + QStringLiteral(" was reported saved but is missing")));
                ++reportedSaved;
            }
        }
        QCOMPARE(db.Count(QStringLiteral("ReservationRoomGuest"),
                          QStringLiteral("ReservationID Not In (Select ID From Reservation)")),
                 0);
        QCOMPARE(db.Count(QStringLiteral("RoomOccupation"),
                          QStringLiteral("ReservationID Not In (Select ID From Reservation)")),
                 0);
        // The cuts fell both inside the saves and after them.
        QVERIFY2(lost > 0 && reportedSaved > 0,
                 qPrintable(QStringLiteral("%1 lost, %2 saved").arg(lost).arg(reportedSaved)));
    }
};

OSTRAKON_TEST(TConnectionCutTest);
#include "tst_ConnectionCut.moc"
