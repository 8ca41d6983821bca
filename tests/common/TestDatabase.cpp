/*
 * Builds and tears down each test's own database, on SQLite in a temporary folder or as a new
 * PostgreSQL database that Config.ini in that folder names. A constructor creates the database
 * through CreateDatabaseFile, CreateServerDatabase, a dump or a server template, and then starts a
 * TDataSession over the folder. Server work goes through RunOnServer, a short-lived connection to
 * the maintenance database. The statement helpers run on MainDataModule's control query, so they
 * need the session to exist first. TServerTemplateScope and CreateServerDatabaseForTest share
 * TemplateWanted and ServerTemplate: the first database made inside a scope builds the template
 * that later ones copy, and the scope's end drops it.
 */
#include "common/TestDatabase.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"
#include "store/DataSession.h"
#include "store/DatabaseSetup.h"
#include "store/FrameManagerClasses.h"

#include "core/SqlDialect.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

namespace {

// While a TServerTemplateScope lasts, databases on the server are copied from this one.
bool TemplateWanted = false;
// Name of the template database; it stays empty until the first server database made inside a
// scope creates it, and it is cleared again when the scope ends.
QString ServerTemplate;

QString Environment(const char* name)
{
    // An unset variable gives an empty string, which OnServer reads as not on the server.
    return QString::fromLocal8Bit(qgetenv(name));
}

// Runs statements on the server's maintenance database "postgres", where databases are made
// and dropped; false with the reason in error when one fails.
bool RunOnServer(const QStringList& statements, QString& error)
{
    // A unique connection name keeps this temporary connection apart from the program's own
    // connection and from any other connection open at the same time.
    const QString name = QStringLiteral("test-server-") + QUuid::createUuid().toString();
    bool ok = true;
    {
        // The inner block destroys db before removeDatabase runs, because Qt warns and keeps the
        // connection while any QSqlDatabase still refers to it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setDatabaseName(QStringLiteral("postgres"));
        // No host, port or user is set here, so libpq takes them from PGHOST, PGPORT and PGUSER.
        // The timeout keeps the wait for an absent server to five seconds, which lets
        // ServerReachable decide quickly.
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        if (!db.open()) {
            error = db.lastError().text();
            ok = false;
        } else {
            QSqlQuery query(db);
            for (const QString& sql : statements) {
                // After the first failure the remaining statements are skipped, so error names
                // only that first failing statement.
                if (ok && !query.exec(sql)) {
                    error = sql + QStringLiteral(": ") + query.lastError().text();
                    ok = false;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A column as Rows shows it: a date-time as records read it (a midnight as the day alone), so
// that SQLite's stored text and PostgreSQL's timestamps look alike; any other value as text.
QString RowText(const TDataSet& query, int column)
{
    // Only text of the exact "YYYY-MM-DD hh:mm:ss" shape goes to AsDateText. Anything else, a
    // number or a time with fractions of a second among them, comes back as AsString gave it.
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    const QString text = query.AsString(column);
    return dateTime.match(text).hasMatch() ? query.AsDateText(column) : text;
}

} // namespace

const char* const TTestDatabase::AdminID = "{0CB966CE-97FC-4E06-8E42-BC7946880687}";

// Delegates so that the engine follows OSTRAKON_TEST_DRIVER; the engine-taking constructor does
// the rest.
TTestDatabase::TTestDatabase(TStart start)
    : TTestDatabase(start, OnServer() ? TSqlEngine::PostgreSQL : TSqlEngine::SQLite)
{
}

TTestDatabase::TTestDatabase(TStart start, TSqlEngine engine) : FEngine(engine)
{
    // QTemporaryDir reports failure through isValid and does not throw, so it is checked before
    // anything is written into the folder.
    if (!FFolder.isValid())
        throw EAppError(QStringLiteral("Cannot create a temporary folder"));
    // On the server the new database is named in Config.ini inside the folder, so the session
    // below finds it there. On SQLite the file in the folder is the database.
    if (FEngine == TSqlEngine::PostgreSQL)
        CreateServerDatabaseForTest();
    else
        CreateDatabaseFile(DatabasePath());
    // The session comes last because it connects to what was just created; with WithFrameManager
    // it also starts the data manager.
    FSession = std::make_unique<TDataSession>(DataFolder(), start == WithFrameManager
                                                                ? TDataSession::WithFrameManager
                                                                : TDataSession::WithoutFrameManager);
}

TTestDatabase::TTestDatabase(TStart start, const QString& dumpBase)
    : FEngine(OnServer() ? TSqlEngine::PostgreSQL : TSqlEngine::SQLite)
{
    if (!FFolder.isValid())
        throw EAppError(QStringLiteral("Cannot create a temporary folder"));
    // The dump takes the place of the schema and seed scripts, so nothing else runs on the new
    // database.
    LoadDump(dumpBase);
    FSession = std::make_unique<TDataSession>(DataFolder(), start == WithFrameManager
                                                                ? TDataSession::WithFrameManager
                                                                : TDataSession::WithoutFrameManager);
}

void TTestDatabase::LoadDump(const QString& dumpBase)
{
    const bool onServer = FEngine == TSqlEngine::PostgreSQL;
    const QString script =
        dumpBase + (onServer ? QStringLiteral(".postgres.sql") : QStringLiteral(".sqlite.sql"));
    const QString name = QStringLiteral("test-dump-") + QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(TSqlDialect::DriverName(FEngine), name);
        if (onServer) {
            // PointAtNewServerDatabase names the database and writes Config.ini before CREATE
            // DATABASE runs, so this connection and the later session both reach the same new
            // database.
            const TConnectionSettings settings = PointAtNewServerDatabase();
            if (!RunOnServer({QStringLiteral("CREATE DATABASE %1").arg(FServerDatabase)}, error))
                throw EDatabaseError(error);
            TMainDataModule::ConfigureServerConnection(db, settings);
        } else {
            db.setDatabaseName(DatabasePath());
        }
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // After the first failure the rest of the script is skipped. error then keeps that
            // statement's first 80 characters together with the driver's message.
            for (const QString& statement : ReadSqlScript(script)) {
                if (error.isEmpty() && !query.exec(statement))
                    error = statement.left(80) + QStringLiteral(": ") + query.lastError().text();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The exception is raised only after removeDatabase, so a failed load leaves no named
    // connection registered.
    if (!error.isEmpty())
        throw EDatabaseError(error);
}

TTestDatabase::~TTestDatabase()
{
    // The session goes first, so that no connection of the program still uses the database when it
    // is dropped.
    FSession.reset();
    // Empty on SQLite, where deleting the temporary folder removes the database file with it.
    if (!FServerDatabase.isEmpty())
        DropServerDatabase();
}

bool TTestDatabase::OnServer()
{
    // The comparison ignores case, so "qpsql" counts too; any other value, or none, means SQLite.
    return Environment("OSTRAKON_TEST_DRIVER").compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0;
}

bool TTestDatabase::ServerReachable(QString& error)
{
    // A trivial query on the maintenance database proves that both the connection and the login
    // work.
    return RunOnServer({QStringLiteral("SELECT 1")}, error);
}

// A database of its own for every fixture, so test programs running side by side never meet.
// Config.ini names the server as the environment does, so the program's own settings are used.
TConnectionSettings TTestDatabase::PointAtNewServerDatabase()
{
    // The settings are written to Config.ini and read back through the program's own
    // ReadConnectionSettings, so the values returned here are exactly what the session will use.
    FServerDatabase = NewServerDatabaseName(QStringLiteral("ostrakon_test_"));
    TConfigManager config(DataFolder());
    const QString section = QStringLiteral("Database");
    config.WriteString(section, QStringLiteral("Driver"), QStringLiteral("QPSQL"));
    config.WriteString(section, QStringLiteral("Host"), Environment("PGHOST"));
    config.WriteString(section, QStringLiteral("Port"), Environment("PGPORT"));
    config.WriteString(section, QStringLiteral("Name"), FServerDatabase);
    config.WriteString(section, QStringLiteral("User"), Environment("PGUSER"));
    return TMainDataModule::ReadConnectionSettings(config);
}

void TTestDatabase::CreateServerDatabaseForTest()
{
    const TConnectionSettings settings = PointAtNewServerDatabase();
    QString error;
    // Inside a template scope the first call builds the template from its own settings. Every
    // call, that first one included, then copies the template with CREATE DATABASE ... TEMPLATE.
    if (TemplateWanted) {
        if (ServerTemplate.isEmpty())
            ServerTemplate = CreateServerTemplate(settings);
        if (!RunOnServer(
                {QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(FServerDatabase, ServerTemplate)},
                error))
            throw EDatabaseError(error);
        return;
    }
    if (!RunOnServer({QStringLiteral("CREATE DATABASE %1").arg(FServerDatabase)}, error))
        throw EDatabaseError(error);
    // Without a template the empty database is created first and CreateServerDatabase then fills
    // it.
    CreateServerDatabase(settings);
}

// A database with the schema and seed, made through the program's own set-up as every test's
// database would be, for the later ones to be copied from.
QString TTestDatabase::CreateServerTemplate(const TConnectionSettings& settings)
{
    TConnectionSettings made = settings;
    // The template gets a name of its own, while host, port and user stay as this fixture's.
    made.Name = NewServerDatabaseName(QStringLiteral("ostrakon_test_template_"));
    QString error;
    if (!RunOnServer({QStringLiteral("CREATE DATABASE %1").arg(made.Name)}, error))
        throw EDatabaseError(error);
    try {
        CreateServerDatabase(made);
    } catch (...) {
        // A half-built template is dropped before the error passes on. ServerTemplate is never
        // assigned in that case, so the next fixture tries to build it again.
        RunOnServer({QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(made.Name)}, error);
        throw;
    }
    return made.Name;
}

QString TTestDatabase::NewServerDatabaseName(const QString& prefix)
{
    // Id128 gives 32 hex digits with no braces or hyphens, so prefix plus digits forms a plain
    // unquoted identifier.
    return prefix + QUuid::createUuid().toString(QUuid::Id128);
}

TServerTemplateScope::TServerTemplateScope()
{
    // It is set only on the server, so runs on SQLite inside a scope never use templates.
    TemplateWanted = TTestDatabase::OnServer();
}

TServerTemplateScope::~TServerTemplateScope()
{
    // Cleared first, so any database made after this point runs the scripts itself.
    TemplateWanted = false;
    if (ServerTemplate.isEmpty())
        return;
    QString error;
    // A failed drop only produces a warning; the destructor does not throw.
    if (!RunOnServer({QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(ServerTemplate)}, error))
        qWarning("%s", qPrintable(error));
    ServerTemplate.clear();
}

void TTestDatabase::DropServerDatabase()
{
    QString error;
    // WITH (FORCE) ends any connections still open to the database, so a leftover connection does
    // not stop the drop.
    if (!RunOnServer({QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FServerDatabase)}, error))
        qWarning("%s", qPrintable(error));
}

QString TTestDatabase::DataFolder() const
{
    // The trailing slash matters because DatabasePath, and the tests that build Config.ini paths,
    // append file names directly to this folder.
    return FFolder.path() + QLatin1Char('/');
}

QString TTestDatabase::DatabasePath() const
{
    return DataFolder() + QStringLiteral("ZDB.db");
}

void TTestDatabase::StartFrameManager()
{
    FSession->StartFrameManager();
}

// A statement without values runs as it stands: PostgreSQL prepares only queries and data
// changes, and the tests also create triggers and drop tables.
void TTestDatabase::Exec(const QString& sql, const QVariantList& params)
{
    // With values, the statement goes through ExecSQL so that the '?' placeholders are bound on
    // the control query.
    if (!params.isEmpty()) {
        MainDataModule->ExecSQL(MainDataModule->ControlQuery(), sql, params);
        return;
    }
    // Any open result on the control query is closed before the raw query runs on the same
    // connection. The connection is made here if the session has not connected yet.
    MainDataModule->ControlQuery().Close();
    if (!MainDataModule->Connected() && !MainDataModule->Connect())
        throw EDatabaseError(MainDataModule->LastConnectError());
    QSqlQuery query(MainDataModule->Database());
    if (!query.exec(sql))
        throw EDatabaseError(query.lastError().text());
}

QStringList TTestDatabase::Rows(const QString& sql, const QVariantList& params)
{
    TDataSet& query = MainDataModule->ControlQuery();
    MainDataModule->OpenSQL(query, sql, params);
    QStringList rows;
    // Each row becomes one string of its columns joined by '|'. For example, columns "A", NULL and
    // 300 give "A||300".
    for (; !query.Eof(); query.Next()) {
        QStringList columns;
        for (int i = 0; i < query.FieldCount(); ++i)
            columns << RowText(query, i);
        rows << columns.join(QLatin1Char('|'));
    }
    // Closing frees the control query for the next helper call.
    query.Close();
    return rows;
}

void TTestDatabase::FailOn(const QString& name, const QString& event, const QString& table,
                           const QString& condition)
{
    // SQLite's RAISE(ABORT) inside a Before trigger fails the statement. The condition goes into a
    // WHEN clause without parentheses.
    if (FEngine == TSqlEngine::SQLite) {
        Exec(QStringLiteral(
                 "Create Trigger %1 Before %2 On %3 %4 Begin Select Raise(Abort, 'forced failure'); End")
                 .arg(name, event, table,
                      condition.isEmpty() ? QString() : QStringLiteral("When ") + condition));
        return;
    }
    // A PostgreSQL trigger needs a function to run. Create Or Replace lets every FailOn call
    // redefine the same shared one without an error.
    Exec(QStringLiteral(
        "Create Or Replace Function ostrakon_forced_failure() Returns trigger Language plpgsql "
        "As $$ Begin Raise Exception 'forced failure'; End $$"));
    // For Each Row lets the WHEN condition refer to New and Old, and PostgreSQL requires that
    // condition in parentheses.
    Exec(QStringLiteral(
             "Create Trigger %1 Before %2 On %3 For Each Row %4 Execute Function ostrakon_forced_failure()")
             .arg(name, event, table,
                  condition.isEmpty() ? QString() : QStringLiteral("When (") + condition + QLatin1Char(')')));
}

void TTestDatabase::StopFailing(const QString& name, const QString& table)
{
    // PostgreSQL trigger names belong to a table, so the drop must name the table; SQLite trigger
    // names are schema-wide.
    if (FEngine == TSqlEngine::PostgreSQL)
        Exec(QStringLiteral("Drop Trigger %1 On %2").arg(name, table));
    else
        Exec(QStringLiteral("Drop Trigger %1").arg(name));
}

void TTestDatabase::Insert(const QString& table, const QVariantMap& columns)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // Column names are quoted for the engine, while the table name is used as given.
        // QVariantMap iterates in key order, so names, marks and values stay aligned: two columns
        // give "VALUES (?, ?)" with the values in that order.
        names << TSqlDialect::QuoteIdentifier(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")),
         values);
}

int TTestDatabase::Count(const QString& table, const QString& where, const QVariantList& params)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // The where text is pasted in as written, with params bound to its placeholders; the count
    // comes back as text from Value and is converted with toInt.
    return Value(sql, params).toInt();
}

QString TTestDatabase::Value(const QString& sql, const QVariantList& params)
{
    TDataSet& query = MainDataModule->ControlQuery();
    MainDataModule->OpenSQL(query, sql, params);
    QString result;
    // When there is no row, result stays a null QString.
    if (!query.Eof())
        result = query.AsString(0);
    query.Close();
    return result;
}

QString TTestDatabase::NewID()
{
    return QUuid::createUuid().toString().toUpper();
}
