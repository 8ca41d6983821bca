#include "common/TestDatabase.h"
#include "common/TestRegistry.h"

#include "core/MainDM.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseFileCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Answers "stop" at the given report (counted from 1; never when -1) and notes every step told.
class TStopAt final : public TProgress {
public:
    explicit TStopAt(int report) : FReport(report) {}
    void Start(const QString&, qint64, bool) override {}
    bool Advance(qint64 done) override
    {
        Seen << done;
        return Seen.size() != FReport;
    }
    void Finish() override {}
    QList<qint64> Seen;

private:
    int FReport;
};

// Rows the writer adds in one transaction, all with the same Code; it also removes a whole
// earlier batch in the same transaction, so a consistent copy holds only complete batches.
const int BatchRows = 40;

// Runs fn on a connection of its own to the database file.
template <typename Fn> auto WithConnection(const QString& path, const QString& options, Fn fn)
{
    const QString name = QStringLiteral("backup-test-") + QUuid::createUuid().toString();
    auto close = [&name] { QSqlDatabase::removeDatabase(name); };
    struct TCloser {
        std::function<void()> Close;
        ~TCloser() { Close(); }
    } closer{close};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(options);
    db.open();
    auto result = fn(db);
    db.close();
    return result;
}

QString ValueIn(const QString& path, const QString& sql)
{
    return WithConnection(path, QString(), [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        return query.exec(sql) && query.next() ? query.value(0).toString() : QString();
    });
}

// Another program saving reservations: a transaction at a time, each adding a batch and deleting
// the batch added ten transactions earlier, with texts long enough that every transaction
// rewrites many pages. It pauses briefly between transactions, as a desk does between saves;
// without any pause it would hold the file locked nearly all the time and starve every reader. It says
// "ready" after its first transaction and stops when the stop file appears (or after a long while, should the
// test have gone).
int WriteReservationsUntilStopped(const QStringList& args)
{
    const QString path = args.value(0);
    const QString stopFile = args.value(1);
    return WithConnection(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"), [&](QSqlDatabase& db) {
        if (!db.isOpen())
            return 2;
        const QString details(3000, QLatin1Char('x'));
        QSqlQuery query(db);
        for (int batch = 1; batch < 100000 && !QFile::exists(stopFile); ++batch) {
            bool ok = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
            for (int row = 0; ok && row < BatchRows; ++row) {
                ok = query.prepare(QStringLiteral("INSERT INTO Reservation (ID, Code, SpecialDetails, "
                                                  "IsDelete) VALUES (?, ?, ?, 0)")) &&
                     (query.addBindValue(QUuid::createUuid().toString()), query.addBindValue(batch),
                      query.addBindValue(details + QString::number(row)), query.exec());
            }
            ok = ok && query.prepare(QStringLiteral("DELETE FROM Reservation WHERE Code = ?")) &&
                 (query.addBindValue(batch - 10), query.exec());
            query.exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
            if (batch == 1) {
                std::puts("ready");
                std::fflush(stdout);
            }
            QThread::msleep(3);
        }
        return 0;
    });
}

const TChildTaskRegistrar Writer("reservation-writer", WriteReservationsUntilStopped);

} // namespace

class TDatabaseBackupTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (TTestDatabase::OnServer())
            QSKIP("copies of the SQLite file; a backup on a server is a pg_dump file (TServerBackupTest)");
    }

    void backupsTakenWhileAnotherProgramWritesAreIntact()
    {
        TTestDatabase db;
        QTemporaryDir target;
        const QString stopFile = target.filePath(QStringLiteral("stop"));
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(),
                     ChildTaskArguments("reservation-writer", {db.DatabasePath(), stopFile}));
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(60000));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));

        const int backups = 30;
        for (int i = 0; i < backups; ++i) {
            const QString backup = target.filePath(QStringLiteral("b%1.bak").arg(i));
            QCOMPARE(TDatabaseBackup::BackupTo(backup), TBackupOutcome::Done);
            QThread::msleep(20);
        }
        QFile(stopFile).open(QIODevice::WriteOnly);
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitCode(), 0);

        QSet<QString> batchCounts;
        for (int i = 0; i < backups; ++i) {
            const QString backup = target.filePath(QStringLiteral("b%1.bak").arg(i));
            QVERIFY2(CheckDatabaseFile(backup) == TDatabaseFileState::Usable, qPrintable(backup));
            // Only whole transactions: every batch the copy holds is complete.
            QCOMPARE(
                ValueIn(backup, QString("SELECT count(*) FROM (SELECT Code FROM Reservation GROUP BY Code "
                                        "HAVING count(*) <> %1)")
                                    .arg(BatchRows)),
                QString("0"));
            batchCounts << ValueIn(backup, "SELECT max(Code) FROM Reservation");
        }
        // The writer was busy while the copies were made: they saw different moments.
        QVERIFY2(batchCounts.size() > 1, qPrintable(QStringList(batchCounts.values()).join(',')));
    }

    void aBackupIsACheckedCopyReadableByItsOwnerOnly()
    {
        TTestDatabase db;
        db.Exec("UPDATE SysUser SET Phone = 'at backup'");
        QTemporaryDir target;
        const QString backup = target.filePath(QStringLiteral("copy.bak"));
        QCOMPARE(TDatabaseBackup::BackupTo(backup), TBackupOutcome::Done);
        QCOMPARE(CheckDatabaseFile(backup), TDatabaseFileState::Usable);
        QCOMPARE(ValueIn(backup, "SELECT Phone FROM SysUser"), QString("at backup"));
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QCOMPARE(QFile::permissions(backup) & others, QFile::Permissions());
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copy.bak"});
    }

    // The progress hears of the pages copied in order up to the end; stopped at any point before
    // the copy is in place, the backup leaves no file at all.
    void aStoppedBackupLeavesNoFileBehind_data()
    {
        QTest::addColumn<int>("stopAtReport"); // the report answered "stop", counted from 1
        QTest::newRow("while copying") << 1;
        QTest::newRow("before the check") << 2;
        QTest::newRow("before the rename") << 3;
    }

    void aStoppedBackupLeavesNoFileBehind()
    {
        QFETCH(int, stopAtReport);
        TTestDatabase db;
        // Enough pages for more than one slice of the copy.
        for (int i = 0; i < 120; ++i)
            db.Exec("INSERT INTO SysCaption(LangIndex, SectionName, CaptionName, Value) VALUES(9, ?, ?, ?)",
                    {QString::number(i), QStringLiteral("filler"), QString(30000, QLatin1Char('x'))});
        QTemporaryDir target;
        const QString backup = target.filePath(QStringLiteral("copy.bak"));
        TStopAt all(-1);
        QCOMPARE(TDatabaseBackup::BackupTo(target.filePath(QStringLiteral("whole.bak")), all),
                 TBackupOutcome::Done);
        QVERIFY2(all.Seen.size() >= 4, qPrintable(QString::number(all.Seen.size())));
        QVERIFY(std::is_sorted(all.Seen.begin(), all.Seen.end()));
        QCOMPARE(all.Seen.last(), qint64(1000));
        QVERIFY(QFile::remove(target.filePath(QStringLiteral("whole.bak"))));

        // The copy reports a slice at a time, then the check, then the rename: stop at the first
        // report of each of those.
        const int reports = stopAtReport == 1 ? 1 : int(all.Seen.size()) - (3 - stopAtReport);
        TStopAt stopping(reports);
        QCOMPARE(TDatabaseBackup::BackupTo(backup, stopping), TBackupOutcome::Cancelled);
        QCOMPARE(stopping.Seen.size(), reports);
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void aFailedBackupLeavesNoFileBehind_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("target exists") << "exists";
        QTest::newRow("the engine cannot write the copy") << "engine";
        QTest::newRow("the folder is missing") << "folder";
    }

    void aFailedBackupLeavesNoFileBehind()
    {
        QFETCH(QString, how);
        TTestDatabase db;
        QTemporaryDir target;
        QString backup = target.filePath(QStringLiteral("copy.bak"));
        TBackupOutcome expected = TBackupOutcome::CannotWrite;
        QStringList left;
        if (how == "exists") {
            QFile file(backup);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("older");
            expected = TBackupOutcome::TargetExists;
            left << "copy.bak";
        } else if (how == "engine") {
            // The engine copies nothing from inside a transaction.
            MainDataModule->BeginTransaction();
        } else {
            backup = target.filePath(QStringLiteral("missing/copy.bak"));
        }
        QCOMPARE(TDatabaseBackup::BackupTo(backup), expected);
        if (MainDataModule->InTransaction())
            MainDataModule->RollbackTransaction();
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), left);
        if (how == "exists") {
            QFile file(backup);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("older"));
        }
    }

    void theFileCheckTellsWhyAFileIsRefused_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("state");
        QTest::newRow("the program's database") << "copy" << QStringList() << int(TDatabaseFileState::Usable);
        QTest::newRow("missing") << "none" << QStringList() << int(TDatabaseFileState::CannotRead);
        QTest::newRow("a folder") << "folder" << QStringList() << int(TDatabaseFileState::CannotRead);
        QTest::newRow("text") << "text" << QStringList() << int(TDatabaseFileState::NotADatabase);
        QTest::newRow("empty") << "empty" << QStringList() << int(TDatabaseFileState::NotADatabase);
        QTest::newRow("another program's") << "new" << QStringList{"CREATE TABLE Notes (Text TEXT)"}
                                           << int(TDatabaseFileState::OtherProgram);
        QTest::newRow("a table missing")
            << "copy" << QStringList{"DROP TABLE RoomOccupation"} << int(TDatabaseFileState::OtherProgram);
        QTest::newRow("no live user") << "copy" << QStringList{"UPDATE SysUser SET IsDelete = 1"}
                                      << int(TDatabaseFileState::NoLiveUser);
        QTest::newRow("damaged") << "damaged" << QStringList() << int(TDatabaseFileState::Damaged);
    }

    void theFileCheckTellsWhyAFileIsRefused()
    {
        QFETCH(QString, made);
        QFETCH(QStringList, statements);
        QFETCH(int, state);
        TTestDatabase db;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("file.bak"));
        if (made == "copy" || made == "damaged") {
            QVERIFY(QFile::copy(db.DatabasePath(), path));
        } else if (made == "folder") {
            QVERIFY(QDir(folder.path()).mkdir("file.bak"));
        } else if (made != "none" && made != "new") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(made == "text" ? "These are my notes, not a database.\n" : "");
        }
        for (const QString& statement : statements) {
            QVERIFY(WithConnection(path, QString(),
                                   [&](QSqlDatabase& d) { return QSqlQuery(d).exec(statement); }));
        }
        if (made == "damaged")
            DamageIndexPage(path);
        const QByteArray before = QFile::exists(path) && made != "folder" ? ReadAll(path) : QByteArray();
        QCOMPARE(int(CheckDatabaseFile(path)), state);
        if (made != "folder")
            QCOMPARE(QFile::exists(path) ? ReadAll(path) : QByteArray(), before);
    }

private:
    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Overwrites the first page of the room name index with bytes no page starts with, as a torn
    // write would leave it; the tables themselves still read.
    static void DamageIndexPage(const QString& path)
    {
        const int pageSize = ValueIn(path, "PRAGMA page_size").toInt();
        const int page =
            ValueIn(path, "SELECT rootpage FROM sqlite_master WHERE name = 'RoomByName'").toInt();
        QVERIFY(pageSize > 0 && page > 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(qint64(page - 1) * pageSize));
        file.write(QByteArray(64, '\x7f'));
    }
};

OSTRAKON_TEST(TDatabaseBackupTest);
#include "tst_DatabaseBackup.moc"
