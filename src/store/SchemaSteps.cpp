// The ordered list of the schema's upgrade steps. Read SchemaSteps.h before adding one.
#include "store/SchemaSteps.h"

#include "core/DateUtils.h"

#include <QRegularExpression>

namespace {

QStringList SchemaVersionTable(TSqlEngine engine)
{
    const TSqlDialect::TColumnTypes type = TSqlDialect::ColumnTypes(engine);
    return {QStringLiteral("CREATE TABLE SchemaVersion (Version %1 NOT NULL PRIMARY KEY, Applied %2)")
                .arg(type.Integer, type.DateTime)};
}

// Who did what: one row per change, written in the transaction of the change.
QStringList AuditLogTable(TSqlEngine engine)
{
    const TSqlDialect::TColumnTypes type = TSqlDialect::ColumnTypes(engine);
    return {QStringLiteral("CREATE TABLE AuditLog (ID %1, LogTime %2, UserID %3, UserName %3, Desk %3, "
                           "Action %3, RecordKind %3, RecordID %3, RecordName %3, Field %3, OldValue %3, "
                           "NewValue %3)")
                .arg(type.AutoKey, type.DateTime, type.Text),
            QStringLiteral("CREATE INDEX AuditByTime ON AuditLog (LogTime)"),
            QStringLiteral("CREATE INDEX AuditByRecord ON AuditLog (RecordID)")};
}

} // namespace

const std::vector<TSchemaStep>& SchemaSteps()
{
    static const std::vector<TSchemaStep> steps{
        {2, "The database records its schema version", SchemaVersionTable},
        {3, "The audit trail: who changed what, when, at which desk", AuditLogTable},
    };
    return steps;
}

int LatestSchemaVersion()
{
    return SchemaSteps().empty() ? FirstSchemaVersion : SchemaSteps().back().Version;
}

void ApplySchemaSteps(int fromVersion, TSqlEngine engine, const TSchemaStatementRunner& run)
{
    for (const TSchemaStep& step : SchemaSteps()) {
        if (step.Version <= fromVersion)
            continue;
        for (const QString& statement : step.Statements(engine))
            run(statement, {});
        run(QStringLiteral("Insert Into SchemaVersion(Version, Applied) Values(?, ?)"),
            {step.Version, NowStamp()});
    }
}

QStringList SchemaStepTables()
{
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE (\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const TSchemaStep& step : SchemaSteps()) {
        for (const QString& statement : step.Statements(TSqlEngine::SQLite)) {
            const QRegularExpressionMatch match = createTable.match(statement);
            if (match.hasMatch())
                tables << match.captured(1);
        }
    }
    return tables;
}
