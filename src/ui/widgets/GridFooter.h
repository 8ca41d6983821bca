#pragma once

#include "ui/widgets/GridRowsModel.h"

#include <QWidget>

class TGridTable;

// The footer row under a grid's rows: each footer summary stands under its column, following
// the column when it is moved, resized or scrolled sideways.
class TGridFooter : public QWidget {
    Q_OBJECT
public:
    TGridFooter(TGridTable* table, const TGridColumnList& columns, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Where the footer cell under a column lies, in the footer's coordinates.
    QRect CellRect(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int ViewportLeft() const;

    TGridTable* FTable;
    const TGridColumnList& FColumns;
};
