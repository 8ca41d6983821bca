#include "store/DatabaseSetup.h"

#include "core/AppErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

bool HoldsOnlyComments(const QString& statement)
{
    const QStringList lines = statement.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("--")))
            return false;
    }
    return true;
}

void RunScript(QSqlDatabase& db, const QString& resourcePath)
{
    QSqlQuery query(db);
    for (const QString& statement : ReadSqlScript(resourcePath)) {
        if (!query.exec(statement))
            throw EDatabaseError(QStringLiteral("%1: %2").arg(resourcePath, query.lastError().text()));
    }
}

// Runs both scripts in one transaction on a connection of its own, closed before returning.
void FillNewDatabase(const QString& databasePath)
{
    const QString connectionName = QStringLiteral("ostrakon-setup-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(databasePath);
        try {
            if (!db.open())
                throw EDatabaseError(db.lastError().text());
            db.transaction();
            RunScript(db, QStringLiteral(":/db/schema.sqlite.sql"));
            RunScript(db, QStringLiteral(":/db/seed.sql"));
            if (!db.commit())
                throw EDatabaseError(db.lastError().text());
            db.close();
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw;
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace

QStringList ReadSqlScript(const QString& resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EAppError(QStringLiteral("Cannot read %1").arg(resourcePath));
    const QString text = QString::fromUtf8(file.readAll());

    QStringList statements;
    QString current;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            if (!HoldsOnlyComments(current))
                statements << current.trimmed();
            current.clear();
        }
    }
    if (!HoldsOnlyComments(current))
        statements << current.trimmed();
    return statements;
}

void CreateDatabaseFile(const QString& databasePath)
{
    if (QFileInfo::exists(databasePath))
        throw EAppError(QStringLiteral("The database %1 exists already").arg(databasePath));

    // Made empty first so that the file never exists with wider rights than its owner's.
    QFile file(databasePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw EAppError(QStringLiteral("Cannot create %1").arg(databasePath));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.close();

    try {
        FillNewDatabase(databasePath);
    } catch (...) {
        QFile::remove(databasePath);
        throw;
    }
}
