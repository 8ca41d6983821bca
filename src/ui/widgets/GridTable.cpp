/*
 * Gives every row one height, taken from a setting or from the font, and keeps the keyboard cursor
 * on columns whose first row is selectable. Group rows open and close by key, by a click on their
 * expander box, or by a double-click elsewhere on the row. A cell's tooltip shows the model's own
 * hint, or the cell's full text when it is wider than the cell. A placeholder text is painted over
 * an empty model. A TGridFrozenView made by SetFrozenColumnCount is kept in step through
 * updateGeometries and scrollTo, and its columns are pinned to the front of the header order.
 * keyPressEvent tries the installed handler first, then group keys, then Enter activation, and
 * only then QTableView.
 */
#include "ui/widgets/GridTable.h"

#include "ui/widgets/GridFrozenView.h"
#include "ui/widgets/GridRowsModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace {
// Side in pixels of the square open/close box of a group row, which ExpanderRect centres
// vertically in the row.
const int ExpanderSize = 9;
// Pixels the expander box moves right per group level; at level 2 the box starts 4 + 2 * 16 = 36
// pixels from the row strip's left edge.
const int GroupIndent = 16;
} // namespace

TGridTable::TGridTable(QWidget* parent) : QTableView(parent)
{
    setShowGrid(false); // the delegate draws the lines, in the grid's own colour
    setWordWrap(false);
    // Cells cannot be edited from the view: no click or key opens an editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next widget instead of stepping between cells.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Rows of one fixed height: thousands of rows scroll without measuring any of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // FFixedRowHeight starts at 0, so the first height follows the current font.
    ApplyRowHeight();
}

void TGridTable::SetRowHeight(int pixels)
{
    // Negative values count as 0, which makes the height follow the font again.
    FFixedRowHeight = qMax(0, pixels);
    ApplyRowHeight();
}

int TGridTable::RowHeight() const
{
    // Reads the height actually in effect, whether it is fixed or derived from the font.
    return verticalHeader()->defaultSectionSize();
}

void TGridTable::ApplyRowHeight()
{
    // Without a fixed height a row is the font's line height plus 6 pixels; a 16-pixel line gives
    // 22-pixel rows.
    const int height = FFixedRowHeight > 0 ? FFixedRowHeight : fontMetrics().height() + 6;
    QHeaderView* rows = verticalHeader();
    // The header's minimum is lowered to the new height when it is larger, and never raised, so
    // the minimum never exceeds the row height.
    rows->setMinimumSectionSize(qMin(rows->minimumSectionSize(), height));
    rows->setDefaultSectionSize(height);
}

void TGridTable::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // The base class handles the event first; a height that follows the font is then recomputed,
    // and a fixed height comes out unchanged.
    if (event->type() == QEvent::FontChange)
        ApplyRowHeight();
}

TGridRowsModel* TGridTable::RowsModel() const
{
    // Null when there is no model or the model is not a TGridRowsModel; the group features check
    // for null and then do nothing.
    return qobject_cast<TGridRowsModel*>(model());
}

void TGridTable::SetEmptyText(const QString& text)
{
    FEmptyText = text;
    // Repaints so that paintEvent draws or drops the placeholder at once.
    viewport()->update();
}

QString TGridTable::CellHint(const QPoint& viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    return CellHintOf(index, visualRect(index).width());
}

QString TGridTable::CellHintOf(const QModelIndex& index, int cellWidth) const
{
    // A point outside every cell gives an invalid index, and group rows never get a hint.
    if (!index.isValid() || index.data(IsGroupRowRole).toBool())
        return {};
    // A hint supplied by the model wins over the overflow check.
    const QString own = index.data(Qt::ToolTipRole).toString();
    if (!own.isEmpty())
        return own;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    QFont font = this->font();
    // Measures the text with the same boldness the model asks for the cell.
    font.setBold(index.data(BoldRole).toBool());
    // The room is the cell width less the style's focus-frame margin plus one on each side. A
    // 100-pixel cell with a 2-pixel margin leaves 94 pixels, so a text 95 pixels wide becomes its
    // own hint.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = cellWidth - 2 * margin;
    return QFontMetrics(font).horizontalAdvance(text) > room ? text : QString();
}

void TGridTable::SetFrozenColumnCount(int count)
{
    // Negative counts mean none. An unchanged count returns early, so the frozen view is not
    // rebuilt.
    count = qMax(0, count);
    if (count == FrozenColumnCount())
        return;
    // Any earlier frozen view is destroyed, and a new one is built for the new count; going from 2
    // to 3 replaces the view.
    delete FFrozen;
    FFrozen = nullptr;
    if (count == 0)
        return;
    // Pixel steps across, so that a column is never half under the held ones.
    setHorizontalScrollMode(ScrollPerPixel);
    FFrozen = new TGridFrozenView(this, count);
    // The viewport is placed below the frozen view among its siblings, so the held columns paint
    // over the scrolling cells.
    viewport()->stackUnder(FFrozen);
    // UniqueConnection keeps repeated calls from connecting the same slot twice. The connections
    // stay when the count drops to 0: the column loop then runs zero times, and updateGeometries
    // checks FFrozen.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TGridTable::KeepFrozenColumnsFirst,
            Qt::UniqueConnection);
    connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, &TGridTable::updateGeometries,
            Qt::UniqueConnection);
    // The held columns are put back in front before the frozen view is first shown.
    KeepFrozenColumnsFirst();
    FFrozen->Follow();
    FFrozen->show();
}

