#pragma once

#include <QString>

// A number shown through a display format such as ",0", ",0.00", ",0 Reservation(s)" or the
// currency format "$,0.00;$-,0.00":
// - up to three sections separated by ';': positive (and zero), negative, zero. With a single
//   section a negative number gets a leading '-'; a negative section prints no sign of its own
//   beyond the '-' written in it. A value that rounds to zero is never negative.
// - '0' a digit that is always printed, '.' the decimal separator (the value is rounded half away
//   from zero to the number of '0' after it), ',' before the decimal separator turns on
//   thousands separators.
// - every other character, '#' and quotes included, is printed as it stands: a currency symbol
//   is pasted into the format unquoted and must show as typed.
// An empty format gives the general form (up to 15 significant digits). The separators are
// those of the default QLocale.
QString FormatFloat(const QString& format, double value);
