#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

// A balloon with a text and no title: rounded corners, a grey border and a callout whose tip
// sits on the point it is shown at. It is drawn opaque and cut to its shape by a window mask, so
// its corners show what lies behind them with or without a compositing window manager. It hides
// itself when the keyboard focus moves, when it is clicked, or when its owner window moves,
// hides or is repainted as a whole; the owner may also hide it with HideHint.
class TBalloonHint : public QWidget {
    Q_OBJECT
public:
    explicit TBalloonHint(QWidget* owner);

    // Below the screen point, the callout at its top-left pointing up at it.
    void ShowHint(const QPoint& screenPoint, const QString& text);
    // Next to the target control, pointing at it: under it when the balloon covers neither the
    // target nor any of the controls to keep clear there, else over it, else under it anyway.
    void ShowHintAt(const QWidget* target, const QString& text, const QList<const QWidget*>& keepClear = {});
    void HideHint() { hide(); }
    QString Text() const { return FText; }
    // Whether the callout hangs from the bottom edge (the balloon stands over its point).
    bool CalloutAtBottom() const { return FCalloutAtBottom; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize BalloonSize() const;
    QRect BodyRect() const;
    QPainterPath Outline() const;
    // The screen rectangle of the balloon with its tip on the point.
    QRect PlacedAt(const QPoint& tip, bool calloutAtBottom) const;
    void ShowPlaced(const QPoint& tip, bool calloutAtBottom);
    void UpdateMask();

    QPointer<QWidget> FOwner;
    QString FText;
    bool FCalloutAtBottom = false;
};
