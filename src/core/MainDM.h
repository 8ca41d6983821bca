#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

class QSqlQuery;
class TConfigManager;

// A date-time value as records hold it: "yyyy-mm-dd hh:nn:ss" as stored, or "yyyy-mm-dd" when
// the time is exactly midnight; empty for NULL.
QString DateTextOf(const QVariant& value);

// A query result as the data manager walks it: the row count is known at once, the cursor moves
// first/next to an end flag, and columns are read by name (or position) as text, integer or
// floating-point number. A closed result (after an Execute) raises EDatabaseError when read.
class TDataSet {
public:
    TDataSet();
    ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    bool IsOpen() const { return FOpen; }
    int RecordCount() const;
    int FieldCount() const { return FNames.size(); }
    bool Eof() const;
    void First();
    void Next();
    void Close();

    // -1 when the result has no column of that name (names compare without regard to case).
    int FieldIndex(const QString& name) const;
    // By name: EDatabaseError "Field '<name>' not found" when the column is missing.
    QString FieldAsString(const QString& name) const;
    int FieldAsInteger(const QString& name) const;
    double FieldAsFloat(const QString& name) const;
    // A date-time column as records hold it: "yyyy-mm-dd hh:nn:ss", or "yyyy-mm-dd" at midnight,
    // empty for NULL.
    QString FieldAsDateText(const QString& name) const;

    // By position in the result (0 = first column); NULL reads as empty text / 0.
    QString AsString(int column) const;
    int AsInteger(int column) const;
    double AsFloat(int column) const;
    QString AsDateText(int column) const;

private:
    // The private parts of this header are the implementation's to change.
    friend class TMainDataModule;
    // Takes over a statement that has just run.
    void Open(std::unique_ptr<QSqlQuery> query);
    void CheckReadable(int column) const;
    int ResolveField(const QString& name) const;
    QVariant Value(int column) const;
    // Reads the rest of the result from the cursor into FValues, so the count is known.
    void Materialise() const;
    void FinishCursor() const;
    void ReleaseValues() const;

    // Rows are read from the forward-only cursor while FLive; once the count was asked for or the
    // cursor passed the end, the FHeldRows rows from FBase on are held in FValues instead, row
    // after row.
    bool FOpen = false;
    int FRow = 0;
    QVector<QString> FNames;
    std::unique_ptr<QSqlQuery> FQuery;
    // FQuery itself, for the per-value path.
    QSqlQuery* FCursor = nullptr;
    mutable bool FLive = false;
    mutable int FBase = 0;
    mutable int FHeldRows = 0;
    mutable std::vector<QVariant> FValues;
    // Records read their columns in the same order row after row, by names that are usually the
    // same string literals each time: the column after the last one looked up is tried first,
    // and a name sharing the characters of the name last used for a column is known without
    // comparing text. FNameKeys holds those names, which also keeps their characters alive.
    mutable int FNameHint = 0;
    mutable std::vector<QString> FNameKeys;
};

// Where the connection goes, from section "Database" of Config.ini: "Driver" QSQLITE (the
// default, the SQLite file <data folder><DBName>) or QPSQL (a PostgreSQL server at "Host",
// "Port", database "Name", login "User"). No password is ever kept here: the PostgreSQL client
// library finds it itself (~/.pgpass, a service file, PGPASSWORD).
struct TConnectionSettings {
    QString Driver;
    QString Host;
    int Port = -1;
    QString Name;
    QString User;
};

// The program's one database connection. It never creates the database. Every statement the
// program runs goes through OpenSQL or ExecSQL with its values bound as parameters.
class TMainDataModule {
public:
    TMainDataModule();
    ~TMainDataModule();

    // "DBName" in section "Config" of Config.ini, default "ZDB.db".
    QString GetDBName() const;
    // The data folder of ConfigManager followed by GetDBName().
    QString DatabasePath() const;
    // The file the connection works on: DatabasePath() as it was when the connection was set up.
    // A restore points DBName at another file for the next start; until then this one is in use.
    QString ConnectedDatabasePath() const;

    // Section "Database" of a Config.ini as it reads now.
    static TConnectionSettings ReadConnectionSettings(const TConfigManager& config);
    // Points a Qt connection of the PostgreSQL driver at the server and database of settings.
    static void ConfigureServerConnection(QSqlDatabase& db, const TConnectionSettings& settings);
    // The settings the connection was set up with.
    const TConnectionSettings& Settings() const { return FSettings; }
    // True on a PostgreSQL server, where there is no database file.
    bool IsServerDatabase() const;

