#include "core/MainDM.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/InstallFolderUtils.h"
#include "core/SqlDialect.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

TMainDataModule* MainDataModule = nullptr;

namespace {

const QString DefaultDBName = QStringLiteral("ZDB.db");
const QString DatabaseSection = QStringLiteral("Database");

// Waiting for another desk that holds the write lock, rather than failing at once.
QString SqliteConnectOptions()
{
    return QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(TSqlDialect::WriteLockTimeoutMs());
}

// A server that does not answer is reported after a while instead of holding the start-up.
const QString ServerConnectOptions = QStringLiteral("connect_timeout=10");

QString RawErrorText(const QSqlError& error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Database error") : text;
}

// A statement's error as the user may read it. PostgreSQL's texts go on with the statement
// (Qt's driver runs a prepared one as EXECUTE with its values written out), the row a key
// refused and the values it could not read: only the first sentence is kept, and what it quotes
// is left out, so that no customer's data reaches a message.
QString ErrorText(const QSqlError& error)
{
    if (TSqlDialect::Engine() != TSqlEngine::PostgreSQL)
        return RawErrorText(error);
    QString text = error.databaseText().trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|'[^']*'|\\([^)]*\\)=\\([^)]*\\)"));
    text.replace(quoted, QStringLiteral("(...)"));
    if (text.startsWith(QLatin1String("ERROR:")))
        text = text.mid(6).trimmed();
    return text.isEmpty() ? QStringLiteral("Database error") : text;
}

// "mode=rw" opens an existing file only: a missing database must never be created empty.
QString DatabaseUri(const QString& path)
{
    return QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded()) +
           QStringLiteral("?mode=rw");
}

// A NULL (an invalid QVariant) binds NULL; a text binds as text, also when it is a null QString,
// so that an empty field is stored as empty text.
QVariant BindableValue(const QVariant& value)
{
    if (value.userType() == QMetaType::QString && value.toString().isNull())
        return QVariant(QString(QLatin1String("")));
    return value;
}

} // namespace

QString DateTextOf(const QVariant& value)
{
    if (value.isNull())
        return QString();
    QString text = value.toString().trimmed();
    if (text.size() > 10 && text[10] == u'T')
        text[10] = u' ';
    if (text.size() > 19)
        text.truncate(19);
    if (text.size() == 19 && text.endsWith(QLatin1String(" 00:00:00")))
        text.truncate(10);
    return text;
}

// ---------------------------------------------------------------------------------------------
// TDataSet

TDataSet::TDataSet() = default;
TDataSet::~TDataSet() = default;

void TDataSet::Open(std::unique_ptr<QSqlQuery> query)
{
    Close();
    FQuery = std::move(query);
    FCursor = FQuery.get();
    const QSqlRecord record = FQuery->record();
    FNames.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        FNames.append(record.fieldName(i));
    FNameKeys.assign(FNames.begin(), FNames.end());
    FOpen = true;
    FLive = true;
    if (!FQuery->next())
        FinishCursor();
}

void TDataSet::Close()
{
    FQuery.reset();
    FCursor = nullptr;
    FOpen = false;
    FLive = false;
    FRow = 0;
    FBase = 0;
    FNameHint = 0;
    FNames.clear();
    FNameKeys.clear();
    ReleaseValues();
}

// Gives the memory of held rows back: the query object lives for the whole run, and one large
// result must not keep its size after it is closed.
void TDataSet::ReleaseValues() const
{
    FHeldRows = 0;
    std::vector<QVariant>().swap(FValues);
}

// The cursor passed its last row: what is left to read is what FValues holds. An error of the
// engine in the middle of the result is raised rather than taken for its end.
void TDataSet::FinishCursor() const
{
    const QSqlError error = FQuery->lastError();
    FQuery->finish();
    if (FLive) {
        FLive = false;
        ReleaseValues();
        FBase = FRow;
    }
    if (error.type() != QSqlError::NoError)
        throw EDatabaseError(ErrorText(error));
}

void TDataSet::Materialise() const
{
    if (!FLive)
        return;
    const int columns = FNames.size();
    FLive = false;
    FBase = FRow;
    ReleaseValues();
    do {
        for (int i = 0; i < columns; ++i)
            FValues.push_back(FQuery->value(i));
        ++FHeldRows;
    } while (FQuery->next());
    FinishCursor();
}

int TDataSet::RecordCount() const
{
    if (!FOpen)
        return 0;
    Materialise();
    return FBase + FHeldRows;
}

