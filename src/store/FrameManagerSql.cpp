/*
 * Turns a save's TColumnValue list into an Update or Insert statement whose placeholders line up
 * with ValuesOf, checks its texts before any write, and lists the audited fields that differ from
 * the stored row. WriteRecord drives the path. It runs CheckTexts, queries for the live row and
 * runs ChangedFields against that row. It then executes the Update, with the values plus the ID
 * bound last, or the Insert. The stored row is read from the manager's MainQuery right after the
 * query and compared before either statement runs.
 */
#include "store/FrameManagerSql.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/FrameManagerClasses.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace FrameManagerSql {

QVariant TextValue(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QString TrimBlanksAndControls(const QString& text)
{
    // Every code unit at or below U+0020 counts as blank, so spaces, tabs, newlines and other
    // control characters all go. For "\t ab \n", first stops at 2 and last at 3, giving "ab". An
    // all-blank or empty text leaves first one past last, and mid returns an empty string.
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
    // A value of 45000.75 becomes 45000, the time of day dropped.
    return std::trunc(value);
}

TColumnValue Text(const char* name, const QString& value)
{
    // MaxFieldLength makes CheckTexts test both the characters and the length.
    return {QLatin1String(name), TextValue(value), MaxFieldLength};
}
TColumnValue Memo(const char* name, const QString& value)
{
    // NoLengthLimit (-1) keeps the character check in CheckTexts but skips the length check.
    return {QLatin1String(name), TextValue(value), NoLengthLimit};
}
TColumnValue DateTime(const char* name, const QString& value)
{
    // MaxLength 0 keeps CheckTexts off this column; IsDateTime makes ChangedFields compare it as
    // date text.
    return {QLatin1String(name), TSqlDialect::DateTimeValue(value), 0, true};
}
TColumnValue Integer(const char* name, int value)
{
    // MaxLength stays 0, so CheckTexts skips integer and float columns.
    return {QLatin1String(name), value};
}
TColumnValue Float(const char* name, double value)
{
    return {QLatin1String(name), value};
}

QString UpdateStatement(const QString& table, const TColumnValues& columns)
{
    QStringList assignments;
    // Assignments follow the column order. The ID placeholder comes after them in the Where
    // clause, so the caller must append the ID after the column values, as WriteRecord does.
    for (const TColumnValue& column : columns)
        assignments << TSqlDialect::QuoteIdentifier(column.Name) + QStringLiteral(" = ?");
    // Only a live row (IsDelete = 0) is updated; the table name goes in as given, unquoted.
    return QStringLiteral("Update %1 Set %2 Where IsDelete = 0 And ID = ? ")
        .arg(table, assignments.join(", "));
}

QString InsertStatement(const QString& table, const TColumnValues& columns)
{
    QStringList names;
    QStringList marks;
    // One quoted name and one placeholder per column, in the same order ValuesOf binds the values.
    for (const TColumnValue& column : columns) {
        names << TSqlDialect::QuoteIdentifier(column.Name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("Insert Into %1(%2) Values(%3) ").arg(table, names.join(", "), marks.join(", "));
}

QVariantList ValuesOf(const TColumnValues& columns)
{
    QVariantList values;
    // One extra slot is kept for the ID that WriteRecord appends for an Update.
    values.reserve(static_cast<int>(columns.size()) + 1);
    for (const TColumnValue& column : columns)
        values << column.Value;
    return values;
}

namespace {

// PostgreSQL refuses a NUL in a text; SQLite and PostgreSQL each turn a lone surrogate into
// something else, each its own way.
bool HasUnstorableCharacter(const QString& text)
{
    // The text is scanned by UTF-16 code unit. A high surrogate followed by a low one is a valid
    // pair and both are stepped over. Any other surrogate, such as a low one first or a high one
    // at the end, counts as unstorable.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() == 0)
            return true;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

// "FirstName" as a user reads it: "First Name".
QString FieldLabel(const QString& column)
{
    QString label;
    // A space goes before each upper-case letter that follows a lower-case one, so a run of
    // capitals stays together: "RoomTypeID" becomes "Room Type ID", and "ID" stays "ID".
    for (int i = 0; i < column.size(); ++i) {
        if (i > 0 && column.at(i).isUpper() && column.at(i - 1).isLower())
            label += QLatin1Char(' ');
        label += column.at(i);
    }
    return label;
}

QString Caption(const TFrameManager& manager, const char* name, const char* defaultText)
{
    QString text;
    // Looks the text up under the "FrameManager" section with key name, passing defaultText along;
    // the result comes back through the out parameter.
    manager.GetCaption(QStringLiteral("FrameManager"), QLatin1String(name), text, QLatin1String(defaultText));
    return text;
}

// Columns whose values the audit trail never shows: identifiers (their names are kept beside
// them), stamps, and secrets.
bool IsAudited(const QString& column)
{
    static const QStringList notShown{
        "ID",       "RoomID", "RoomTypeID",   "ReservationID", "PayMethodID", "UpdateTime", "IsDelete",
        "Password", "CardNo", "SecurityCode", "NameOnCard",    "ExpireYear",  "ExpireMonth"};
    // Names are compared exactly, letter case included; ChangedFields skips every listed column.
    return !notShown.contains(column);
}

// A date-time as records show it: a midnight as the day alone.
QString DateTimeText(const QString& stored)
{
    // A stored "yyyy-MM-dd 00:00:00" keeps only its first ten characters, the date; any other time
    // keeps the full text.
    return stored.endsWith(QLatin1String(" 00:00:00")) ? stored.left(10) : stored;
}

std::vector<TFieldChange> ChangedFields(const TDataSet& stored, const TColumnValues& columns)
{
    std::vector<TFieldChange> changes;
    for (const TColumnValue& column : columns) {
        if (!IsAudited(column.Name))
            continue;
        // A column the stored row does not have is skipped, not reported.
        const int index = stored.FieldIndex(column.Name);
        if (index < 0)
            continue;
        // Date-time columns are read from the stored row with AsDateText, and the new value goes
        // through DateTimeText before the two texts are compared.
        const QString before = column.IsDateTime ? stored.AsDateText(index) : stored.AsString(index);
        const QString after =
            column.IsDateTime ? DateTimeText(column.Value.toString()) : column.Value.toString();
        if (before != after)
            changes.push_back({column.Name, before, after});
    }
    return changes;
}

} // namespace

void CheckTexts(const TFrameManager& manager, const TColumnValues& columns)
{
    for (const TColumnValue& column : columns) {
        // MaxLength 0 marks date, integer and float columns, which are skipped. A memo's -1 still
        // gets the character check.
        if (column.MaxLength == 0)
            continue;
        const QString text = column.Value.toString();
        if (HasUnstorableCharacter(text))
            throw EAppError(Caption(manager, "TextUnstorable",
                                    "The field \"%1\" holds a character that cannot be stored (a NUL "
                                    "character, or half of a character pair). Remove it and try again.")
                                .arg(FieldLabel(column.Name)));
        // Length counts UTF-16 code units, so a character outside the basic plane takes two of the
        // 255.
        if (column.MaxLength > 0 && text.size() > column.MaxLength)
            throw EAppError(
                Caption(manager, "TextTooLong",
                        "The field \"%1\" is longer than %2 characters. Shorten it and try again.")
                    .arg(FieldLabel(column.Name))
                    .arg(column.MaxLength));
    }
}

TRecordChanges WriteRecord(TFrameManager& manager, const QString& table, const QString& selectLiveRow,
                           const QString& id, const TColumnValues& columns)
{
    // Texts are checked before anything is read or written, so a refused value stops the save
    // before any statement runs.
    CheckTexts(manager, columns);
    // The caller's statement selects the live row with this ID, its only parameter.
    manager.Query(selectLiveRow, {TextValue(id)});
    TDataSet& stored = manager.MainQuery();
    // Whether a row was found decides both the statement and the audit result. With no row, the
    // save is a creation and no field changes are listed.
    const bool found = stored.RecordCount() > 0;
    TRecordChanges changes;
    changes.Created = !found;
    if (found) {
        // ChangedFields reads the current record, so the data set is first moved to its first row.
        stored.First();
        changes.Fields = ChangedFields(stored, columns);
    }
    QVariantList values = ValuesOf(columns);
    if (found) {
        // The ID goes last, filling the Where placeholder after the Set values.
        values << TextValue(id);
        manager.Execute(UpdateStatement(table, columns), values);
    } else {
        manager.Execute(InsertStatement(table, columns), values);
    }
    return changes;
}

QString UpdateStampAfter(const QString& openedAt)
{
    // The opened stamp is read as date and time, or failing that as an ISO day at midnight. If it
    // is at or after the current stamp, one second is added to it; otherwise the current stamp is
    // used. Opening at 10:00:05 and saving within that same second gives 10:00:06.
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QDateTime opened = QDateTime::fromString(openedAt, format);
    if (!opened.isValid())
        opened = QDateTime(QDate::fromString(openedAt, Qt::ISODate), QTime(0, 0));
    const QDateTime now = QDateTime::fromString(NowStamp(), format);
    // An opened stamp that could not be read at all falls back to the current stamp.
    return (opened.isValid() && opened >= now ? opened.addSecs(1) : now).toString(format);
}

bool HasRows(TFrameManager& manager, const QString& sql, const QVariantList& params)
{
    // Runs the query on MainQuery and reports whether it returned at least one row.
    manager.Query(sql, params);
    return manager.MainQuery().RecordCount() > 0;
}

} // namespace FrameManagerSql
