/*
 * Tests that CheckDatabaseFile sorts a file into a TDatabaseFileState, that DatabaseFileStateText
 * gives the matching sentence, and that starting the frame manager on an unusable database throws
 * an EAppError naming the file. The helpers in the anonymous namespace build each kind of file in
 * a temporary folder: RunOn runs a single statement on a short-lived connection, Overwrite patches
 * bytes in place, and Make chooses between them for a kind.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"

#include "core/AppErrors.h"
#include "store/DatabaseFileCheck.h"
#include "store/DatabaseSetup.h"
#include "store/FrameManagerClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Lets the enum serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TDatabaseFileState)

namespace {

// Uses one fixed connection name, so calls must not overlap. The inner block ends the handle
// before removeDatabase, because Qt warns when a connection is removed while a handle still uses
// it.
bool RunOn(const QString& path, const QString& statement)
{
    bool ok = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("file-check-test"));
        db.setDatabaseName(path);
        // SQLite creates a missing file on open, so "other program" gets a new file that holds
        // only its Invoice table.
        ok = db.open() && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("file-check-test"));
    return ok;
}

bool Overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    // The file is not truncated: only the given range changes, and the rest of the file stays as
    // it was.
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

// Makes the file of the given kind at path.
bool Make(const QString& kind, const QString& path)
{
    // Nothing is made here, so the test can check that the check never creates the file.
    if (kind == "missing")
        return true;
    if (kind == "folder")
        return QDir().mkpath(path);
    if (kind == "text") {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("Dear guest, welcome to the hotel.\n") > 0;
    }
    if (kind == "other program")
        return RunOn(path, "CREATE TABLE Invoice (No INTEGER)");
    // Every remaining kind starts from a complete database of this program.
    CreateDatabaseFile(path);
    if (kind == "damaged")
        return Overwrite(path, 100, QByteArray(4096 - 100, '\xff'));
    if (kind == "no live user")
        return RunOn(path, "UPDATE SysUser SET IsDelete = 1");
    return true;
}

} // namespace

class TDatabaseFileCheckTest : public QObject {
    Q_OBJECT

private slots:
    // The sentence under "database error" at start-up. What each kind of file is examined as is
    // tested with the backups; here the kinds the start-up adds: a file locked by another program
    // and one whose first page is damaged.
    void stateTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<TDatabaseFileState>("state");
        QTest::addColumn<QString>("text"); // %1 is the path
        QTest::newRow("a database of this program") << "program" << TDatabaseFileState::Usable << "";
        QTest::newRow("missing") << "missing" << TDatabaseFileState::CannotRead
                                 << "The database file %1 does not exist.";
        QTest::newRow("a folder") << "folder" << TDatabaseFileState::CannotRead
                                  << "The database file %1 cannot be opened or read.";
        QTest::newRow("a text file") << "text" << TDatabaseFileState::NotADatabase
                                     << "The file %1 is not a database of this program.";
        QTest::newRow("another program's database") << "other program" << TDatabaseFileState::OtherProgram
                                                    << "The file %1 is a database of another program.";
        QTest::newRow("first page damaged")
            << "damaged" << TDatabaseFileState::Damaged << "The database file %1 is damaged.";
        QTest::newRow("no live user") << "no live user" << TDatabaseFileState::NoLiveUser
                                      << "The database file %1 has no user who can log in.";
    }

    void stateTexts()
    {
        QFETCH(QString, kind);
        QFETCH(TDatabaseFileState, state);
        QFETCH(QString, text);
        QTemporaryDir folder;
        const QString path = folder.filePath("ZDB.db");
        QVERIFY(Make(kind, path));

        QCOMPARE(CheckDatabaseFile(path), state);
        // Usable has no sentence, so its row expects an empty QString rather than the result of
        // arg.
        QCOMPARE(DatabaseFileStateText(state, path), text.isEmpty() ? QString() : text.arg(path));
        // A missing file must still be missing afterwards, and every other kind must still exist.
        QCOMPARE(QFileInfo::exists(path), kind != "missing"); // never created
    }

    void lockedByAnotherConnection()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("ZDB.db");
        CreateDatabaseFile(path);
        {
            QSqlDatabase holder =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            holder.setDatabaseName(path);
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            // EXCLUSIVE locking mode, together with a write inside BEGIN EXCLUSIVE, makes the
            // holder keep its lock, so the check cannot even read the file.
            QVERIFY(lock.exec("PRAGMA locking_mode = EXCLUSIVE"));
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            QVERIFY(lock.exec("UPDATE SysUser SET Code = 'held'"));

            QCOMPARE(CheckDatabaseFile(path), TDatabaseFileState::Locked);
            QCOMPARE(DatabaseFileStateText(TDatabaseFileState::Locked, path),
                     QString("The database file %1 is locked by another program.").arg(path));
            QVERIFY(lock.exec("ROLLBACK"));
            holder.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        // The lock is gone after the rollback and removal, and the same file now checks Usable, so
        // Locked came from the lock alone.
        QCOMPARE(CheckDatabaseFile(path), TDatabaseFileState::Usable);
    }

    // Start-up: "database error" stays the first line, the file and its problem follow.
    void startupErrorNamesTheFileAndTheProblem_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("second");
        QTest::newRow("every user deleted") << "Update SysUser Set IsDelete = 1"
                                            << "The database file %1 has no user who can log in.";
        QTest::newRow("no user table") << "Drop Table SysUser"
                                       << "The file %1 is a database of another program.";
    }

    void startupErrorNamesTheFileAndTheProblem()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, second);
        if (TTestDatabase::OnServer())
            QSKIP("names the SQLite file");
        // Without the frame manager the breakage can be written before start-up examines the file.
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        db.Exec(breakage);
        try {
            db.StartFrameManager();
            QFAIL("the data manager started on a database it cannot use");
        } catch (const EAppError& e) {
            // The message must split into exactly two lines: the fixed heading, then the state
            // sentence with this database's path.
            QCOMPARE(e.Message().split('\n'), (QStringList{"database error", second.arg(db.DatabasePath())}));
        }
        // A failed start must leave the global FrameManager null.
        QVERIFY(FrameManager == nullptr);
    }
};

OSTRAKON_TEST(TDatabaseFileCheckTest);
#include "tst_DatabaseFileCheck.moc"