bool TDataSet::Eof() const
{
    return !FOpen || (!FLive && FRow >= FBase + FHeldRows);
}

void TDataSet::First()
{
    if (!FOpen || FRow == 0)
        return;
    if (!FLive && FBase == 0) {
        FRow = 0;
        return;
    }
    // Rows before the held ones were read from the forward-only cursor and are gone: run the
    // statement again with the same values.
    ReleaseValues();
    FRow = 0;
    FBase = 0;
    if (!FQuery->exec())
        throw EDatabaseError(ErrorText(FQuery->lastError()));
    FLive = true;
    if (!FQuery->next())
        FinishCursor();
}

void TDataSet::Next()
{
    if (Eof())
        return;
    ++FRow;
    if (FLive && !FQuery->next())
        FinishCursor();
}

namespace {

// The same characters in memory: equal without looking at them.
bool SameCharacters(const QString& a, const QString& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

int TDataSet::FieldIndex(const QString& name) const
{
    const int count = static_cast<int>(FNameKeys.size());
    if (FNameHint < count && SameCharacters(FNameKeys[FNameHint], name))
        return FNameHint++;
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        if (SameCharacters(FNameKeys[i], name))
            found = i;
    }
    for (int i = 0; i < count && found < 0; ++i) {
        if (FNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            FNameKeys[i] = name;
            found = i;
        }
    }
    if (found >= 0)
        FNameHint = found + 1;
    return found;
}

int TDataSet::ResolveField(const QString& name) const
{
    if (!FOpen)
        throw EDatabaseError(QStringLiteral("The query has no open result"));
    const int index = FieldIndex(name);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return index;
}

void TDataSet::CheckReadable(int column) const
{
    if (!FOpen)
        throw EDatabaseError(QStringLiteral("The query has no open result"));
    if (!FLive && FRow >= FBase + FHeldRows)
        throw EDatabaseError(QStringLiteral("The query has no current row"));
    if (column < 0 || column >= FNames.size())
        throw EDatabaseError(QStringLiteral("Column %1 is out of range").arg(column));
}

QVariant TDataSet::Value(int column) const
{
    CheckReadable(column);
    if (FLive)
        return FCursor->value(column);
    return FValues[static_cast<size_t>(FRow - FBase) * FNames.size() + column];
}

QString TDataSet::FieldAsString(const QString& name) const
{
    return AsString(ResolveField(name));
}

int TDataSet::FieldAsInteger(const QString& name) const
{
    return AsInteger(ResolveField(name));
}

double TDataSet::FieldAsFloat(const QString& name) const
{
    return AsFloat(ResolveField(name));
}

QString TDataSet::FieldAsDateText(const QString& name) const
{
    return AsDateText(ResolveField(name));
}

// A NULL arrives as an empty value of its column's type, which converts to empty text and 0.
QString TDataSet::AsString(int column) const
{
    const QVariant value = Value(column);
    // A NULL reads as empty text on every engine (PostgreSQL's driver types its NULLs, and a
    // typed NULL number would read as "0").
    if (value.isNull())
        return QString();
    // An engine that keeps real timestamps reads them as the text SQLite stores.
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toString();
}

int TDataSet::AsInteger(int column) const
{
    return Value(column).toInt();
}

double TDataSet::AsFloat(int column) const
{
    return Value(column).toDouble();
}

QString TDataSet::AsDateText(int column) const
{
    return DateTextOf(Value(column));
}

// ---------------------------------------------------------------------------------------------
// TMainDataModule

TMainDataModule::TMainDataModule()
{
    static int instances = 0;
    FConnectionName = QStringLiteral("OstrakonMain%1").arg(++instances);
}

TMainDataModule::~TMainDataModule()
{
    Disconnect();
    QSqlDatabase::removeDatabase(FConnectionName);
}

QString TMainDataModule::GetDBName() const
{
    if (!ConfigManager)
        return DefaultDBName;
    return ConfigManager->ReadString(QStringLiteral("Config"), QStringLiteral("DBName"), DefaultDBName);
}

QString TMainDataModule::DatabasePath() const
{
    const QString folder = ConfigManager ? ConfigManager->DataFolder() : GetDataFolder();
    return folder + GetDBName();
}

TConnectionSettings TMainDataModule::ReadConnectionSettings(const TConfigManager& config)
{
    TConnectionSettings settings;
    auto read = [&config](const char* key) {
        return config.ReadString(DatabaseSection, QLatin1String(key), QString()).trimmed();
    };
    settings.Driver = read("Driver");
    settings.Host = read("Host");
    settings.Port = config.ReadInteger(DatabaseSection, QStringLiteral("Port"), -1);
    settings.Name = read("Name");
    settings.User = read("User");
    return settings;
}

bool TMainDataModule::IsServerDatabase() const
{
    // Also asked before the first connection (a first start looks for its database file): the
    // settings then come from Config.ini as the connection will read them.
    const QString driver = FSettings.Driver.isEmpty() && ConfigManager
                               ? ReadConnectionSettings(*ConfigManager).Driver
                               : FSettings.Driver;
    return TSqlDialect::EngineOfDriver(driver) == TSqlEngine::PostgreSQL;
}

QString TMainDataModule::ConnectedDatabasePath() const
{
    return FDatabasePath.isEmpty() ? DatabasePath() : FDatabasePath;
}

QSqlDatabase TMainDataModule::Database() const
{
    return QSqlDatabase::database(FConnectionName, false);
}

bool TMainDataModule::Connected() const
{
    return Database().isOpen();
}

void TMainDataModule::SetUpConnection()
{
    FSettings = ConfigManager ? ReadConnectionSettings(*ConfigManager) : TConnectionSettings();
    const TSqlEngine engine = TSqlDialect::EngineOfDriver(FSettings.Driver);
    TSqlDialect::SetEngine(engine);
    if (engine == TSqlEngine::PostgreSQL) {
        FDatabasePath.clear();
        FDatabaseName = FSettings.Name;
    } else {
        FDatabasePath = DatabasePath();
        FDatabaseName = DatabaseUri(FDatabasePath);
    }
    const QString driver = TSqlDialect::DriverName(engine);
    if (!QSqlDatabase::contains(FConnectionName) || Database().driverName() != driver) {
        QSqlDatabase::removeDatabase(FConnectionName);
        QSqlDatabase::addDatabase(driver, FConnectionName);
    }
    QSqlDatabase db = Database();
    if (engine == TSqlEngine::PostgreSQL) {
        ConfigureServerConnection(db, FSettings);
    } else {
        db.setConnectOptions(SqliteConnectOptions());
        db.setDatabaseName(FDatabaseName);
    }
}

// Empty settings are left to the client library, which then takes its own defaults and
// environment (PGHOST, PGPORT, PGDATABASE, PGUSER, a service file) as every PostgreSQL client
// does; the password too comes only from there.
void TMainDataModule::ConfigureServerConnection(QSqlDatabase& db, const TConnectionSettings& settings)
{
    db.setHostName(settings.Host);
    db.setPort(settings.Port);
    db.setUserName(settings.User);
    db.setDatabaseName(settings.Name);
    db.setConnectOptions(ServerConnectOptions);
}

QString TMainDataModule::ServerName() const
{
    const QString host = FSettings.Host.isEmpty() ? qEnvironmentVariable("PGHOST") : FSettings.Host;
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')))
        return QStringLiteral("on this computer");
    return FSettings.Port > 0 ? host + QLatin1Char(':') + QString::number(FSettings.Port) : host;
}

// libpq's texts name sockets, SQLSTATEs and errno values; the user needs to know which server,
// and whether it is down, refuses the login or lacks the database.
QString TMainDataModule::ConnectErrorText(const QSqlError& error) const
{
    const QString raw = RawErrorText(error);
    if (!IsServerDatabase())
        return raw;
    const QString server = ServerName();
    // A session the server ended while it was being set up, or one gone without a word.
    if (TSqlDialect::IsConnectionLost(error) || error.text().trimmed().isEmpty())
        return FLostBetweenTransactionsMessage.arg(server);
    static const QRegularExpression missingDatabase(QStringLiteral("database \"([^\"]*)\" does not exist"));
    const QRegularExpressionMatch missing = missingDatabase.match(raw);
    if (missing.hasMatch())
        return QStringLiteral("The database server %1 has no database named \"%2\".")
            .arg(server, missing.captured(1));
    static const QRegularExpression refusedLogin(
        QStringLiteral("authentication failed|role \"[^\"]*\" does not exist|no password supplied|"
                       "password is required|not permitted to log in|no pg_hba.conf entry"));
    if (refusedLogin.match(raw).hasMatch())
        return QStringLiteral("The database server %1 did not accept the login of user \"%2\".")
            .arg(server, FSettings.User.isEmpty() ? qEnvironmentVariable("PGUSER") : FSettings.User);
    static const QRegularExpression unreachable(
        QStringLiteral("could not connect|Connection refused|No such file or directory|timeout expired|"
                       "could not translate host name|Network is unreachable|No route to host|"
                       "the database system is (starting up|shutting down)"));
    if (unreachable.match(raw).hasMatch() || TSqlDialect::IsConnectionLost(error))
        return QStringLiteral("The database server %1 cannot be reached: it is not running, or the "
                              "network between this desk and the server is down.")
            .arg(server);
    return raw;
}

bool TMainDataModule::OpenDatabase(QString& error)
{
    QSqlDatabase db = Database();
    if (!db.open()) {
        error = ConnectErrorText(db.lastError());
        return false;
    }
    QSqlQuery setup(db);
    for (const QString& statement : TSqlDialect::SessionSetup()) {
        if (!setup.exec(statement)) {
            error = ConnectErrorText(setup.lastError());
            setup = QSqlQuery();
            db.close();
            return false;
        }
    }
    return true;
}

bool TMainDataModule::Connect()
{
    Disconnect();
    FLastConnectError = FReplacedMessage;
    if (!FReplacedMessage.isEmpty())
        return false;
    try {
        SetUpConnection();
    } catch (const EAppError& e) {
        FLastConnectError = e.Message();
        return false;
    }
    return OpenDatabase(FLastConnectError);
}

bool TMainDataModule::Disconnect()
{
    FMainQuery.Close();
    FControlQuery.Close();
    FTransactionDepth = 0;
    FRollbackOnly = false;
    if (!QSqlDatabase::contains(FConnectionName))
        return true;
    QSqlDatabase db = Database();
    if (db.isOpen())
        db.close();
    return true;
}

QString TMainDataModule::DefaultLostDuringTransactionMessage()
{
    return QStringLiteral(
        "The connection to the database server was lost; nothing of this change was saved. Try again.");
}

QString TMainDataModule::DefaultLostBetweenTransactionsMessage()
{
    return QStringLiteral("The connection to the database server %1 was lost. Try again: the program "
                          "connects again by itself once the server answers.");
}

void TMainDataModule::SetConnectionLostMessages(const QString& duringTransaction,
                                                const QString& betweenTransactions)
{
    FLostDuringTransactionMessage = duringTransaction;
    FLostBetweenTransactionsMessage = betweenTransactions;
}

// A new connection is made only between transactions: one made within a transaction would run
// the rest of its work without the BEGIN and the write lock, statement by statement, and commit
// nothing of what came before.
void TMainDataModule::CloseForReplacement(const QString& message)
{
    Disconnect();
    FReplacedMessage = message;
}

void TMainDataModule::AllowStatementsAgain()
{
    FReplacedMessage.clear();
}

void TMainDataModule::EnsureOpen()
{
    if (!FReplacedMessage.isEmpty())
        throw EDatabaseError(FReplacedMessage);
    if (Connected())
        return;
    if (FTransactionDepth > 0)
        RaiseConnectionLost(true);
    if (!QSqlDatabase::contains(FConnectionName))
        SetUpConnection();
    QString error;
    if (!OpenDatabase(error)) {
        if (IsServerDatabase())
            throw EConnectionLost(error);
        throw EDatabaseError(error);
    }
}

void TMainDataModule::RequireConnectionInTransaction()
{
    if (FTransactionDepth > 0 && !Connected())
        RaiseConnectionLost(true);
}

void TMainDataModule::CloseLostConnection()
{
    FMainQuery.Close();
    FControlQuery.Close();
    if (QSqlDatabase::contains(FConnectionName)) {
        QSqlDatabase db = Database();
        db.close();
    }
}

void TMainDataModule::RaiseConnectionLost(bool duringTransaction)
{
    CloseLostConnection();
    if (duringTransaction)
        throw EConnectionLost(FLostDuringTransactionMessage);
    throw EConnectionLost(FLostBetweenTransactionsMessage.arg(ServerName()));
}

void TMainDataModule::RaiseStatementError(const QSqlError& error)
{
    if (IsServerDatabase() && (TSqlDialect::IsConnectionLost(error) || !Connected()))
        RaiseConnectionLost(FTransactionDepth > 0);
    if (TSqlDialect::IsLockTimeout(error))
        throw EDatabaseBusy(FBusyMessage);
    if (TSqlDialect::IsUniqueViolation(error))
        throw EUniqueViolation(ErrorText(error));
    throw EDatabaseError(ErrorText(error));
}

void TMainDataModule::RunControlStatementQuietly(const QString& sql)
{
    QSqlQuery query(Database());
    query.exec(sql);
}

void TMainDataModule::RunControlStatement(const QString& sql)
{
    QSqlError error;
    {
        QSqlQuery query(Database());
        if (query.exec(sql))
            return;
        error = query.lastError();
    }
    // Raised once the statement is freed: the error may close the connection.
    RaiseStatementError(error);
}

std::unique_ptr<QSqlQuery> TMainDataModule::RunStatement(const QString& sql, const QVariantList& params,
                                                         bool forwardOnly)
{
    EnsureOpen();
    auto query = std::make_unique<QSqlQuery>(Database());
    query->setForwardOnly(forwardOnly);
    if (!query->prepare(sql)) {
        QSqlError error = query->lastError();
        query.reset();
        // A session the server ended while the desk stood idle is found out by the next
        // statement's preparation, before anything of it ran: between transactions, that
        // statement is simply prepared again on a new connection.
        if (FTransactionDepth > 0 || !IsServerDatabase() ||
            !(TSqlDialect::IsConnectionLost(error) || !Connected()))
            RaiseStatementError(error);
        CloseLostConnection();
        EnsureOpen();
        query = std::make_unique<QSqlQuery>(Database());
        query->setForwardOnly(forwardOnly);
        if (!query->prepare(sql)) {
            error = query->lastError();
            query.reset();
            RaiseStatementError(error);
        }
    }
    for (const QVariant& value : params)
        query->addBindValue(BindableValue(value));
    if (!query->exec()) {
        // Raised once the statement is freed: the error may close the connection.
        const QSqlError error = query->lastError();
        query.reset();
        RaiseStatementError(error);
    }
    return query;
}

void TMainDataModule::OpenSQL(TDataSet& query, const QString& sql, const QVariantList& params)
{
    query.Close();
    query.Open(RunStatement(sql, params, true));
}

void TMainDataModule::ExecSQL(TDataSet& query, const QString& sql, const QVariantList& params)
{
    query.Close();
    RunStatement(sql, params, true);
    // The statement is freed here; a connection found gone while freeing it fails the work now.
    RequireConnectionInTransaction();
}

void TMainDataModule::ExecSchemaSQL(const QString& sql)
{
    EnsureOpen();
    RunControlStatement(sql);
}

void TMainDataModule::BeginTransaction()
{
    if (FTransactionDepth == 0) {
        EnsureOpen();
        const QStringList begin = TSqlDialect::BeginWriteTransaction();
        for (int i = 0; i < begin.size(); ++i) {
            try {
                RunControlStatement(begin[i]);
            } catch (...) {
                if (i > 0)
                    RunControlStatementQuietly(TSqlDialect::RollbackTransaction());
                throw;
            }
        }
        FRollbackOnly = false;
    }
    ++FTransactionDepth;
}

void TMainDataModule::CommitTransaction()
{
    if (FTransactionDepth == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    if (--FTransactionDepth > 0)
        return;
    if (FRollbackOnly) {
        // An inner level gave up: the work of the whole transaction is undone, and the caller who
        // thought it was committing must hear of it.
        FRollbackOnly = false;
        RunControlStatementQuietly(TSqlDialect::RollbackTransaction());
        throw EDatabaseError(QStringLiteral("The transaction was rolled back"));
    }
    if (!Connected())
        RaiseConnectionLost(true);
    try {
        RunControlStatement(TSqlDialect::CommitTransaction());
    } catch (const EConnectionLost&) {
        // The server ends the session's transaction with the session.
        RaiseConnectionLost(true);
    } catch (...) {
        RunControlStatementQuietly(TSqlDialect::RollbackTransaction());
        throw;
    }
}

void TMainDataModule::RollbackTransaction()
{
    if (FTransactionDepth == 0)
        return;
    if (--FTransactionDepth > 0) {
        FRollbackOnly = true;
        return;
    }
    FRollbackOnly = false;
    RunControlStatementQuietly(TSqlDialect::RollbackTransaction());
}

// ---------------------------------------------------------------------------------------------
// TTransaction

TTransaction::TTransaction(TMainDataModule& module) : FModule(module)
{
    FModule.BeginTransaction();
}

TTransaction::~TTransaction()
{
    if (FDone)
        return;
    try {
        FModule.RollbackTransaction();
    } catch (...) {
        // A destructor must not throw; the connection ends the transaction when it closes.
    }
}

void TTransaction::Commit()
{
    FDone = true;
    FModule.CommitTransaction();
}
