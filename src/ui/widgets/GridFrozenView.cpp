/*
 * A QTableView laid over the table's left edge, showing its first FColumnCount columns. It shares
 * the table's model and selection model, so data and selection match in both. Vertical scrolling
 * is linked both ways, while the horizontal bar is pinned at 0. Column widths flow both ways
 * between the two headers. Follow copies the table's delegate, row height, widths, header height
 * and geometry; the constructor does not call it, so the owner must. Mouse, wheel, context-menu
 * and tooltip events are handed to the table or answered for it.
 */
#include "ui/widgets/GridFrozenView.h"

#include "ui/widgets/GridHeader.h"
#include "ui/widgets/GridRowsModel.h"
#include "ui/widgets/GridTable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

TGridFrozenView::TGridFrozenView(TGridTable* table, int columnCount)
    : QTableView(table), FTable(table), FColumnCount(columnCount)
{
    // The grid's own header kind, which does not measure every column for its height.
    setHorizontalHeader(new TGridHeader(this));
    setModel(table->model());
    // setModel comes first, as a selection model must belong to the view's model; sharing it
    // highlights a selected row in both views.
    setSelectionModel(table->selectionModel());
    setSelectionBehavior(table->selectionBehavior());
    setSelectionMode(table->selectionMode());
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No focus here, so the keyboard always stays with the table.
    setFocusPolicy(Qt::NoFocus);
    // The table scrolls; this view only follows it up and down.
    setAutoScroll(false);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(table->verticalScrollMode());
    verticalHeader()->hide();
    // Fixed rows: Follow copies the table's default row height, which is what lines the rows up.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Only the held columns are ever in sight: the view is as wide as they are, so the columns
    // after them need not be hidden one by one.
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(table->horizontalHeader()->defaultAlignment());
    horizontalHeader()->setSortIndicatorShown(table->horizontalHeader()->isSortIndicatorShown());
    // Clickable so HeaderClicked can sort, though sections cannot be moved here.
    horizontalHeader()->setSectionsClickable(true);

    QHeaderView* tableHeader = table->horizontalHeader();
    // The bars are linked in both directions; QScrollBar::setValue with an unchanged value emits
    // nothing, so the pair does not loop.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, table->verticalScrollBar(),
            &QScrollBar::setValue);
    // The bar is hidden but could still be moved; any nonzero value is put back to 0 so the held
    // columns never shift.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0)
            horizontalScrollBar()->setValue(0);
    });
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    // Only held columns matter; Follow then redoes the view's width and placement.
    connect(tableHeader, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < FColumnCount) {
            setColumnWidth(column, size);
            Follow();
        }
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Comparing with the table's width ends the round trip: the table's resize comes back
        // through the handler above with the same size. Hidden table columns are left alone.
        if (column < FColumnCount && !FTable->isColumnHidden(column) && FTable->columnWidth(column) != size)
            FTable->setColumnWidth(column, size);
    });
    connect(tableHeader, &QHeaderView::sortIndicatorChanged, horizontalHeader(),
            &QHeaderView::setSortIndicator);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGridFrozenView::HeaderClicked);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit FTable->horizontalHeader()->customContextMenuRequested(pos); });
    // Starts from the table's current indicator; later changes arrive through the
    // sortIndicatorChanged link.
    horizontalHeader()->setSortIndicator(tableHeader->sortIndicatorSection(),
                                         tableHeader->sortIndicatorOrder());
}

int TGridFrozenView::FrozenWidth() const
{
    int width = 0;
    // Bounded by the table's column count, so a larger FColumnCount only sums the columns that
    // exist.
    for (int column = 0; column < FColumnCount && column < FTable->horizontalHeader()->count(); ++column) {
        if (!FTable->isColumnHidden(column))
            width += FTable->columnWidth(column);
    }
    return width;
}

