/*
 * Turns a preset's index into a range of days around a given today: past presets end on or before
 * today, and future presets start on today. The index is the preset name's position in the
 * matching list, so the lists and the switch cases must keep the same order. Custom and any index
 * out of range give false.
 */
#include "store/DateRangePresets.h"

namespace {

// Preset names are fixed English texts; Apply shows the chosen preset by its name again.
const QStringList PastPresetNames{
    QStringLiteral("Today"),     QStringLiteral("Yesterday"),  QStringLiteral("Last week"),
    QStringLiteral("This week"), QStringLiteral("Last month"), QStringLiteral("This month"),
    QStringLiteral("Last year"), QStringLiteral("This year"),  QStringLiteral("Custom")};

const QStringList FuturePresetNames{QStringLiteral("Today"),       QStringLiteral("In 3 days"),
                                    QStringLiteral("In 7 days"),   QStringLiteral("In 1 month"),
                                    QStringLiteral("In 2 months"), QStringLiteral("In 1 quarter"),
                                    QStringLiteral("In 1 year"),   QStringLiteral("Custom")};

QDate MondayOf(const QDate& day)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday steps back 2 days and a
    // Sunday 6; weeks run from Monday to Sunday.
    return day.addDays(1 - day.dayOfWeek());
}

TDateRange MonthOf(const QDate& day)
{
    const QDate first(day.year(), day.month(), 1);
    // The first of the next month less one day is this month's last day, also for a 29-day
    // February.
    return {first, first.addMonths(1).addDays(-1)};
}

TDateRange YearOf(int year)
{
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

// From today to the day before the same day the given months later (the last day of a shorter
// month standing in for a missing day).
TDateRange MonthsAhead(const QDate& today, int months)
{
    // From the 15th, one month ahead ends on the 14th of the next month. From the 31st before a
    // 30-day month, the 30th is used and the range ends on the 29th.
    return {today, today.addMonths(months).addDays(-1)};
}

} // namespace

const QStringList& PastDateRangeNames()
{
    return PastPresetNames;
}

const QStringList& FutureDateRangeNames()
{
    return FuturePresetNames;
}

bool PastDateRange(int index, const QDate& today, TDateRange& range)
{
    switch (index) {
    case 0:
        range = {today, today};
        return true;
    case 1:
        range = {today.addDays(-1), today.addDays(-1)};
        return true;
    case 2: {
        const QDate monday = MondayOf(today.addDays(-7));
        range = {monday, monday.addDays(6)};
        return true;
    }
    case 3:
        range = {MondayOf(today), MondayOf(today).addDays(6)};
        return true;
    case 4:
        range = MonthOf(today.addMonths(-1));
        return true;
    case 5:
        range = MonthOf(today);
        return true;
    case 6:
        // Twelve months back from any day lands in the previous year.
        range = YearOf(today.addMonths(-12).year());
        return true;
    case 7:
        range = YearOf(today.year());
        return true;
    default:
        return false;
    }
}

bool FutureDateRange(int index, const QDate& today, TDateRange& range)
{
    switch (index) {
    case 0:
        range = {today, today};
        return true;
    case 1:
        // "In 3 days" counts today as the first day, so the range ends two days later.
        range = {today, today.addDays(2)};
        return true;
    case 2:
        range = {today, today.addDays(6)};
        return true;
    case 3:
        range = MonthsAhead(today, 1);
        return true;
    case 4:
        range = MonthsAhead(today, 2);
        return true;
    case 5:
        range = MonthsAhead(today, 3);
        return true;
    case 6:
        range = MonthsAhead(today, 12);
        return true;
    default:
        return false;
    }
}
