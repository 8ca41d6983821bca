#include "core/SqliteCopy.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace {

// 256 pages of 4 KiB: a megabyte per slice keeps a progress display moving and the source's read
// lock short.
const int PagesPerSlice = 256;
// How long another program's write lock is waited for, in waits of BusyWaitMs.
const int BusyWaits = 200;
const int BusyWaitMs = 50;
// Another program's write makes the copy start over; after this many new starts the rest is
// copied in one step, which keeps writers waiting for its length but always ends.
const int RestartsBeforeOneStep = 3;

sqlite3* SqliteHandle(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

TSqliteCopyResult RunBackup(sqlite3_backup* backup,
                            const std::function<bool(qint64 copied, qint64 total)>& pagesDone)
{
    int waits = 0;
    int restarts = 0;
    qint64 lastCopied = 0;
    for (;;) {
        const int rc = sqlite3_backup_step(backup, restarts < RestartsBeforeOneStep ? PagesPerSlice : -1);
        if (rc == SQLITE_DONE)
            return TSqliteCopyResult::Done;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++waits > BusyWaits)
                return TSqliteCopyResult::Failed;
            sqlite3_sleep(BusyWaitMs);
            continue;
        }
        if (rc != SQLITE_OK)
            return TSqliteCopyResult::Failed;
        waits = 0;
        const qint64 total = sqlite3_backup_pagecount(backup);
        const qint64 copied = total - sqlite3_backup_remaining(backup);
        if (copied < lastCopied)
            ++restarts;
        lastCopied = copied;
        if (!pagesDone(copied, total))
            return TSqliteCopyResult::Stopped;
    }
}

} // namespace

TSqliteCopyResult CopySqliteDatabase(const QSqlDatabase& db, const QString& path,
                                     const std::function<bool(qint64 copied, qint64 total)>& pagesDone)
{
    sqlite3* source = SqliteHandle(db);
    if (!source)
        return TSqliteCopyResult::Failed;
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(target);
        return TSqliteCopyResult::Failed;
    }
    TSqliteCopyResult result = TSqliteCopyResult::Failed;
    if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main")) {
        result = RunBackup(backup, pagesDone);
        if (sqlite3_backup_finish(backup) != SQLITE_OK && result == TSqliteCopyResult::Done)
            result = TSqliteCopyResult::Failed;
    }
    sqlite3_close(target);
    return result;
}
