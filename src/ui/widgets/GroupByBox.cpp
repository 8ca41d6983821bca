/*
 * Holds the grouping column identities, draws each as a header-styled item whose caption comes
 * from the grid's column list by identity, and asks for a column to be ungrouped when a press on
 * its item is released outside the box. The column list is held by reference, so it must outlive
 * the box.
 */
#include "ui/widgets/GroupByBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

TGroupByBox::TGroupByBox(const TGridColumnList& columns, QWidget* parent) : QWidget(parent), FColumns(columns)
{
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void TGroupByBox::SetGroupColumns(const QVector<int>& columns)
{
    FGroupColumns = columns;
    update();
}

void TGroupByBox::SetHintText(const QString& text)
{
    FHintText = text;
    update();
}

QString TGroupByBox::Caption(int column) const
{
    // An identity outside the column list gives an empty caption instead of an out-of-range
    // access.
    return column >= 0 && column < int(FColumns.size()) ? FColumns[column]->Caption() : QString();
}

QSize TGroupByBox::sizeHint() const
{
    return QSize(100, 2 * fontMetrics().height() + 12);
}

// Items step down a little per level, as the groups nest.
QRect TGroupByBox::ItemRect(int column) const
{
    const int height = fontMetrics().height() + 8;
    int left = 8;
    // Each item is its caption width plus 20, with 10 pixels between items, and odd levels sit 4
    // pixels lower; captions 50 and 30 wide give items at x=8 (width 70, y=4) and x=88 (width 50,
    // y=8).
    for (int level = 0; level < FGroupColumns.size(); ++level) {
        const int width = fontMetrics().horizontalAdvance(Caption(FGroupColumns[level])) + 20;
        if (FGroupColumns[level] == column)
            return QRect(left, 4 + (level % 2) * 4, width, height);
        left += width + 10;
    }
    return {};
}

void TGroupByBox::SetDropHighlight(bool on)
{
    FDropHighlight = on;
    update();
}

void TGroupByBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (FDropHighlight) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    // With no grouping only the hint text is drawn.
    if (FGroupColumns.isEmpty()) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, FHintText);
        return;
    }
    for (int column : FGroupColumns) {
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = ItemRect(column);
        option.text = Caption(column);
        option.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

void TGroupByBox::mousePressEvent(QMouseEvent* event)
{
    // Reset first so a press outside every item leaves nothing to ungroup.
    FPressedColumn = -1;
    for (int column : FGroupColumns) {
        if (ItemRect(column).contains(event->position().toPoint()))
            FPressedColumn = column;
    }
}

void TGroupByBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is cleared on every release, and only a release outside the box (a drag out)
    // ungroups.
    const int column = std::exchange(FPressedColumn, -1);
    if (column >= 0 && !rect().contains(event->position().toPoint()))
        emit UngroupRequested(column);
}
