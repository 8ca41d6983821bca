#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// A date-time in memory: days since 1899-12-30, the time of day as the fraction.
using TDateTime = double;

// The date as "yyyy-mm-dd" (the time of day is dropped); empty text for a value that is no date
// from 0001-01-01 to 9999-12-31 (infinite, not a number, or too far out).
QString FormatDateYMD(TDateTime value);
// "yyyy-mm-dd" optionally followed by a blank and "hh:nn:ss"; a time alone gives that time on
// day 0; anything unreadable gives 0.
TDateTime ParseDateTimeYMD(const QString& text);
// The same reading for a text that must hold a date: false for empty text, a time alone or
// anything ParseDateTimeYMD would give 0 for, so day 0 and "no date" stay apart.
bool TryParseDateYMD(const QString& text, TDateTime& value);
// Decimal digits with an optional sign, else 0.
int StrToIntOrZero(const QString& text);
// HasCar as the index of a "Yes"/"No" choice, and back.
int YesNoIndex(int value);
int YesNoValue(int index);

// Conversions between day numbers and Qt's dates.
TDateTime DateTimeFromQDate(const QDate& date);
TDateTime DateTimeFromQDateTime(const QDateTime& dateTime);
// An invalid QDate for a value FormatDateYMD shows as empty text.
QDate QDateFromDateTime(TDateTime value);
QDateTime QDateTimeFromDateTime(TDateTime value);
// Today at midnight, and now, in local time.
TDateTime Today();
TDateTime Now();
// The current local date and time as "yyyy-mm-dd hh:nn:ss" (the UpdateTime stamp).
QString NowStamp();
