/*
 * Stacks a group-by box, a TGridTable and a footer. A TGridRowsModel stands between the caller's
 * item model and the table, and grouping, sorting, record filtering and summaries are handed to
 * it. Columns live in FColumns, indexed by identity, which is also the model's logical column.
 * Widths are kept both in each column's FWidth and in the header's section sizes, and
 * FApplyingWidths tells the view's own resizes apart from the user's. With auto width on,
 * FitColumns sizes every visible section from measured content (ColumnFloors) and proportional
 * shares (ShareRoom). The focused record and column are saved before a model reset and restored
 * after it, and FocusedRecordChanged is emitted once per change, never while an update lock is
 * open.
 */
#include "ui/widgets/GridView.h"

#include "store/CustomDataSource.h"
#include "ui/UiColors.h"
#include "ui/UiUtils.h"
#include "ui/widgets/GridFooter.h"
#include "ui/widgets/GridHeader.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GroupByBox.h"

#include <QEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// The least width of any column, and also the floor for each column right of a user-resized one in
// AbsorbResize.
const int MinimumColumnWidth = 8;
// The rows measured for a column's content width: enough for every row of a day's lists, few
// enough that a reload of a long list stays quick.
const int MeasuredRows = 200;
// A longer text than this many average characters does not widen its column further.
const int LongestMeasuredText = 40;

TCustomDataSource* AsDataSource(QAbstractItemModel* model)
{
    // Null when the model is not a TCustomDataSource; BeginUpdate then locks only the rows model.
    return qobject_cast<TCustomDataSource*>(model);
}
} // namespace

TGridView::TGridView(QWidget* parent) : QWidget(parent)
{
    // The rows model and group box are built on FColumns before any column exists, which is why
    // the destructor frees them before the column list goes.
    FRows = new TGridRowsModel(FColumns, this);
    FGroupByBox = new TGroupByBox(FColumns, this);
    FTable = new TGridTable(this);
    FHeader = new TGridHeader(FTable);
    FTable->setHorizontalHeader(FHeader);
    FTable->setModel(FRows);
    FDelegate = new TGridItemDelegate(FTable);
    FTable->setItemDelegate(FDelegate);
    FFooter = new TGridFooter(FTable, FColumns, this);
    // Column headers dragged out of the header are dropped on the group-by box.
    FHeader->SetGroupDropTarget(FGroupByBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FGroupByBox);
    layout->addWidget(FTable, 1);
    layout->addWidget(FFooter);
    // Both start hidden until SetShowGroupByBox or SetShowFooter shows them.
    FGroupByBox->hide();
    FFooter->hide();

    SetLook({ColorFromBGR(clGridEvenRow), ColorFromBGR(clGridOddRow), ColorFromBGR(clGridEvenRow),
             ColorFromBGR(clGridSelection), ColorFromBGR(clGridLines)});
    // The grid's own texts, replaceable per language like every other text.
    SetEmptyText(GetCaptionText("GridView", "EmptyText", "<No data to display>"));
    SetGroupByBoxText(
        GetCaptionText("GridView", "GroupByBox", "Drag a column header here to group by that column"));
    SetSelectionMode(TGridSelectionMode::WholeRow);
    SetColumnsMovable(true);
    // Section -1 clears the sort indicator, so the grid starts unsorted.
    FHeader->setSortIndicator(-1, Qt::AscendingOrder);
    ConnectParts();
}

TGridView::~TGridView()
{
    // The data source may outlive the grid or go first; either way the grid stops listening.
    FRows->SetSourceModel(nullptr);
    // The parts read the column list, which goes before QWidget would free them.
    delete FTable;
    delete FFooter;
    delete FGroupByBox;
    // The rows model goes after the table, footer and group box that were built on it.
    delete FRows;
}

