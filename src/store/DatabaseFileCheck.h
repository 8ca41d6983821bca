#pragma once

#include <QString>

// Whether the file is a database of this program that it could start on: it opens as a
// database, every table of the program's schema is there, and at least one live user can be
// read. The file is opened read-only on a connection of its own and never changed.
bool IsProgramDatabaseFile(const QString& path);
