#pragma once

#include "ui/widgets/GridRowsModel.h"

#include <QWidget>

class TGridTable;

// The footer row under a grid's rows: each footer summary stands under its column, following
// the column when it is moved, resized or scrolled sideways. A summary wider than its column runs
// on into the empty footer cells right of it.
class TGridFooter : public QWidget {
    Q_OBJECT
public:
    TGridFooter(TGridTable* table, const TGridColumnList& columns, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Where the footer cell under a column lies, in the footer's coordinates.
    QRect CellRect(int column) const;
    // Where the column's summary is drawn: its cell, widened over the empty cells right of it as
    // far as the text needs (only rightwards, so two summaries never share a cell).
    QRect SummaryRect(int column) const;
    // The width of a footer cell that shows the text in full.
    int TextWidth(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int ViewportLeft() const;
    bool HasSummary(int column) const;

    TGridTable* FTable;
    const TGridColumnList& FColumns;
};
