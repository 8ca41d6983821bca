/*
 * Exercises TBackupRestore's backup and restore commands against a per-test database. TScriptedUi
 * stands in for every dialog: FileNames feed the file dialogs, Answers feed the questions, and
 * Asked and Texts record each prompt so the tests can check it. Commands() pins the clock to
 * Moment, so the time-stamped names are predictable. The helpers open their own named SQLite
 * connections to read or alter files outside the program's connection. Most tests check that a
 * refused or cancelled operation leaves the data folder, Config.ini and the chosen file exactly as
 * they were.
 */
#include "admin/BackupRestore.h"
#include "app/MainFrm.h"
#include "common/ScriptedUi.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/IniFile.h"
#include "core/MainDM.h"
#include "store/FrameManagerClasses.h"
#include "store/SysUserDSClasses.h"
#include "ui/widgets/Ribbon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Commands() returns this as the current time, so every expected name, and the replaced-file name
// inside RestoreDone, carries its fourteen-digit stamp.
const QDateTime Moment(QDate(2024, 3, 5), QTime(14, 7, 9));
// These are the exact texts the user is shown, compared whole, so any change to the program's
// wording must be made here too.
const QString BackupDone = QStringLiteral("The backup operation has been completed successfully.");
const QString BackupFailed = QStringLiteral("Failed to backup, Please try again.");
const QString RestoreDone = QStringLiteral(
    "The restore operation has been completed successfully, please restart the application.\n\n"
    "The program closes now. The data the backup replaced is kept in the data folder as "
    "ZDB-replaced-20240305140709.db.");
const QString RestoreFailed = QStringLiteral("Failed to restore, Please try again.");
const QString BackupExists =
    QStringLiteral("Failed to backup: a file of that name exists already. Please choose another name.");

// A file that cannot be opened yields an empty array, so a missing file and an empty one compare
// equal.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On failure QVERIFY returns only from this helper, so the calling test goes on after a failed
// open.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs statements on a database file through a connection of the test's own.
bool RunOn(const QString& path, const QStringList& statements)
{
    // Because && short-circuits, no statement runs after the first one fails, and a failed open
    // runs none of them.
    bool ok = true;
    {
        // A connection name of its own keeps this connection from replacing the program's default
        // one. The inner scope destroys db and query before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup-test"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString& statement : statements)
            ok = ok && query.exec(statement);
        // Releasing the query before close lets the connection shut without a live statement on
        // it.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup-test"));
    return ok;
}

// The first column of the first row of a SELECT on a database file, through a connection of the
// test's own.
QString ValueIn(const QString& path, const QString& sql)
{
    // The value stays empty if the open, the exec or the first row fails, so callers cannot tell a
    // failure from an empty value.
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup-read"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0).toString();
        }
        db.close();
    }
    // This runs outside the scope, once no QSqlDatabase handle for "backup-read" is left alive.
    QSqlDatabase::removeDatabase(QStringLiteral("backup-read"));
    return value;
}

// Only the group and other read and write bits are examined, and execute bits are ignored. A
// missing file counts as not owner-only.
bool OwnerOnly(const QString& path)
{
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    return QFileInfo::exists(path) && (QFile::permissions(path) & others) == QFile::Permissions();
}

// The "(none)" default means no DBName key is present; tests use it to show that nothing wrote the
// setting.
QString ConfiguredDBName(const TTestDatabase& db)
{
    return TIniFile(db.DataFolder() + QStringLiteral("Config.ini"))
        .ReadString(QStringLiteral("Config"), QStringLiteral("DBName"), QStringLiteral("(none)"));
}

// Overwrites the first page of the room name index with bytes no page starts with, as a torn
// write would leave it; the tables themselves still read.
void DamageIndexPage(const QString& path)
{
    // SQLite numbers pages from 1, so page N starts at (N-1)*pageSize; with 4096-byte pages, page
    // 3 starts at byte 8192.
    const int pageSize = ValueIn(path, "PRAGMA page_size").toInt();
    const int page = ValueIn(path, "SELECT rootpage FROM sqlite_master WHERE name = 'RoomByName'").toInt();
    // Requiring a page after page 1 leaves the file header and schema intact, so the file still
    // opens and only the integrity check can notice the damage.
    QVERIFY(pageSize > 0 && page > 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(qint64(page - 1) * pageSize));
    file.write(QByteArray(64, '\x7f'));
}

