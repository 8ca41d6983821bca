#include "core/SqlDialect.h"

#include "core/AppErrors.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QTime>

namespace {

TSqlEngine CurrentEngine = TSqlEngine::SQLite;

// Every write transaction of every desk takes this one transaction-level lock first, as SQLite's
// BEGIN IMMEDIATE takes the file's write lock: the checks a save makes before it writes (free
// nights, a changed reservation) then see every other desk's finished work and nothing half done.
const char* const PostgresWriteLock = "SELECT pg_advisory_xact_lock(7150321)";

// SQLite reports its result code, PostgreSQL its SQLSTATE, as the native error code.
int SqliteCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xFF : -1;
}

QString DayText(TDateTime day)
{
    return QDateFromDateTime(day).toString(QStringLiteral("yyyy-MM-dd"));
}

// Reads "y-m-d" with an optional " h:n[:s]" into the stored form; empty text when the text is no
// date. Date and time are checked apart: a moment that local time skips is still a valid value.
QString StoredDateTimeText(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})(?: (\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return QString();
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return QString();
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

TSqlEngine TSqlDialect::Engine()
{
    return CurrentEngine;
}

void TSqlDialect::SetEngine(TSqlEngine engine)
{
    CurrentEngine = engine;
}

QString TSqlDialect::DriverName(TSqlEngine engine)
{
    return engine == TSqlEngine::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

TSqlEngine TSqlDialect::EngineOfDriver(const QString& driverName)
{
    const QString name = driverName.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0)
        return TSqlEngine::SQLite;
    if (name.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0)
        return TSqlEngine::PostgreSQL;
    throw EDatabaseError(
        QStringLiteral("Unknown database driver '%1': use QSQLITE or QPSQL").arg(driverName));
}

int TSqlDialect::WriteLockTimeoutMs()
{
    return 5000;
}

QStringList TSqlDialect::SessionSetup()
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return {QStringLiteral("SET lock_timeout = %1").arg(WriteLockTimeoutMs())};
    // The rollback journal keeps the file itself complete between statements, so a byte copy
    // of it is a valid database. Reading the schema proves the file is a database at all.
    return {QStringLiteral("PRAGMA journal_mode=DELETE"),
            QStringLiteral("SELECT count(*) FROM sqlite_master")};
}

QStringList TSqlDialect::BeginWriteTransaction()
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return {QStringLiteral("BEGIN"), QLatin1String(PostgresWriteLock)};
    return {QStringLiteral("BEGIN IMMEDIATE")};
}

QString TSqlDialect::CommitTransaction()
{
    return QStringLiteral("COMMIT");
}

QString TSqlDialect::RollbackTransaction()
{
    return QStringLiteral("ROLLBACK");
}

bool TSqlDialect::IsLockTimeout(const QSqlError& error)
{
    if (CurrentEngine == TSqlEngine::PostgreSQL) {
        const QString state = error.nativeErrorCode();
        return state == QLatin1String("55P03") || state == QLatin1String("40P01");
    }
    const int code = SqliteCode(error);
    return code == 5 || code == 6; // SQLITE_BUSY, SQLITE_LOCKED
}

bool TSqlDialect::IsUniqueViolation(const QSqlError& error)
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return error.nativeErrorCode() == QLatin1String("23505");
    return SqliteCode(error) == 19 &&
           error.databaseText().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
}

bool TSqlDialect::IsConnectionLost(const QSqlError& error)
{
    if (CurrentEngine != TSqlEngine::PostgreSQL)
        return false;
    // Class 08 is "connection exception"; 57P01-57P03 the server ending or refusing sessions.
    const QString state = error.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))
        return true;
    // libpq reports a socket that is gone in its own words, without a state.
    static const char* const clientTexts[] = {"server closed the connection unexpectedly",
                                              "no connection to the server",
                                              "could not send data to server",
                                              "could not receive data from server",
                                              "connection not open",
                                              "terminating connection",
                                              "SSL SYSCALL error",
                                              "Broken pipe",
                                              "Connection reset by peer"};
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    for (const char* clientText : clientTexts) {
        if (text.contains(QLatin1String(clientText), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString TSqlDialect::DayValue(TDateTime day)
{
    return DayText(day) + QStringLiteral(" 00:00:00");
}

QString TSqlDialect::IsDayValue(const QString& column)
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return QStringLiteral("CAST(%1 AS time) = '00:00:00'").arg(column);
    // The text as DayValue makes it: the date, then a blank and midnight.
    return QStringLiteral("substr(%1, 11) = ' 00:00:00'").arg(column);
}

QString TSqlDialect::ExactText(const QString& expr)
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return QStringLiteral("CAST(%1 AS text)").arg(expr);
    return QStringLiteral("%1 COLLATE BINARY").arg(expr);
}

QString TSqlDialect::DayStart(TDateTime day)
{
    return DayText(day) + QStringLiteral(" 00:00:00");
}

QString TSqlDialect::DayEnd(TDateTime day)
{
    return DayText(day) + QStringLiteral(" 23:59:59");
}

QVariant TSqlDialect::DateTimeValue(const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    const QString stored = StoredDateTimeText(text);
    if (stored.isEmpty())
        throw EDatabaseError(QStringLiteral("'%1' is not a valid date").arg(text));
    return stored;
}

QString TSqlDialect::DayDifference(const QString& fromExpr, const QString& toExpr)
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return QStringLiteral("(CAST(%2 AS date) - CAST(%1 AS date))").arg(fromExpr, toExpr);
    return QStringLiteral("CAST(julianday(date(%2)) - julianday(date(%1)) AS INTEGER)").arg(fromExpr, toExpr);
}

// PostgreSQL folds the unquoted names of its schema to lower case, and a quoted name must match
// them exactly.
QString TSqlDialect::IndexLookup()
{
    // PostgreSQL keeps the unquoted names of the schema in lower case.
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return QStringLiteral(
            "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname = lower(?)");
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE");
}

QString TSqlDialect::TableLookup()
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return QStringLiteral(
            "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() AND tablename = lower(?)");
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
}

TSqlDialect::TColumnTypes TSqlDialect::ColumnTypes(TSqlEngine engine)
{
    if (engine == TSqlEngine::PostgreSQL)
        return {QStringLiteral("citext"), QStringLiteral("integer"), QStringLiteral("double precision"),
                QStringLiteral("timestamp(0) without time zone"),
                QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")};
    return {QStringLiteral("TEXT COLLATE NOCASE"), QStringLiteral("INTEGER"), QStringLiteral("REAL"),
            QStringLiteral("TEXT"), QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")};
}

QString TSqlDialect::ChangeNotification()
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return QStringLiteral("SELECT pg_notify(?, ?)");
    return QString();
}

QString TSqlDialect::DataVersion()
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return QString();
    return QStringLiteral("PRAGMA data_version");
}

QString TSqlDialect::StoredOrder()
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return QStringLiteral("Order By RowNo ");
    return QString();
}

QString TSqlDialect::QuoteIdentifier(const QString& name)
{
    if (CurrentEngine == TSqlEngine::PostgreSQL)
        return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString TSqlDialect::CopyDatabaseInto()
{
    return QStringLiteral("VACUUM INTO ?");
}
