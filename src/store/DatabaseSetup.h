#pragma once

#include <QString>
#include <QStringList>

// Creating a new database file: the installer's job, done by the set-up tool and by the tests.
// The program itself never creates tables.

// The statements of an embedded script (":/db/schema.sqlite.sql", ":/db/seed.sql"): the text is
// cut after every semicolon that ends a line; pieces holding only comments are dropped.
QStringList ReadSqlScript(const QString& resourcePath);

// A new database has the latest schema: see store/SchemaSteps.h.

// Creates the database file at databasePath (owner read/write only) with the schema and the
// seed rows: the built-in administrator and the pay methods. Raises EAppError when the file
// exists already (it is never touched) and EDatabaseError when a statement fails, after
// removing the half-made file.
void CreateDatabaseFile(const QString& databasePath);

struct TConnectionSettings;

// Creates the schema and the seed rows in the PostgreSQL database that settings name, which
// exists (made by the server's administrator) and holds none of the program's tables. Raises
// EAppError when it holds them already (nothing is touched) and EDatabaseError when the server
// cannot be reached or a statement fails; then nothing was created (one transaction).
void CreateServerDatabase(const TConnectionSettings& settings);

// Removes the program's tables from that database again, for a set-up that failed half-way.
void DropServerTables(const TConnectionSettings& settings);

// The tables the first version's schema script creates, in its order: every database of the
// program has them, whatever its version.
QStringList SchemaTables();

class QSqlDatabase;
enum class TSqlEngine;

// Runs the engine's schema script (tables and indexes, no rows) on an open connection; raises
// EDatabaseError when a statement fails.
void CreateSchema(QSqlDatabase& db, TSqlEngine engine);