void TGridView::ConnectParts()
{
    // User resizes reach SectionResized, which records chosen widths.
    connect(FHeader, &QHeaderView::sectionResized, this, &TGridView::SectionResized);
    connect(FHeader, &TGridHeader::ColumnDroppedForGrouping, this, &TGridView::GroupByColumn);
    connect(FGroupByBox, &TGroupByBox::UngroupRequested, this, &TGridView::UngroupColumn);
    connect(FHeader, &TGridHeader::DropTargetHovered, FGroupByBox, &TGroupByBox::SetDropHighlight);
    connect(FRows, &TGridRowsModel::SummariesChanged, FFooter, qOverload<>(&QWidget::update));
    // The save before a reset and the restore after it form one pair; the restore reads what the
    // save stored.
    connect(FRows, &QAbstractItemModel::modelAboutToBeReset, this, &TGridView::RememberFocusBeforeReset);
    connect(FRows, &QAbstractItemModel::modelReset, this, &TGridView::RestoreFocusAfterReset);
    // Every content signal ends in ContentMayHaveChanged, which folds a burst of them into one
    // queued refit.
    const auto textsChanged = [this] { ContentMayHaveChanged(); };
    // Qt calls direct connections in the order they were made, so on a reset the focus is restored
    // before the refit is queued.
    connect(FRows, &QAbstractItemModel::modelReset, this, textsChanged);
    connect(FRows, &QAbstractItemModel::layoutChanged, this, textsChanged);
    connect(FRows, &QAbstractItemModel::dataChanged, this, textsChanged);
    connect(FRows, &QAbstractItemModel::rowsInserted, this, textsChanged);
    connect(FRows, &QAbstractItemModel::rowsRemoved, this, textsChanged);
    connect(FRows, &QAbstractItemModel::headerDataChanged, this, textsChanged);
    connect(FRows, &TGridRowsModel::SummariesChanged, this, textsChanged);
    // Only a change of row notifies: moving across columns within a row does not.
    connect(FTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { NotifyFocusedRecord(); });
    connect(FTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TGridView::SelectionChanged);
    connect(FTable, &TGridTable::CellDoubleClicked, this, [this](int row, int column) {
        // Both signals are sent for one double-click, the row signal first.
        emit RowDoubleClicked(RecordAtRow(row));
        emit CellDoubleClicked(RecordAtRow(row), column);
    });
    connect(FTable, &TGridTable::RowActivated, this, [this](int row) {
        // Enter on a group row is not reported as a double-click.
        if (IsGroupRow(row))
            return;
        emit RowDoubleClicked(RecordAtRow(row));
        // Enter has no mouse position, so the column comes from the current cell.
        emit CellDoubleClicked(RecordAtRow(row), FTable->currentIndex().column());
    });
    // Viewport resizes reach eventFilter, which refits the columns.
    FTable->viewport()->installEventFilter(this);
}

// --- data source --------------------------------------------------------------------------

void TGridView::SetDataSource(QAbstractItemModel* model)
{
    FRows->SetSourceModel(model);
}

QAbstractItemModel* TGridView::DataSource() const
{
    return FRows->SourceModel();
}

// --- columns ------------------------------------------------------------------------------

TGridColumn* TGridView::AddColumn(const QString& name, const QString& caption, int width)
{
    TGridColumn* column = NewColumn(name, caption, width);
    // Each AddColumn announces a range of one identity, then either refits every column or sets
    // this one section's width.
    FRows->ColumnsAppended(column->Identity(), column->Identity());
    ApplyColumnWidth(*column);
    return column;
}

QVector<TGridColumn*> TGridView::AddColumns(const QStringList& names, int width)
{
    QVector<TGridColumn*> added;
    for (const QString& name : names)
        added << NewColumn(name, QString(), width);
    // An empty list changes nothing.
    if (added.isEmpty())
        return added;
    // One append notice covers the whole batch.
    FRows->ColumnsAppended(added.first()->Identity(), added.last()->Identity());
    // Cached text widths are dropped, so every column is measured afresh.
    FTextsWidths.clear();
    if (FAutoWidth) {
        // With auto width one fit covers all new columns, instead of one fit per column as
        // AddColumn does.
        FitColumns();
    } else {
        for (TGridColumn* column : added)
            SetSectionWidth(column->Identity(), width);
    }
    return added;
}

TGridColumn* TGridView::NewColumn(const QString& name, const QString& caption, int width)
{
    // A new column's identity is its position in FColumns. The list only grows at the end or is
    // cut from a tail, so identity and index stay equal.
    FColumns.push_back(std::make_unique<TGridColumn>(this, int(FColumns.size()), name, caption));
    TGridColumn* column = FColumns.back().get();
    // Only FWidth is set here; the callers apply it to the header.
    column->FWidth = width;
    return column;
}

void TGridView::RemoveColumnsFrom(int identity)
{
    const int last = int(FColumns.size()) - 1;
    // Identities outside the list are ignored.
    if (identity < 0 || identity > last)
        return;
    // Grouping and sorting on the removed columns are dropped while those columns still exist.
    // With columns 0 to 5 and grouping {4, 1}, removing from 3 leaves grouping {1}.
    QVector<int> grouping = FRows->GroupColumns();
    grouping.erase(
        std::remove_if(grouping.begin(), grouping.end(), [identity](int c) { return c >= identity; }),
        grouping.end());
    ApplyGrouping(grouping);
    if (FRows->SortColumn() >= identity)
        ClearSorting();
    FRows->ColumnsRemoved(identity, last);
    // The resize frees the TGridColumn objects of the removed identities.
    FColumns.resize(identity);
    FTextsWidths.clear();
    FitColumns();
}

TGridColumn* TGridView::Column(int identity) const
{
    return identity >= 0 && identity < int(FColumns.size()) ? FColumns[identity].get() : nullptr;
}

TGridColumn* TGridView::ColumnByName(const QString& name) const
{
    for (const auto& column : FColumns) {
        // Names match without regard to case, and among duplicates the first match wins.
        if (column->Name().compare(name, Qt::CaseInsensitive) == 0)
            return column.get();
    }
    return nullptr;
}

