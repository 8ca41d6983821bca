/*
 * Checks that two connections to one test database take turns at writing, and that a save is
 * refused when the reservation was changed or deleted at another desk. TOtherDesk clones the main
 * connection inside its own thread, opens a write transaction, runs its statements and then sets
 * FLocked and notifies, so WaitUntilLocked returns only once the lock is taken. It keeps the lock
 * for holdMs before committing, while the test acts on the main connection, and Join waits for the
 * thread and hands back the first failed statement. The tests must call WaitUntilLocked before
 * touching the counter, or the main desk could write first.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "store/FrameManagerClasses.h"
#include "store/ReservationDSClasses.h"
#include "core/SqlDialect.h"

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

// Another desk: a connection of its own to the test database, in a thread of its own, that
// takes the write lock, writes, holds the lock a while and commits.
class TOtherDesk {
public:
    // statements run inside the write transaction; holdMs is how long the lock is kept after them.
    TOtherDesk(QStringList statements, int holdMs)
    {
        const QString name = QStringLiteral("other-desk-") + QUuid::createUuid().toString();
        const QString mainConnection = MainDataModule->Database().connectionName();
        // The lambda captures the connection name, statements and delay by value, so the
        // constructor's arguments may go out of scope while the thread still runs.
        FThread = std::thread([this, mainConnection, name, statements, holdMs] {
            // A connection belongs to the thread that makes it.
            QSqlDatabase::cloneDatabase(mainConnection, name);
            Run(name, statements, holdMs);
        });
    }

    // Joining here keeps a running thread from being destroyed while joinable, which would
    // terminate the program.
    ~TOtherDesk() { Join(); }

    void WaitUntilLocked()
    {
        std::unique_lock<std::mutex> lock(FMutex);
        // The predicate guards against spurious wake-ups and against a notify that came before the
        // wait began.
        FChanged.wait(lock, [this] { return FLocked || !FError.isEmpty(); });
    }

    // What went wrong on the other desk; empty when it committed.
    QString Join()
    {
        // After the first join the thread is no longer joinable, so Join may be called again, as
        // the destructor does after a test's own call.
        if (FThread.joinable())
            FThread.join();
        return FError;
    }

private:
    void Run(const QString& name, const QStringList& statements, int holdMs)
    {
        {
            // The inner scope destroys db and query before removeDatabase runs, so the connection
            // is no longer in use when it is removed.
            QSqlDatabase db = QSqlDatabase::database(name);
            QSqlQuery query(db);
            auto run = [&](const QString& sql) {
                // Only the first failure is kept, but later statements still run, including the
                // commit.
                if (!query.exec(sql) && FError.isEmpty())
                    FError = sql + QStringLiteral(": ") + query.lastError().text();
            };
            for (const QString& sql : TSqlDialect::SessionSetup())
                run(sql);
            // The statements run inside the write transaction, so their changes stay invisible and
            // locked until the commit below.
            for (const QString& sql : TSqlDialect::BeginWriteTransaction() + statements)
                run(sql);
            {
                std::lock_guard<std::mutex> lock(FMutex);
                // FLocked is set under the mutex and the notify comes after the mutex is released,
                // so the woken waiter can take it at once.
                FLocked = true;
            }
            FChanged.notify_all();
            // The main desk acts during this pause, and its write must wait for the commit that
            // follows.
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            run(TSqlDialect::CommitTransaction());
            // Replacing the query frees its statement before the connection closes.
            query = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FLocked = false;
    QString FError;
};

// Inserts the Reservation row of NameCount with the given value. Count is passed through
// QuoteIdentifier rather than written bare, as the dialect requires.
QString SetCounter(int value)
{
    const QString count = TSqlDialect::QuoteIdentifier(QStringLiteral("Count"));
    return QStringLiteral("Insert Into NameCount(Name, %1) Values('Reservation', %2)").arg(count).arg(value);
}

// Loads every reservation between 2000 and 2100, then copies the one with the id through Assign so
// it outlives the list. qFatal stops the run when no reservation matches.
TReservation OpenReservation(const QString& id)
{
    TReservationList list;
    FrameManager->LoadReservations(list, DateTimeFromQDate(QDate(2000, 1, 1)),
                                   DateTimeFromQDate(QDate(2100, 1, 1)));
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Items(i)->ID() == id) {
            TReservation r;
            r.Assign(*list.Items(i));
            return r;
        }
    }
    qFatal("reservation %s not found", qPrintable(id));
}

} // namespace

class TConcurrentDesksTest : public QObject {
    Q_OBJECT

private slots:
    // The other desk stores 10 and holds the lock for 400 ms. The first draw returns 10 only if it
    // waited for that commit, and the next draw returns 11.
    void aWriteWaitsForAnotherDeskToFinish()
    {
        TTestDatabase db;
        TOtherDesk other({SetCounter(10)}, 400);
        other.WaitUntilLocked();
        // Drawn only after the other desk committed its counter: the draw waited for it.
        QCOMPARE(FrameManager->NextNameCount("Reservation"), 10);
        QCOMPARE(other.Join(), QString());
        QCOMPARE(FrameManager->NextNameCount("Reservation"), 11);
    }

    void aWaitLongerThanTheTimeoutSaysAnotherDeskIsBusy()
    {
        TTestDatabase db;
        // Holds the lock 2000 ms past the lock timeout, so the draw must give up with
        // EDatabaseBusy rather than wait.
        TOtherDesk other({SetCounter(10)}, TSqlDialect::WriteLockTimeoutMs() + 2000);
        other.WaitUntilLocked();
        try {
            FrameManager->NextNameCount("Reservation");
            QFAIL("the draw did not give up");
        } catch (const EDatabaseBusy& e) {
            QVERIFY2(e.Message().contains("Another desk is busy"), qPrintable(e.Message()));
        }
        // The failed draw leaves no transaction open. After the other desk commits, the next draw
        // still returns 10, so the failed draw used up no number.
        QVERIFY(!MainDataModule->InTransaction());
        QCOMPARE(other.Join(), QString());
        QCOMPARE(FrameManager->NextNameCount("Reservation"), 10);
    }

    void savingOverAnotherDesksChangeIsRefused_data()
    {
        QTest::addColumn<QString>("otherDesk");
        QTest::newRow("saved it") << "saved";
        // Within the second of the save before it: stamps of whole seconds would look the same.
        QTest::newRow("saved it at once") << "saved at once";
        QTest::newRow("deleted it") << "deleted";
    }

    void savingOverAnotherDesksChangeIsRefused()
    {
        QFETCH(QString, otherDesk);
        TTestDatabase db;
        const TRoom room = SaveTestRoom("101");
        const TTestBooking booking = SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 3));
        TReservation mine = OpenReservation(booking.ID);

        // Sets an explicit UpdateTime that differs from the one mine was opened with.
        if (otherDesk == "saved") {
            db.Exec("Update Reservation Set FirstName = 'Theirs', UpdateTime = ? Where ID = ?",
                    {QStringLiteral("2029-01-02 03:04:05"), booking.ID});
        } else if (otherDesk == "saved at once") {
            TReservation theirs = OpenReservation(booking.ID);
            theirs.SetFirstName("Theirs");
            FrameManager->SaveReservation(theirs);
        } else {
            FrameManager->DeleteReservation(booking.ID);
        }
        // Kept so the test can check that a refused save leaves mine's stamp unchanged.
        const QString openedAt = mine.UpdateTime();
        mine.SetFirstName("Mine");
        try {
            FrameManager->SaveReservation(mine);
            QFAIL("the save went over the other desk's change");
        } catch (const EAppError& e) {
            QVERIFY2(e.Message().contains("changed at another desk"), qPrintable(e.Message()));
        }
        QCOMPARE(mine.UpdateTime(), openedAt);
        QCOMPARE(db.Count("Reservation", "FirstName = 'Mine'"), 0);
        QCOMPARE(db.Count("Reservation"), 1);
        QVERIFY(!MainDataModule->InTransaction());

        // The reopen-and-save check runs only for the rows in which the other desk saved the name
        // Theirs.
        if (otherDesk != "deleted") {
            // Opened again, the reservation shows the other desk's work and saves.
            TReservation reopened = OpenReservation(booking.ID);
            QCOMPARE(reopened.FirstName(), QStringLiteral("Theirs"));
            reopened.SetFirstName("Mine");
            FrameManager->SaveReservation(reopened);
            QCOMPARE(db.Count("Reservation", "FirstName = 'Mine'"), 1);
        }
    }

    // A desk saving the same record twice in a row is not refused: the stamp from the first save
    // must match what the second save checks.
    void aDeskSavesItsOwnReservationAgain()
    {
        TTestDatabase db;
        const TRoom room = SaveTestRoom("101");
        const TTestBooking booking = SaveTestBooking({room}, QDate(2030, 5, 1), QDate(2030, 5, 3));
        TReservation mine = OpenReservation(booking.ID);
        mine.SetFirstName("First");
        FrameManager->SaveReservation(mine);
        mine.SetFirstName("Second");
        FrameManager->SaveReservation(mine);
        QCOMPARE(db.Count("Reservation", "FirstName = 'Second'"), 1);
    }
};

OSTRAKON_TEST(TConcurrentDesksTest);
#include "tst_ConcurrentDesks.moc"
