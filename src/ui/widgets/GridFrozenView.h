#pragma once

#include <QTableView>

class TGridTable;

// The first columns of a grid held in place while the others scroll across: a view laid over
// the left edge of the table, on the same rows model, selection and cell painter, scrolled up
// and down with it but never across. The table keeps those columns first; a click in them acts
// as in the table, and the wheel scrolls the table.
class TGridFrozenView : public QTableView {
    Q_OBJECT
public:
    TGridFrozenView(TGridTable* table, int columnCount);

    int ColumnCount() const { return FColumnCount; }
    // The width the held columns take (hidden ones none); 0 when all are hidden.
    int FrozenWidth() const;
    // Follows the table: its painter, row height, the held columns' widths, visibility and
    // header height, and lies over the table's left edge.
    void Follow();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void HeaderClicked(int column);

    TGridTable* FTable;
    int FColumnCount;
};
