#pragma once

#include <QPixmap>
#include <QSize>
#include <QWidget>

// The program's banner: a night view of a small hotel under a moon, drawn at run time so that it
// fits any width. The login dialog and the about box both show it across their top.
QPixmap AppBanner(const QSize& size);

// The banner as a control: as wide as its parent lets it be, 64 pixels high.
class TBannerImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int BannerHeight = 64;

    explicit TBannerImage(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
