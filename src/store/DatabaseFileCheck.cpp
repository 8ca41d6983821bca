#include "store/DatabaseFileCheck.h"

#include "store/DatabaseSetup.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace {

// The tables the schema script creates, as the set-up tool made them.
QStringList SchemaTables()
{
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE (\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QString& statement : ReadSqlScript(QStringLiteral(":/db/schema.sqlite.sql"))) {
        const QRegularExpressionMatch match = createTable.match(statement);
        if (match.hasMatch())
            tables << match.captured(1);
    }
    return tables;
}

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
