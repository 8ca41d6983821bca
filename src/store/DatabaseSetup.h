#pragma once

#include <QString>
#include <QStringList>

// Creating a new database file: the installer's job, done by the set-up tool and by the tests.
// The program itself never creates tables.

// The statements of an embedded script (":/db/schema.sqlite.sql", ":/db/seed.sql"): the text is
// cut after every semicolon that ends a line; pieces holding only comments are dropped.
QStringList ReadSqlScript(const QString& resourcePath);

// Creates the database file at databasePath (owner read/write only) with the schema and the
// seed rows: the built-in administrator and the pay methods. Raises EAppError when the file
// exists already (it is never touched) and EDatabaseError when a statement fails, after
// removing the half-made file.
void CreateDatabaseFile(const QString& databasePath);
