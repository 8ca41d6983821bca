#pragma once

#include "store/DateRangePresets.h"

class QComboBox;
class TDateEdit;

// The controls of a date filter: a preset box (pick-only list) beside a From and a To date box.
// The functions keep no state; they act on the controls handed to them.

void FillPastDateRanges(QComboBox* presets);
void FillFutureDateRanges(QComboBox* presets);
// Sets From and To to the selected preset's dates as of today and shows that preset again (the
// date boxes' change handlers select "Custom" meanwhile). Nothing changes for "Custom".
void ApplyPastDateRange(TDateEdit* from, TDateEdit* to, QComboBox* presets);
void ApplyFutureDateRange(TDateEdit* from, TDateEdit* to, QComboBox* presets);
// Selects the last item, "Custom".
void SelectCustomDateRange(QComboBox* presets);
// An emptied date box gets today's date; a box with a date is left alone.
void DefaultToToday(TDateEdit* date);

// The wiring every screen with a date filter uses: a preset change applies it, a date change
// selects "Custom", leaving an emptied date box fills in today.
enum class TDateRangeKind { Past, Future };
void ConnectDateRange(TDateRangeKind kind, QComboBox* presets, TDateEdit* from, TDateEdit* to);
