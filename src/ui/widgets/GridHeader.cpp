/*
 * A horizontal header that caches its size hint and lets a column be dragged onto a separate drop
 * target. sizeHint measures up to three small samples of visible sections and keeps the result
 * until a signal or a font or style change clears it. A left press off a section border records
 * the column, and each move reports hovering over the target. A release over it replays synthetic
 * mouse events to undo the header's own drag, then emits ColumnDroppedForGrouping. FForwarding
 * marks the replayed events so the handlers leave their state alone.
 */
#include "ui/widgets/GridHeader.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

namespace {

// Sections measured from each end of the header and from the first one in sight.
const int SampleSections = 12;

} // namespace

TGridHeader::TGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Sections added or removed change what the sample covers, so the cached hint is dropped.
    connect(this, &QHeaderView::sectionCountChanged, this, &TGridHeader::ForgetSizeHint);
    // Hiding and showing resize a section from or to nothing.
    connect(this, &QHeaderView::sectionResized, this, [this](int, int oldSize, int newSize) {
        if (oldSize == 0 || newSize == 0)
            ForgetSizeHint();
    });
}

void TGridHeader::setModel(QAbstractItemModel* model)
{
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    ForgetSizeHint();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::headerDataChanged, this, &TGridHeader::ForgetSizeHint);
    connect(model, &QAbstractItemModel::modelReset, this, &TGridHeader::ForgetSizeHint);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TGridHeader::ForgetSizeHint);
}

void TGridHeader::changeEvent(QEvent* event)
{
    // Cleared before the base handling, so any size hint asked meanwhile is measured anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ForgetSizeHint();
    QHeaderView::changeEvent(event);
}

QSize TGridHeader::sizeHint() const
{
    if (FSizeHint.isValid())
        return FSizeHint;
    // Starts at 0x0, not invalid, so with no visible section the hint is 0x0 and still cached.
    QSize hint(0, 0);
    const int sections = count();
    const auto measureFrom = [&](int visual, int step) {
        // Only visible sections count toward the sample. With 300 sections at most 36 are
        // measured; a short header is measured more than once, harmlessly.
        for (int measured = 0; visual >= 0 && visual < sections && measured < SampleSections;
             visual += step) {
            const int logical = logicalIndex(visual);
            if (isSectionHidden(logical))
                continue;
            hint = hint.expandedTo(sectionSizeFromContents(logical));
            ++measured;
        }
    };
    measureFrom(0, 1);
    measureFrom(sections - 1, -1);
    // visualIndexAt(0) is -1 when no section is at the left edge; std::max then starts from the
    // first section.
    measureFrom(std::max(0, visualIndexAt(0)), 1);
    FSizeHint = hint;
    return FSizeHint;
}

bool TGridHeader::OverDropTarget(const QPointF& pos) const
{
    if (!FDropTarget || !FDropTarget->isVisible())
        return false;
    // Through global coordinates, as the target is a separate widget rather than a child of the
    // header.
    const QPoint global = viewport()->mapToGlobal(pos.toPoint());
    return FDropTarget->rect().contains(FDropTarget->mapFromGlobal(global));
}

void TGridHeader::SendMouse(QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, viewport()->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    // Set only around the synchronous send, so the handlers it reaches skip their own bookkeeping.
    FForwarding = true;
    QApplication::sendEvent(viewport(), &event);
    FForwarding = false;
}

void TGridHeader::mousePressEvent(QMouseEvent* event)
{
    QHeaderView::mousePressEvent(event);
    if (FForwarding || event->button() != Qt::LeftButton)
        return;
    // A border press records -1, so resizing never counts as a drag toward the drop target.
    FPressedColumn =
        OnSectionBorder(event->position().toPoint().x()) ? -1 : logicalIndexAt(event->position().toPoint());
    FPressPos = event->position();
}

// A press on the border between two headers resizes, it never drags a column.
bool TGridHeader::OnSectionBorder(int x) const
{
    const int column = logicalIndexAt(x);
    if (column < 0)
        return false;
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int left = sectionViewportPosition(column);
    const int right = left + sectionSize(column);
    // With a grip of 4 and a section from 100 to 180, x at 102 or 177 is on a border and 140 is
    // not.
    return x - left <= grip || right - x <= grip;
}

void TGridHeader::mouseMoveEvent(QMouseEvent* event)
{
    QHeaderView::mouseMoveEvent(event);
    if (!FForwarding)
        SetOverDropTarget(FPressedColumn >= 0 && OverDropTarget(event->position()));
}

void TGridHeader::SetOverDropTarget(bool over)
{
    if (over != FOverDropTarget) {
        FOverDropTarget = over;
        emit DropTargetHovered(over);
    }
}

void TGridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const int column = FPressedColumn;
    // Cleared first, so every release ends the drag and any hover shown is withdrawn.
    FPressedColumn = -1;
    SetOverDropTarget(false);
    if (FForwarding || column < 0 || event->button() != Qt::LeftButton ||
        !OverDropTarget(event->position())) {
        // Releases not over the target take the usual path: ending a move, a resize or a click.
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    // Dropped on the group-by box: the header's own move is taken back to where it began, so
    // the column order stays, and the button comes up left of every section, so it is no click
    // (no sorting).
    SendMouse(QEvent::MouseMove, FPressPos, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, QPointF(-offset() - 10, FPressPos.y()), Qt::NoButton);
    // Emitted after the header is back in place, so listeners see the original column order.
    emit ColumnDroppedForGrouping(column);
}
