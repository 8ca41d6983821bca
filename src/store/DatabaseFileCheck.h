#pragma once

#include <QString>
#include <QtGlobal>

class TProgress;

// What a file is, seen as a database the program could start on.
enum class TDatabaseFileState {
    Usable,       // a database of this program that passes the engine's integrity check
    CannotRead,   // missing, a folder, or not readable by this user
    NotADatabase, // not a database file at all, or one without any table
    OtherProgram, // a database, but some table of the program's schema is missing
    NoLiveUser,   // the program's tables, but no live user who could log in
    Damaged,      // a database whose pages fail the integrity check or cannot be read
    Locked,       // another program holds the file locked, so it cannot be read now
    TooSlow,      // reading it took longer than the time limit
    Newer,        // a database of a newer version of the program
    Stopped,      // the user stopped reading it
};

// How long examining or reading a file from outside may take.
const int DefaultFileReadLimitMs = 120 * 1000;

// Examines the file on a read-only connection of its own and never changes it: it must open
// as a database, pass "PRAGMA integrity_check", name every table of the program's schema (as a
// table or a view) and hold at least one live user in a real SysUser table. No view of the file
// is ever run, and the whole examination stops at the time limit. Given a progress, the
// examination shows as that step of its stage and stops when the user asks to.
TDatabaseFileState CheckDatabaseFile(const QString& path, int timeLimitMs = DefaultFileReadLimitMs,
                                     TProgress* progress = nullptr, qint64 step = 0);

// Whether the file opens as a database and passes the integrity check, whatever it holds.
bool IsIntactDatabaseFile(const QString& path);

// CheckDatabaseFile gives Usable.
bool IsProgramDatabaseFile(const QString& path);

// One sentence for the user that names the file and what is wrong with it ("The database file
// ... does not exist."); empty for Usable.
QString DatabaseFileStateText(TDatabaseFileState state, const QString& path);
