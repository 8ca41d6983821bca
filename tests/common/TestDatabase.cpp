#include "common/TestDatabase.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"
#include "store/DataSession.h"
#include "store/DatabaseSetup.h"
#include "store/FrameManagerClasses.h"

#include <QStringList>
#include <QUuid>

const char* const TTestDatabase::AdminID = "{0CB966CE-97FC-4E06-8E42-BC7946880687}";

TTestDatabase::TTestDatabase(TStart start)
{
    if (!FFolder.isValid())
        throw EAppError(QStringLiteral("Cannot create a temporary folder"));
    CreateDatabaseFile(DatabasePath());
    FSession = std::make_unique<TDataSession>(DataFolder(), start == WithFrameManager
                                                                ? TDataSession::WithFrameManager
                                                                : TDataSession::WithoutFrameManager);
}

TTestDatabase::~TTestDatabase() = default;

QString TTestDatabase::DataFolder() const
{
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

void TTestDatabase::Exec(const QString& sql, const QVariantList& params)
{
    MainDataModule->ExecSQL(MainDataModule->ControlQuery(), sql, params);
}

void TTestDatabase::Insert(const QString& table, const QVariantMap& columns)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << QLatin1Char('"') + it.key() + QLatin1Char('"');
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
    return Value(sql, params).toInt();
}

QString TTestDatabase::Value(const QString& sql, const QVariantList& params)
{
    TDataSet& query = MainDataModule->ControlQuery();
    MainDataModule->OpenSQL(query, sql, params);
    QString result;
    if (!query.Eof())
        result = query.AsString(0);
    query.Close();
    return result;
}

QString TTestDatabase::NewID()
{
    return QUuid::createUuid().toString().toUpper();
}
