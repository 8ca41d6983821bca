#include "store/SqliteDeadline.h"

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
    if (handle.isValid() && std::strcmp(handle.typeName(), "sqlite3*") == 0)
        FHandle = *static_cast<sqlite3* const*>(handle.constData());
    if (FHandle)
        sqlite3_progress_handler(FHandle, StepsBetweenChecks, &TSqliteDeadline::Check, this);
}

TSqliteDeadline::~TSqliteDeadline()
{
    if (FHandle)
        sqlite3_progress_handler(FHandle, 0, nullptr, nullptr);
}

int TSqliteDeadline::Check(void* self)
{
    return static_cast<TSqliteDeadline*>(self)->Expired() ? 1 : 0;
}
