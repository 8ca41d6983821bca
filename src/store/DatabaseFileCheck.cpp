#include "store/DatabaseFileCheck.h"

#include "store/DatabaseSetup.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <functional>

namespace {

bool HasTables(QSqlDatabase& db, const QStringList& tables)
{
    QSqlQuery query(db);
    for (const QString& table : tables) {
        // The name comes from the program's own schema script, never from outside.
        if (!query.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)))
            return false;
    }
    return true;
}

bool HasLiveUser(QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT ID FROM SysUser WHERE IsDelete = ?")))
        return false;
    query.addBindValue(0);
    return query.exec() && query.next() && !query.value(0).toString().isEmpty();
}

// The first statement that reads the file tells a database from other bytes (SQLite opens any
// file lazily). An empty file reads as a database without tables, which is no database either.
bool HasAnyTable(QSqlDatabase& db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next() &&
           query.value(0).toInt() > 0;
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
TDatabaseFileState Examine(const QString& path,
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
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            state = HasAnyTable(db) ? examine(db) : TDatabaseFileState::NotADatabase;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return state;
}

} // namespace

TDatabaseFileState CheckDatabaseFile(const QString& path)
{
    return Examine(path, [](QSqlDatabase& db) {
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
    return Examine(path, [](QSqlDatabase& db) {
               return PassesIntegrityCheck(db) ? TDatabaseFileState::Usable : TDatabaseFileState::Damaged;
           }) == TDatabaseFileState::Usable;
}

bool IsProgramDatabaseFile(const QString& path)
{
    return CheckDatabaseFile(path) == TDatabaseFileState::Usable;
}
