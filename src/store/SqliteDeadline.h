#pragma once

#include <QDeadlineTimer>
#include <QtGlobal>

class QSqlDatabase;
class TProgress;
struct sqlite3;

// A time limit on the statements of one SQLite connection: once it has passed, the statement
// running stops with an "interrupted" error. For reading files from outside (a backup to
// restore), whose views or sheer size could otherwise hold the desk for ever. The limit ends
// with this object. Given a progress, a long statement also keeps it shown and stops as soon as
// the user asks to.
class TSqliteDeadline {
public:
    TSqliteDeadline(QSqlDatabase& db, int timeLimitMs);
    // The statements from now on are reported to the progress as being at this step of its stage.
    void ReportTo(TProgress& progress, qint64 step);
    ~TSqliteDeadline();
    TSqliteDeadline(const TSqliteDeadline&) = delete;
    TSqliteDeadline& operator=(const TSqliteDeadline&) = delete;

    bool Expired() const { return FDeadline.hasExpired(); }
    // The user asked the progress to stop while a statement ran.
    bool Stopped() const { return FStopped; }

private:
    static int Check(void* self);

    QDeadlineTimer FDeadline;
    sqlite3* FHandle = nullptr;
    TProgress* FProgress = nullptr;
    qint64 FStep = 0;
    bool FStopped = false;
};