int TGridTable::FrozenColumnCount() const
{
    return FFrozen ? FFrozen->ColumnCount() : 0;
}

int TGridTable::FrozenWidth() const
{
    return FFrozen ? FFrozen->FrozenWidth() : 0;
}

// A held column dragged elsewhere goes back to its place, and no other column goes before it.
void TGridTable::KeepFrozenColumnsFirst()
{
    QHeaderView* header = horizontalHeader();
    // Columns are taken by identity, and each is moved to the visual position equal to its
    // identity. With 2 held columns, dragging column 1 to position 4 gives visualIndex(1) == 4, so
    // it is moved back to 1. Dropping another column at position 0 pushes column 0 to 1, and the
    // loop moves it back. The header count bounds the loop when there are fewer columns than held
    // ones.
    for (int column = 0; column < FrozenColumnCount() && column < header->count(); ++column) {
        if (header->visualIndex(column) != column)
            header->moveSection(header->visualIndex(column), column);
    }
}

void TGridTable::updateGeometries()
{
    // Follow runs after the base class has laid out the header and viewport, on every geometry
    // update while a frozen view exists.
    QTableView::updateGeometries();
    if (FFrozen)
        FFrozen->Follow();
}

// A cell brought into sight is not left under the held columns.
void TGridTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The horizontal position is saved before the base class scrolls, so it can be put back.
    const int across = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!FFrozen || !index.isValid())
        return;
    // Held columns are always in sight. Any sideways scroll the base class made for them is
    // undone, while its vertical scroll stays.
    if (index.column() < FrozenColumnCount()) {
        horizontalScrollBar()->setValue(across);
        return;
    }
    // If the frozen width is 120 and the target's left edge ends at 80, the bar moves back 40, so
    // the column then starts at 120, right beside the held ones.
    const int left = columnViewportPosition(index.column());
    const int frozen = FrozenWidth();
    if (left < frozen)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (frozen - left));
}

QRect TGridTable::RowRect(int row) const
{
    const QHeaderView* header = horizontalHeader();
    // Starts at the header's negative offset so the strip lines up with the scrolled columns. Its
    // width is the whole header length, including parts scrolled out of sight.
    return QRect(-header->offset(), rowViewportPosition(row), header->length(), rowHeight(row));
}

QRect TGridTable::ExpanderRect(int row) const
{
    const TGridRowsModel* rows = RowsModel();
    // Without a rows model every row counts as level 0.
    const int level = rows ? rows->GroupLevel(row) : 0;
    const QRect strip = RowRect(row);
    // The box sits 4 pixels in plus the indent, centred vertically: a 22-pixel row gives a top
    // offset of (22 - 9) / 2 = 6.
    return QRect(strip.left() + 4 + level * GroupIndent, strip.top() + (strip.height() - ExpanderSize) / 2,
                 ExpanderSize, ExpanderSize);
}

void TGridTable::ToggleGroup(int row)
{
    if (TGridRowsModel* rows = RowsModel())
        rows->SetExpanded(row, !rows->IsExpanded(row));
}

bool TGridTable::IsFocusableColumn(int column) const
{
    // Only row 0's flags are read, so every row of a column shares its first row's verdict. A
    // column with no rows, or a hidden column, never takes the focus.
    if (column < 0 || isColumnHidden(column) || !model() || model()->rowCount() == 0)
        return false;
    return model()->flags(model()->index(0, column)) & Qt::ItemIsSelectable;
}

int TGridTable::FirstFocusableColumn() const
{
    // Walks right from visual position 0, so hidden or unselectable leading columns are skipped.
    return FocusableColumnNear(horizontalHeader()->logicalIndex(0), 1);
}

