/*
 * Paints a picture with QPainter into a pixmap of any requested size: a gradient sky, a crescent
 * moon near the right end, and a row of buildings with lit windows on a ground strip. AppBanner
 * draws the layers in the order sky, moon, town, so each later layer covers the earlier ones.
 * TBannerImage keeps a fixed height and renders a new pixmap at its current size on every paint
 * event.
 */
#include "ui/widgets/BannerImage.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor SkyTop(18, 32, 64);
const QColor SkyBottom(52, 101, 164);
const QColor Moon(250, 244, 214);
const QColor Building(24, 30, 44);
const QColor LitWindow(252, 226, 120);
const QColor Ground(40, 56, 84);

void DrawSky(QPainter& p, const QRectF& area)
{
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, SkyTop);
    sky.setColorAt(1, SkyBottom);
    p.fillRect(area, sky);
}

void DrawMoon(QPainter& p, const QRectF& area)
{
    // Moon size and place follow the height: at 64 pixels the radius is 11.52, the centre 38.4
    // from the right edge and 20.48 from the top.
    const qreal radius = area.height() * 0.18;
    const QPointF centre(area.right() - area.height() * 0.6, area.top() + area.height() * 0.32);
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath shadow;
    // The shadow disc is moved right and up; subtracting it from the disc leaves a crescent.
    shadow.addEllipse(centre + QPointF(radius * 0.55, -radius * 0.25), radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(Moon);
    p.drawPath(disc.subtracted(shadow));
}

// A building of the given number of floors and window columns standing on the ground line; a
// fixed pattern decides which windows are lit, so the picture is the same on every run.
void DrawBuilding(QPainter& p, qreal left, qreal groundY, int floors, int columns, int seed)
{
    const qreal cell = 7;
    // Each window cell is 7 pixels plus a 3-pixel margin: 3 floors and 3 columns give a 24×24 body
    // whose bottom sits on groundY.
    const QRectF body(left, groundY - floors * cell - 3, columns * cell + 3, floors * cell + 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Building);
    p.drawRect(body);
    for (int floor = 0; floor < floors; ++floor) {
        for (int column = 0; column < columns; ++column) {
            // With seed 0, floor 0 column 0 gives 0 % 5, lit; column 1 gives 3, dark; about two in
            // five windows are lit.
            const bool lit = (floor * 7 + column * 3 + seed) % 5 < 2;
            if (!lit)
                continue;
            p.setBrush(LitWindow);
            p.drawRect(QRectF(body.left() + 3 + column * cell, body.top() + 3 + floor * cell, 4, 4));
        }
    }
}

void DrawTown(QPainter& p, const QRectF& area)
{
    // A 4-pixel ground strip along the bottom edge.
    const qreal groundY = area.bottom() - 4;
    p.fillRect(QRectF(area.left(), groundY, area.width(), 4), Ground);
    // The hotel itself stands out in front; lower houses fill the rest of the width.
    struct TBlock {
        int Floors;
        int Columns;
    };
    const TBlock blocks[] = {{3, 3}, {2, 4}, {6, 5}, {4, 2}, {2, 3}, {5, 3}, {3, 4}, {2, 2}};
    qreal left = area.left() + 12;
    int seed = 0;
    // Buildings stop one banner height short of the right edge, leaving the moon's part clear: at
    // 320×64 no building starts at or past x 256.
    while (left < area.right() - area.height()) {
        // The seed cycles through the eight blocks and also shifts each building's lit pattern.
        const TBlock& block = blocks[seed % (sizeof(blocks) / sizeof(blocks[0]))];
        DrawBuilding(p, left, groundY, block.Floors, block.Columns, seed);
        // Next building starts after this one's width plus a 6-pixel gap: 3 columns advance left
        // by 30.
        left += block.Columns * 7 + 3 + 6;
        ++seed;
    }
}

} // namespace

QPixmap AppBanner(const QSize& size)
{
    QPixmap banner(size);
    QPainter p(&banner);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    // The sky gradient covers the whole area, so no pixel of the new pixmap is left undrawn.
    DrawSky(p, area);
    DrawMoon(p, area);
    DrawTown(p, area);
    return banner;
}

TBannerImage::TBannerImage(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(BannerHeight);
}

QSize TBannerImage::sizeHint() const
{
    return QSize(320, BannerHeight);
}

void TBannerImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Rebuilt at the current size on every paint, so the picture follows width changes without a
    // cache.
    p.drawPixmap(0, 0, AppBanner(size()));
}
