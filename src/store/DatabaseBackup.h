#pragma once

#include "store/Progress.h"

#include <QString>

// How a backup ended.
enum class TBackupOutcome {
    Done,         // the copy is at the target and passed the integrity check
    TargetExists, // a file of that name was there; it is left untouched
    CannotWrite,  // the folder cannot be written, or the engine could not write the copy
    CopyDamaged,  // the copy failed the integrity check and was removed
    Cancelled,    // the user stopped it; no file was left behind
};

// A backup of the database in use, written while the program stays connected and other
// programs may be writing. All engine-specific work of a backup lives here.
//
// SQLite: the engine's online backup writes a consistent copy, a slice of pages at a time, to a
// new file beside the target, readable by its owner only; the copy must pass "PRAGMA
// integrity_check"; only then is it renamed to the target, which is never replaced. Whatever
// fails, and when the user stops it, no file is left behind.
//
// PostgreSQL: pg_dump writes the database in its custom format (one consistent snapshot, while
// the desks go on working) into the new file; "pg_restore --list" must read it back as a whole
// before it is renamed to the target. pg_dump finds the password where every PostgreSQL client
// does and never asks for one.
//
// The progress shows the pages copied (on a server only that the dump runs) and may stop the
// backup up to the rename.
class TDatabaseBackup {
public:
    static TBackupOutcome BackupTo(const QString& target, TProgress& progress = NoProgress());

    // How one step of a backup ended.
    enum class TStep { Done, Failed, Stopped };

private:
    static TStep WriteSqliteCopy(const QString& path, TProgress& progress);
    static TStep WriteServerDump(const QString& path, TProgress& progress);
    static TStep IsReadableServerDump(const QString& path, TProgress& progress);
    static TStep IsIntactCopy(const QString& path, TProgress& progress);
};
