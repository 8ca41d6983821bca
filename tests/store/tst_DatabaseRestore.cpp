/*
 * Checks the restore of a database file from a backup. TDatabaseRestore first examines the backup
 * with Prepare, which returns a TDatabaseFileState. Install then swaps the result in as the live
 * file, and the test reads the previous database at the path it passes as the last argument. The
 * tests read the files directly through a connection of their own, built by On, and compare the
 * restored schema with a newly created database. They also check that a refused, timed-out or
 * cancelled restore leaves the data folder's file list unchanged. A last test shows that
 * TSqliteDeadline interrupts a statement that would never end.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "store/DatabaseRestore.h"
#include "store/DatabaseSetup.h"
#include "store/SqliteDeadline.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs statements, or reads the rows of one, on a database file through a connection of the
// test's own; each row's columns joined by '|'.
QStringList On(const QString& path, const QStringList& statements)
{
    QStringList rows;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("restore-test"));
        db.setDatabaseName(path);
        if (!db.open())
            rows << QStringLiteral("cannot open");
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            // A failing statement is recorded as a "failed: …" row and the rest still run, so
            // callers filter the result for "failed" to prove every statement worked.
            if (!query.exec(statement)) {
                rows << QStringLiteral("failed: ") + statement + QStringLiteral(": ") +
                            query.lastError().text();
                continue;
            }
            // Only statements that return rows add to the list; DDL and writes add nothing.
            while (query.isSelect() && query.next()) {
                QStringList columns;
                for (int i = 0; i < query.record().count(); ++i)
                    columns << query.value(i).toString();
                rows << columns.join(QLatin1Char('|'));
            }
        }
        // Both the query and the connection handle are released before the block ends. This lets
        // removeDatabase below find no handle of "restore-test" still in use, so the next call can
        // add that name again.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("restore-test"));
    return rows;
}

// Lists the type and lower-cased name of every object except SQLite's own. The rows are sorted by
// name and then type, so two files with the same schema compare equal whatever order or letter
// case they were created in.
const QString SchemaObjects = QStringLiteral(
    "SELECT type, lower(name) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY 2, 1");

QStringList FilesIn(const QString& folder)
{
    // Hidden files are included and the list is sorted, so any extra file (a journal, a dot file,
    // a part file) makes a before/after comparison fail.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A progress whose user presses Cancel once the work has reached a given step; records the steps.
class TStopAt final : public TProgress {
public:
    explicit TStopAt(qint64 step) : FStep(step) {}
    void Start(const QString&, qint64 total, bool cancellable) override
    {
        Total = total;
        Cancellable = cancellable;
    }
    // Work goes on while done < FStep. A step of 0 cancels at the first report, and 1001 never
    // cancels because the total reported is 1000.
    bool Advance(qint64 done) override
    {
        Furthest = qMax(Furthest, done);
        return done < FStep;
    }
    void Finish() override { ++Finished; }
    qint64 Total = 0;
    // Starts at -1, so a progress that was never advanced fails the "reached at least" check.
    qint64 Furthest = -1;
    bool Cancellable = false;
    int Finished = 0;

private:
    qint64 FStep;
};

} // namespace

class TDatabaseRestoreTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (TTestDatabase::OnServer())
            QSKIP("a restore of the SQLite file; a server is restored with pg_restore");
    }

    // A backup someone changed: whatever objects the file adds, the restored database has the
    // program's own schema and nothing else, with every data row of the program's tables.
    void onlyTheDataOfATamperedBackupIsRestored_data()
    {
        QTest::addColumn<QStringList>("tampering");
        QTest::addColumn<QString>("emptied"); // a table the file holds only as a view
        QTest::newRow("a trigger")
            << QStringList{"CREATE TRIGGER ResetAdmin AFTER INSERT ON Reservation BEGIN "
                           "UPDATE SysUser SET Password = 'known' ; END"}
            << QString();
        QTest::newRow("an endless view in place of a table")
            << QStringList{"DROP TABLE SysCaption",
                           "CREATE VIEW SysCaption AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + "
                           "1 "
                           "FROM n) SELECT 'MainForm' AS SectionName, 'Title' AS CaptionName, x AS Value, "
                           "1 AS LangIndex FROM n"}
            << QStringLiteral("SysCaption");
        QTest::newRow("an extra table and column")
            << QStringList{"CREATE TABLE Extra (Secret TEXT)", "INSERT INTO Extra VALUES ('x')",
                           "ALTER TABLE Room ADD COLUMN Secret TEXT DEFAULT 'hidden'"}
            << QString();
        QTest::newRow("a dropped index") << QStringList{"DROP INDEX OccupationOncePerNight"} << QString();
        // A backup of the first schema version comes back at the latest one.
        QTest::newRow("a first version's backup") << QStringList{"DROP TABLE SchemaVersion"} << QString();
    }

    void onlyTheDataOfATamperedBackupIsRestored()
    {
        QFETCH(QStringList, tampering);
        QFETCH(QString, emptied);
        TTestDatabase db;
        const QList<TRoom> rooms{SaveTestRoom(QStringLiteral("101")), SaveTestRoom(QStringLiteral("102"))};
        SaveTestBooking(rooms, QDate(2031, 4, 1), QDate(2031, 4, 4));
        db.Insert(
            "SysCaption",
            {{"SectionName", "MainForm"}, {"CaptionName", "Hello"}, {"Value", "Hallo"}, {"LangIndex", 1}});
        QTemporaryDir folder;
        const QString backup = folder.filePath(QStringLiteral("tampered.bak"));
        QVERIFY(QFile::copy(db.DatabasePath(), backup));
        // Every tampering statement must have worked on the copy, or the row would test an
        // untampered backup.
        QCOMPARE(On(backup, tampering).filter(QStringLiteral("failed")), QStringList());
        const QString fresh = folder.filePath(QStringLiteral("fresh.db"));
        // The freshly created file supplies the schema the restored one must match exactly.
        CreateDatabaseFile(fresh);

        TDatabaseRestore restore(backup, db.DataFolder());
        QCOMPARE(restore.Prepare(), TDatabaseFileState::Usable);
        const QString restored = db.DataFolder() + QStringLiteral("restored.db");
        const QString replaced = db.DataFolder() + QStringLiteral("replaced.db");
        // The live connection is dropped before Install touches the live file.
        MainDataModule->Disconnect();
        QVERIFY(restore.Install(db.DatabasePath(), restored, replaced));

        QCOMPARE(On(restored, {SchemaObjects}), On(fresh, {SchemaObjects}));
        for (const QString& table : SchemaTables()) {
            const QString count = QStringLiteral("SELECT count(*) FROM ") + table;
            // A table the backup held only as a view restores empty. Every other table must have
            // as many rows as the database that was replaced.
            const QString expected = table == emptied ? QStringLiteral("0") : On(replaced, {count}).value(0);
            QCOMPARE(On(restored, {count}).value(0), expected);
            QCOMPARE(restore.RowCount(table), expected.toInt());
        }
        // Two rooms booked for the nights of the 1st, 2nd and 3rd of April give 2 × 3 = 6 rows.
        QCOMPARE(On(restored, {"SELECT count(*) FROM RoomOccupation"}), QStringList{"6"});
        QCOMPARE(On(restored, {"SELECT Name, Password FROM SysUser"}),
                 On(replaced, {"SELECT Name, Password FROM SysUser"}));
        // The restored file works like any other: a booking does not set off the trigger.
        QVERIFY(QFile::remove(db.DatabasePath()) || !QFile::exists(db.DatabasePath()));
        QVERIFY(QFile::copy(restored, db.DatabasePath()));
        QVERIFY(MainDataModule->Connect());
        SaveTestBooking({rooms[0]}, QDate(2031, 5, 1), QDate(2031, 5, 2));
        QCOMPARE(db.Value("SELECT Password FROM SysUser WHERE Name = 'Admin'"),
                 On(replaced, {"SELECT Password FROM SysUser WHERE Name = 'Admin'"}).value(0));
        QCOMPARE(FilesIn(db.DataFolder()).filter(QStringLiteral(".part")), QStringList());
    }

    // The examined copy and the half-built database go, whatever stops the restore.
    void aRefusedOrUnfinishedRestoreLeavesNoFile_data()
    {
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("state");
        QTest::newRow("no user") << 60000 << "UPDATE SysUser SET IsDelete = 1"
                                 << int(TDatabaseFileState::NoLiveUser);
        QTest::newRow("user table is a view")
            << 60000 << "ALTER TABLE SysUser RENAME TO Staff; CREATE VIEW SysUser AS SELECT * FROM Staff"
            << int(TDatabaseFileState::NoLiveUser);
        // A limit of 0 ms cannot be met, so Prepare reports TooSlow even for a harmless statement.
        QTest::newRow("out of time") << 0 << "SELECT 1" << int(TDatabaseFileState::TooSlow);
        QTest::newRow("a newer version's backup")
            << 60000 << "INSERT INTO SchemaVersion (Version, Applied) VALUES (9999, '2040-01-01 00:00:00')"
            << int(TDatabaseFileState::Newer);
    }

    void aRefusedOrUnfinishedRestoreLeavesNoFile()
    {
        QFETCH(int, limitMs);
        QFETCH(QString, statement);
        QFETCH(int, state);
        TTestDatabase db;
        QTemporaryDir folder;
        const QString backup = folder.filePath(QStringLiteral("b.bak"));
        QVERIFY(QFile::copy(db.DatabasePath(), backup));
        // One row holds two statements joined by "; ", which are split here and run in order.
        QCOMPARE(On(backup, statement.split(QStringLiteral("; "))).filter(QStringLiteral("failed")),
                 QStringList());
        const QStringList before = FilesIn(db.DataFolder());
        {
            // The object lives in this block, so the listing after it also covers whatever the
            // object leaves behind once destroyed.
            TDatabaseRestore restore(backup, db.DataFolder(), limitMs);
            QCOMPARE(int(restore.Prepare()), state);
            // After any refusal the restore is not ready to Install.
            QVERIFY(!restore.Ready());
        }
        QCOMPARE(FilesIn(db.DataFolder()), before);
    }

    // Cancel at any point of reading the backup (its bytes, its examination, the rows of its tables,
    // the check of what was built) stops the restore and leaves the data folder as it was.
    void aStoppedRestoreLeavesNoFile_data()
    {
        QTest::addColumn<qint64>("stopAt");
        QTest::addColumn<int>("state");
        // The stop steps are out of the total of 1000 that Prepare reports. 0, 300, 600 and 900
        // fall in successive phases, and 1001 is never reached.
        QTest::newRow("copying the bytes") << qint64(0) << int(TDatabaseFileState::Stopped);
        QTest::newRow("examining the backup") << qint64(300) << int(TDatabaseFileState::Stopped);
        QTest::newRow("copying the rows") << qint64(600) << int(TDatabaseFileState::Stopped);
        QTest::newRow("checking what was built") << qint64(900) << int(TDatabaseFileState::Stopped);
        QTest::newRow("never") << qint64(1001) << int(TDatabaseFileState::Usable);
    }

    void aStoppedRestoreLeavesNoFile()
    {
        QFETCH(qint64, stopAt);
        QFETCH(int, state);
        TTestDatabase db;
        const QList<TRoom> rooms{SaveTestRoom(QStringLiteral("101"))};
        // Twelve stays of 19 nights each give 228 occupation rows, so the row copy has work to
        // report.
        for (int month = 1; month <= 12; ++month)
            SaveTestBooking(rooms, QDate(2031, month, 1), QDate(2031, month, 20));
        QTemporaryDir folder;
        const QString backup = folder.filePath(QStringLiteral("b.bak"));
        QVERIFY(QFile::copy(db.DatabasePath(), backup));
        const QStringList before = FilesIn(db.DataFolder());
        TStopAt progress(stopAt);
        {
            TDatabaseRestore restore(backup, db.DataFolder());
            QCOMPARE(int(restore.Prepare(progress)), state);
            QCOMPARE(restore.Ready(), state == int(TDatabaseFileState::Usable));
        }
        QVERIFY(progress.Cancellable);
        QCOMPARE(progress.Total, qint64(1000));
        QCOMPARE(progress.Finished, 1);
        // The progress must have reported at least the step where it cancelled. For the "never"
        // row that is at least 900, into the final check.
        QVERIFY2(progress.Furthest >= qMin<qint64>(stopAt, 900),
                 qPrintable(QString::number(progress.Furthest)));
        QCOMPARE(FilesIn(db.DataFolder()), before);
    }

    // The time limit stops a statement that would never end.
    void theTimeLimitStopsAnEndlessStatement()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("x.db"));
        bool failed = false;
        QElapsedTimer timer;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("endless"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            timer.start();
            {
                // The deadline is scoped so its limit ends before the follow-up query below.
                TSqliteDeadline deadline(db, 200);
                QSqlQuery query(db);
                // This recursive CTE never ends by itself, so only the deadline can make exec
                // return, with failure.
                failed = !query.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                                    "FROM n) SELECT count(*) FROM n"));
                QVERIFY(deadline.Expired());
            }
            // Without the limit the connection works as before.
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT 1")) && query.next());
            query = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("endless"));
        QVERIFY(failed);
        // Ten seconds is far above the 200 ms limit. It only proves that the statement did not run
        // on unchecked.
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    }
};

OSTRAKON_TEST(TDatabaseRestoreTest);
#include "tst_DatabaseRestore.moc"
