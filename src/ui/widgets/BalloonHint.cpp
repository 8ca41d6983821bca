/*
 * Shows a frameless tool-tip window holding a text, placed so the tip of its callout lands on a
 * given screen point. ShowHint and ShowHintAt store the text and hand a tip point to ShowPlaced,
 * which sizes and moves the window through PlacedAt, cuts it with UpdateMask and shows it.
 * FCalloutAtBottom, chosen in ShowPlaced, drives BodyRect and Outline, and paintEvent draws the
 * same Outline that the mask cuts, so the border and the shape always agree. A filter on the
 * owner's top-level window and the application's focusChanged signal hide the balloon.
 */
#include "ui/widgets/BalloonHint.h"

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

const int Callout = 12; // height of the callout beyond the body
// Horizontal distance from the balloon's left edge to the callout tip; PlacedAt subtracts it so
// the tip, not the corner, lands on the point.
const int CalloutInset = 14;
const int Padding = 8;
const int Radius = 6;
const QColor BorderColour(128, 128, 128);

// Target, keep-clear controls and balloon are all compared in global screen coordinates.
QRect ScreenRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

TBalloonHint::TBalloonHint(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), FOwner(owner)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The filter sits on the owner's top-level window; with a null owner only focus changes and
    // clicks hide the balloon.
    if (owner)
        owner->window()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &TBalloonHint::HideHint);
}

void TBalloonHint::ShowHint(const QPoint& screenPoint, const QString& text)
{
    FText = text;
    ShowPlaced(screenPoint, false);
}

void TBalloonHint::ShowHintAt(const QWidget* target, const QString& text,
                              const QList<const QWidget*>& keepClear)
{
    FText = text;
    // A target whose left edge is at 100 gives a tip at x 114 and, after PlacedAt, a balloon whose
    // left edge is at 100 again, aligned with the target.
    const QRect targetRect = ScreenRect(target);
    const int tipX = targetRect.left() + CalloutInset;
    // QRect::bottom() is the last row inside the target, so +1 starts the callout just under it;
    // for the above case the balloon's last row ends at top() - 1 and does not touch it either.
    const QPoint below(tipX, targetRect.bottom() + 1);
    const QPoint above(tipX, targetRect.top());
    const QScreen* screen = target->screen();
    // Without a screen the area is empty, and coversNothing then skips the on-screen test.
    const QRect screenArea = screen ? screen->availableGeometry() : QRect();
    const auto coversNothing = [&](const QRect& balloon) {
        if (balloon.intersects(targetRect))
            return false;
        for (const QWidget* widget : keepClear) {
            if (widget && widget->isVisible() && balloon.intersects(ScreenRect(widget)))
                return false;
        }
        // Null or hidden keep-clear entries are ignored.
        return screenArea.isEmpty() || screenArea.contains(balloon);
    };
    if (coversNothing(PlacedAt(below, false)))
        ShowPlaced(below, false);
    else if (coversNothing(PlacedAt(above, true)))
        ShowPlaced(above, true);
    else
        ShowPlaced(below, false);
}

// Reads FText through BalloonSize, so the text must be set first. With tip (114, 130), size 118×44
// and the callout at the bottom, the result is the rectangle at (100, 86) of size 118×44.
QRect TBalloonHint::PlacedAt(const QPoint& tip, bool calloutAtBottom) const
{
    const QSize size = BalloonSize();
    const int top = calloutAtBottom ? tip.y() - size.height() : tip.y();
    return QRect(QPoint(tip.x() - CalloutInset, top), size);
}

void TBalloonHint::ShowPlaced(const QPoint& tip, bool calloutAtBottom)
{
    // Stored before UpdateMask because BodyRect and Outline read it; the explicit UpdateMask
    // covers a flip of the callout side at an unchanged size, which sends no resize event.
    FCalloutAtBottom = calloutAtBottom;
    const QRect placed = PlacedAt(tip, calloutAtBottom);
    resize(placed.size());
    move(placed.topLeft());
    UpdateMask();
    show();
    raise();
    update();
}

QSize TBalloonHint::BalloonSize() const
{
    // Flag 0 keeps line breaks, so multi-line text grows the balloon; a 100×14 text gives 118×44.
    const QSize textSize = fontMetrics().size(0, FText);
    return textSize + QSize(2 * Padding + 2, 2 * Padding + Callout + 2);
}

QRect TBalloonHint::BodyRect() const
{
    // One pixel is trimmed at the right and bottom so the 1-pixel pen stays inside the window, and
    // the Callout band is left free above or below the body.
    return FCalloutAtBottom ? rect().adjusted(0, 0, -1, -Callout - 1) : rect().adjusted(0, Callout, -1, -1);
}

// The balloon's border line, in whole pixels: the same outline cuts the window and is drawn.
QPainterPath TBalloonHint::Outline() const
{
    const QRectF body = BodyRect();
    QPainterPath balloon;
    balloon.addRoundedRect(body, Radius, Radius);
    // The triangle's base reaches one pixel into the body so united() merges both into one outline
    // without a seam.
    const qreal edge = FCalloutAtBottom ? body.bottom() - 1 : body.top() + 1;
    const qreal tip = FCalloutAtBottom ? height() - 1 : 0;
    QPainterPath callout;
    callout.moveTo(CalloutInset, tip);
    callout.lineTo(CalloutInset + 10, edge);
    callout.lineTo(CalloutInset - 2, edge);
    callout.closeSubpath();
    return balloon.united(callout);
}

// Everything outside the outline is cut away, so no compositor is needed for the rounded
// corners and the callout.
void TBalloonHint::UpdateMask()
{
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    // The outline is stroked as well as filled so the border line itself stays inside the mask.
    painter.setPen(QPen(Qt::color1, 1));
    painter.setBrush(Qt::color1);
    painter.drawPath(Outline());
    painter.end();
    setMask(shape);
}

void TBalloonHint::resizeEvent(QResizeEvent* event)
{
    UpdateMask();
    QWidget::resizeEvent(event);
}

void TBalloonHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(QPen(BorderColour, 1));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(Outline());
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(BodyRect().adjusted(Padding, Padding, -Padding, -Padding), Qt::AlignLeft | Qt::AlignTop,
                     FText);
}

void TBalloonHint::mousePressEvent(QMouseEvent* event)
{
    HideHint();
    event->accept();
}

// Returns false so the owner window still receives every event it watches.
bool TBalloonHint::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        HideHint();
        break;
    default:
        break;
    }
    return false;
}
