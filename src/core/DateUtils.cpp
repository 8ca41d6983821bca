#include "core/DateUtils.h"

#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QDate DayZero(1899, 12, 30);
const double MSecsPerDay = 86400000.0;

// A whole day is the day number truncated toward zero; the fraction is the time of day, also for
// day numbers before day zero (-1.25 is 1899-12-29 at 06:00).
double WholeDays(TDateTime value)
{
    return std::trunc(value);
}

// Day numbers name real dates from 0001-01-01 to 9999-12-31 only; anything beyond (or not a
// number at all) is no date, and must not reach an integer conversion it would overflow.
bool IsRealDate(TDateTime value)
{
    static const double firstDay = static_cast<double>(DayZero.daysTo(QDate(1, 1, 1)));
    static const double lastDay = static_cast<double>(DayZero.daysTo(QDate(9999, 12, 31)));
    const double day = WholeDays(value);
    return std::isfinite(value) && day >= firstDay && day <= lastDay;
}

double TimeFraction(const QTime& time)
{
    return time.msecsSinceStartOfDay() / MSecsPerDay;
}

// Days and the time of day joined the way day numbers carry them: before day zero the time is
// counted away from zero as well.
TDateTime Combine(double days, double timeFraction)
{
    return days < 0 ? days - timeFraction : days + timeFraction;
}

std::optional<QTime> ParseTime(const QString& hours, const QString& minutes, const QString& seconds)
{
    const QTime time(hours.toInt(), minutes.toInt(), seconds.isEmpty() ? 0 : seconds.toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

QString FormatDateYMD(TDateTime value)
{
    if (!IsRealDate(value))
        return QString();
    return QDateFromDateTime(value).toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// "yyyy-mm-dd" with an optional " hh:nn[:ss]"; nothing for anything else, a time alone included.
std::optional<TDateTime> ParseDateAndTime(const QString& trimmed)
{
    static const QRegularExpression dateTimePattern(QStringLiteral(
        "^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})(?: +([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?$"));
    const QRegularExpressionMatch match = dateTimePattern.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    double fraction = 0;
    if (match.hasCaptured(4)) {
        const std::optional<QTime> time = ParseTime(match.captured(4), match.captured(5), match.captured(6));
        if (!time)
            return std::nullopt;
        fraction = TimeFraction(*time);
    }
    return Combine(DayZero.daysTo(date), fraction);
}

} // namespace

TDateTime ParseDateTimeYMD(const QString& text)
{
    static const QRegularExpression timePattern(
        QStringLiteral("^([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?$"));
    const QString trimmed = text.trimmed();

    const QRegularExpressionMatch timeOnly = timePattern.match(trimmed);
    if (timeOnly.hasMatch()) {
        const std::optional<QTime> time =
            ParseTime(timeOnly.captured(1), timeOnly.captured(2), timeOnly.captured(3));
        return time ? TimeFraction(*time) : 0;
    }
    return ParseDateAndTime(trimmed).value_or(0);
}

bool TryParseDateYMD(const QString& text, TDateTime& value)
{
    const std::optional<TDateTime> parsed = ParseDateAndTime(text.trimmed());
    if (parsed)
        value = *parsed;
    return parsed.has_value();
}

int StrToIntOrZero(const QString& text)
{
    static const QRegularExpression integerPattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integerPattern.match(text).hasMatch())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

int YesNoIndex(int value)
{
    return value == 1 ? 0 : 1;
}

int YesNoValue(int index)
{
    return index == 0 ? 1 : 0;
}

TDateTime DateTimeFromQDate(const QDate& date)
{
    return date.isValid() ? DayZero.daysTo(date) : 0;
}

TDateTime DateTimeFromQDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0;
    return Combine(DayZero.daysTo(dateTime.date()), TimeFraction(dateTime.time()));
}

QDate QDateFromDateTime(TDateTime value)
{
    if (!IsRealDate(value))
        return QDate();
    return DayZero.addDays(static_cast<qint64>(WholeDays(value)));
}

QDateTime QDateTimeFromDateTime(TDateTime value)
{
    const QDate date = QDateFromDateTime(value);
    if (!date.isValid())
        return QDateTime();
    const double msecs = std::round(std::fabs(value - WholeDays(value)) * MSecsPerDay);
    const int clamped = static_cast<int>(std::min(msecs, MSecsPerDay - 1));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(clamped));
}

TDateTime Today()
{
    return DateTimeFromQDate(QDate::currentDate());
}

TDateTime Now()
{
    return DateTimeFromQDateTime(QDateTime::currentDateTime());
}

QString NowStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
