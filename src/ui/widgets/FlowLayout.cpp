/*
 * Flows layout items left to right and starts a new row when the next item would pass the right
 * edge. Arrange both measures for heightForWidth and places for setGeometry, so the height
 * reported for a width is the one the placing then uses. The layout owns its items and deletes
 * them when destroyed; hidden items (isEmpty) take no room.
 */
#include "ui/widgets/FlowLayout.h"

#include <QWidget>

TFlowLayout::TFlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), FHorizontalSpacing(horizontalSpacing), FVerticalSpacing(verticalSpacing)
{
    // Margins start at zero rather than at the style's default.
    setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout()
{
    // takeAt removes the item from the list, so the loop ends when it returns null on an empty
    // list.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem* item)
{
    FItems.append(item);
}

QLayoutItem* TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < FItems.size() ? FItems.takeAt(index) : nullptr;
}

int TFlowLayout::heightForWidth(int width) const
{
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize TFlowLayout::minimumSize() const
{
    // As narrow as its widest item; as high as the rows that width needs.
    QSize size;
    for (const QLayoutItem* item : FItems)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize TFlowLayout::sizeHint() const
{
    // Everything in one row.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : FItems) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? FHorizontalSpacing : 0) + item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void TFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int TFlowLayout::Arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : FItems) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // The x > area.x() test keeps an item wider than the whole area on a row of its own
        // instead of wrapping before it. For an area from 0 to 99, with x at 60 and an item 50
        // wide, 60 + 50 > 100, so it moves down.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + FVerticalSpacing;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), hint));
        // Spacing follows every item, even the last on a row; the wrap test uses only the item's
        // own right edge, so trailing spacing never forces a wrap.
        x += hint.width() + FHorizontalSpacing;
        rowHeight = qMax(rowHeight, hint.height());
    }
    const QMargins margins = contentsMargins();
    // Height counted from the rect's top, margins included: with no visible items it is just the
    // top plus bottom margin.
    return y + rowHeight - rect.y() + margins.bottom();
}