void TGridFrozenView::Follow()
{
    // The table's delegate is shared so held cells paint like the rest; it is set only when it
    // differs.
    if (itemDelegate() != FTable->itemDelegate())
        setItemDelegate(FTable->itemDelegate());
    verticalHeader()->setDefaultSectionSize(FTable->verticalHeader()->defaultSectionSize());
    const QHeaderView* tableHeader = FTable->horizontalHeader();
    for (int column = 0; column < FColumnCount && column < horizontalHeader()->count(); ++column) {
        const bool hidden = FTable->isColumnHidden(column);
        if (isColumnHidden(column) != hidden)
            setColumnHidden(column, hidden);
        if (!hidden && columnWidth(column) != FTable->columnWidth(column))
            setColumnWidth(column, FTable->columnWidth(column));
    }
    horizontalHeader()->setContextMenuPolicy(tableHeader->contextMenuPolicy());
    // Same header height as the table, so both views' rows start at the same y; 0 while the
    // table's header is hidden.
    horizontalHeader()->setFixedHeight(tableHeader->isHidden() ? 0 : tableHeader->height());
    horizontalHeader()->setVisible(!tableHeader->isHidden());
    const int width = FrozenWidth();
    // With every held column hidden the view is hidden instead of left as an empty strip.
    setVisible(width > 0);
    const int frame = FTable->frameWidth();
    // Inside the table's frame and right of its vertical header. A frame of 1, a vertical header
    // of 30 and columns of 80 and 60 give x 31, y 1, width 140. The height covers header and
    // viewport but not the horizontal scroll bar.
    setGeometry(frame + FTable->verticalHeader()->width(), frame, width,
                FTable->viewport()->height() + (tableHeader->isHidden() ? 0 : tableHeader->height()));
    // Matches the position now; the scroll-bar link only carries later changes.
    verticalScrollBar()->setValue(FTable->verticalScrollBar()->value());
}

void TGridFrozenView::wheelEvent(QWheelEvent* event)
{
    // The table does the scrolling, and the vertical link brings this view along.
    QApplication::sendEvent(FTable->viewport(), event);
}

// The table has the focus whatever was clicked, as the held columns are a part of it.
void TGridFrozenView::mousePressEvent(QMouseEvent* event)
{
    FTable->setFocus(Qt::MouseFocusReason);
    // Focus first, then the usual handling selects through the shared selection model.
    QTableView::mousePressEvent(event);
}

// A double-click and a hint are the table's, for the cell under the mouse; a right click opens
// the table's menu.
bool TGridFrozenView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        const QModelIndex index = indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Group rows are excluded; the event is consumed even off any cell, so no default
        // double-click handling runs here.
        if (index.isValid() && !index.data(IsGroupRowRole).toBool())
            emit FTable->CellDoubleClicked(index.row(), index.column());
        return true;
    }
    case QEvent::ContextMenu: {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        // A new event at the table viewport's coordinates, worked out from the global position,
        // since the held columns lie over the table.
        QContextMenuEvent moved(menu->reason(), FTable->viewport()->mapFromGlobal(menu->globalPos()),
                                menu->globalPos(), menu->modifiers());
        return QApplication::sendEvent(FTable->viewport(), &moved);
    }
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString hint =
            FTable->CellHints() ? FTable->CellHintOf(index, visualRect(index).width()) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(index));
        return true;
    }
    default:
        return QTableView::viewportEvent(event);
    }
}

// Sorting by a held column, as a click on the table's own header sorts.
void TGridFrozenView::HeaderClicked(int column)
{
    QHeaderView* tableHeader = FTable->horizontalHeader();
    if (!FTable->isSortingEnabled())
        return;
    // Ascending by this column becomes descending; any other column, or descending, becomes
    // ascending. The table header's indicator change sorts the table and is copied back to this
    // header.
    const Qt::SortOrder order = tableHeader->sortIndicatorSection() == column &&
                                        tableHeader->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    tableHeader->setSortIndicator(column, order);
}