QVector<int> TGridView::VisibleColumns() const
{
    QVector<int> columns;
    // Identities come back in displayed order, with hidden columns skipped.
    for (int visual = 0; visual < FHeader->count(); ++visual) {
        const int column = FHeader->logicalIndex(visual);
        if (!FHeader->isSectionHidden(column))
            columns << column;
    }
    return columns;
}

void TGridView::MoveColumn(int identity, int visualIndex)
{
    // Unknown identities are ignored. The target is a position in the displayed order, counting
    // hidden columns.
    if (Column(identity))
        FHeader->moveSection(FHeader->visualIndex(identity), visualIndex);
}

void TGridView::SetFrozenColumnCount(int count)
{
    FTable->SetFrozenColumnCount(count);
}

int TGridView::FrozenColumnCount() const
{
    return FTable->FrozenColumnCount();
}

int TGridView::ColumnCount() const
{
    return int(FColumns.size());
}

QString TGridView::ColumnName(int index) const
{
    const TGridColumn* column = Column(index);
    return column ? column->Name() : QString();
}

int TGridView::ColumnWidth(int index) const
{
    const TGridColumn* column = Column(index);
    return column ? column->Width() : 0;
}

void TGridView::SetColumnWidth(int index, int width)
{
    if (TGridColumn* column = Column(index)) {
        // Any width other than DefaultWidth counts as chosen by the user, and ColumnFloors then
        // caps the column's floors at it.
        column->FWidthChosen = width != DefaultWidth;
        column->SetWidth(width);
    }
}

int TGridView::ContentWidth(int identity) const
{
    // The wider of the measured cells and footer and the header's size hint; 0 for an unknown
    // identity.
    return Column(identity) ? qMax(TextsWidth(identity), HeaderWidth(identity)) : 0;
}

int TGridView::TextsWidth(int identity) const
{
    // Widths are cached per identity until ContentMayHaveChanged, AddColumns or RemoveColumnsFrom
    // clears the cache.
    const auto known = FTextsWidths.constFind(identity);
    if (known != FTextsWidths.constEnd())
        return *known;
    int width = FTable->CellsWidth(identity, MeasuredRows);
    // The footer text counts only while the footer is shown.
    const QString footer = FFooter->isHidden() ? QString() : FRows->FooterText(identity);
    if (!footer.isEmpty())
        width = qMax(width, FFooter->TextWidth(footer));
    // Caps cell and footer widths only, not the header: with an average character width of 7 the
    // cap is 280 pixels.
    width = qMin(width, LongestMeasuredText * FTable->fontMetrics().averageCharWidth());
    FTextsWidths.insert(identity, width);
    return width;
}

int TGridView::HeaderWidth(int identity) const
{
    return FHeader->isSectionHidden(identity) ? 0 : qMax(0, FHeader->sectionSizeHint(identity));
}

// The rows' texts changed: their widths are measured again, once, after the burst of changes
// that a reload or an edit brings.
void TGridView::ContentMayHaveChanged()
{
    // Every call clears the cache, but only the first one queues a refit. Later calls before the
    // event loop runs find FRefitPending set, so a reset followed by dataChanged refits once.
    FTextsWidths.clear();
    if (FRefitPending)
        return;
    FRefitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FRefitPending = false;
            FitColumns();
            // Sent after each queued refit, even with auto width off, when FitColumns returns
            // early.
            emit ContentWidthsChanged();
        },
        Qt::QueuedConnection);
}

void TGridView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ContentMayHaveChanged();
    QWidget::changeEvent(event);
}

// While the columns fill the width, a column's width is the share it asks for; the pixels it gets
// follow from the grid's width, which is not the column's setting (and is nothing before the
// grid is first shown).
int TGridView::ColumnDisplayWidth(const TGridColumn& column) const
{
    const int identity = column.Identity();
    // With auto width off and the section shown, the header's live size is the width. Otherwise
    // FWidth is used, which under auto width holds the column's proportional share.
    if (!FAutoWidth && identity < FHeader->count() && !FHeader->isSectionHidden(identity))
        return FHeader->sectionSize(identity);
    return column.FWidth;
}

void TGridView::ApplyColumnWidth(TGridColumn& column)
{
    // Under auto width every column is refitted; otherwise only this section is sized.
    if (FAutoWidth)
        FitColumns();
    else
        SetSectionWidth(column.Identity(), column.FWidth);
}

void TGridView::ApplyColumnVisibility(TGridColumn& column)
{
    const int identity = column.Identity();
    // An unchanged state returns before any resize or refit.
    if (FHeader->isSectionHidden(identity) == !column.Visible())
        return;
    if (!column.Visible())
        column.FWidth = ColumnDisplayWidth(column);
    FApplyingWidths = true; // hiding resizes the section to nothing, which is no width of the column's
    FHeader->setSectionHidden(identity, !column.Visible());
    FApplyingWidths = false;
    // A column shown again gets its width back. The refit that follows runs in either case, and
    // does nothing when auto width is off.
    if (column.Visible())
        ApplyColumnWidth(column);
    FitColumns();
}

