#include "store/FrameManagerSql.h"

#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/FrameManagerClasses.h"

#include <QStringList>
#include <cmath>

namespace FrameManagerSql {

QVariant TextValue(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QString TrimBlanksAndControls(const QString& text)
{
    int first = 0;
    int last = text.size() - 1;
    while (first <= last && text.at(first).unicode() <= ' ')
        ++first;
    while (last >= first && text.at(last).unicode() <= ' ')
        --last;
    return text.mid(first, last - first + 1);
}

TDateTime WholeDay(TDateTime value)
{
    return std::trunc(value);
}

TColumnValue Text(const char* name, const QString& value)
{
    return {QLatin1String(name), TextValue(value)};
}
TColumnValue DateTime(const char* name, const QString& value)
{
    return {QLatin1String(name), TSqlDialect::DateTimeValue(value)};
}
TColumnValue Integer(const char* name, int value)
{
    return {QLatin1String(name), value};
}
TColumnValue Float(const char* name, double value)
{
    return {QLatin1String(name), value};
}

QString UpdateStatement(const QString& table, const TColumnValues& columns)
{
    QStringList assignments;
    for (const TColumnValue& column : columns)
        assignments << TSqlDialect::QuoteIdentifier(column.Name) + QStringLiteral(" = ?");
    return QStringLiteral("Update %1 Set %2 Where IsDelete = 0 And ID = ? ")
        .arg(table, assignments.join(", "));
}

QString InsertStatement(const QString& table, const TColumnValues& columns)
{
    QStringList names;
    QStringList marks;
    for (const TColumnValue& column : columns) {
        names << TSqlDialect::QuoteIdentifier(column.Name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("Insert Into %1(%2) Values(%3) ").arg(table, names.join(", "), marks.join(", "));
}

QVariantList ValuesOf(const TColumnValues& columns)
{
    QVariantList values;
    values.reserve(static_cast<int>(columns.size()) + 1);
    for (const TColumnValue& column : columns)
        values << column.Value;
    return values;
}

void WriteRecord(TFrameManager& manager, const QString& table, const QString& selectLiveRow,
                 const QString& id, const TColumnValues& columns)
{
    manager.Query(selectLiveRow, {TextValue(id)});
    const bool found = manager.MainQuery().RecordCount() > 0;
    QVariantList values = ValuesOf(columns);
    if (found) {
        values << TextValue(id);
        manager.Execute(UpdateStatement(table, columns), values);
    } else {
        manager.Execute(InsertStatement(table, columns), values);
    }
}

bool HasRows(TFrameManager& manager, const QString& sql, const QVariantList& params)
{
    manager.Query(sql, params);
    return manager.MainQuery().RecordCount() > 0;
}

} // namespace FrameManagerSql
