#pragma once

#include "core/SqlDialect.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

// THE SCHEMA AND ITS VERSIONS: the one place where the program's tables change.
//
// Version 1 is the schema of db/schema.sqlite.sql and db/schema.postgres.sql: the tables of the
// releases up to 4.3.8, which never recorded a version. Those two scripts are never edited again,
// so that a database made by any release still reads as what it is. Every later change is one
// step of SchemaSteps() (SchemaSteps.cpp), numbered on from 2 without gaps: to add tables,
// append a step with the next number; never change or reorder a step that was released.
// The tables of the specification keep their columns and meaning; new data goes into new tables.
//
// The latest schema is therefore the scripts, then the seed, then every step in order:
// - ostrakon-initdb and the tests make a new database that way (DatabaseSetup);
// - the program brings an older database up to date at start (TFrameManager::UpgradeSchema):
//   a consistent backup of an SQLite file first, then every missing step in one transaction;
//   on PostgreSQL only when started with --upgrade-database (after a pg_dump); a database newer
//   than LatestSchemaVersion() is refused.
// The table SchemaVersion (made by step 2) holds one row per step applied: Version, and Applied,
// the moment it ran. A database's version is its highest Version; without the table it is 1.
struct TSchemaStep {
    int Version;
    // What the step adds, for people reading the list.
    const char* Purpose;
    // The step's statements in the forms of the engine (types through TSqlDialect::ColumnTypes).
    // Each is one statement; statements without values run unprepared, as schema changes must on
    // PostgreSQL.
    std::function<QStringList(TSqlEngine)> Statements;
};

const std::vector<TSchemaStep>& SchemaSteps();
int LatestSchemaVersion();
// The version of a database without the SchemaVersion table.
const int FirstSchemaVersion = 1;

// Runs one statement with its bound values on the connection being upgraded.
using TSchemaStatementRunner = std::function<void(const QString& sql, const QVariantList& params)>;

// Applies every step after fromVersion, in order, each followed by its row in SchemaVersion.
// The caller holds the transaction around it.
void ApplySchemaSteps(int fromVersion, TSqlEngine engine, const TSchemaStatementRunner& run);

// The tables the steps create, in their order.
QStringList SchemaStepTables();
