#pragma once

#include "core/ConfigManagerClasses.h"
#include "export/ExportTable.h"
#include "store/Progress.h"
#include "ui/widgets/GridColumn.h"
#include "ui/widgets/GridItemDelegate.h"
#include "ui/widgets/GridRowsModel.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractItemModel;
class QKeyEvent;
class QMenu;
class TGridFooter;
class TGridHeader;
class TCustomDataSource;
class TGridTable;
class TGroupByBox;

enum class TGridSelectionMode {
    WholeRow,  // a click or the keyboard selects whole rows
    CellBlock, // blocks of cells over several rows and columns (drag, Shift, Ctrl)
};

// The grid every list of the program uses. It shows the records of a data source (any item
// model, normally a TCustomDataSource) without copying them: the model's row is the record
// index and the model's column is the identity of a grid column. The user may sort by clicking
// a header, move and resize columns, and group rows in the group-by box; all of that changes only
// what is displayed, never the records or the identities.
//
// A screen declares its columns in identity order (AddColumn), sets the options its list needs,
// then binds the data source. A reload is bracketed by BeginUpdate/EndUpdate so the grid reads
// the list once.
class TGridView : public QWidget, public IColumnWidthList {
    Q_OBJECT
public:
    explicit TGridView(QWidget* parent = nullptr);
    ~TGridView() override;

    // --- data source ---
    void SetDataSource(QAbstractItemModel* model);
    QAbstractItemModel* DataSource() const;

    // --- columns ---
    // Appends a column; its identity is the number of columns before it. Columns added after
    // the declared ones (run-time columns) get the following identities the same way.
    TGridColumn* AddColumn(const QString& name, const QString& caption, int width = 64);
    // Appends one column of that width and no caption per name, in one step: a view told of
    // hundreds of columns one at a time lays its header out again for each.
    QVector<TGridColumn*> AddColumns(const QStringList& names, int width);
    // Removes the columns from this identity to the last; identities are never reused out of
    // order, so only the trailing columns can go. AddColumn gives them back.
    void RemoveColumnsFrom(int identity);
    TGridColumn* Column(int identity) const;
    TGridColumn* ColumnByName(const QString& name) const;
    // Identities of the visible columns, left to right as displayed.
    QVector<int> VisibleColumns() const;
    void MoveColumn(int identity, int visualIndex);
    // The first count columns (by identity) stay at the left edge, in place, while the others
    // scroll across under them; 0 (the default) lets every column scroll.
    void SetFrozenColumnCount(int count);
    int FrozenColumnCount() const;

    // Column widths by column name, for LoadColumnWidths/SaveColumnWidths; columns in identity order.
    // A width set here other than the default is one the user chose (see TGridColumn::WidthChosen).
    int ColumnCount() const override;
    QString ColumnName(int index) const override;
    int ColumnWidth(int index) const override;
    void SetColumnWidth(int index, int width) override;

    // The width that shows what the column holds in full: its cells (as painted, bold included,
    // over the first rows as displayed), its footer summary and its header. A very long text counts
    // only up to a sensible width (its cell's hint shows the rest).
    int ContentWidth(int identity) const;