int TGridView::ColumnVisualIndex(const TGridColumn& column) const
{
    return FHeader->visualIndex(column.Identity());
}

void TGridView::ColumnLookChanged(const TGridColumn& column)
{
    FRows->ColumnLookChanged(column.Identity());
    // The group box is repainted as well as the rows.
    FGroupByBox->update();
}

void TGridView::ColumnHeaderChanged(const TGridColumn& column)
{
    FRows->ColumnHeaderChanged(column.Identity());
}

void TGridView::SetSectionWidth(int column, int width)
{
    // The flag marks resizes as the view's own, so SectionResized ignores them. This relies on
    // sectionResized being delivered during resizeSection.
    FApplyingWidths = true;
    FHeader->resizeSection(column, width);
    FApplyingWidths = false;
}

void TGridView::SectionResized(int column, int, int newSize)
{
    // The view's own resizes are ignored, and so are resizes of hidden sections, since hiding
    // shrinks a section to nothing.
    if (FApplyingWidths || FHeader->isSectionHidden(column))
        return;
    TGridColumn* resized = Column(column);
    if (resized)
        resized->FWidthChosen = true;
    if (FAutoWidth)
        AbsorbResize(column);
    else if (resized)
        resized->FWidth = newSize;
}

// The columns together fill the rows' width, each showing what it holds, and share what is left
// in proportion to their widths.
void TGridView::FitColumns()
{
    const int room = FTable->viewport()->width();
    const QVector<int> visible = VisibleColumns();
    // The viewport has no width before the grid is first shown, so nothing is fitted then.
    if (!FAutoWidth || room <= 0 || visible.isEmpty())
        return;
    // Floors come first, then the proportional sharing that respects them.
    const QVector<int> widths = ShareRoom(visible, ColumnFloors(visible, room), room);
    for (int i = 0; i < visible.size(); ++i)
        SetSectionWidth(visible[i], widths[i]);
}

// The header makes no column narrower than its own least section width, so the fitting counts with it.
int TGridView::LeastColumnWidth() const
{
    return qMax(MinimumColumnWidth, FHeader->minimumSectionSize());
}

// The least width of each visible column: its cells and footer in full, and its header as well
// as far as the room allows; never more than a narrower width the user chose. When even the cells
// do not fit, every column gives up the same part of what it needs beyond the least width.
QVector<int> TGridView::ColumnFloors(const QVector<int>& visible, int room) const
{
    // With a least width of 20 and two columns each needing 100 and wanting 150: at room 250 each
    // floor is 100 + 50 * (250 - 200) / (300 - 200) = 125. At room 150, where even the needs do
    // not fit, each floor is 20 + 80 * (150 - 40) / (200 - 40) = 75.
    const int least = LeastColumnWidth();
    QVector<int> needs;
    QVector<int> wants;
    int needed = 0;
    int wanted = 0;
    for (int column : visible) {
        const TGridColumn& gridColumn = *FColumns[column];
        int need = TextsWidth(column);
        int want = qMax(need, HeaderWidth(column));
        // A width the user chose caps both the need and the want.
        if (gridColumn.FWidthChosen) {
            need = qMin(need, gridColumn.FWidth);
            want = qMin(want, gridColumn.FWidth);
        }
        needs << qMax(least, need);
        wants << qMax(least, want);
        needed += needs.last();
        wanted += wants.last();
    }
    // When every column fits with its header in full, the wants are the floors.
    if (wanted <= room)
        return wants;
    const int leastTotal = least * visible.size();
    QVector<int> floors;
    for (int i = 0; i < visible.size(); ++i) {
        if (needed <= room)
            floors << needs[i] + int((wants[i] - needs[i]) * double(room - needed) / (wanted - needed));
        else if (needed > leastTotal)
            floors << least + int((needs[i] - least) * double(qMax(0, room - leastTotal)) /
                                  (needed - leastTotal));
        else
            floors << least;
    }
    return floors;
}

