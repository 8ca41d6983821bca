#include "ui/widgets/BalloonHint.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const int Callout = 12; // height of the callout above the body
const int CalloutInset = 14;
const int Padding = 8;
const int Radius = 6;

} // namespace

TBalloonHint::TBalloonHint(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), FOwner(owner)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (owner)
        owner->window()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &TBalloonHint::HideHint);
}

void TBalloonHint::ShowHint(const QPoint& screenPoint, const QString& text)
{
    FText = text;
    resize(BalloonSize());
    move(screenPoint - QPoint(CalloutInset, 0));
    show();
    raise();
    update();
}

QSize TBalloonHint::BalloonSize() const
{
    const QSize textSize = fontMetrics().size(0, FText);
    return textSize + QSize(2 * Padding + 2, 2 * Padding + Callout + 2);
}

void TBalloonHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(0.5, Callout + 0.5, -0.5, -0.5);
    QPainterPath balloon;
    balloon.addRoundedRect(body, Radius, Radius);
    QPainterPath callout;
    callout.moveTo(CalloutInset, 0.5);
    callout.lineTo(CalloutInset + 10, body.top() + 1);
    callout.lineTo(CalloutInset - 2, body.top() + 1);
    callout.closeSubpath();
    balloon = balloon.united(callout);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(balloon);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(body.adjusted(Padding, Padding, -Padding, -Padding), Qt::AlignLeft | Qt::AlignTop,
                     FText);
}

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
