#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "store/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What pg_restore reads from a dump: its table of contents, or nothing when it cannot read it.
QString TableOfContents(const QString& path)
{
    QProcess restore;
    restore.start("pg_restore", {"--list", path});
    if (!restore.waitForFinished(60000) || restore.exitCode() != 0)
        return QString();
    return QString::fromUtf8(restore.readAllStandardOutput());
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A backup of a database on a PostgreSQL server is a pg_dump file in the custom format.
class TServerBackupTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!TTestDatabase::OnServer())
            QSKIP("a backup of the SQLite file is tested with the maintenance commands");
    }

    void backupWritesACustomFormatDumpThatRestoreReads()
    {
        TTestDatabase db;
        SaveTestBooking({SaveTestRoom("101")}, QDate(2030, 5, 1), QDate(2030, 5, 3));
        QTemporaryDir folder;
        const QString target = folder.filePath("Quellmoor20300501120000.bak");

        QCOMPARE(TDatabaseBackup::BackupTo(target), TBackupOutcome::Done);
        QVERIFY(Contents(target).startsWith("PGDMP"));
        const QString contents = TableOfContents(target);
        QVERIFY2(contents.contains("TABLE DATA public reservation"), qPrintable(contents));
        QVERIFY(contents.contains("TABLE DATA public roomoccupation"));
        // Nothing but the chosen file is left in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Quellmoor20300501120000.bak"});
    }

    void backupOntoAnExistingFileIsRefused()
    {
        TTestDatabase db;
        QTemporaryDir folder;
        const QString target = folder.filePath("taken.bak");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();
        QCOMPARE(TDatabaseBackup::BackupTo(target), TBackupOutcome::TargetExists);
        QCOMPARE(Contents(target), QByteArray("keep me"));
    }
};

OSTRAKON_TEST(TServerBackupTest);
#include "tst_ServerBackup.moc"
