/*
 * Produces the values and SQL fragments whose form SQLite needs: days as midnight or end-of-day
 * texts, a record's date text normalised to "yyyy-MM-dd HH:mm:ss", a whole-day difference
 * expression and quoted column names. The helpers in the anonymous namespace format and check the
 * text, and nothing here runs a statement.
 */
#include "store/SqlDialect.h"

#include "core/AppErrors.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace {

QString DayText(TDateTime day)
{
    return QDateFromDateTime(day).toString(QStringLiteral("yyyy-MM-dd"));
}

// Reads "y-m-d" with an optional " h:n[:s]" into the stored form; empty text when the text is no
// date. Date and time are checked apart: a moment that local time skips is still a valid value.
QString StoredDateTimeText(const QString& text)
{
    // Groups 4 to 6 are empty when the time or its seconds are missing, and toInt gives 0 for
    // them, so a bare date becomes midnight and a time "9:5" becomes "09:05:00".
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})(?: (\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return QString();
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // A month of 13 or an hour of 24 makes its part invalid and the result empty, which
    // DateTimeValue turns into EDatabaseError.
    if (!date.isValid() || !time.isValid())
        return QString();
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString TSqlDialect::DayValue(TDateTime day)
{
    return DayText(day) + QStringLiteral(" 00:00:00");
}

QString TSqlDialect::DayStart(TDateTime day)
{
    return DayText(day) + QStringLiteral(" 00:00:00");
}

QString TSqlDialect::DayEnd(TDateTime day)
{
    return DayText(day) + QStringLiteral(" 23:59:59");
}

QVariant TSqlDialect::DateTimeValue(const QString& text)
{
    // Empty text is the only way to get NULL; text of spaces alone does not match the pattern and
    // raises.
    if (text.isEmpty())
        return QVariant();
    const QString stored = StoredDateTimeText(text);
    if (stored.isEmpty())
        throw EDatabaseError(QStringLiteral("'%1' is not a valid date").arg(text));
    return stored;
}

QString TSqlDialect::DayDifference(const QString& fromExpr, const QString& toExpr)
{
    // date() drops the time before julianday, so 23:59:59 on one day and 00:00:00 on the next are
    // 1 apart; the CAST cuts any fraction.
    return QStringLiteral("CAST(julianday(date(%2)) - julianday(date(%1)) AS INTEGER)").arg(fromExpr, toExpr);
}

QString TSqlDialect::QuoteIdentifier(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}
