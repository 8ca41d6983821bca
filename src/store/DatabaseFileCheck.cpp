#include "store/DatabaseFileCheck.h"

#include "store/DatabaseSetup.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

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

bool CheckDatabase(QSqlDatabase& db, const QString& path)
{
    // Read-only and never created: a check must not leave a new or changed file behind.
    db.setDatabaseName(
        QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded()) +
        QStringLiteral("?mode=ro"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return false;
    const QStringList tables = SchemaTables();
    const bool valid = !tables.isEmpty() && HasTables(db, tables) && HasLiveUser(db);
    db.close();
    return valid;
}

} // namespace

bool IsProgramDatabaseFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const QString connectionName = QStringLiteral("ostrakon-check-") + QUuid::createUuid().toString();
    bool valid = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        valid = CheckDatabase(db, path);
    }
    QSqlDatabase::removeDatabase(connectionName);
    return valid;
}
