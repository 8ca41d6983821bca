/*
 * Builds new program databases from embedded SQL scripts, either as a SQLite file or inside an
 * existing PostgreSQL database. ReadSqlScript cuts a script into statements and RunScript runs
 * them in order. RunSchemaAndSeed wraps the schema script, the seed and the upgrade steps in one
 * transaction. WithOwnConnection gives each job a uniquely named connection and removes it
 * afterwards, whether the work succeeds or raises.
 */
#include "store/DatabaseSetup.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/SchemaSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Also true for a blank piece, since all its lines are empty; this drops the whitespace left after
// a script's last semicolon.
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
    // Statements run unprepared, in script order. The first failure stops the script and names the
    // resource; earlier statements are left for the caller to roll back.
    for (const QString& statement : ReadSqlScript(resourcePath)) {
        if (!query.exec(statement))
            throw EDatabaseError(QStringLiteral("%1: %2").arg(resourcePath, query.lastError().text()));
    }
}

QString SchemaScript(TSqlEngine engine)
{
    return engine == TSqlEngine::PostgreSQL ? QStringLiteral(":/db/schema.postgres.sql")
                                            : QStringLiteral(":/db/schema.sqlite.sql");
}

// Runs work on a connection of its own, opened by prepare and closed and removed before
// returning, also when work raises.
template <typename Prepare, typename Work>
void WithOwnConnection(const QString& driver, Prepare prepare, Work work)
{
    const QString connectionName = QStringLiteral("ostrakon-setup-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName);
        prepare(db);
        try {
            if (!db.open())
                throw EDatabaseError(db.lastError().text().trimmed());
            work(db);
            db.close();
        } catch (...) {
            db.close();
            // The handle is released before removeDatabase, because Qt keeps a connection that a
            // live QSqlDatabase still refers to. On the normal path, the end of the inner scope
            // does the same.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw;
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
}

// A statement without values runs unprepared: PostgreSQL's driver prepares only queries and
// data changes, not schema changes.
void RunStatement(QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery query(db);
    bool ok = false;
    // For example, a CREATE TABLE step without values goes straight to exec, while an INSERT with
    // two values is prepared and bound in list order.
    if (params.isEmpty()) {
        ok = query.exec(sql);
    } else if (query.prepare(sql)) {
        for (const QVariant& value : params)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        throw EDatabaseError(QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
}

// The latest schema in one transaction: the first version's script, the seed, then every
// upgrade step (SchemaSteps.h).
void RunSchemaAndSeed(QSqlDatabase& db, TSqlEngine engine)
{
    if (!db.transaction())
        throw EDatabaseError(db.lastError().text());
    try {
        // The seed runs after the schema it fills and before the steps, so the steps start from
        // the first version with its rows in place.
        RunScript(db, SchemaScript(engine));
        RunScript(db, QStringLiteral(":/db/seed.sql"));
        ApplySchemaSteps(FirstSchemaVersion, engine, [&db](const QString& sql, const QVariantList& params) {
            RunStatement(db, sql, params);
        });
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw EDatabaseError(db.lastError().text());
}

void FillNewDatabase(const QString& databasePath)
{
    WithOwnConnection(
        TSqlDialect::DriverName(TSqlEngine::SQLite),
        [&](QSqlDatabase& db) { db.setDatabaseName(databasePath); },
        [](QSqlDatabase& db) { RunSchemaAndSeed(db, TSqlEngine::SQLite); });
}

void PrepareServerConnection(QSqlDatabase& db, const TConnectionSettings& settings)
{
    TMainDataModule::ConfigureServerConnection(db, settings);
}

bool HoldsProgramTables(QSqlDatabase& db)
{
    QSqlQuery query(db);
    // to_regclass gives null for a missing relation. PostgreSQL folds unquoted names to lower
    // case, so the lower-case name finds a table that was created unquoted.
    if (!query.exec(QStringLiteral("SELECT to_regclass('sysuser') IS NOT NULL")) || !query.next())
        throw EDatabaseError(query.lastError().text());
    return query.value(0).toBool();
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
    // A cut happens only where a line's trimmed text ends in a semicolon. For "-- note\nCREATE
    // TABLE A (x);\n-- tail", the first two lines become one trimmed statement and "-- tail" is
    // dropped. A semicolon followed by a comment on the same line does not cut.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            if (!HoldsOnlyComments(current))
                statements << current.trimmed();
            current.clear();
        }
    }
    // A last statement without a semicolon is still kept.
    if (!HoldsOnlyComments(current))
        statements << current.trimmed();
    return statements;
}

void CreateSchema(QSqlDatabase& db, TSqlEngine engine)
{
    RunScript(db, SchemaScript(engine));
}

QStringList SchemaTables()
{
    // A statement may begin with comment lines: the words are looked for at the start of any line.
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE (\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::MultilineOption);
    QStringList tables;
    // Only the SQLite script is read, whatever the engine; a name must be a plain word right after
    // CREATE TABLE at the start of a line.
    for (const QString& statement : ReadSqlScript(SchemaScript(TSqlEngine::SQLite))) {
        const QRegularExpressionMatch match = createTable.match(statement);
        if (match.hasMatch())
            tables << match.captured(1);
    }
    return tables;
}

void CreateServerDatabase(const TConnectionSettings& settings)
{
    WithOwnConnection(
        TSqlDialect::DriverName(TSqlEngine::PostgreSQL),
        [&](QSqlDatabase& db) { PrepareServerConnection(db, settings); },
        [&](QSqlDatabase& db) {
            // The check comes before any change, so a database already holding the tables is left
            // as it is. The message says "on the server" when the settings give no database name.
            if (HoldsProgramTables(db))
                throw EAppError(QStringLiteral("The database %1 holds the program's tables already")
                                    .arg(db.databaseName().isEmpty() ? QStringLiteral("on the server")
                                                                     : db.databaseName()));
            RunSchemaAndSeed(db, TSqlEngine::PostgreSQL);
        });
}

void DropServerTables(const TConnectionSettings& settings)
{
    WithOwnConnection(
        TSqlDialect::DriverName(TSqlEngine::PostgreSQL),
        [&](QSqlDatabase& db) { PrepareServerConnection(db, settings); },
        [](QSqlDatabase& db) {
            QSqlQuery query(db);
            // The names come from the program's own schema, never from outside.
            for (const QString& table : SchemaStepTables() + SchemaTables()) {
                // IF EXISTS lets a set-up that stopped before creating some tables be cleaned up
                // all the same; the first failing drop stops the rest.
                if (!query.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)))
                    throw EDatabaseError(query.lastError().text());
            }
        });
}

void CreateDatabaseFile(const QString& databasePath)
{
    // NewOnly below still fails if a file appears after this check, so an existing file is never
    // opened for writing.
    if (QFileInfo::exists(databasePath))
        throw EAppError(QStringLiteral("The database %1 exists already").arg(databasePath));

    // Made empty first so that the file never exists with wider rights than its owner's.
    QFile file(databasePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw EAppError(QStringLiteral("Cannot create %1").arg(databasePath));
    // The rights are narrowed while the file is still empty; SQLite then opens this empty file and
    // fills it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.close();

    try {
        FillNewDatabase(databasePath);
    } catch (...) {
        // Only reached after this function created the file, so the removal never touches a file
        // that existed before.
        QFile::remove(databasePath);
        throw;
    }
}
