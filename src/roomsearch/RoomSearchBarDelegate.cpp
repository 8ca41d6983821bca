#include "roomsearch/RoomSearchBarDelegate.h"

#include "ui/widgets/GridRowsModel.h"
#include "ui/widgets/GridTable.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const int BarMargin = 8; // above and below the bar
const int EndInset = 4;  // between a bar's rounded end and the cell's edge
const int Radius = 7;
const int TextPadding = 6;
const int ArrowRoom = 8; // kept free for the mark of a stay that runs on past the nights shown

} // namespace

TRoomSearchBarDelegate::TRoomSearchBarDelegate(TGridTable* table, std::function<TBarPart(int, int)> part)
    : TGridItemDelegate(table), FBarTable(table), FPart(std::move(part))
{
}

TBarPart TRoomSearchBarDelegate::PartAt(const QModelIndex& index) const
{
    const auto* rows = qobject_cast<const TGridRowsModel*>(index.model());
    const int record = rows ? rows->RecordAt(index.row()) : -1;
    return record >= 0 ? FPart(record, index.column()) : TBarPart();
}

int TRoomSearchBarDelegate::NameIndentLeft(const TBarPart& part)
{
    return TextPadding + (part.ContinuesBefore ? ArrowRoom : 0);
}

int TRoomSearchBarDelegate::NameIndentRight(const TBarPart& part)
{
    return TextPadding + (part.ContinuesAfter ? ArrowRoom : 0);
}

// The text's width is fractional and its cutting compares the exact width: one pixel more for the
// rounding.
int TRoomSearchBarDelegate::NameWidth(const TBarPart& part, const QFont& font)
{
    return NameIndentLeft(part) + QFontMetrics(font).horizontalAdvance(part.Guest) + 1 +
           NameIndentRight(part);
}

void TRoomSearchBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const TBarPart part = PartAt(index);
    if (!part.Booked) {
        TGridItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setClipRect(option.rect);
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected               ? Look().Selection
                                   : index.row() % 2 == 0 ? Look().EvenRow
                                                          : Look().OddRow);

    // The bar as one rounded shape, reaching past the cell where it goes on, cut by the clip.
    const QRect cell = option.rect;
    QRect bar = cell.adjusted(0, BarMargin, 0, -BarMargin);
    bar.setLeft(part.Starts ? cell.left() + EndInset : cell.left() - 2 * Radius);
    bar.setRight(part.Ends ? cell.right() - EndInset : cell.right() + 2 * Radius);
    const QColor fill = index.data(Qt::BackgroundRole).value<QColor>();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(fill.darker(150), 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(bar).adjusted(0.5, 0.5, -0.5, -0.5), Radius, Radius);

    // A stay that runs on past the nights shown says so with a pointed end.
    painter->setBrush(fill.darker(150));
    painter->setPen(Qt::NoPen);
    const int middle = bar.center().y();
    if (part.ContinuesBefore && index.column() == part.FirstColumn) {
        const QPointF tip(cell.left() + 2, middle);
        painter->drawPolygon(
            QPolygonF({tip, QPointF(tip.x() + 6, middle - 6), QPointF(tip.x() + 6, middle + 6)}));
    }
    if (part.ContinuesAfter && index.column() == part.LastColumn) {
        const QPointF tip(cell.right() - 2, middle);
        painter->drawPolygon(
            QPolygonF({tip, QPointF(tip.x() - 6, middle - 6), QPointF(tip.x() - 6, middle + 6)}));
    }

    // The name once, from the bar's first night shown, each cell painting its part of it.
    const int first = FBarTable->columnViewportPosition(part.FirstColumn);
    const int last =
        FBarTable->columnViewportPosition(part.LastColumn) + FBarTable->columnWidth(part.LastColumn);
    const int left = first + NameIndentLeft(part);
    const int right = last - NameIndentRight(part);
    if (right > left) {
        QStyleOptionViewItem look = option;
        initStyleOption(&look, index);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(look.font);
        const QString text = QFontMetrics(look.font).elidedText(part.Guest, Qt::ElideRight, right - left);
        painter->drawText(QRect(left, bar.top(), right - left, bar.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
    }

    // The grid's lines: under the row, and between nights only where a bar ends.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Look().GridLines);
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    if (index.column() == part.LastColumn)
        painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->restore();
}
