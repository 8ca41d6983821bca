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

signals:
    void ColumnDroppedForGrouping(int column);
    // A dragged header is over the group-by box (true) or has left it (false).
    void DropTargetHovered(bool over);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool OverDropTarget(const QPointF& pos) const;
    bool OnSectionBorder(int x) const;
    void SetOverDropTarget(bool over);
    void SendMouse(QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons);

    QPointer<QWidget> FDropTarget;
    int FPressedColumn = -1;
    QPointF FPressPos;
    bool FForwarding = false;
    bool FOverDropTarget = false;
};
