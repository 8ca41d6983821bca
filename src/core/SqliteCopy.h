#pragma once

#include <QString>
#include <functional>

class QSqlDatabase;

enum class TSqliteCopyResult {
    Done,    // the file holds a copy of the whole database
    Failed,  // the engine could not read the database or write the file
    Stopped, // the caller asked to stop; the file holds part of a copy
};

// Copies the SQLite database open on the connection into the file at path (which exists and is
// empty) with the engine's online backup, a slice of pages at a time: a consistent copy also
// while other programs write (a slice they changed is copied again). After every slice
// pagesDone(copied, total) tells how far it got and may return false to stop. What is left at
// path after a failure or a stop is the caller's to remove.
TSqliteCopyResult CopySqliteDatabase(const QSqlDatabase& db, const QString& path,
                                     const std::function<bool(qint64 copied, qint64 total)>& pagesDone);
