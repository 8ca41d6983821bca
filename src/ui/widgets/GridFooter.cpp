/*
 * Paints the footer row under a grid table: each column's footer text from the rows model, in a
 * sunken panel placed from the table header's section geometry. Every cell rectangle is worked out
 * anew at paint time, so a header resize, move, geometry change or sideways scroll only needs a
 * repaint. SummaryRect widens a cell over neighbouring cells without a summary when its text needs
 * the room.
 */
#include "ui/widgets/GridFooter.h"

#include "ui/widgets/GridTable.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <qdrawutil.h>

namespace {
const int PanelInset = 1; // between the cell's edge and its sunken panel
const int TextInset = 4;  // between the cell's edge and the text
} // namespace

TGridFooter::TGridFooter(TGridTable* table, const TGridColumnList& columns, QWidget* parent)
    : QWidget(parent), FTable(table), FColumns(columns)
{
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    QHeaderView* header = table->horizontalHeader();
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize TGridFooter::sizeHint() const
{
    // One text line plus 10 pixels; CellRect leaves 2 above and below, so a font 16 high gives a
    // footer of 26 with cells 22 high. The width is only a hint.
    return QSize(100, fontMetrics().height() + 10);
}

// The table's rows start right of its frame; the footer lines its cells up with them.
int TGridFooter::ViewportLeft() const
{
    // Both are mapped to the window and subtracted, so the offset holds whatever widgets lie
    // between footer and table.
    return FTable->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
}

QRect TGridFooter::CellRect(int column) const
{
    const QHeaderView* header = FTable->horizontalHeader();
    // An unknown or hidden column gives an empty rect, which callers take as nothing to draw.
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return {};
    // sectionViewportPosition already allows for the sideways scroll, so a cell scrolled off to
    // the left gets a negative x and is clipped in paintEvent.
    return QRect(ViewportLeft() + header->sectionViewportPosition(column), 2, header->sectionSize(column),
                 height() - 4);
}

// The advance is rounded while the text is cut at its exact width: one pixel more for that.
int TGridFooter::TextWidth(const QString& text) const
{
    // A text advance of 50 gives 50 + 1 + 8 = 59.
    return fontMetrics().horizontalAdvance(text) + 1 + 2 * TextInset;
}

bool TGridFooter::HasSummary(int column) const
{
    const TGridRowsModel* rows = FTable->RowsModel();
    return rows && !rows->FooterText(column).isEmpty();
}

QRect TGridFooter::SummaryRect(int column) const
{
    QRect rect = CellRect(column);
    // Columns past the footer's column list are returned unwidened.
    if (rect.isEmpty() || column >= int(FColumns.size()))
        return rect;
    const int needed = TextWidth(FTable->RowsModel()->FooterText(column));
    const QHeaderView* header = FTable->horizontalHeader();
    // Walks right in visual order, skipping hidden columns. It stops when wide enough, at a column
    // with its own summary, or at the last section. Needing 120 from a 60 cell, empty neighbours
    // of 50 and 40 give 110, then 150.
    for (int visual = header->visualIndex(column) + 1; rect.width() < needed && visual < header->count();
         ++visual) {
        const int beside = header->logicalIndex(visual);
        if (header->isSectionHidden(beside))
            continue;
        if (HasSummary(beside))
            break;
        rect = rect.united(CellRect(beside));
    }
    return rect;
}

void TGridFooter::paintEvent(QPaintEvent*)
{
    const TGridRowsModel* rows = FTable->RowsModel();
    if (!rows)
        return;
    QPainter painter(this);
    // Clipped to the viewport's horizontal span, so panels scrolled under the vertical header or
    // past the right edge are cut off there.
    painter.setClipRect(QRect(ViewportLeft(), 0, FTable->viewport()->width(), height()));
    for (int column = 0; column < int(FColumns.size()); ++column) {
        const QString text = rows->FooterText(column);
        if (text.isEmpty())
            continue;
        const QRect cell = SummaryRect(column);
        if (cell.isEmpty())
            continue;
        qDrawShadePanel(&painter, cell.adjusted(PanelInset, 0, -PanelInset, 0), palette(), true, 1);
        const QRect textRect = cell.adjusted(TextInset, 0, -TextInset, 0);
        const Qt::Alignment horizontal = FColumns[column]->Alignment() & Qt::AlignHorizontal_Mask;
        // Elided to the possibly widened text rect; the column gives the horizontal alignment,
        // vertical is always centred.
        painter.drawText(textRect, horizontal | Qt::AlignVCenter,
                         fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}
