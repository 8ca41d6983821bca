/*
 * Runs one statement directly on the sqlite3 handle behind a Qt SQL connection and reads its rows
 * in place. Open checks the driver's handle, prepares the statement and binds the values. Next
 * steps from row to row, and Bytes, Text, Integer and DateText read columns of the current row
 * until the next step. Rerun resets the same prepared statement for a new set of values. Every
 * engine error becomes an EDatabaseError carrying the connection's message.
 */
#include "core/SqliteRows.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

std::unique_ptr<TSqliteRows> TSqliteRows::Open(const QSqlDatabase& db, const QString& sql,
                                               const QVariantList& values)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The handle is taken only when the driver reports it as sqlite3*, so another driver's handle
    // gives null rather than a wrong cast.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection)
        return nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(connection)));
    // The statement is owned before binding, so when Bind throws, the destructor still finalizes
    // it.
    std::unique_ptr<TSqliteRows> rows(new TSqliteRows(connection, statement));
    rows->Bind(values);
    return rows;
}

TSqliteRows::~TSqliteRows()
{
    sqlite3_finalize(FStatement);
}

void TSqliteRows::Bind(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        int rc = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(FStatement, i + 1);
        } else if (value.userType() == QMetaType::Int || value.userType() == QMetaType::LongLong) {
            rc = sqlite3_bind_int64(FStatement, i + 1, value.toLongLong());
        } else {
            const QByteArray bytes = value.toString().toUtf8();
            rc = sqlite3_bind_text(FStatement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            Fail();
    }
}

void TSqliteRows::Rerun(const QVariantList& values)
{
    sqlite3_reset(FStatement);
    // Clearing the bindings makes any parameter that the new list does not reach NULL, rather than
    // leaving its old value.
    sqlite3_clear_bindings(FStatement);
    Bind(values);
}

bool TSqliteRows::Next()
{
    const int rc = sqlite3_step(FStatement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail();
}

QByteArrayView TSqliteRows::Bytes(int column) const
{
    // The text is read before its length, because the engine sizes a value in the form it was last
    // asked for.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(FStatement, column)) : QByteArrayView();
}

QString TSqliteRows::Text(int column) const
{
    const QByteArrayView bytes = Bytes(column);
    return QString::fromUtf8(bytes.data(), bytes.size());
}

int TSqliteRows::Integer(int column) const
{
    return sqlite3_column_int(FStatement, column);
}

QString TSqliteRows::DateText(int column) const
{
    if (sqlite3_column_type(FStatement, column) == SQLITE_NULL)
        return QString();
    return DateTextOf(Text(column));
}

void TSqliteRows::Fail() const
{
    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(FHandle)));
}
