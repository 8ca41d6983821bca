#pragma once

#include <QString>

class TGridColumn;
class TGridView;

// Summary items the list sections put on their grids. Each call appends one item; the format is
// a numeric display format such as ",0 Reservation(s)". Group summaries show in every group row
// (only while rows are grouped), footer summaries in the footer cell under their column (only
// while the grid shows its footer).

// The number of rows in each group.
void AddGroupCountSummary(TGridView* view, const QString& format);
// The sum of the column over each group.
void AddGroupSumSummary(TGridView* view, const QString& format, const TGridColumn* column);
// The number of rows, under the column.
void AddFooterCountSummary(TGridView* view, const QString& format, const TGridColumn* column);
// The sum of the column over all rows, under that column.
void AddFooterSumSummary(TGridView* view, const QString& format, const TGridColumn* column);
