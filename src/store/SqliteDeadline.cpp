/*
 * Puts a clock limit, and optionally a progress display with a stop request, on one SQLite
 * connection by installing a progress handler that SQLite calls every StepsBetweenChecks virtual
 * machine steps. A non-zero answer from Check interrupts the running statement.
 */
#include "store/SqliteDeadline.h"

#include "store/Progress.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <sqlite3.h>

namespace {

// Virtual machine steps between two looks at the clock.
const int StepsBetweenChecks = 1000;

} // namespace

TSqliteDeadline::TSqliteDeadline(QSqlDatabase& db, int timeLimitMs) : FDeadline(timeLimitMs)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Only a driver that hands out a sqlite3* handle gets the limit; otherwise FHandle stays null.
    if (handle.isValid() && std::strcmp(handle.typeName(), "sqlite3*") == 0)
        FHandle = *static_cast<sqlite3* const*>(handle.constData());
    if (FHandle)
        sqlite3_progress_handler(FHandle, StepsBetweenChecks, &TSqliteDeadline::Check, this);
}

TSqliteDeadline::~TSqliteDeadline()
{
    // Removing the handler stops SQLite from calling Check on a destroyed object.
    if (FHandle)
        sqlite3_progress_handler(FHandle, 0, nullptr, nullptr);
}

void TSqliteDeadline::ReportTo(TProgress& progress, qint64 step)
{
    FProgress = &progress;
    FStep = step;
}

int TSqliteDeadline::Check(void* self)
{
    auto* deadline = static_cast<TSqliteDeadline*>(self);
    if (deadline->Expired())
        return 1;
    if (deadline->FProgress && !deadline->FProgress->Advance(deadline->FStep))
        deadline->FStopped = true;
    return deadline->FStopped ? 1 : 0;
}
