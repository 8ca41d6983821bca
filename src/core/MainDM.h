#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

// A query result as the data manager walks it: the row count is known at once, the cursor moves
// first/next to an end flag, and columns are read by name (or position) as text, integer or
// floating-point number. A closed result (after an Execute) raises EDatabaseError when read.
class TDataSet {
public:
    TDataSet() = default;

    bool IsOpen() const { return FOpen; }
    int RecordCount() const;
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
    void CheckReadable(int column) const;

    bool FOpen = false;
    int FRow = 0;
    QVector<QString> FNames;
    std::vector<QVector<QVariant>> FRows;
};

// The program's one database connection: the SQLite file <data folder><DBName> (default
// "ZDB.db"). It never creates the file. Every statement the program runs goes through OpenSQL
// or ExecSQL with its values bound as parameters.
class TMainDataModule {
public:
    TMainDataModule();
    ~TMainDataModule();

    // "DBName" in section "Config" of Config.ini, default "ZDB.db".
    QString GetDBName() const;
    // The data folder of ConfigManager followed by GetDBName().
    QString DatabasePath() const;

    // Opens the database; false (never an exception) when it cannot be opened.
    bool Connect();
    // Closes the connection; true, also when it never opened.
    bool Disconnect();
    bool Connected() const;

    TDataSet& MainQuery() { return FMainQuery; }
    TDataSet& ControlQuery() { return FControlQuery; }

    // Runs a SELECT and leaves its whole result open on the query, on the first row. A closed
    // connection is opened once more first; the driver's error is raised as EDatabaseError.
    void OpenSQL(TDataSet& query, const QString& sql, const QVariantList& params = {});
    // Runs a statement without result (INSERT, UPDATE, DELETE); closes the query first.
    void ExecSQL(TDataSet& query, const QString& sql, const QVariantList& params = {});

    // Transactions nest: only the outermost level begins and commits; a rollback at any level
    // rolls back the whole outermost transaction.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return FTransactionDepth > 0; }

    QSqlDatabase Database() const;

private:
    void EnsureOpen();

    QString FConnectionName;
    TDataSet FMainQuery;
    TDataSet FControlQuery;
    int FTransactionDepth = 0;
    bool FRollbackOnly = false;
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
