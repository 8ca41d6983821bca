#pragma once

#include <QColor>

// Colours are kept as 24-bit values with red in the low byte and blue in the high byte
// (16766935 is red 215, green 215, blue 255); this is the one place that turns them into QColor.
QColor ColorFromBGR(int value);

// The colours the lists share: even rows white, odd rows a light grey, a pale lavender for the
// selection, a light blue for the grid lines of most lists.
constexpr int clGridEvenRow = 16777215;
constexpr int clGridOddRow = 15921906;
constexpr int clGridSelection = 16766935;
constexpr int clGridLines = 16768991;
// A pale red behind a line that cannot be kept as it is (its room is taken on a night of the stay).
constexpr int clRoomNotFree = 13816575;
