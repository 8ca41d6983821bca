/*
 * Checks how the database records its schema version and upgrades from it, using a fixture
 * database from an older release. That fixture is opened without a frame manager, counted, and
 * then upgraded by starting the frame manager. On a server, the upgrade needs leave from
 * TFrameManager::SetServerSchemaUpgradeAllowed. Each test resets that leave to false at once, so a
 * later test meets the refusal again. On SQLite, the file is backed up before the upgrade, and the
 * copy is read on a connection of its own.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "store/DataSession.h"
#include "store/FrameManagerClasses.h"
#include "store/ReservationDSClasses.h"
#include "store/SchemaSteps.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

// A database made by release 4.3.8, the last one before the schema recorded its version.
QString PreviousRelease()
{
    return QStringLiteral(OSTRAKON_SOURCE_DIR "/tests/store/fixtures/release-4.3.8");
}

// What the fixture holds, as every version must still read it.
QStringList FixtureReservations(TTestDatabase& db)
{
    return db.Rows("Select Code, Status, CheckInDate, CheckOutDate From Reservation Order By Code");
}

QStringList UpgradeBackups(const TTestDatabase& db)
{
    // Only backups whose names match ZDB-v1-*.bak in the data folder are counted, so other files
    // there do not affect the count.
    return QDir(db.DataFolder()).entryList({"ZDB-v1-*.bak"}, QDir::Files);
}

// A value of the backup file, read on a connection of its own.
QString ValueInFile(const QString& path, const QString& sql)
{
    // A fresh connection name keeps this connection apart from the main one. The inner scope ends
    // the QSqlDatabase and QSqlQuery before removeDatabase, which Qt expects of a connection it
    // removes. The result is an empty string if the file does not open or the query yields no row.
    const QString name = QUuid::createUuid().toString();
    QString result;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase("QSQLITE", name);
        file.setDatabaseName(path);
        if (file.open()) {
            QSqlQuery query(file);
            if (query.exec(sql) && query.next())
                result = query.value(0).toString();
        }
        file.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

// The database records its schema version, is upgraded at start in numbered steps and refuses
// a version newer than the program.
class TSchemaUpgradeTest : public QObject {
    Q_OBJECT

private slots:
    void stepsAreNumberedOnWithoutGaps()
    {
        // Steps must run from FirstSchemaVersion + 1 upward by one, and the latest version must be
        // the last step's number. For example, a first version of 1 with three steps gives the
        // numbers 2, 3, 4 and a latest of 4.
        int expected = FirstSchemaVersion + 1;
        for (const TSchemaStep& step : SchemaSteps())
            QCOMPARE(step.Version, expected++);
        QCOMPARE(LatestSchemaVersion(), expected - 1);
    }

    void aNewDatabaseHasTheLatestVersionWithARowPerStep()
    {
        TTestDatabase db;
        QCOMPARE(FrameManager->StoredSchemaVersion(), LatestSchemaVersion());
        // One SchemaVersion row per step is equal to LatestSchemaVersion() - FirstSchemaVersion,
        // since the step numbers are consecutive.
        QCOMPARE(db.Count("SchemaVersion"), int(SchemaSteps().size()));
    }

    void thePreviousReleasesDatabaseIsUpgradedAtStartAndKeepsItsData()
    {
        // Without a frame manager, the counts below read the fixture before any upgrade has run.
        TTestDatabase db(TTestDatabase::WithoutFrameManager, PreviousRelease());
        const QStringList before = FixtureReservations(db);
        QCOMPARE(before.size(), 6);
        const int nights = db.Count("RoomOccupation");
        if (TTestDatabase::OnServer())
            TFrameManager::SetServerSchemaUpgradeAllowed(true);
        db.StartFrameManager();
        // Leave is taken back at once, so the second start and the other tests run without it.
        TFrameManager::SetServerSchemaUpgradeAllowed(false);

        QCOMPARE(FrameManager->StoredSchemaVersion(), LatestSchemaVersion());
        QCOMPARE(FixtureReservations(db), before);
        QCOMPARE(db.Count("RoomOccupation"), nights);
        TReservationList list;
        FrameManager->LoadReservations(list, 0, 2958465);
        QCOMPARE(list.Count(), 6);
        // Every step is recorded once, however often the program starts.
        db.StartFrameManager();
        // The second start must find every step recorded and add no rows.
        QCOMPARE(db.Count("SchemaVersion"), LatestSchemaVersion() - FirstSchemaVersion);

        if (TTestDatabase::OnServer())
            return;
        // The file was backed up as it was, once, before the upgrade.
        const QStringList backups = UpgradeBackups(db);
        // Exactly one backup is expected, even though the program started twice.
        QCOMPARE(backups.size(), 1);
        const QString backup = db.DataFolder() + backups.first();
        QCOMPARE(ValueInFile(backup, "Select Count(*) From Reservation"), QString("6"));
        // No SchemaVersion table in the copy shows that it was taken before the first step ran.
        QCOMPARE(ValueInFile(backup, "Select Count(*) From sqlite_master Where name = 'SchemaVersion'"),
                 QString("0"));
        // The copy must not be readable by the file's group or by others.
        QCOMPARE(QFile::permissions(backup) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    // Without leave, the server start throws an EAppError naming pg_dump and --upgrade-database.
    // It changes nothing: the six reservations stay, and no schemaversion table is made. The name
    // is lowercase because PostgreSQL folds unquoted names.
    void onAServerTheUpgradeWaitsForLeaveAndNamesPgDump()
    {
        if (!TTestDatabase::OnServer())
            QSKIP("an SQLite file is backed up by the program itself");
        TTestDatabase db(TTestDatabase::WithoutFrameManager, PreviousRelease());
        try {
            db.StartFrameManager();
            QFAIL("an older database on a server was upgraded without leave");
        } catch (const EAppError& e) {
            QVERIFY2(e.Message().contains("pg_dump") && e.Message().contains("--upgrade-database"),
                     qPrintable(e.Message()));
        }
        QCOMPARE(db.Count("Reservation"), 6);
        QCOMPARE(db.Value("Select Count(*) From pg_tables Where tablename = 'schemaversion'"), QString("0"));
    }

    void aFailedStepLeavesTheDatabaseAsItWas()
    {
        // The leave is set on both engines so that the server path also reaches the failing step.
        TTestDatabase db(TTestDatabase::WithoutFrameManager, PreviousRelease());
        // A table of a later step's name that is not the step's: the step fails half-way.
        db.Exec("Create Table AuditLog (Clash Integer)");
        TFrameManager::SetServerSchemaUpgradeAllowed(true);
        QVERIFY_THROWS_EXCEPTION(EAppError, db.StartFrameManager());
        TFrameManager::SetServerSchemaUpgradeAllowed(false);
        // No SchemaVersion table and an empty AuditLog show that the steps already run were undone
        // with the failed one.
        QCOMPARE(db.Value(TSqlDialect::TableLookup(), {"SchemaVersion"}), QString());
        QCOMPARE(db.Count("AuditLog"), 0);
        QCOMPARE(FixtureReservations(db).size(), 6);
    }

    void aNewerDatabaseIsRefusedAndLeftAsItIs()
    {
        // A new database already holds the schema. The row added here claims a version one above
        // the latest.
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        const int newer = LatestSchemaVersion() + 1;
        db.Exec("Insert Into SchemaVersion(Version, Applied) Values(?, ?)", {newer, "2031-01-01 10:00:00"});
        try {
            db.StartFrameManager();
            QFAIL("a newer database was opened");
        } catch (const EAppError& e) {
            QVERIFY2(e.Message().contains("newer version") && e.Message().contains(QString::number(newer)),
                     qPrintable(e.Message()));
        }
        // The refused database keeps its newer version row. On SQLite, no backup file of any kind
        // is written.
        QCOMPARE(db.Value("Select Max(Version) From SchemaVersion"), QString::number(newer));
        if (!TTestDatabase::OnServer())
            QVERIFY(QDir(db.DataFolder()).entryList({"*.bak"}, QDir::Files).isEmpty());
    }
};

OSTRAKON_TEST(TSchemaUpgradeTest);
#include "tst_SchemaUpgrade.moc"