// Only *.db files are listed, sorted by name, so the list compares equal regardless of creation
// order. Leftover *.part files are checked separately.
QStringList DatabaseFiles(const TTestDatabase& db)
{
    return QDir(db.DataFolder()).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
}

} // namespace

class TBackupRestoreTest : public QObject {
    Q_OBJECT
private:
    // Each call builds a new command object with the fixed clock.
    // twoRestoresInOneSecondKeepTheFirst keeps one object for both calls.
    TBackupRestore Commands()
    {
        TBackupRestore commands(nullptr);
        commands.Now = [] { return Moment; };
        return commands;
    }

private slots:
    // Most of these copy and examine the SQLite file; a database on a server has its own tests.
    void init()
    {
        // Test functions whose names start with "onAServer" run only when the test database is on
        // a server; every other test runs only against the SQLite file.
        const bool serverTest = QByteArray(QTest::currentTestFunction()).startsWith("onAServer");
        if (TTestDatabase::OnServer() != serverTest)
            QSKIP(serverTest ? "a test of a database on a PostgreSQL server" : "a test of the SQLite file");
    }

    void onAServerRestoreIsRefusedWithTheWayToDoIt()
    {
        TTestDatabase db;
        TScriptedUi ui;
        // With no file scripted, the test relies on the command asking for none.
        Commands().RestoreDatabase();
        // No file is asked for: the message says how to restore while no desk is connected.
        QCOMPARE(ui.Asked.size(), 1);
        QCOMPARE(ui.Asked[0].Kind, TScriptedUi::Information);
        const QString message = ui.Texts(TScriptedUi::Information).value(0);
        QVERIFY2(
            message.contains("pg_restore --clean --if-exists --dbname=" + MainDataModule->Settings().Name) &&
                message.contains("close the program on every desk"),
            qPrintable(message));
        // The setting stays absent, so the refusal changed no configuration.
        QCOMPARE(ConfiguredDBName(db), QStringLiteral("(none)"));
    }

    void onAServerBackupWritesADumpFromTheMaintenanceCommand()
    {
        TTestDatabase db;
        TScriptedUi ui;
        QTemporaryDir folder;
        const QString chosen = folder.filePath("Quellmoor.bak");
        ui.FileNames << chosen;
        Commands().BackupDatabase();
        QCOMPARE(ui.Texts(TScriptedUi::Information),
                 QStringList{"The backup operation has been completed successfully."});
        QFile dump(chosen);
        QVERIFY(dump.open(QIODevice::ReadOnly));
        // A pg_dump custom-format archive begins with these five bytes.
        QVERIFY(dump.read(5) == "PGDMP");
    }