int TGridTable::CellsWidth(int column, int maxRows) const
{
    const TGridRowsModel* rows = RowsModel();
    if (!rows || column < 0 || column >= rows->columnCount())
        return 0;
    QStyleOptionViewItem option;
    // Fills the option from the view's own settings, so the delegate sizes cells as it paints
    // them.
    initViewItemOption(&option);
    int width = 0;
    int measured = 0;
    // Only data rows count toward maxRows. With maxRows 200 and 10 group rows among the first 210
    // rows, all 200 data rows are still measured.
    for (int row = 0; row < rows->rowCount() && measured < maxRows; ++row) {
        if (rows->IsGroupRow(row))
            continue;
        const QModelIndex index = rows->index(row, column);
        width = qMax(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
        ++measured;
    }
    return width;
}

// The nearest focusable column from the given one (included), walking the displayed order.
int TGridTable::FocusableColumnNear(int column, int step) const
{
    const QHeaderView* header = horizontalHeader();
    // Walks visual positions one step at a time, rightwards for 1 and leftwards for -1, and stops
    // at either end. A column the header does not know has visual index -1, so the loop does not
    // run and -1 is returned.
    for (int visual = header->visualIndex(column); visual >= 0 && visual < header->count(); visual += step) {
        const int candidate = header->logicalIndex(visual);
        if (IsFocusableColumn(candidate))
            return candidate;
    }
    return -1;
}

QModelIndex TGridTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // With no current index, or one in a column that cannot take the focus, the first focusable
    // column is used instead.
    const int column = IsFocusableColumn(current.column()) ? current.column() : FirstFocusableColumn();
    const int lastRow = model() ? model()->rowCount() - 1 : -1;
    switch (cursorAction) {
    case MoveHome:
        // Home and End keep the column and jump to the first or last row. An empty model or a grid
        // with no focusable column gives an invalid index.
        return lastRow >= 0 && column >= 0 ? model()->index(0, column) : QModelIndex();
    case MoveEnd:
        return lastRow >= 0 && column >= 0 ? model()->index(lastRow, column) : QModelIndex();
    case MoveLeft:
    case MoveRight: {
        if (!current.isValid())
            break;
        // The base class picks the neighbouring column. The direction comes from comparing visual
        // positions, so the search keeps going the same way past columns that cannot take the
        // focus. When none is found, the cursor stays on the current cell.
        const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
        const int step =
            horizontalHeader()->visualIndex(next.column()) < horizontalHeader()->visualIndex(current.column())
                ? -1
                : 1;
        const int target = FocusableColumnNear(next.column(), step);
        return target >= 0 ? model()->index(current.row(), target) : current;
    }
    default:
        break;
    }
    // Vertical moves and paging are left to the base class.
    return QTableView::moveCursor(cursorAction, modifiers);
}

void TGridTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A cell that cannot be focused hands the focus to the nearest cell of its row that can.
    if (current.isValid() && selectionBehavior() == SelectItems && !IsFocusableColumn(current.column())) {
        const int column = FocusableColumnNear(current.column(), 1);
        if (column >= 0)
            selectionModel()->setCurrentIndex(model()->index(current.row(), column),
                                              QItemSelectionModel::NoUpdate);
    }
}

bool TGridTable::HandleGroupKey(QKeyEvent* event)
{
    const TGridRowsModel* rows = RowsModel();
    const int row = currentIndex().row();
    // Keys act only when the current row is a group row; otherwise false sends the key on to
    // normal handling.
    if (!rows || !rows->IsGroupRow(row))
        return false;
    switch (event->key()) {
    // On a group row, Right and Left open and close the group instead of moving the cursor.
    case Qt::Key_Right:
    case Qt::Key_Plus:
        RowsModel()->SetExpanded(row, true);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Minus:
        RowsModel()->SetExpanded(row, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ToggleGroup(row);
        return true;
    default:
        return false;
    }
}

void TGridTable::keyPressEvent(QKeyEvent* event)
{
    // A handler that returns true takes the key completely, before group keys and Enter
    // activation.
    if (FKeyHandler && FKeyHandler(event))
        return;
    if (HandleGroupKey(event)) {
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // When the model is a TGridRowsModel, group rows never get here, because HandleGroupKey
    // already took their Enter.
    if (enter && FEnterActivates && currentIndex().isValid()) {
        event->accept();
        emit RowActivated(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(event);
}

void TGridTable::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first, so the press also makes the group row current. The group toggles
    // only on a left press inside the expander box.
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index.data(IsGroupRowRole).toBool() &&
        ExpanderRect(index.row()).contains(event->position().toPoint()))
        ToggleGroup(index.row());
}

void TGridTable::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.data(IsGroupRowRole).toBool()) {
        // A double-click on the expander box is left alone, because its first press already
        // toggled the group in mousePressEvent.
        if (!ExpanderRect(index.row()).contains(event->position().toPoint()))
            ToggleGroup(index.row());
        return;
    }
    // A double-click outside any cell reports -1 for both row and column.
    emit CellDoubleClicked(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
}

void TGridTable::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // The placeholder shows only when a text is set, a model exists, and the model has no rows at
    // all, group rows included.
    if (FEmptyText.isEmpty() || !model() || model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The text is centred across the viewport, 4 pixels in from each side and 8 pixels below the
    // top.
    const QRect area = viewport()->rect().adjusted(4, 8, -4, 0);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, FEmptyText);
}

bool TGridTable::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // With cell hints off the hint is always empty, so any tooltip already showing is hidden.
        const QString hint = FCellHints ? CellHint(help->pos()) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(indexAt(help->pos())));
        // Tooltip events are consumed here in every case, so the base class's own tooltip handling
        // never runs.
        return true;
    }
    return QTableView::viewportEvent(event);
}
