#pragma once

#include "ui/widgets/GridRowsModel.h"

#include <QWidget>

// The box above a grid where the user drops column headers to group the rows by them. It shows
// the grouping columns left to right, outermost first; dragging one out of the box ungroups it.
class TGroupByBox : public QWidget {
    Q_OBJECT
public:
    TGroupByBox(const TGridColumnList& columns, QWidget* parent = nullptr);

    // The grouping columns, outermost first.
    void SetGroupColumns(const QVector<int>& columns);
    QString HintText() const { return FHintText; }
    void SetHintText(const QString& text);

    // Where the item of a grouping column lies; empty when the column is not grouped.
    QRect ItemRect(int column) const;

    QSize sizeHint() const override;

public slots:
    // Lit while a header dragged over the box would be dropped on it.
    void SetDropHighlight(bool on);

signals:
    void UngroupRequested(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString Caption(int column) const;

    const TGridColumnList& FColumns;
    QVector<int> FGroupColumns;
    QString FHintText;
    int FPressedColumn = -1;
    bool FDropHighlight = false;
};
