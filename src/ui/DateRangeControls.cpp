/*
 * Helpers that fill and wire a preset box with its From and To date boxes; their only state is a
 * flag property kept on the preset box. A preset change calls Apply, which asks the preset table
 * for the selected index's range as of today, writes both dates and reselects the preset. The
 * DateChanged handlers switch the box to Custom in between, and the flag makes that nested Apply
 * return at once.
 */
#include "ui/DateRangeControls.h"

#include "ui/widgets/DateEdit.h"

#include <QComboBox>
#include <QStringList>

namespace {

// Set while Apply runs: the date boxes' handlers select "Custom", whose change would call Apply
// again before the preset is shown; the nested call must change nothing.
const char* const ApplyingProperty = "dateRangeApplying";

using TRangeOf = bool (*)(int, const QDate&, TDateRange&);

void Fill(QComboBox* presets, const QStringList& names)
{
    // Clearing first keeps a refill from adding the names a second time.
    presets->clear();
    presets->addItems(names);
}

void Apply(TRangeOf rangeOf, TDateEdit* from, TDateEdit* to, QComboBox* presets)
{
    if (presets->property(ApplyingProperty).toBool())
        return;
    const int index = presets->currentIndex();
    TDateRange range;
    // When rangeOf refuses the index, as it does for Custom, the dates stay as they are.
    if (!rangeOf(index, QDate::currentDate(), range))
        return;
    presets->setProperty(ApplyingProperty, true);
    from->SetDate(range.From);
    to->SetDate(range.To);
    // Example: picking item 2 writes the dates, DateChanged selects Custom, and the nested Apply
    // returns; this line then puts item 2 back.
    presets->setCurrentIndex(presets->findText(presets->itemText(index)));
    // The flag is cleared only after reselecting, so the currentIndexChanged raised by the
    // reselection also meets the guard.
    presets->setProperty(ApplyingProperty, false);
}

} // namespace

void FillPastDateRanges(QComboBox* presets)
{
    Fill(presets, PastDateRangeNames());
}

void FillFutureDateRanges(QComboBox* presets)
{
    Fill(presets, FutureDateRangeNames());
}

void ApplyPastDateRange(TDateEdit* from, TDateEdit* to, QComboBox* presets)
{
    Apply(PastDateRange, from, to, presets);
}

void ApplyFutureDateRange(TDateEdit* from, TDateEdit* to, QComboBox* presets)
{
    Apply(FutureDateRange, from, to, presets);
}

void SelectCustomDateRange(QComboBox* presets)
{
    // This relies on Custom being the last item filled.
    presets->setCurrentIndex(presets->count() - 1);
}

void DefaultToToday(TDateEdit* date)
{
    if (date->text().isEmpty())
        date->SetDate(QDate::currentDate());
}

void ConnectDateRange(TDateRangeKind kind, QComboBox* presets, TDateEdit* from, TDateEdit* to)
{
    // Both apply functions share one signature, so the choice is a plain function pointer, copied
    // into the lambda.
    const auto apply = kind == TDateRangeKind::Past ? ApplyPastDateRange : ApplyFutureDateRange;
    // The preset box is the context object, so the connection ends when the box is destroyed.
    QObject::connect(presets, &QComboBox::currentIndexChanged, presets, [=] { apply(from, to, presets); });
    for (TDateEdit* date : {from, to}) {
        QObject::connect(date, &TDateEdit::DateChanged, presets,
                         [presets] { SelectCustomDateRange(presets); });
        QObject::connect(date, &QLineEdit::editingFinished, date, [date] { DefaultToToday(date); });
    }
}
