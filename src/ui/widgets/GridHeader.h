#pragma once

#include <QEvent>
#include <QHeaderView>
#include <QPointer>

// The column headers of a grid. Besides the usual clicking (sorting), moving and resizing, a
// header dragged out of the header row and dropped on the group-by box asks for grouping by
// its column; the columns then keep the order they had.
class TGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TGridHeader(QWidget* parent = nullptr);

    void SetGroupDropTarget(QWidget* target) { FDropTarget = target; }
    // The room the headers need: measured on a sample of the sections (their headers are drawn
    // alike) and kept until a header's text, the sections or the font change, not on every
    // resize of a column. Qt measures up to 200 sections each time a column is resized, which
    // is most of the cost of showing a grid of hundreds of columns.
    QSize sizeHint() const override;
    void setModel(QAbstractItemModel* model) override;

signals:
    void ColumnDroppedForGrouping(int column);
    // A dragged header is over the group-by box (true) or has left it (false).
    void DropTargetHovered(bool over);

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool OverDropTarget(const QPointF& pos) const;
    bool OnSectionBorder(int x) const;
    void SetOverDropTarget(bool over);
    void SendMouse(QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons);

    void ForgetSizeHint() { FSizeHint = QSize(); }

    mutable QSize FSizeHint;
    QPointer<QWidget> FDropTarget;
    int FPressedColumn = -1;
    QPointF FPressPos;
    bool FForwarding = false;
    bool FOverDropTarget = false;
};
