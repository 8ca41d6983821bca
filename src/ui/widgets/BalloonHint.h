#pragma once

#include <QPointer>
#include <QWidget>

// A balloon with a text and no title: rounded corners, a grey border and a callout at its
// top-left whose tip sits on the screen point it is shown at. It hides itself when the keyboard
// focus moves or its owner window moves, hides or is repainted as a whole; the owner may also
// hide it with HideHint.
class TBalloonHint : public QWidget {
    Q_OBJECT
public:
    explicit TBalloonHint(QWidget* owner);

    void ShowHint(const QPoint& screenPoint, const QString& text);
    void HideHint() { hide(); }
    QString Text() const { return FText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize BalloonSize() const;

    QPointer<QWidget> FOwner;
    QString FText;
};
