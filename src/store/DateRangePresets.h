#pragma once

#include <QDate>
#include <QStringList>

// The named periods of the date filters. Past presets serve the reservation list and the lead
// time report, future ones the room search center; the last name of each list is "Custom".

struct TDateRange {
    QDate From;
    QDate To;
};

// The dates of preset index for the given day; false for "Custom" and for no selection.
bool PastDateRange(int index, const QDate& today, TDateRange& range);
bool FutureDateRange(int index, const QDate& today, TDateRange& range);

// The presets' names in list order, fixed English texts.
const QStringList& PastDateRangeNames();
const QStringList& FutureDateRangeNames();
