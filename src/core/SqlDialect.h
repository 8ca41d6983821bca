#pragma once

#include "core/DateUtils.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;

// The database engines the program runs on: the embedded SQLite file for one desk, a shared
// PostgreSQL server for several desks.
enum class TSqlEngine { SQLite, PostgreSQL };

// The forms of SQL that differ between database engines. Every other part of a statement is
// plain SQL written by the data manager; values are always bound parameters, and the functions
// here only produce the values to bind or fixed fragments of statement text.
//
// The engine is the one of the connection in use: the connection sets it when it is set up, and
// one process works on one connection at a time.
//
// SQLite keeps a date-time as text "yyyy-mm-dd hh:nn:ss", always with the time (midnight too),
// so that comparing the texts orders the moments. PostgreSQL keeps it as a timestamp, which
// reads the same text when it is bound. Names compare without regard to letter case on both:
// COLLATE NOCASE columns on SQLite, citext columns on PostgreSQL, so the statements need no
// case folding of their own.
class TSqlDialect {
public:
    static TSqlEngine Engine();
    static void SetEngine(TSqlEngine engine);
    // The Qt driver of an engine, and the engine of a driver name ("QSQLITE", "QPSQL", in any
    // letter case); EDatabaseError for a driver the program does not support.
    static QString DriverName(TSqlEngine engine);
    static TSqlEngine EngineOfDriver(const QString& driverName);

    // How long a write waits for another desk's write to finish before it gives up.
    static int WriteLockTimeoutMs();
    // Statements run once on a new connection.
    static QStringList SessionSetup();
    // Begins a transaction that holds the write lock from its first statement, so a second desk
    // waits for it rather than failing half-way through; and ends it.
    static QStringList BeginWriteTransaction();
    static QString CommitTransaction();
    static QString RollbackTransaction();
    // An error that says the wait for another connection's lock ran out.
    static bool IsLockTimeout(const QSqlError& error);
    // An error that says a unique index refused the row.
    static bool IsUniqueViolation(const QSqlError& error);
    // An error that says the connection to the server broke (the server ended the session, the
    // socket is gone, the network dropped): the session and its open transaction are over.
    static bool IsConnectionLost(const QSqlError& error);

    // The value that stands for a whole day, as occupation nights are stored: "yyyy-mm-dd 00:00:00".
    static QString DayValue(TDateTime day);
    // The condition that a date-time column holds a whole day, as occupation nights are stored.
    static QString IsDayValue(const QString& column);
    // A text expression that compares, groups and sorts with regard to letter case (the text
    // columns themselves compare without).
    static QString ExactText(const QString& expr);
    // The first and the last second of the day, to bound "booked on a day from .. to ..".
    static QString DayStart(TDateTime day);
    static QString DayEnd(TDateTime day);

    // A record's date-time text ("yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss") as it is stored: the
    // stored text form, NULL for empty text. Text that is not a date raises EDatabaseError, as
    // a store rejects a value it cannot convert.
    static QVariant DateTimeValue(const QString& text);

    // Whole days from the day of fromExpr to the day of toExpr (SQL expressions), time of day
    // ignored: negative when toExpr is the earlier day.
    static QString DayDifference(const QString& fromExpr, const QString& toExpr);

    // Writes a consistent copy of the open database, as one reading transaction sees it, into
    // the file named by the one bound value, which must be missing or empty.
    static QString CopyDatabaseInto();

    // A query that returns a row when the index named by its one bound value exists.
    static QString IndexLookup();
    // A query that returns a row when the table named by its one bound value exists.
    static QString TableLookup();

    // The clause that lists a table's rows in the order they were first stored, to end a
    // statement on one of the tables the screens list: SQLite keeps that order by itself (none
    // is needed), while PostgreSQL moves a row on every update and orders by its RowNo column.
    static QString StoredOrder();

    // The column types a new table is made with (the schema's upgrade steps), in the forms of
    // the given engine, which need not be the engine of the connection in use: a new database
    // is made on a connection of its own.
    struct TColumnTypes {
        QString Text; // compared without regard to letter case
        QString Integer;
        QString Number;   // a double-precision value
        QString DateTime; // reads and binds as "yyyy-mm-dd hh:nn:ss"
        QString AutoKey;  // a whole-number key that fills itself, in the order rows are added
    };
    static TColumnTypes ColumnTypes(TSqlEngine engine);
    // Telling the other desks that something changed: the statement that sends the channel's
    // message (two bound values, channel and text) as part of the running transaction, so it
    // reaches them only if that commits; empty where the engine has no messages (SQLite).
    static QString ChangeNotification();
    // A query whose one value moves on whenever another connection committed a change; empty
    // where the engine has none (PostgreSQL, which sends messages instead).
    static QString DataVersion();

    // A column name that is also an SQL word (Count, Password), quoted for use in a statement.
    static QString QuoteIdentifier(const QString& name);
};
