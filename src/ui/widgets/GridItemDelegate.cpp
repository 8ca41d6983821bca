/*
 * Paints each cell of a grid table itself. paint fills the background that BackgroundColor picks,
 * then hands the cell to one of three painters: the group-row strip, a centred check box, or the
 * base class for plain text. It finishes with the grid lines. initStyleOption removes selection,
 * focus, the check indicator and the background from the style option, so the base class draws
 * only text and this class owns every colour. Group rows ask the table for the expander and row
 * rectangles, so each cell of such a row draws its clipped slice of one shared picture.
 */
#include "ui/widgets/GridItemDelegate.h"

#include "ui/widgets/GridRowsModel.h"
#include "ui/widgets/GridTable.h"

#include <QPainter>

TGridItemDelegate::TGridItemDelegate(TGridTable* table) : QStyledItemDelegate(table), FTable(table) {}

void TGridItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(BoldRole).toBool())
        option->font.setBold(true);
    // The background is painted here, in the grid's own colours; the style paints only the text,
    // in the normal text colour also on selected rows.
    option->backgroundBrush = Qt::NoBrush;
    // Cleared after the base class has filled them in, so the style draws neither a highlight nor
    // a focus frame. paint still receives the view's own option, whose State_Selected
    // BackgroundColor reads.
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // Check-box cells are drawn by PaintCheckBox, so the base class is kept from drawing an
    // indicator of its own.
    option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
}

QColor TGridItemDelegate::BackgroundColor(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Precedence is selection first, then the group-row colour, then a colour the model supplies,
    // then the stripe. A selected row therefore hides its own colour.
    if (option.state & QStyle::State_Selected)
        return FLook.Selection;
    if (index.data(IsGroupRowRole).toBool())
        return FLook.GroupRow;
    const QVariant own = index.data(Qt::BackgroundRole);
    // An invalid QColor, such as a default one returned by the model's colour callback, falls
    // through to the stripes.
    if (own.isValid() && own.value<QColor>().isValid())
        return own.value<QColor>();
    // The stripe comes from row parity: row 3 with no colour of its own gets OddRow, and row 4
    // gets EvenRow.
    return index.row() % 2 == 0 ? FLook.EvenRow : FLook.OddRow;
}

void TGridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    // The background is filled before anything else, so the text, the box and the lines land on
    // top of it.
    painter->fillRect(option.rect, BackgroundColor(option, index));
    const bool groupRow = index.data(IsGroupRowRole).toBool();
    if (groupRow)
        PaintGroupRow(painter, option, index);
    else if (index.data(Qt::CheckStateRole).isValid())
        PaintCheckBox(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
    // Lines come last so no fill covers them. Group rows skip the vertical line so the strip reads
    // as one band across the row.
    PaintGridLines(painter, option.rect, groupRow);
}

// A group row is one strip across the grid: every cell paints its part of the same expander
// and text, clipped to the cell.
void TGridItemDelegate::PaintGroupRow(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    painter->save();
    painter->setClipRect(option.rect);
    // The same expander rectangle comes back for every cell of the row; the clip set above keeps
    // each cell to its own part.
    const QRect expander = FTable->ExpanderRect(index.row());
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawRect(expander.adjusted(0, 0, -1, -1));
    const int middle = expander.center().y();
    painter->drawLine(expander.left() + 2, middle, expander.right() - 2, middle);
    // The minus bar is always drawn; the vertical bar that turns it into a plus appears only while
    // the group is collapsed.
    if (!index.data(GroupExpandedRole).toBool()) {
        const int centre = expander.center().x();
        painter->drawLine(centre, expander.top() + 2, centre, expander.bottom() - 2);
    }
    QFont font = option.font;
    font.setBold(true);
    painter->setFont(font);
    const QRect row = FTable->RowRect(index.row());
    // The text starts 6 pixels right of the expander and runs to the row's end. For example,
    // expander right 20 and row right 500 give left 26 and width 474. qMax keeps the width from
    // going negative.
    const QRect textRect(expander.right() + 6, row.top(), qMax(0, row.right() - expander.right() - 6),
                         row.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void TGridItemDelegate::PaintCheckBox(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled;
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    QStyle* style = FTable->style();
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth),
                     style->pixelMetric(QStyle::PM_IndicatorHeight));
    box.rect = QRect(QPoint(0, 0), size);
    // The box uses the style's indicator size and is centred in the cell.
    box.rect.moveCenter(option.rect.center());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, FTable);
}

void TGridItemDelegate::PaintGridLines(QPainter* painter, const QRect& rect, bool groupRow) const
{
    painter->save();
    painter->setPen(FLook.GridLines);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (!groupRow)
        painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
}
