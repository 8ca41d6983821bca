#pragma once

#include "core/DateUtils.h"

#include <QString>
#include <QVariant>
#include <vector>

class TFrameManager;

// The statement pieces the data manager's files share: bound values, the columns a save writes
// and the write of one record.
namespace FrameManagerSql {

const int CancelStatus = 5;

// Text values are bound as text even when empty: a null QString would be stored as NULL.
QVariant TextValue(const QString& text);
// Leading and trailing blanks and control characters go; inner ones stay.
QString TrimBlanksAndControls(const QString& text);
// A whole day of a date-time value, truncated toward zero.
TDateTime WholeDay(TDateTime value);

// One column a save writes, with the value bound for it.
struct TColumnValue {
    QString Name;
    QVariant Value;
};
using TColumnValues = std::vector<TColumnValue>;

TColumnValue Text(const char* name, const QString& value);
TColumnValue DateTime(const char* name, const QString& value);
TColumnValue Integer(const char* name, int value);
TColumnValue Float(const char* name, double value);

QString UpdateStatement(const QString& table, const TColumnValues& columns);
QString InsertStatement(const QString& table, const TColumnValues& columns);
QVariantList ValuesOf(const TColumnValues& columns);

// The record-writing procedure of every save: the live row with the record's ID is updated when
// there is one, otherwise a row is inserted. The columns are written in the order given.
void WriteRecord(TFrameManager& manager, const QString& table, const QString& selectLiveRow,
                 const QString& id, const TColumnValues& columns);
bool HasRows(TFrameManager& manager, const QString& sql, const QVariantList& params);

} // namespace FrameManagerSql