// Shares the room in proportion to the columns' widths; a column whose share is less than its
// floor gets its floor, and the others share the rest.
QVector<int> TGridView::ShareRoom(const QVector<int>& visible, const QVector<int>& floors, int room) const
{
    const int count = visible.size();
    // A column's weight is its FWidth, at least 1, so a column with no width still gets a share.
    const auto share = [&](int i) { return double(qMax(1, FColumns[visible[i]]->FWidth)); };
    QVector<bool> atFloor(count, false);
    int rest = room;
    double shares = 0;
    // Each pass removes floored columns from the sharing and pins any column whose share now falls
    // below its floor. Columns are only ever pinned, never released, so the loop ends after at
    // most count + 1 passes. With room 300, weights 100 each and a first floor of 150, the first
    // column is pinned, and the other two share the remaining 150.
    for (bool settled = false; !settled;) {
        settled = true;
        rest = room;
        shares = 0;
        for (int i = 0; i < count; ++i) {
            if (atFloor[i])
                rest -= floors[i];
            else
                shares += share(i);
        }
        // When every column is pinned, shares is 0 and nothing is divided.
        for (int i = 0; i < count && shares > 0; ++i) {
            if (!atFloor[i] && share(i) * rest / shares < floors[i]) {
                atFloor[i] = true;
                settled = false;
            }
        }
    }
    QVector<int> widths(count);
    int used = 0;
    int lastShared = count - 1;
    for (int i = 0; i < count; ++i) {
        // When every column sits at its floor, lastShared stays the last column, which then takes
        // the difference. The clamp means the total can exceed the room.
        widths[i] = atFloor[i] ? floors[i] : int(std::lround(share(i) * rest / shares));
        used += widths[i];
        if (!atFloor[i])
            lastShared = i;
    }
    // What rounding left over or took too much goes to the last column that is not at its floor.
    widths[lastShared] = qMax(LeastColumnWidth(), widths[lastShared] + room - used);
    return widths;
}

// The user widened or narrowed a column while the columns fill the width: the columns right of
// it give or take the difference, keeping their proportions.
void TGridView::AbsorbResize(int column)
{
    const QVector<int> visible = VisibleColumns();
    // With room 400, A, B and C at 100 each and the user widening A to 240, the rest is 160. B
    // gets round(100 * 160 / 200) = 80, and C takes the remaining 80.
    const int position = visible.indexOf(column);
    const int room = FTable->viewport()->width();
    int left = 0;
    for (int i = 0; i <= position; ++i)
        left += FHeader->sectionSize(visible[i]);
    const QVector<int> right = visible.mid(position + 1);
    int rightTotal = 0;
    for (int c : right)
        rightTotal += qMax(1, FHeader->sectionSize(c));
    const int rest = room - left;
    // When no column is to the right, or the rest cannot give each of them MinimumColumnWidth, the
    // right columns are left as they are.
    if (!right.isEmpty() && rest >= MinimumColumnWidth * right.size()) {
        int used = 0;
        for (int i = 0; i < right.size(); ++i) {
            const int width = i + 1 == right.size()
                                  ? rest - used
                                  : qMax(MinimumColumnWidth,
                                         int(std::lround(double(qMax(1, FHeader->sectionSize(right[i]))) *
                                                         rest / rightTotal)));
            SetSectionWidth(right[i], width);
            used += width;
        }
    }
    // The sizes now shown become every visible column's FWidth, which are the weights ShareRoom
    // uses; FitColumns then enforces the floors.
    for (int c : visible)
        FColumns[c]->FWidth = FHeader->sectionSize(c);
    FitColumns();
}

bool TGridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FTable->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    return QWidget::eventFilter(watched, event);
}

// --- options ------------------------------------------------------------------------------

void TGridView::SetSelectionMode(TGridSelectionMode mode)
{
    FSelectionMode = mode;
    // Block selection selects single cells with extended ranges; every other mode selects whole
    // rows, several at once only with multi-select.
    if (mode == TGridSelectionMode::CellBlock) {
        FTable->setSelectionBehavior(QAbstractItemView::SelectItems);
        FTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    } else {
        FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
        FTable->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
    }
}

void TGridView::SetMultiSelect(bool on)
{
    FMultiSelect = on;
    // Reapplies the current mode so the new multi-select setting takes effect.
    SetSelectionMode(FSelectionMode);
}

void TGridView::SetSortingEnabled(bool on)
{
    // Turning sorting on in QTableView sorts by the header's indicator, so the indicator is first
    // set to the rows model's current sort to keep the order.
    if (on && !FTable->isSortingEnabled())
        FHeader->setSortIndicator(FRows->SortColumn(), FRows->SortOrder());
    FTable->setSortingEnabled(on);
}

bool TGridView::SortingEnabled() const
{
    return FTable->isSortingEnabled();
}

void TGridView::SetColumnsMovable(bool on)
{
    FHeader->setSectionsMovable(on);
}

void TGridView::SetColumnAutoWidth(bool on)
{
    FAutoWidth = on;
    // With auto width the columns fill the width, so no horizontal scroll bar is needed.
    FTable->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    FitColumns();
}

void TGridView::SetRowHeight(int pixels)
{
    FTable->SetRowHeight(pixels);
}

int TGridView::RowHeight() const
{
    return FTable->RowHeight();
}

void TGridView::SetShowFooter(bool on)
{
    FFooter->setVisible(on);
    // Footer texts count toward column widths only while the footer is shown, so the widths are
    // measured again.
    ContentMayHaveChanged();
}

bool TGridView::ShowFooter() const
{
    return !FFooter->isHidden();
}

void TGridView::SetShowGroupByBox(bool on)
{
    FGroupByBox->setVisible(on);
}

bool TGridView::ShowGroupByBox() const
{
    return !FGroupByBox->isHidden();
}

void TGridView::SetGroupByBoxText(const QString& text)
{
    FGroupByBox->SetHintText(text);
}