    // --- options ---
    TGridSelectionMode SelectionMode() const { return FSelectionMode; }
    void SetSelectionMode(TGridSelectionMode mode);
    // Whole-row mode: several rows may be selected (Shift, Ctrl); off by default.
    void SetMultiSelect(bool on);
    // Sorting by a click on a column header.
    void SetSortingEnabled(bool on);
    bool SortingEnabled() const;
    void SetColumnsMovable(bool on);
    // The visible columns share the grid's width, in proportion to their widths.
    void SetColumnAutoWidth(bool on);
    bool ColumnAutoWidth() const { return FAutoWidth; }
    // Rows of a fixed height in pixels; 0 fits them to the font.
    void SetRowHeight(int pixels);
    int RowHeight() const;
    void SetShowFooter(bool on);
    bool ShowFooter() const;
    void SetShowGroupByBox(bool on);
    bool ShowGroupByBox() const;
    void SetGroupByBoxText(const QString& text);
    // Shown in an empty grid; empty text shows nothing.
    void SetEmptyText(const QString& text);
    QString EmptyText() const;
    void SetCellHints(bool on);
    // Enter on a data row does what a double-click does.
    void SetEnterActsAsDoubleClick(bool on);
    // Sees every key pressed in the grid first; returns true when it handled the key.
    void SetKeyHandler(std::function<bool(QKeyEvent*)> handler);
    // Draws a cell's text bold when it answers true for (record index, column identity).
    void SetBoldCellCallback(std::function<bool(int record, int column)> callback);
    // A cell's own background (not while selected); an invalid colour keeps the row's stripe.
    void SetCellColorCallback(std::function<QColor(int record, int column)> callback);
    // A cell's hint; where it gives none, a cell that cuts its text off shows the full text.
    void SetCellHintCallback(std::function<QString(int record, int column)> callback);
    // Opened by a right click in the rows.
    void SetPopupMenu(QMenu* menu);
    // Opened by a right click on the column headers.
    void SetHeaderPopupMenu(QMenu* menu);

    // --- look ---
    const TGridLook& Look() const;
    void SetLook(const TGridLook& look);
    void SetGridLineColor(const QColor& color);
    void SetSelectionColor(const QColor& color);

    // --- sorting and grouping ---
    void SortByColumn(int identity, Qt::SortOrder order);
    void ClearSorting();
    int SortColumn() const;
    Qt::SortOrder SortOrder() const;
    void GroupByColumn(int identity);
    void UngroupColumn(int identity);
    void ClearGrouping();
    QVector<int> GroupColumns() const;
    // Shows only the records the filter accepts (by record index); an empty filter shows all.
    void SetRecordFilter(std::function<bool(int record)> filter);
    void ExpandAllGroups();
    void CollapseAllGroups();

    // --- summaries (see reports/GridSummaries.h) ---
    void AddSummary(const TGridSummaryItem& item);
    QString FooterText(int identity) const;

    // --- rows ---
    // Rows as displayed, group rows included.
    int RowCount() const;
    int RecordCount() const;
    // Record index of a displayed row, -1 for a group row.
    int RecordAtRow(int row) const;
    int RowOfRecord(int record) const;
    bool IsGroupRow(int row) const;
    void SetGroupExpanded(int row, bool expanded);
    bool IsGroupExpanded(int row) const;
    QString GroupRowText(int row) const;
    // The text a cell shows (row as displayed, column identity).
    QString DisplayText(int row, int identity) const;

    // --- focus and selection ---
    int FocusedRow() const;
    // Record index of the focused row; -1 when none or when a group row has the focus.
    int FocusedRecordIndex() const;
    void FocusRow(int row);
    // Focuses the record's row, opening the groups it lies in; false when there is no such record.
    bool FocusRecord(int record);
    void FocusFirstRow();
    void FocusLastRow();
    void FocusPriorRow();
    void FocusNextRow();
    // Takes a record out through remove (which deletes it from the list the data source shows)
    // under the update lock, then focuses the record that was displayed just above it in the
    // grid's current order, or the first row when it was displayed first. The rows above a
    // removed row keep their places, so the focus visibly steps up one row and a second Delete
    // acts on the row the user sees focused.
    void RemoveRecord(int record, const std::function<void()>& remove);
    bool IsFirstRowFocused() const;
    bool IsLastRowFocused() const;
    // Records with a selected cell, in displayed order.
    QVector<int> SelectedRecords() const;
    // Identities of the columns with a selected cell, left to right as displayed.
    QVector<int> SelectedColumns() const;
    // The record index of the first selected record, -1 when no record is selected.
    int SelectedIndex() const;
    void ClearSelection();

