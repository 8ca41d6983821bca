#pragma once

#include "core/SqlDialect.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class TDataSession;
struct TConnectionSettings;

// A fresh database for one test: a temporary data folder holding a new SQLite database (or,
// when the environment variable OSTRAKON_TEST_DRIVER is QPSQL, a new database of its own on the
// PostgreSQL server that PGHOST, PGPORT and PGUSER name, with Config.ini pointing at it) made
// from the schema and seed scripts (built-in administrator "Admin" with an empty password, the
// six pay methods), and the program's globals created on it in start-up order:
//
//     ConfigManager   = new TConfigManager(<folder>)
//     MainDataModule  = new TMainDataModule()
//     FrameManager    = new TFrameManager()      (connects, loads users and captions)
//
// The destructor deletes them in reverse order, sets the globals back to null and removes the
// folder. Typical use, one fixture per test function:
//
//     TTestDatabase db;
//     db.Insert("RoomType", {{"ID", id}, {"Name", "Suite"}});
//     FrameManager->LoadRoomTypes(list, "");
//     QCOMPARE(db.Count("RoomType", "IsDelete = 0"), 1);
//
// Pass TTestDatabase::WithoutFrameManager to prepare rows (or break the database) before the
// data manager starts, then call StartFrameManager(), which raises what its construction raises.
// The helpers run on the connection's second query, which the program never uses, so they do
// not disturb a result the data manager holds.
class TTestDatabase {
public:
    enum TStart { WithFrameManager, WithoutFrameManager };

    explicit TTestDatabase(TStart start = WithFrameManager);
    // On the given engine whatever the environment says (the benchmarks compare both).
    TTestDatabase(TStart start, TSqlEngine engine);
    // A database as a dump made it (another release's, say): the engine's form of the dump,
    // <dumpBase>.sqlite.sql or <dumpBase>.postgres.sql, runs in place of the schema and seed.
    TTestDatabase(TStart start, const QString& dumpBase);
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    // The data folder, ending with '/', and the database file in it (SQLite only).
    QString DataFolder() const;
    QString DatabasePath() const;

    // True when the tests run on a PostgreSQL server (OSTRAKON_TEST_DRIVER=QPSQL).
    static bool OnServer();
    // Whether that server answers; the reason in error when it does not.
    static bool ServerReachable(QString& error);

    void StartFrameManager();

    // Runs a statement; values are bound to its '?' placeholders. Fails the test program with a
    // clear message (EDatabaseError) when the statement is rejected.
    void Exec(const QString& sql, const QVariantList& params = {});
    // Inserts one row with the given columns.
    void Insert(const QString& table, const QVariantMap& columns);
    // Every row of a SELECT, its columns joined by '|': date-times as records read them (a
    // midnight as "yyyy-mm-dd"), NULL as empty text, numbers as QVariant writes them ("300").
    QStringList Rows(const QString& sql, const QVariantList& params = {});
    // Makes every later statement of the event ("Insert", "Update", "Delete") on the table fail
    // with "forced failure" where the condition (on New or Old, "" for always) holds; the name
    // is the trigger's, for StopFailing.
    void FailOn(const QString& name, const QString& event, const QString& table,
                const QString& condition = {});
    void StopFailing(const QString& name, const QString& table);
    // Number of rows of the table matching the condition (all rows when it is empty).
    int Count(const QString& table, const QString& where = QString(), const QVariantList& params = {});
    // The first column of the first row of a SELECT as text (NULL reads as empty text), or a null
    // QString when there is no row.
    QString Value(const QString& sql, const QVariantList& params = {});

    // A new identifier in the stored form.
    static QString NewID();

    // The built-in administrator's identifier.
    static const char* const AdminID;

private:
    void CreateServerDatabaseForTest();
    // Names a new database of its own on the server in Config.ini; the settings to reach it.
    TConnectionSettings PointAtNewServerDatabase();
    void LoadDump(const QString& dumpBase);
    static QString CreateServerTemplate(const TConnectionSettings& settings);
    static QString NewServerDatabaseName(const QString& prefix);
    void DropServerDatabase();

    QTemporaryDir FFolder;
    TSqlEngine FEngine;
    QString FServerDatabase;
    std::unique_ptr<TDataSession> FSession;
};

// While one exists, every test database on a PostgreSQL server is a copy of a template database
// that the first one made with the schema and seed: copying costs a fraction of running the
// scripts (and creating the citext extension) again for every test. The template is dropped when
// the scope ends. Without one, each database runs the scripts itself.
class TServerTemplateScope {
public:
    TServerTemplateScope();
    ~TServerTemplateScope();
    TServerTemplateScope(const TServerTemplateScope&) = delete;
    TServerTemplateScope& operator=(const TServerTemplateScope&) = delete;
};
