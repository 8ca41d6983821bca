#pragma once

#include <QString>

// A number shown through a display format such as ",0", ",0.00", ",0 Reservation(s)" or the
// currency format "$,0.00;$-,0.00":
// - up to three sections separated by ';': positive (and zero), negative, zero. With a single
//   section a negative number gets a leading '-'; a negative section prints no sign of its own
//   beyond the '-' written in it. A value that rounds to zero is never negative.
// - '0' a digit that is always printed, '#' a digit printed only when needed, '.' the decimal
//   separator (the value is rounded half away from zero to the number of digit places after it),
//   ',' before the decimal separator turns on thousands separators.
// - text in double or single quotes, and every other character, is printed as it stands.
// An empty format gives the general form (up to 15 significant digits). The separators are
// those of the default QLocale.
QString FormatFloat(const QString& format, double value);
