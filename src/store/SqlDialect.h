#pragma once

#include "store/DateUtils.h"

#include <QString>
#include <QVariant>

// The forms of SQL that differ between database engines, for SQLite. Every other part of a
// statement is plain SQL written by the data manager; values are always bound parameters, and
// the functions here only produce the values to bind or fixed fragments of statement text.
//
// SQLite keeps a date-time as text "yyyy-mm-dd hh:nn:ss", always with the time (midnight too),
// so that comparing the texts orders the moments.
class TSqlDialect {
public:
    // The value that stands for a whole day, as occupation nights are stored: "yyyy-mm-dd 00:00:00".
    static QString DayValue(TDateTime day);
    // The first and the last second of the day, to bound "booked on a day from .. to ..".
    static QString DayStart(TDateTime day);
    static QString DayEnd(TDateTime day);

    // A record's date-time text ("yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss") as it is stored: the
    // stored text form, NULL for empty text. Text that is not a date raises EDatabaseError, as
    // a store rejects a value it cannot convert.
    static QVariant DateTimeValue(const QString& text);

    // Whole days from the day of fromExpr to the day of toExpr (SQL expressions), time of day
    // ignored: negative when toExpr is the earlier day.
    static QString DayDifference(const QString& fromExpr, const QString& toExpr);

    // A column name that is also an SQL word (Count, Password), quoted for use in a statement.
    static QString QuoteIdentifier(const QString& name);
};
