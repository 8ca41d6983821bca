/*
 * Each public function fills one TGridSummaryItem with a kind (count or sum) and a place (group
 * row or footer), then appends it to the view through AddSummaryItem.
 */
#include "ui/GridSummaries.h"

#include "ui/widgets/GridView.h"

namespace {

void AddSummaryItem(TGridView* view, TGridSummaryItem::TKind kind, TGridSummaryItem::TPlace place,
                    const QString& format, const TGridColumn* column)
{
    TGridSummaryItem item;
    item.Kind = kind;
    item.Place = place;
    item.Format = format;
    // The item refers to its column by Identity, not by pointer. A null column gives -1, which is
    // how the group count, having no column, is stored.
    item.Column = column ? column->Identity() : -1;
    view->AddSummary(item);
}

} // namespace

void AddGroupCountSummary(TGridView* view, const QString& format)
{
    AddSummaryItem(view, TGridSummaryItem::Count, TGridSummaryItem::GroupRow, format, nullptr);
}

void AddGroupSumSummary(TGridView* view, const QString& format, const TGridColumn* column)
{
    AddSummaryItem(view, TGridSummaryItem::Sum, TGridSummaryItem::GroupRow, format, column);
}

void AddFooterCountSummary(TGridView* view, const QString& format, const TGridColumn* column)
{
    AddSummaryItem(view, TGridSummaryItem::Count, TGridSummaryItem::Footer, format, column);
}

void AddFooterSumSummary(TGridView* view, const QString& format, const TGridColumn* column)
{
    AddSummaryItem(view, TGridSummaryItem::Sum, TGridSummaryItem::Footer, format, column);
}
