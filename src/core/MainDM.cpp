#include "core/MainDM.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/InstallFolderUtils.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

TMainDataModule* MainDataModule = nullptr;

namespace {

const QString DefaultDBName = QStringLiteral("ZDB.db");
// Waiting for another program that holds the file briefly, rather than failing at once.
const QString ConnectOptions = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000");

QString ErrorText(const QSqlError& error)
{
    const QString text = error.text().trimmed();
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

// "yyyy-mm-dd hh:nn:ss" as stored, or "yyyy-mm-dd" when the time is exactly midnight.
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

} // namespace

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
    return Value(column).toString();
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
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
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

bool TMainDataModule::OpenDatabase(QString& error)
{
    QSqlDatabase db = Database();
    db.setDatabaseName(FDatabaseName);
    db.setConnectOptions(ConnectOptions);
    if (!db.open()) {
        error = ErrorText(db.lastError());
        return false;
    }
    // The rollback journal keeps the file itself complete between statements, so a byte copy
    // of it is a valid database. Reading the schema proves the file is a database at all.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) ||
        !check.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        error = ErrorText(check.lastError());
        check = QSqlQuery();
        db.close();
        return false;
    }
    return true;
}

bool TMainDataModule::Connect()
{
    Disconnect();
    FDatabasePath = DatabasePath();
    FDatabaseName = DatabaseUri(FDatabasePath);
    QString error;
    return OpenDatabase(error);
}

bool TMainDataModule::Disconnect()
{
    FMainQuery.Close();
    FControlQuery.Close();
    FTransactionDepth = 0;
    FRollbackOnly = false;
    QSqlDatabase db = Database();
    if (db.isOpen())
        db.close();
    return true;
}

void TMainDataModule::EnsureOpen()
{
    if (Connected())
        return;
    if (FDatabaseName.isEmpty()) {
        FDatabasePath = DatabasePath();
        FDatabaseName = DatabaseUri(FDatabasePath);
    }
    QString error;
    if (!OpenDatabase(error))
        throw EDatabaseError(error);
}

std::unique_ptr<QSqlQuery> TMainDataModule::RunStatement(const QString& sql, const QVariantList& params,
                                                         bool forwardOnly)
{
    EnsureOpen();
    auto query = std::make_unique<QSqlQuery>(Database());
    query->setForwardOnly(forwardOnly);
    if (!query->prepare(sql))
        throw EDatabaseError(ErrorText(query->lastError()));
    for (const QVariant& value : params)
        query->addBindValue(BindableValue(value));
    if (!query->exec())
        throw EDatabaseError(ErrorText(query->lastError()));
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
}

void TMainDataModule::BeginTransaction()
{
    if (FTransactionDepth == 0) {
        EnsureOpen();
        QSqlDatabase db = Database();
        if (!db.transaction())
            throw EDatabaseError(ErrorText(db.lastError()));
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
    QSqlDatabase db = Database();
    if (FRollbackOnly) {
        // An inner level gave up: the work of the whole transaction is undone, and the caller who
        // thought it was committing must hear of it.
        FRollbackOnly = false;
        db.rollback();
        throw EDatabaseError(QStringLiteral("The transaction was rolled back"));
    }
    if (!db.commit()) {
        const QString error = ErrorText(db.lastError());
        db.rollback();
        throw EDatabaseError(error);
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
    Database().rollback();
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
