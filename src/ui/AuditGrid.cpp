/*
 * Sets up an audit grid once, in the constructor: one column per table entry in the data source's
 * order, captions looked up under the owner with the table's English text as fallback, sorting on,
 * and a text for an empty grid. Reload is the only refill path. The caller's load fills the bound
 * list while the grid is locked, and the last row is focused afterwards.
 */
#include "ui/AuditGrid.h"

#include "ui/widgets/GridColumn.h"

namespace {

// Name serves both as the column's name and as its caption key; Caption is the text used when no
// caption is found.
struct TColumnText {
    const char* Name;
    const char* Caption;
    int Width;
};

// In the data source's column order.
const TColumnText Columns[TAuditDataSource::ColumnTotal] = {
    {"colLogTime", "Time", 130},  {"colUserName", "User", 80},       {"colDesk", "Desk", 80},
    {"colAction", "Action", 100}, {"colRecordKind", "Kind", 80},     {"colRecordName", "Record", 110},
    {"colField", "Field", 90},    {"colOldValue", "Old Value", 130}, {"colNewValue", "New Value", 130},
};

} // namespace

TAuditGrid::TAuditGrid(TGridView* grid, const QWidget* owner) : FGrid(grid), FBinding(grid)
{
    // The table is sized by ColumnTotal, so every data-source column gets a grid column.
    for (const TColumnText& column : Columns)
        FGrid->AddColumn(QLatin1String(column.Name),
                         ComponentCaption(owner, QLatin1String(column.Name), QLatin1String(column.Caption)),
                         column.Width);
    FGrid->SetSortingEnabled(true);
    FGrid->SetEmptyText(ComponentCaption(owner, QStringLiteral("NoEntries"), QStringLiteral("No entries")));
}

void TAuditGrid::Reload(const std::function<void(TAuditList&)>& load)
{
    {
        // The inner scope releases the lock before focusing starts.
        TGridUpdateLock lock(FGrid);
        load(List());
    }
    // Example: 12 entries focus row 11, and an empty list focuses nothing.
    if (List().Count() > 0)
        FGrid->FocusRecord(List().Count() - 1);
}
