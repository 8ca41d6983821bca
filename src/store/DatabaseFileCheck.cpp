#include "store/DatabaseFileCheck.h"

#include "store/DatabaseSetup.h"
#include "store/SqliteDeadline.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <functional>

namespace {

// SQLite's primary result codes, as the driver reports them.
enum : int {
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteCorrupt = 11,
    SqliteNotADatabase = 26,
};

// Whoever holds the file has had its chance while the program itself waited to open it.
const int LockPatienceMs = 500;

// The kind of schema object the file has under the name: "table", "view", or empty.
QString ObjectKind(QSqlDatabase& db, const QString& name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE "
                                 "AND type IN ('table', 'view') ORDER BY type"));
    query.addBindValue(name);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

bool HasTables(QSqlDatabase& db, const QStringList& tables)
{
    for (const QString& table : tables) {
        if (ObjectKind(db, table).isEmpty())
            return false;
    }
    return true;
}

// Only a real table counts: a view of that name could compute anything, or never end.
bool HasLiveUser(QSqlDatabase& db)
{
    if (ObjectKind(db, QStringLiteral("SysUser")) != QLatin1String("table"))
        return false;
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT ID FROM SysUser WHERE IsDelete = ?")))
        return false;
    query.addBindValue(0);
    return query.exec() && query.next() && !query.value(0).toString().isEmpty();
}

// The first statement that reads the file tells a database from other bytes (SQLite opens any
// file lazily), a file another program holds locked, and one whose first page is damaged. An
// empty file reads as a database without tables, which is no database either. Usable means
// there are tables to look at.
TDatabaseFileState FirstLook(QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return query.next() && query.value(0).toInt() > 0 ? TDatabaseFileState::Usable
                                                          : TDatabaseFileState::NotADatabase;
    switch (query.lastError().nativeErrorCode().toInt() & 0xFF) {
    case SqliteBusy:
    case SqliteLocked:
        return TDatabaseFileState::Locked;
    case SqliteCorrupt:
        return TDatabaseFileState::Damaged;
    case SqliteNotADatabase:
    default:
        return TDatabaseFileState::NotADatabase;
    }
}

// "ok" as the one row when every page is sound; otherwise the rows name the faults.
bool PassesIntegrityCheck(QSqlDatabase& db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next() &&
           query.value(0).toString() == QLatin1String("ok") && !query.next();
}

// Opens the file read-only (never created) on a connection of its own, runs the examination and
// closes the connection again.
TDatabaseFileState Examine(const QString& path, int timeLimitMs, TProgress* progress, qint64 step,
                           const std::function<TDatabaseFileState(QSqlDatabase&)>& examine)
{
    const QFileInfo info(path);
    if (!info.isFile() || !QFile(path).open(QIODevice::ReadOnly))
        return TDatabaseFileState::CannotRead;
    const QString connectionName = QStringLiteral("ostrakon-check-") + QUuid::createUuid().toString();
    TDatabaseFileState state = TDatabaseFileState::NotADatabase;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded()) +
                           QStringLiteral("?mode=ro"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                                 .arg(LockPatienceMs));
        if (db.open()) {
            {
                TSqliteDeadline deadline(db, timeLimitMs);
                if (progress)
                    deadline.ReportTo(*progress, step);
                state = FirstLook(db);
                if (state == TDatabaseFileState::Usable)
                    state = examine(db);
                if (deadline.Stopped())
                    state = TDatabaseFileState::Stopped;
                else if (deadline.Expired())
                    state = TDatabaseFileState::TooSlow;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return state;
}

} // namespace

TDatabaseFileState CheckDatabaseFile(const QString& path, int timeLimitMs, TProgress* progress, qint64 step)
{
    return Examine(path, timeLimitMs, progress, step, [](QSqlDatabase& db) {
        if (!PassesIntegrityCheck(db))
            return TDatabaseFileState::Damaged;
        const QStringList tables = SchemaTables();
        if (tables.isEmpty() || !HasTables(db, tables))
            return TDatabaseFileState::OtherProgram;
        return HasLiveUser(db) ? TDatabaseFileState::Usable : TDatabaseFileState::NoLiveUser;
    });
}

bool IsIntactDatabaseFile(const QString& path)
{
    return Examine(path, DefaultFileReadLimitMs, nullptr, 0, [](QSqlDatabase& db) {
               return PassesIntegrityCheck(db) ? TDatabaseFileState::Usable : TDatabaseFileState::Damaged;
           }) == TDatabaseFileState::Usable;
}

bool IsProgramDatabaseFile(const QString& path)
{
    return CheckDatabaseFile(path) == TDatabaseFileState::Usable;
}

QString DatabaseFileStateText(TDatabaseFileState state, const QString& path)
{
    switch (state) {
    case TDatabaseFileState::Usable:
        return QString();
    case TDatabaseFileState::CannotRead:
        return QFileInfo::exists(path)
                   ? QStringLiteral("The database file %1 cannot be opened or read.").arg(path)
                   : QStringLiteral("The database file %1 does not exist.").arg(path);
    case TDatabaseFileState::NotADatabase:
        return QStringLiteral("The file %1 is not a database of this program.").arg(path);
    case TDatabaseFileState::OtherProgram:
        return QStringLiteral("The file %1 is a database of another program.").arg(path);
    case TDatabaseFileState::NoLiveUser:
        return QStringLiteral("The database file %1 has no user who can log in.").arg(path);
    case TDatabaseFileState::Damaged:
        return QStringLiteral("The database file %1 is damaged.").arg(path);
    case TDatabaseFileState::Locked:
        return QStringLiteral("The database file %1 is locked by another program.").arg(path);
    case TDatabaseFileState::TooSlow:
        return QStringLiteral("Reading the database file %1 took too long.").arg(path);
    case TDatabaseFileState::Newer:
        return QStringLiteral("The database file %1 was made by a newer version of the program.").arg(path);
    case TDatabaseFileState::Stopped:
        return QStringLiteral("Reading the database file %1 was stopped.").arg(path);
    }
    return QString();
}