void TGridView::SetEmptyText(const QString& text)
{
    FTable->SetEmptyText(text);
}

QString TGridView::EmptyText() const
{
    return FTable->EmptyText();
}

void TGridView::SetCellHints(bool on)
{
    FTable->SetCellHints(on);
}

void TGridView::SetEnterActsAsDoubleClick(bool on)
{
    FTable->SetEnterActivates(on);
}

void TGridView::SetKeyHandler(std::function<bool(QKeyEvent*)> handler)
{
    FTable->SetKeyHandler(std::move(handler));
}

void TGridView::SetBoldCellCallback(std::function<bool(int, int)> callback)
{
    FRows->SetBoldCellCallback(std::move(callback));
}

void TGridView::SetCellColorCallback(std::function<QColor(int, int)> callback)
{
    FRows->SetCellColorCallback(std::move(callback));
}

void TGridView::SetCellHintCallback(std::function<QString(int, int)> callback)
{
    FRows->SetCellHintCallback(std::move(callback));
}

void TGridView::SetPopupMenu(QMenu* menu)
{
    // The connection is made only while no menu is held. The lambda reads FPopupMenu when the
    // request comes, so replacing one menu with another needs no new connection.
    if (!FPopupMenu)
        connect(FTable, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
            if (FPopupMenu)
                FPopupMenu->popup(FTable->viewport()->mapToGlobal(pos));
        });
    FPopupMenu = menu;
    // A null menu returns the table to the default context menu handling.
    FTable->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void TGridView::SetHeaderPopupMenu(QMenu* menu)
{
    if (!FHeaderPopupMenu)
        connect(FHeader, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
            if (FHeaderPopupMenu)
                FHeaderPopupMenu->popup(FHeader->mapToGlobal(pos));
        });
    FHeaderPopupMenu = menu;
    FHeader->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

// --- look ---------------------------------------------------------------------------------

const TGridLook& TGridView::Look() const
{
    return FDelegate->Look();
}

void TGridView::SetLook(const TGridLook& look)
{
    FDelegate->SetLook(look);
    FTable->viewport()->update();
}

void TGridView::SetGridLineColor(const QColor& color)
{
    // Copies the whole look, changes one colour and applies it, so the other colours stay.
    TGridLook look = Look();
    look.GridLines = color;
    SetLook(look);
}

void TGridView::SetSelectionColor(const QColor& color)
{
    TGridLook look = Look();
    look.Selection = color;
    SetLook(look);
}

// --- sorting and grouping -----------------------------------------------------------------

void TGridView::SortByColumn(int identity, Qt::SortOrder order)
{
    if (!Column(identity))
        return;
    // Unknown identities are ignored; the indicator and the rows model are set to the same column
    // and order.
    FHeader->setSortIndicator(identity, order);
    FRows->sort(identity, order);
}

void TGridView::ClearSorting()
{
    FHeader->setSortIndicator(-1, Qt::AscendingOrder);
    FRows->sort(-1, Qt::AscendingOrder);
}

int TGridView::SortColumn() const
{
    return FRows->SortColumn();
}

Qt::SortOrder TGridView::SortOrder() const
{
    return FRows->SortOrder();
}

void TGridView::ApplyGrouping(const QVector<int>& columns)
{
    // The rows model and the group box always get the same list.
    FRows->SetGroupColumns(columns);
    FGroupByBox->SetGroupColumns(columns);
}

void TGridView::GroupByColumn(int identity)
{
    QVector<int> columns = FRows->GroupColumns();
    // Unknown or already grouped columns are ignored; a new one goes after the existing grouping
    // columns.
    if (!Column(identity) || columns.contains(identity))
        return;
    ApplyGrouping(columns << identity);
}

void TGridView::UngroupColumn(int identity)
{
    QVector<int> columns = FRows->GroupColumns();
    // When the column was not grouped, nothing is reapplied.
    if (columns.removeAll(identity) > 0)
        ApplyGrouping(columns);
}

void TGridView::ClearGrouping()
{
    ApplyGrouping({});
}

QVector<int> TGridView::GroupColumns() const
{
    return FRows->GroupColumns();
}

void TGridView::SetRecordFilter(std::function<bool(int)> filter)
{
    FRows->SetRecordFilter(std::move(filter));
}

void TGridView::ExpandAllGroups()
{
    FRows->SetAllExpanded(true);
}

void TGridView::CollapseAllGroups()
{
    FRows->SetAllExpanded(false);
}

// --- summaries ----------------------------------------------------------------------------

void TGridView::AddSummary(const TGridSummaryItem& item)
{
    FRows->AddSummary(item);
}

QString TGridView::FooterText(int identity) const
{
    return FRows->FooterText(identity);
}

// --- rows ---------------------------------------------------------------------------------

int TGridView::RowCount() const
{
    return FRows->rowCount();
}

int TGridView::RecordCount() const
{
    return FRows->RecordCount();
}

int TGridView::RecordAtRow(int row) const
{
    return FRows->RecordAt(row);
}

