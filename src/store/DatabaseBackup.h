#pragma once

#include <QString>

// How a backup ended.
enum class TBackupOutcome {
    Done,         // the copy is at the target and passed the integrity check
    TargetExists, // a file of that name was there; it is left untouched
    CannotWrite,  // the folder cannot be written, or the engine could not write the copy
    CopyDamaged,  // the copy failed the integrity check and was removed
};

// A backup of the database in use, written while the program stays connected and other
// programs may be writing. All engine-specific work of a backup lives here.
//
// SQLite: the engine writes a consistent copy ("VACUUM INTO") to a new file beside the target,
// readable by its owner only; the copy must pass "PRAGMA integrity_check"; only then is it
// renamed to the target, which is never replaced. Whatever fails, no file is left behind.
//
// PostgreSQL: pg_dump writes the database in its custom format (one consistent snapshot, while
// the desks go on working) into the new file; "pg_restore --list" must read it back as a whole
// before it is renamed to the target. pg_dump finds the password where every PostgreSQL client
// does and never asks for one.
class TDatabaseBackup {
public:
    static TBackupOutcome BackupTo(const QString& target);

private:
    static bool WriteSqliteCopy(const QString& path);
    static bool WriteServerDump(const QString& path);
    static bool IsReadableServerDump(const QString& path);
};
