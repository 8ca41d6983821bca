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

// The longest text a one-line field may hold: what the editors let one type, and well within
// what the indexes of both engines take (PostgreSQL refuses index rows of more than about
// 2,700 bytes).
const int MaxFieldLength = 255;

// One column a save writes, with the value bound for it. Text columns carry the longest text
// they take (a multi-line memo: no limit, NoLengthLimit); other columns 0, not checked.
const int NoLengthLimit = -1;
struct TColumnValue {
    QString Name;
    QVariant Value;
    int MaxLength = 0;
    bool IsDateTime = false;
};
using TColumnValues = std::vector<TColumnValue>;

// A one-line text field, and a multi-line free text (a memo).
TColumnValue Text(const char* name, const QString& value);
TColumnValue Memo(const char* name, const QString& value);
TColumnValue DateTime(const char* name, const QString& value);
TColumnValue Integer(const char* name, int value);
TColumnValue Float(const char* name, double value);

QString UpdateStatement(const QString& table, const TColumnValues& columns);
QString InsertStatement(const QString& table, const TColumnValues& columns);
QVariantList ValuesOf(const TColumnValues& columns);

// Refuses (EAppError, naming the field but never its text) a text that no engine stores as it
// is: one holding a NUL character or half of a character pair (a lone surrogate), or one longer
// than its column takes.
void CheckTexts(const TFrameManager& manager, const TColumnValues& columns);

// What a save changed, for the audit trail: a new row, or the fields whose stored value differs
// (identifiers, stamps, passwords and card data left out), as texts.
struct TFieldChange {
    QString Name;
    QString OldValue;
    QString NewValue;
};
struct TRecordChanges {
    bool Created = false;
    std::vector<TFieldChange> Fields;
};

// The record-writing procedure of every save (its texts checked first): the live row with the record's ID is
// updated when there is one, otherwise a row is inserted. The columns are written in the order given.
TRecordChanges WriteRecord(TFrameManager& manager, const QString& table, const QString& selectLiveRow,
                           const QString& id, const TColumnValues& columns);
// Every save of a reservation moves its stored stamp on, also within the second of the save
// before it: a desk that opened the reservation before this save must find a stamp other than
// the one it holds.
QString UpdateStampAfter(const QString& openedAt);

bool HasRows(TFrameManager& manager, const QString& sql, const QVariantList& params);

} // namespace FrameManagerSql