    // Opens the database; false (never an exception) when it cannot be opened. The reason, as
    // the database or server gave it, is in LastConnectError().
    bool Connect();
    QString LastConnectError() const { return FLastConnectError; }
    // Closes the connection; true, also when it never opened.
    bool Disconnect();
    // Closes the connection for good, because its database is being replaced (a restore):
    // every later statement is refused with the message, so nothing can reach that database
    // again. AllowStatementsAgain() undoes it when the replacement did not happen.
    void CloseForReplacement(const QString& message);
    void AllowStatementsAgain();
    bool Connected() const;

    TDataSet& MainQuery() { return FMainQuery; }
    TDataSet& ControlQuery() { return FControlQuery; }

    // Runs a SELECT and leaves its whole result open on the query, on the first row. A closed
    // connection is opened once more first; the driver's error is raised as EDatabaseError.
    void OpenSQL(TDataSet& query, const QString& sql, const QVariantList& params = {});
    // Runs a statement without result (INSERT, UPDATE, DELETE); closes the query first.
    void ExecSQL(TDataSet& query, const QString& sql, const QVariantList& params = {});
    // Runs a statement that changes the schema (CREATE INDEX, say) as it stands, unprepared: it
    // takes no values, and PostgreSQL's driver prepares only queries and data changes.
    void ExecSchemaSQL(const QString& sql);

    // Transactions nest: only the outermost level begins and commits; a rollback at any level
    // rolls back the whole outermost transaction. The outermost level takes the database's write
    // lock as it begins, waiting up to the lock timeout for another desk's write to finish;
    // a longer wait raises EDatabaseBusy.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return FTransactionDepth > 0; }

    QSqlDatabase Database() const;

    // The message a write that waited too long for another desk's lock fails with; the data
    // manager hands down its caption once the captions are loaded.
    void SetBusyMessage(const QString& text) { FBusyMessage = text; }
    // The messages a lost server connection is told with: during a transaction (whose work the
    // server rolled back), and between transactions (%1 names the server).
    void SetConnectionLostMessages(const QString& duringTransaction, const QString& betweenTransactions);
    static QString DefaultLostDuringTransactionMessage();
    static QString DefaultLostBetweenTransactionsMessage();
    // The server as messages name it: "host:port", or "on this computer" for a local socket.
    QString ServerName() const;

private:
    void EnsureOpen();
    // Reads the settings and points the Qt connection at the database they name.
    void SetUpConnection();
    // Opens the database the connection points at; the reason in error when it cannot.
    bool OpenDatabase(QString& error);
    void RunControlStatement(const QString& sql);
    // For ending a transaction that failed already: what the engine says is of no further use.
    void RunControlStatementQuietly(const QString& sql);
    [[noreturn]] void RaiseStatementError(const QSqlError& error);
    // Closes a connection that broke; the results held on it are of no further use.
    void CloseLostConnection();
    // The connection is closed (a new one is made when the next transaction begins) and the loss
    // raised as EConnectionLost.
    [[noreturn]] void RaiseConnectionLost(bool duringTransaction);
    // Within a transaction a connection that broke is noticed at once, also when the engine
    // said nothing (the freeing of a prepared statement reports no error).
    void RequireConnectionInTransaction();
    // What a server that would not take the connection said, in words a receptionist can act on.
    QString ConnectErrorText(const QSqlError& error) const;
    std::unique_ptr<QSqlQuery> RunStatement(const QString& sql, const QVariantList& params, bool forwardOnly);

    QString FConnectionName;
    TConnectionSettings FSettings;
    QString FLastConnectError;
    QString FDatabaseName;
    QString FDatabasePath;
    TDataSet FMainQuery;
    TDataSet FControlQuery;
    int FTransactionDepth = 0;
    bool FRollbackOnly = false;
    QString FBusyMessage =
        QStringLiteral("Another desk is busy saving and did not finish in time. Please try again.");
    QString FReplacedMessage; // set once the database is being replaced
    QString FLostDuringTransactionMessage = DefaultLostDuringTransactionMessage();
    QString FLostBetweenTransactionsMessage = DefaultLostBetweenTransactionsMessage();
};

// Rolls back unless Commit() was called before it leaves scope (an exception, an early return).
class TTransaction {
public:
    explicit TTransaction(TMainDataModule& module);
    ~TTransaction();
    void Commit();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

private:
    TMainDataModule& FModule;
    bool FDone = false;
};

extern TMainDataModule* MainDataModule;