    // --- update lock ---
    // While locked the grid reads nothing: the data source's own bracket is opened too, and the
    // grid re-reads once when the outermost bracket closes. The focused-record signal waits for
    // the unlock as well.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FLockCount > 0; }

    // --- export ---
    // The grid as shown: visible columns in displayed order, every record in displayed order with
    // every group expanded, each cell with its value and its text. The progress is told every
    // record (TProgress::Step); ECancelled leaves it.
    TExportTable ExportTable(TProgress& progress = NoProgress()) const;

    // --- parts ---
    TGridTable* Table() const { return FTable; }
    TGridHeader* Header() const { return FHeader; }
    TGridFooter* Footer() const { return FFooter; }
    TGroupByBox* GroupByBox() const { return FGroupByBox; }
    TGridRowsModel* RowsModel() const { return FRows; }

signals:
    void FocusedRecordChanged(int record);
    // A double-click in the rows, or Enter when the grid is set so; -1 when not on a data row.
    void RowDoubleClicked(int record);
    // The same for the cell: its record (-1 when not on a data row) and column identity.
    void CellDoubleClicked(int record, int column);
    void SelectionChanged();
    // The texts of the rows, footer or headers changed, so their widths may have: a screen that
    // sizes its own columns from ContentWidth sizes them again. Sent once after a burst of changes.
    void ContentWidthsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TGridColumn;
    int ColumnDisplayWidth(const TGridColumn& column) const;
    // Appends a column to the list only; the caller tells the rows model and sets the width.
    TGridColumn* NewColumn(const QString& name, const QString& caption, int width);
    void ApplyColumnWidth(TGridColumn& column);
    void ApplyColumnVisibility(TGridColumn& column);
    int ColumnVisualIndex(const TGridColumn& column) const;
    void ColumnLookChanged(const TGridColumn& column);
    void ColumnHeaderChanged(const TGridColumn& column);

    void ConnectParts();
    void SectionResized(int column, int oldSize, int newSize);
    void FitColumns();
    // What the cells and the footer need, without the header (cached until the texts change).
    int TextsWidth(int identity) const;
    int HeaderWidth(int identity) const;
    int LeastColumnWidth() const;
    QVector<int> ColumnFloors(const QVector<int>& visible, int room) const;
    QVector<int> ShareRoom(const QVector<int>& visible, const QVector<int>& floors, int room) const;
    void ContentMayHaveChanged();
    void AbsorbResize(int column);
    void SetSectionWidth(int column, int width);
    void FocusCell(int row, int column);
    void RememberFocusBeforeReset();
    void RestoreFocusAfterReset();
    void FocusAfterRemoval();
    void NotifyFocusedRecord();
    void ApplyGrouping(const QVector<int>& columns);

    TGridColumnList FColumns;
    TGridRowsModel* FRows;
    TGridTable* FTable;
    TGridHeader* FHeader;
    TGridItemDelegate* FDelegate;
    TGridFooter* FFooter;
    TGroupByBox* FGroupByBox;
    QMenu* FPopupMenu = nullptr;
    QMenu* FHeaderPopupMenu = nullptr;
    QPointer<TCustomDataSource> FLockedSource; // the data source whose bracket the lock opened

    TGridSelectionMode FSelectionMode = TGridSelectionMode::WholeRow;
    bool FMultiSelect = false;
    bool FAutoWidth = false;
    bool FApplyingWidths = false;
    bool FRefitPending = false;
    mutable QHash<int, int> FTextsWidths; // by column identity
    int FLockCount = 0;
    static constexpr int NoRecordNotified = -2;
    int FNotifiedRecord = -1;
    int FRecordBeforeReset = -1;
    int FColumnBeforeReset = -1;
    // Where the reset that follows RemoveRecord puts the focus: the record (numbered as after the
    // removal), or the first row for -1.
    bool FRemovalPending = false;
    int FRecordAfterRemoval = -1;
};
