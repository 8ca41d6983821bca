#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <memory>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// A forward-only reading of one statement straight from SQLite, for the few statements that read
// tens of thousands of rows: Qt SQL makes a QVariant and a UTF-16 copy of every value of every
// row, which costs several times the engine's own work; here a value stays the engine's UTF-8
// bytes until it is asked for as text. Values are bound as Qt SQL would bind them (a text, a
// whole number, NULL for an invalid value). The statement runs on the connection's own handle,
// so inside its transaction and with its wait for another program's lock.
class TSqliteRows {
public:
    // Null when the connection is not an open SQLite connection. EDatabaseError when the
    // statement is refused.
    static std::unique_ptr<TSqliteRows> Open(const QSqlDatabase& db, const QString& sql,
                                             const QVariantList& values);
    ~TSqliteRows();
    TSqliteRows(const TSqliteRows&) = delete;
    TSqliteRows& operator=(const TSqliteRows&) = delete;

    // Runs the statement again from its start with other values.
    void Rerun(const QVariantList& values);
    // Moves to the next row; false after the last. EDatabaseError when the engine fails.
    bool Next();
    // The value of a column of the current row as UTF-8 bytes (empty for NULL); valid until the
    // next call of Next.
    QByteArrayView Bytes(int column) const;
    QString Text(int column) const;
    // As TDataSet reads them: a NULL is 0, a date-time the text records hold.
    int Integer(int column) const;
    QString DateText(int column) const;

private:
    TSqliteRows(sqlite3* handle, sqlite3_stmt* statement) : FHandle(handle), FStatement(statement) {}
    void Bind(const QVariantList& values);
    [[noreturn]] void Fail() const;

    sqlite3* FHandle;
    sqlite3_stmt* FStatement;
};