int TGridView::RowOfRecord(int record) const
{
    return FRows->RowOfRecord(record);
}

bool TGridView::IsGroupRow(int row) const
{
    return FRows->IsGroupRow(row);
}

void TGridView::SetGroupExpanded(int row, bool expanded)
{
    FRows->SetExpanded(row, expanded);
}

bool TGridView::IsGroupExpanded(int row) const
{
    return FRows->IsExpanded(row);
}

QString TGridView::GroupRowText(int row) const
{
    return FRows->GroupRowText(row);
}

QString TGridView::DisplayText(int row, int identity) const
{
    const int record = RecordAtRow(row);
    // A negative record from RecordAtRow gives an empty text.
    return record < 0 ? QString() : FRows->CellText(record, identity);
}

// --- focus and selection ------------------------------------------------------------------

int TGridView::FocusedRow() const
{
    const QModelIndex current = FTable->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int TGridView::FocusedRecordIndex() const
{
    return RecordAtRow(FocusedRow());
}

void TGridView::FocusRow(int row)
{
    // Keeps the current column; FocusCell replaces it when it cannot take the focus.
    FocusCell(row, FTable->currentIndex().column());
}

// The row gets the focus in the given column when that one can take it, else in the first
// column that can.
void TGridView::FocusCell(int row, int column)
{
    // Out-of-range rows do nothing, so FocusPriorRow on row 0 and FocusNextRow on the last row
    // leave the focus where it is.
    if (row < 0 || row >= RowCount())
        return;
    const TGridColumn* current = Column(column);
    if (!current || !current->Visible() || !current->Focusable())
        column = FTable->FirstFocusableColumn();
    // With no focusable column the focus falls back to the first visible column, or to column 0.
    if (column < 0)
        column = VisibleColumns().value(0, 0);
    const QModelIndex index = FRows->index(row, column);
    FTable->setCurrentIndex(index);
    // The table's scrollTo also keeps the cell clear of the frozen columns.
    FTable->scrollTo(index);
}

bool TGridView::FocusRecord(int record)
{
    if (record < 0 || record >= RecordCount())
        return false;
    // The record's groups are opened so it has a row; the result tells whether a row was found.
    FRows->ExpandGroupsOf(record);
    const int row = RowOfRecord(record);
    FocusRow(row);
    return row >= 0;
}

void TGridView::FocusFirstRow()
{
    FocusRow(0);
}

void TGridView::FocusLastRow()
{
    FocusRow(RowCount() - 1);
}

void TGridView::FocusPriorRow()
{
    const int row = FocusedRow();
    // With nothing focused, both prior and next go to row 0.
    FocusRow(row < 0 ? 0 : row - 1);
}

void TGridView::FocusNextRow()
{
    const int row = FocusedRow();
    FocusRow(row < 0 ? 0 : row + 1);
}

void TGridView::RemoveRecord(int record, const std::function<void()>& remove)
{
    const QVector<int>& order = FRows->RecordsInDisplayOrder();
    const int position = order.indexOf(record);
    // The record shown above the removed one is remembered before the removal.
    int above = position > 0 ? order[position - 1] : -1;
    // The records after the removed one move up one place in the list.
    if (above > record)
        --above;
    // -1 when the removed record was first or not found, which sends the focus to row 0.
    FRecordAfterRemoval = above;
    // Tells RestoreFocusAfterReset to use this choice instead of the old record index.
    FRemovalPending = true;
    // The record that takes the focus may carry the removed one's index: it is told all the same.
    FNotifiedRecord = NoRecordNotified;
    // The rows model and, when it is one, the data source stay locked while the removal runs.
    BeginUpdate();
    try {
        remove();
    } catch (...) {
        // On an exception the flag is cleared and the lock closed before the rethrow, so a later
        // reset does not apply this removal's focus.
        FRemovalPending = false;
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (IsUpdating())
        return; // an outer lock is still open: its reset places the focus
    // When a reset inside EndUpdate has already placed the focus, the flag is cleared and it is
    // not placed again.
    if (FRemovalPending)
        FocusAfterRemoval();
    // A record inside a collapsed group has no row of its own until its group opens.
    if (above >= 0 && FocusedRecordIndex() != above)
        FocusRecord(above);
}

void TGridView::FocusAfterRemoval()
{
    FRemovalPending = false;
    // Row 0 is used when no record was above, or when that record has no row.
    const int row = FRecordAfterRemoval >= 0 ? RowOfRecord(FRecordAfterRemoval) : 0;
    // The column from before the reset wins; otherwise the current column is kept.
    FocusCell(row >= 0 ? row : 0,
              FColumnBeforeReset >= 0 ? FColumnBeforeReset : FTable->currentIndex().column());
}

bool TGridView::IsFirstRowFocused() const
{
    return RowCount() > 0 && FocusedRow() == 0;
}

bool TGridView::IsLastRowFocused() const
{
    return RowCount() > 0 && FocusedRow() == RowCount() - 1;
}

QVector<int> TGridView::SelectedRecords() const
{
    QVector<int> rows;
    // In whole-row mode every cell of a row is selected, so rows are collected, sorted and
    // deduplicated. Hidden columns and group rows are skipped.
    for (const QModelIndex& index : FTable->selectionModel()->selectedIndexes()) {
        if (!FTable->isColumnHidden(index.column()) && !IsGroupRow(index.row()))
            rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QVector<int> records;
    records.reserve(rows.size());
    for (int row : rows)
        records << RecordAtRow(row);
    return records;
}

QVector<int> TGridView::SelectedColumns() const
{
    QVector<int> columns;
    for (const QModelIndex& index : FTable->selectionModel()->selectedIndexes()) {
        if (!FTable->isColumnHidden(index.column()) && !IsGroupRow(index.row()) &&
            !columns.contains(index.column()))
            columns << index.column();
    }
    // Columns come back in displayed order, not identity order.
    std::sort(columns.begin(), columns.end(),
              [this](int a, int b) { return FHeader->visualIndex(a) < FHeader->visualIndex(b); });
    return columns;
}

int TGridView::SelectedIndex() const
{
    const QVector<int> records = SelectedRecords();
    // The record of the lowest selected row, which need not be the focused one.
    return records.isEmpty() ? -1 : records.first();
}

void TGridView::ClearSelection()
{
    FTable->clearSelection();
}

void TGridView::RememberFocusBeforeReset()
{
    // Runs on modelAboutToBeReset, while the old rows still map to their records.
    FRecordBeforeReset = FocusedRecordIndex();
    FColumnBeforeReset = FTable->currentIndex().column();
}

// A reload keeps the focus on the same record index where there still is one (the last record
// when the list got shorter). After RemoveRecord the focus goes where that chose instead: the
// old record index would name an unrelated row of a sorted grid.
void TGridView::RestoreFocusAfterReset()
{
    if (FRemovalPending) {
        FocusAfterRemoval();
        NotifyFocusedRecord();
        return;
    }
    const int count = RecordCount();
    // With no focused record before the reset, or an empty list after it, only the notification
    // runs.
    if (FRecordBeforeReset < 0 || count == 0) {
        NotifyFocusedRecord();
        return;
    }
    // With record 9 focused and a reload that brings 5 records, record 4 gets the focus.
    const int row = RowOfRecord(qMin(FRecordBeforeReset, count - 1));
    FocusCell(row >= 0 ? row : 0, FColumnBeforeReset);
    NotifyFocusedRecord();
}

void TGridView::NotifyFocusedRecord()
{
    // Nothing is emitted inside a lock; EndUpdate calls this again once the outermost lock closes.
    if (IsUpdating())
        return;
    if (!DataSource()) {
        // Detached (the screen is freeing its data source): nothing for the screen to follow, and
        // the screen may be half gone, so it is not called.
        FNotifiedRecord = -1;
        return;
    }
    const int record = FocusedRecordIndex();
    // The same record as last reported is not reported again; RemoveRecord resets FNotifiedRecord
    // to force a report.
    if (record == FNotifiedRecord)
        return;
    FNotifiedRecord = record;
    emit FocusedRecordChanged(record);
}

// --- update lock --------------------------------------------------------------------------

void TGridView::BeginUpdate()
{
    // Only the outermost call locks anything, since the count is tested before it is raised.
    if (FLockCount++ > 0)
        return;
    FRows->BeginUpdate();
    // The locked source is remembered, so EndUpdate unlocks that same object even if the data
    // source changes meanwhile.
    FLockedSource = AsDataSource(DataSource());
    if (FLockedSource)
        FLockedSource->BeginUpdate();
}

void TGridView::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FLockCount == 0)
        return;
    if (FLockCount > 1) {
        --FLockCount;
        return;
    }
    // The data source resets first, into the still locked rows model, which then rebuilds once.
    if (FLockedSource)
        FLockedSource->EndUpdate();
    FLockedSource = nullptr;
    FRows->EndUpdate();
    // The count is cleared after both unlocks, so the notification that follows can emit.
    FLockCount = 0;
    NotifyFocusedRecord();
}

// --- export -------------------------------------------------------------------------------

TExportTable TGridView::ExportTable(TProgress& progress) const
{
    TExportTable table;
    // Only visible columns are exported, in displayed order, with their captions as headers.
    const QVector<int> columns = VisibleColumns();
    for (int column : columns)
        table.Headers << FColumns[column]->Caption();
    const auto records = FRows->RecordsInDisplayOrder();
    table.Rows.reserve(records.size());
    for (int record : records) {
        // Before each row, progress gets the number of rows already done.
        progress.Step(table.Rows.size());
        QVector<TExportCell> cells;
        cells.reserve(columns.size());
        for (int column : columns)
            cells.push_back({FRows->Value(record, column), FRows->CellText(record, column)});
        table.Rows.push_back(cells);
    }
    return table;
}