    void namesCarryTheTimeStamp()
    {
        // Both names are static functions of the moment passed in. The second RestoredDatabaseName
        // case checks that a one-digit second is padded to two digits.
        QCOMPARE(TBackupRestore::SuggestedBackupName(Moment), QStringLiteral("Quellmoor20240305140709"));
        QCOMPARE(TBackupRestore::RestoredDatabaseName(Moment), QStringLiteral("ZDB20240305140709.db"));
        QCOMPARE(TBackupRestore::RestoredDatabaseName(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 1))),
                 QStringLiteral("ZDB20241231235901.db"));
    }

    void backupCopiesTheDatabaseUnderTheChosenName()
    {
        TTestDatabase db;
        QTemporaryDir target;
        TScriptedUi ui;
        const QString chosen = target.filePath(QStringLiteral("Quellmoor20240305140709.bak"));
        ui.FileNames = {chosen};
        Commands().BackupDatabase();

        // The save dialog is offered the suggested name without an extension. The path it returns,
        // extension included, is the one the copy is written to.
        QCOMPARE(ui.Texts(TScriptedUi::SaveFile), QStringList{"Quellmoor20240305140709"});
        QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{BackupDone});
        // Reading the copy through a separate connection shows it is a working SQLite file that
        // holds the seeded Admin user.
        QCOMPARE(ValueIn(chosen, "SELECT Name FROM SysUser"), QString("Admin"));
        QVERIFY(OwnerOnly(chosen));
        // The program goes on working on its database.
        QVERIFY(FrameManager->LoadUsers()->Count() > 0);
    }

    void backupOntoAnExistingFileIsRefused()
    {
        TTestDatabase db;
        QTemporaryDir target;
        TScriptedUi ui;
        const QString chosen = target.filePath(QStringLiteral("weekly.bak"));
        // This content lets the test show that the refused backup left the existing file
        // untouched.
        WriteFile(chosen, "an older backup");
        ui.FileNames = {chosen};
        Commands().BackupDatabase();

        QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{BackupExists});
        QCOMPARE(Contents(chosen), QByteArray("an older backup"));
    }

    void backupIntoAMissingFolderFails()
    {
        TTestDatabase db;
        TScriptedUi ui;
        // The path goes through subfolders that do not exist. The command must report a failure
        // rather than create them.
        ui.FileNames = {db.DataFolder() + QStringLiteral("no/such/folder/x.bak")};
        Commands().BackupDatabase();
        QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{BackupFailed});
    }

    // One row per command, so both cancel paths share the same checks.
    void cancelledDialogsChangeNothing_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }

    void cancelledDialogsChangeNothing()
    {
        QFETCH(bool, restore);
        TTestDatabase db;
        TScriptedUi ui;
        if (restore)
            Commands().RestoreDatabase();
        else
            Commands().BackupDatabase();
        // With no file name scripted, the dialog yields nothing and the command stops after this
        // single prompt.
        QCOMPARE(ui.Asked.size(), 1);
        QCOMPARE(ui.Asked[0].Kind, restore ? TScriptedUi::OpenFile : TScriptedUi::SaveFile);
        // ZDB.db is the test database's only file, so any extra or renamed file would show up
        // here.
        QCOMPARE(DatabaseFiles(db), QStringList{"ZDB.db"});
        QCOMPARE(ConfiguredDBName(db), QStringLiteral("(none)"));
    }

    void restoreAsksThenReplacesTheDataAndKeepsTheReplacedDatabase()
    {
        TTestDatabase db;
        QTemporaryDir source;
        const QString backup = source.filePath(QStringLiteral("Quellmoor.bak"));
        // The backup starts as a copy of the live database, and the two are then made to differ:
        // the backup's Phone becomes 'restored' and the live one 'current'.
        QVERIFY(QFile::copy(db.DatabasePath(), backup));
        QVERIFY(RunOn(backup, {"UPDATE SysUser SET Phone = 'restored'"}));
        // Group and other bits are opened up on purpose, to show that the restored copy drops
        // them.
        QVERIFY(QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                  QFile::ReadOther | QFile::WriteOther));
        {
            QFile file(backup);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The question reports this modification time as the date the backup was made.
            QVERIFY(file.setFileTime(QDateTime(QDate(2024, 2, 29), QTime(18, 30)),
                                     QFileDevice::FileModificationTime));
        }
        db.Exec(QStringLiteral("UPDATE SysUser SET Phone = 'current'"));
        TScriptedUi ui;
        ui.FileNames = {backup};
        // One scripted true confirms the replace question.
        ui.Answers = {true};
        QVERIFY(Commands().RestoreDatabase());

        const QString question = ui.Texts(TScriptedUi::Question).value(0);
        // The counts come from the backup file: a copy of the seeded database has no reservations,
        // no rooms and one user. The question also names the file the replaced data will be kept
        // in.
        QVERIFY2(question.startsWith("Replace all current data with the backup made on 2024-02-29 18:30?") &&
                     question.contains("0 reservation(s), 0 room(s) and 1 user(s)") &&
                     question.contains("ZDB-replaced-20240305140709.db"),
                 qPrintable(question));
        QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{RestoreDone});
        // The restored database is its owner's alone, whatever the backup file allowed.
        QVERIFY(OwnerOnly(db.DataFolder() + QStringLiteral("ZDB20240305140709.db")));
        QCOMPARE(ConfiguredDBName(db), QStringLiteral("ZDB20240305140709.db"));
        // ZDB.db is gone, and its data survives under the replaced name beside the restored copy.
        // No other *.db file exists.
        QCOMPARE(DatabaseFiles(db), (QStringList{"ZDB-replaced-20240305140709.db", "ZDB20240305140709.db"}));
        QCOMPARE(ValueIn(db.DataFolder() + "ZDB20240305140709.db", "SELECT Phone FROM SysUser"),
                 QString("restored"));
        QCOMPARE(ValueIn(db.DataFolder() + "ZDB-replaced-20240305140709.db", "SELECT Phone FROM SysUser"),
                 QString("current"));
        // Nothing of the program reaches the replaced database any more.
        QString refusal;
        try {
            // If no EAppError is thrown, refusal stays empty and the comparison below fails.
            FrameManager->SaveUser(*FrameManager->Users()->Items(0));
        } catch (const EAppError& e) {
            refusal = e.Message();
        }
        QCOMPARE(refusal,
                 QStringLiteral("The database was replaced by a restore. Please start the program again."));
        // The replaced file still holds 'current', so the refused save wrote nothing to it.
        QCOMPARE(ValueIn(db.DataFolder() + "ZDB-replaced-20240305140709.db", "SELECT Phone FROM SysUser"),
                 QString("current"));
        // No temporary *.part file, hidden or not, is left in the data folder.
        QCOMPARE(QDir(db.DataFolder()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void restoreAnsweredNoChangesNothing()
    {
        TTestDatabase db;
        QTemporaryDir source;
        const QString backup = source.filePath(QStringLiteral("Quellmoor.bak"));
        QVERIFY(QFile::copy(db.DatabasePath(), backup));
        TScriptedUi ui;
        ui.FileNames = {backup};
        // With no answers scripted, the question counts as answered no, and RestoreDatabase
        // returns false.
        QVERIFY(!Commands().RestoreDatabase());
        QCOMPARE(ui.Texts(TScriptedUi::Question).size(), 1);
        QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList());
        QCOMPARE(DatabaseFiles(db), QStringList{"ZDB.db"});
        QCOMPARE(QDir(db.DataFolder()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(ConfiguredDBName(db), QStringLiteral("(none)"));
        QVERIFY(FrameManager->LoadUsers()->Count() > 0);
    }

    // Both restores run at the same fixed moment, so they target the same restored file name. The
    // second must fail rather than overwrite the first.
    void twoRestoresInOneSecondKeepTheFirst()
    {
        TTestDatabase db;
        QTemporaryDir source;
        const QString backup = source.filePath(QStringLiteral("Quellmoor.bak"));
        QVERIFY(QFile::copy(db.DatabasePath(), backup));
        TScriptedUi ui;
        ui.FileNames = {backup, backup};
        ui.Answers = {true, true};
        TBackupRestore commands = Commands();
        commands.RestoreDatabase();
        const QByteArray restored = Contents(db.DataFolder() + QStringLiteral("ZDB20240305140709.db"));
        // Changing the backup between the two restores makes any overwrite show up in the byte
        // comparison below.
        QVERIFY(RunOn(backup, {"UPDATE SysUser SET Phone = 'second'"}));
        commands.RestoreDatabase();

        // The second restore reports the generic failure text, not a success.
        QCOMPARE(ui.Texts(TScriptedUi::Information), (QStringList{RestoreDone, RestoreFailed}));
        QCOMPARE(Contents(db.DataFolder() + QStringLiteral("ZDB20240305140709.db")), restored);
        QCOMPARE(ConfiguredDBName(db), QStringLiteral("ZDB20240305140709.db"));
    }

    void restoreRefusesWhatTheProgramCouldNotStartOn_data()
    {
        // The file is made of the bytes, or is a new database, or a copy of the program's, and
        // then has the statements run on it; "damaged" spoils a page of a copy, "folder" and
        // "missing" name no file.
        QTest::addColumn<QString>("made");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("message");
        const QString notADatabase = "Failed to restore: the file is not a database.";
        const QString otherProgram = "Failed to restore: the file is a database of another program.";
        const QString noUser = "Failed to restore: the database has no user who could log in.";
        QTest::newRow("text file") << "bytes" << QByteArray("These are my notes, not a database.\n")
                                   << QStringList() << notADatabase;
        QTest::newRow("empty file") << "bytes" << QByteArray() << QStringList() << notADatabase;
        QTest::newRow("other database")
            << "new" << QByteArray() << QStringList{"CREATE TABLE Notes (Text TEXT)"} << otherProgram;
        // Marking every user deleted counts the same as having no users at all.
        QTest::newRow("no live user")
            << "copy" << QByteArray() << QStringList{"UPDATE SysUser SET IsDelete = 1"} << noUser;
        QTest::newRow("no users at all")
            << "copy" << QByteArray() << QStringList{"DELETE FROM SysUser"} << noUser;
        // Losing any one expected table, not only SysUser, makes the file count as another
        // program's database.
        QTest::newRow("a table missing")
            << "copy" << QByteArray() << QStringList{"DROP TABLE RoomOccupation"} << otherProgram;
        QTest::newRow("user table missing")
            << "copy" << QByteArray() << QStringList{"DROP TABLE SysUser"} << otherProgram;
        QTest::newRow("damaged")
            << "damaged" << QByteArray() << QStringList()
            << "Failed to restore: the file is damaged; it does not pass the database check.";
        QTest::newRow("a folder") << "folder" << QByteArray() << QStringList()
                                  << "Failed to restore: the file cannot be read.";
        QTest::newRow("missing") << "missing" << QByteArray() << QStringList()
                                 << "Failed to restore: the file cannot be read.";
    }

    void restoreRefusesWhatTheProgramCouldNotStartOn()
    {
        QFETCH(QString, made);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, statements);
        QFETCH(QString, message);
        TTestDatabase db;
        QTemporaryDir source;
        // For the "missing" row nothing is created, so this path never exists.
        const QString backup = source.filePath(QStringLiteral("bad.bak"));
        if (made == QLatin1String("bytes"))
            WriteFile(backup, bytes);
        else if (made == QLatin1String("copy") || made == QLatin1String("damaged"))
            QVERIFY(QFile::copy(db.DatabasePath(), backup));
        else if (made == QLatin1String("folder"))
            QVERIFY(QDir(source.path()).mkdir(QStringLiteral("bad.bak")));
        // For "new", SQLite creates the file when it opens a path that does not exist, and the
        // CREATE TABLE then gives it a foreign schema.
        if (!statements.isEmpty())
            QVERIFY(RunOn(backup, statements));
        // The damage comes after the statements, so the statements run on a healthy file.
        if (made == QLatin1String("damaged"))
            DamageIndexPage(backup);
        // This snapshot shows that a refused restore does not write to the file it was given.
        const QByteArray before = Contents(backup);
        TScriptedUi ui;
        ui.FileNames = {backup};
        Commands().RestoreDatabase();

        QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{message});
        QCOMPARE(QDir(db.DataFolder()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(DatabaseFiles(db), QStringList{"ZDB.db"});
        QCOMPARE(ConfiguredDBName(db), QStringLiteral("(none)"));
        QCOMPARE(Contents(backup), before);
    }

    void restoreWhoseNameCannotBeStoredLeavesTheSettingAlone()
    {
        TTestDatabase db;
        QTemporaryDir source;
        const QString backup = source.filePath(QStringLiteral("Quellmoor.bak"));
        QVERIFY(QFile::copy(db.DatabasePath(), backup));
        // A folder where Config.ini should be cannot be written as a file.
        QVERIFY(QDir(db.DataFolder()).mkdir(QStringLiteral("Config.ini")));
        TScriptedUi ui;
        ui.FileNames = {backup};
        ui.Answers = {true};
        // The command returns false, and the data folder still holds only ZDB.db, so the failure
        // left the original database in place.
        QVERIFY(!Commands().RestoreDatabase());

        QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{RestoreFailed});
        // Everything is where it was, and the program goes on with its database.
        QCOMPARE(DatabaseFiles(db), QStringList{"ZDB.db"});
        QVERIFY(FrameManager->LoadUsers()->Count() > 0);
    }

    void captionTableReplacesTheMessages()
    {
        TTestDatabase db;
        // A MainForm caption row named RestoreDBSuccess with LangIndex 1 replaces the success
        // text. LoadCaptions re-reads the table so the command sees the row.
        db.Insert("SysCaption", {{"SectionName", "MainForm"},
                                 {"CaptionName", "RestoreDBSuccess"},
                                 {"Value", "Wiederhergestellt."},
                                 {"LangIndex", 1}});
        FrameManager->LoadCaptions();
        QTemporaryDir source;
        const QString backup = source.filePath(QStringLiteral("Quellmoor.bak"));
        QVERIFY(QFile::copy(db.DatabasePath(), backup));
        TScriptedUi ui;
        ui.FileNames = {backup};
        ui.Answers = {true};
        Commands().RestoreDatabase();
        // Only the first paragraph is replaced; the note about the kept file still follows the
        // blank line.
        QVERIFY(ui.Texts(TScriptedUi::Information).value(0).startsWith("Wiederhergestellt.\n\n"));
    }

    void mainWindowBacksUpAndRestoresFromItsMaintenanceTab()
    {
        TTestDatabase db;
        // Login returns a non-empty value on success; here the Admin user logs in with an empty
        // password before the main window is built.
        QVERIFY(!FrameManager->Login(QLatin1String(TTestDatabase::AdminID), QString()).isEmpty());
        QTemporaryDir target;
        TScriptedUi ui;
        // The section factory returns no widget for any section, so only the window frame and
        // ribbon are needed.
        TMainForm form([](TSectionKind) { return nullptr; });
        form.show();
        const QString backup = target.filePath(QStringLiteral("today.bak"));
        // The first file name answers the backup's save dialog and the second the restore's open
        // dialog. The single answer confirms the restore.
        ui.FileNames = {backup, backup};
        ui.Answers = {true};
        QTest::mouseClick(form.Ribbon()->Button(QStringLiteral("barBackupDB")), Qt::LeftButton);
        QTest::mouseClick(form.Ribbon()->Button(QStringLiteral("barRestoreDB")), Qt::LeftButton);

        QCOMPARE(ui.Texts(TScriptedUi::Information).size(), 2);
        QCOMPARE(ui.Texts(TScriptedUi::Information).value(0), BackupDone);
        QVERIFY(ui.Texts(TScriptedUi::Information)
                    .value(1)
                    .startsWith("The restore operation has been completed successfully"));
        // The program ends at once, without the exit question, and never wrote to the old data.
        QVERIFY(!form.isVisible());
        // The one question is the restore confirmation; no exit question follows it.
        QCOMPARE(ui.Texts(TScriptedUi::Question).size(), 1);
        // FrameManager is null once the program ends after a restore.
        QVERIFY(!FrameManager);
        // The first prompt is owned by the main window.
        QCOMPARE(ui.Asked[0].Owner, &form);
        // The window's commands use the real clock, so only the form of the names is checked.
        QVERIFY(QRegularExpression(QStringLiteral("^Quellmoor\\d{14}$"))
                    .match(ui.Texts(TScriptedUi::SaveFile).value(0))
                    .hasMatch());
        const QString restored = ConfiguredDBName(db);
        QVERIFY2(QRegularExpression(QStringLiteral("^ZDB\\d{14}\\.db$")).match(restored).hasMatch(),
                 qPrintable(restored));
        // The configured name points at the restored file, and that file holds the backed-up Admin
        // user.
        QCOMPARE(ValueIn(db.DataFolder() + restored, "SELECT Name FROM SysUser"), QString("Admin"));
    }
};

OSTRAKON_TEST(TBackupRestoreTest);
#include "tst_BackupRestore.moc"
