#pragma once

#include <QDeadlineTimer>

class QSqlDatabase;
struct sqlite3;

// A time limit on the statements of one SQLite connection: once it has passed, the statement
// running stops with an "interrupted" error. For reading files from outside (a backup to
// restore), whose views or sheer size could otherwise hold the desk for ever. The limit ends
// with this object.
class TSqliteDeadline {
public:
    TSqliteDeadline(QSqlDatabase& db, int timeLimitMs);
    ~TSqliteDeadline();
    TSqliteDeadline(const TSqliteDeadline&) = delete;
    TSqliteDeadline& operator=(const TSqliteDeadline&) = delete;

    bool Expired() const { return FDeadline.hasExpired(); }

private:
    static int Check(void* self);

    QDeadlineTimer FDeadline;
    sqlite3* FHandle = nullptr;
};
