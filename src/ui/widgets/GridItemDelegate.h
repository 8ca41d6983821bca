#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class TGridTable;

// The colours of a grid: striped rows, the selection (the same whether the grid has the focus
// or not) and the grid lines.
struct TGridLook {
    QColor EvenRow;
    QColor OddRow;
    QColor GroupRow;
    QColor Selection;
    QColor GridLines;
};

// Paints the cells of a grid: the stripe or selection background, the text (bold where the rows
// model says so), check boxes, the grid lines, and group rows whose text runs across the row.
class TGridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TGridItemDelegate(TGridTable* table);

    const TGridLook& Look() const { return FLook; }
    void SetLook(const TGridLook& look) { FLook = look; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QColor BackgroundColor(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintGridLines(QPainter* painter, const QRect& rect, bool groupRow) const;

    TGridTable* FTable;
    TGridLook FLook;
};
