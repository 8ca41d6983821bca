#pragma once

#include <QTableView>
#include <functional>

class TGridFrozenView;
class TGridRowsModel;

// The scrolling table inside a grid view: rows of equal height, keyboard moves by rows, group
// rows open and close, cells that are cut off show their full text as a hint, and an empty grid
// shows its empty text.
class TGridTable : public QTableView {
    Q_OBJECT
public:
    explicit TGridTable(QWidget* parent = nullptr);

    TGridRowsModel* RowsModel() const;

    // Every row has this height; 0 follows the font.
    void SetRowHeight(int pixels);
    int RowHeight() const;

    // Text shown in an empty grid; empty shows nothing.
    QString EmptyText() const { return FEmptyText; }
    void SetEmptyText(const QString& text);

    bool CellHints() const { return FCellHints; }
    void SetCellHints(bool on) { FCellHints = on; }
    // The hint for the cell under a viewport point: the cell's own hint, else its full text when
    // the cell cuts it off.
    QString CellHint(const QPoint& viewportPos) const;
    // The same for a cell shown that wide.
    QString CellHintOf(const QModelIndex& index, int cellWidth) const;

    // The first count columns (by identity) stay in place, first in the displayed order, while
    // the others scroll across; 0 lets all scroll.
    void SetFrozenColumnCount(int count);
    int FrozenColumnCount() const;
    // The view that shows them, null when none are held.
    TGridFrozenView* FrozenView() const { return FFrozen; }
    // The width of the held columns as shown, 0 when none.
    int FrozenWidth() const;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Enter on a data row is reported (RowActivated) instead of going to the window's default
    // button.
    bool EnterActivates() const { return FEnterActivates; }
    void SetEnterActivates(bool on) { FEnterActivates = on; }

    // Sees every key first; returning true means the key was handled.
    void SetKeyHandler(std::function<bool(QKeyEvent*)> handler) { FKeyHandler = std::move(handler); }

    // The strip a row takes in the viewport, across every visible column.
    QRect RowRect(int row) const;
    // The open/close box of a group row, in viewport coordinates.
    QRect ExpanderRect(int row) const;

    void ToggleGroup(int row);

    // The first focusable visible column in displayed order, -1 when there is none.
    int FirstFocusableColumn() const;

    // The width that shows the column's cells in full, as the grid's painter asks for it (bold and
    // padding included), over the first data rows as displayed; group rows span the grid and do
    // not count.
    int CellsWidth(int column, int maxRows) const;

signals:
    // Enter on a row, when EnterActivates.
    void RowActivated(int row);
    // A double-click anywhere in the rows area; -1 when not on a row (or not in a column).
    void CellDoubleClicked(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;

private:
    bool IsFocusableColumn(int column) const;
    int FocusableColumnNear(int column, int step) const;
    bool HandleGroupKey(QKeyEvent* event);
    void ApplyRowHeight();
    void KeepFrozenColumnsFirst();

    QString FEmptyText;
    bool FCellHints = true;
    bool FEnterActivates = false;
    int FFixedRowHeight = 0;
    std::function<bool(QKeyEvent*)> FKeyHandler;
    TGridFrozenView* FFrozen = nullptr;
};
