/*
 * Draws the program's pictures in code: each name maps to a function that paints on a 32 by 32
 * logical canvas. AppPicture looks the name up and makes a transparent square pixmap of the size
 * asked for. It then scales the painter by size / 32 and runs the drawing, so one drawing serves
 * every size. Helpers set a shared ink outline or paint parts that several pictures reuse: a
 * sheet, calendar, arrow, person, disk and round sign. AppIcon bundles two sizes of a picture, and
 * AppPictureNames lists the map's keys.
 */
#include "ui/widgets/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>
#include <map>

namespace {

// Every picture is drawn on a 32 x 32 canvas; the painter scales it to the size asked for.
using TDrawing = std::function<void(QPainter&)>;

const QColor Ink(40, 56, 84);
const QColor Blue(52, 101, 164);
const QColor LightBlue(114, 159, 207);
const QColor Green(78, 154, 6);
const QColor Orange(245, 121, 0);
const QColor Red(204, 0, 0);
const QColor Paper(250, 250, 246);
const QColor Wood(143, 89, 2);

// Sets both pen and brush on the painter; every later shape uses them until a drawing changes
// them, which is why drawings call this before each outlined part. The round caps and joins keep
// line ends and corners soft at small sizes.
void Outline(QPainter& p, const QColor& fill, qreal width = 1.5)
{
    p.setPen(QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// Leaves the ink pen and paper brush set. Callers such as "Today" change only the brush and keep
// the ink outline for the next shape.
void DrawSheet(QPainter& p, const QRectF& r)
{
    Outline(p, Paper);
    p.drawRoundedRect(r, 2, 2);
}

// The red band is drawn over the top 6 units of the sheet with the sheet's ink pen still set. The
// day squares form a 4 by 3 grid: x = 7, 12, 17 and 22, y = 14, 18.5 and 23, each 3 units wide, so
// the last column ends at 25 inside the sheet's right edge at 28.
void DrawCalendar(QPainter& p)
{
    DrawSheet(p, QRectF(4, 6, 24, 22));
    p.setBrush(Red);
    p.drawRect(QRectF(4, 6, 24, 6));
    // With no pen the day squares have no outline. The pen stays off on return, so callers must
    // set a pen before outlining anything else.
    p.setPen(Qt::NoPen);
    p.setBrush(LightBlue);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(7 + col * 5, 14 + row * 4.5, 3, 3));
}

// Draws a thick shaft, then a filled triangle built from the unit direction d and its normal n.
// For (9, 21) to (23, 21), d = (1, 0) and n = (0, 1), giving the head points (26, 21), (19, 26)
// and (19, 16): the tip lies 3 past the end, and the base lies 4 back with a half width of 5. The
// two points must differ, since their distance is the divisor.
void DrawArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    QPolygonF head({to + d * 3, to - d * 4 + n * 5, to - d * 4 - n * 5});
    // A thin pen for the head, so its outline adds little to the triangle while the shaft stays
    // 3.5 wide.
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    p.drawPolygon(head);
}

// The head is a circle of radius 4.5 × scale. The body is a cubic arch from 8 × scale left to 8 ×
// scale right, 16 × scale below the head, with both control points 5 × scale below it. It is
// closed along its bottom edge. Scale 0.9 in "Users" makes the rear figure smaller, and drawing it
// first lets the front one overlap it.
void DrawPerson(QPainter& p, QPointF head, qreal scale, const QColor& colour)
{
    Outline(p, colour);
    p.drawEllipse(head, 4.5 * scale, 4.5 * scale);
    QPainterPath body;
    body.moveTo(head + QPointF(-8 * scale, 16 * scale));
    body.cubicTo(head + QPointF(-8 * scale, 5 * scale), head + QPointF(8 * scale, 5 * scale),
                 head + QPointF(8 * scale, 16 * scale));
    body.closeSubpath();
    p.drawPath(body);
}

void DrawDisk(QPainter& p)
{
    // The disk body in blue, then the paper label at the top and the light blue shutter near the
    // bottom, all with the ink outline from Outline.
    Outline(p, Blue);
    p.drawRoundedRect(QRectF(3, 3, 22, 22), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 3, 14, 9));
    p.setBrush(LightBlue);
    p.drawRect(QRectF(8, 16, 12, 9));
}

// Sets a bold 20 pixel font on the painter. Each AppPicture call makes a new painter, so the font
// does not carry over to another picture.
void DrawRoundSign(QPainter& p, const QColor& colour, const QString& sign)
{
    Outline(p, colour);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, sign);
}

const std::map<QString, TDrawing>& Drawings()
{
    // Built once, on the first call. std::map keeps the entries sorted by key, so callers
    // iterating it get the names in QString order, not in the order listed here.
    static const std::map<QString, TDrawing> drawings = {
        {QStringLiteral("Today"),
         [](QPainter& p) {
             DrawSheet(p, QRectF(4, 6, 24, 22));
             p.setBrush(Red);
             p.drawRect(QRectF(4, 6, 24, 6));
             DrawArrow(p, QPointF(9, 21), QPointF(23, 21), Green);
         }},
        {QStringLiteral("AuditTrail"),
         [](QPainter& p) {
             DrawSheet(p, QRectF(6, 3, 20, 26));
             p.setPen(QPen(Blue, 2, Qt::SolidLine, Qt::RoundCap));
             for (int line = 0; line < 5; ++line)
                 p.drawLine(QPointF(10, 9 + line * 4), QPointF(22, 9 + line * 4));
         }},
        {QStringLiteral("RoomSearch"),
         [](QPainter& p) {
             DrawCalendar(p);
             // A half-transparent white lens with a width-3 ink rim over the calendar, so the days
             // still show through it.
             Outline(p, QColor(255, 255, 255, 160), 3);
             p.drawEllipse(QPointF(15, 17), 7, 7);
             p.setPen(QPen(Wood, 4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(20, 22), QPointF(28, 30));
         }},
        {QStringLiteral("Reservation"),
         [](QPainter& p) {
             DrawCalendar(p);
             p.setPen(QPen(Green, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             // No brush, so the tick's polyline is only stroked and its open shape is not filled.
             p.setBrush(Qt::NoBrush);
             p.drawPolyline(QPolygonF({QPointF(10, 20), QPointF(15, 25), QPointF(26, 13)}));
         }},
        {QStringLiteral("RoomType"),
         [](QPainter& p) {
             Outline(p, Paper);
             p.drawRect(QRectF(5, 8, 22, 21));
             p.setBrush(Red);
             // The roof triangle overhangs the wall from 2 to 30. The windows sit at x = 8, 14.5
             // and 21 and y = 12 and 18, and the door is drawn last at the bottom centre.
             p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(16, 2), QPointF(30, 10)}));
             p.setBrush(LightBlue);
             for (int row = 0; row < 2; ++row)
                 for (int col = 0; col < 3; ++col)
                     p.drawRect(QRectF(8 + col * 6.5, 12 + row * 6, 3.5, 3.5));
             p.setBrush(Wood);
             p.drawRect(QRectF(14, 24, 4, 5));
         }},
        {QStringLiteral("Room"),
         [](QPainter& p) {
             Outline(p, Wood);
             p.drawRect(QRectF(3, 8, 4, 20));
             p.drawRect(QRectF(3, 22, 26, 4));
             p.drawRect(QRectF(25, 16, 4, 12));
             p.setBrush(Paper);
             p.drawRoundedRect(QRectF(8, 13, 8, 6), 2, 2);
             p.setBrush(LightBlue);
             p.drawRect(QRectF(7, 18, 18, 4));
         }},
        {QStringLiteral("Users"),
         [](QPainter& p) {
             DrawPerson(p, QPointF(20, 9), 0.9, LightBlue);
             DrawPerson(p, QPointF(12, 13), 1.0, Blue);
         }},
        {QStringLiteral("ChangePassword"),
         [](QPainter& p) {
             Outline(p, QColor(237, 212, 0));
             p.drawEllipse(QPointF(10, 12), 7, 7);
             p.drawRect(QRectF(15, 14, 14, 4));
             p.drawRect(QRectF(22, 18, 3, 5));
             p.drawRect(QRectF(26, 18, 3, 4));
             p.setBrush(Paper);
             p.drawEllipse(QPointF(8, 10), 2, 2);
         }},
        {QStringLiteral("Settings"),
         [](QPainter& p) {
             // Builds one outline for the gear. Each tooth is a 5 by 6 rectangle spanning y = -14
             // to -8 above the origin, moved to (16, 16) and rotated in steps of 45°, so the teeth
             // reach radius 14 and overlap the body circle of radius 10. WindingFill and
             // simplified() merge the overlaps, so the ink pen traces only the outer edge instead
             // of the inner edge of every tooth.
             QPainterPath gear;
             for (int tooth = 0; tooth < 8; ++tooth) {
                 QPainterPath t;
                 t.addRect(QRectF(-2.5, -14, 5, 6));
                 gear.addPath(QTransform().translate(16, 16).rotate(tooth * 45).map(t));
             }
             gear.addEllipse(QPointF(16, 16), 10, 10);
             gear.setFillRule(Qt::WindingFill);
             Outline(p, QColor(136, 138, 133));
             p.drawPath(gear.simplified());
             p.setBrush(Paper);
             p.drawEllipse(QPointF(16, 16), 4, 4);
         }},
        {QStringLiteral("LeadTime"),
         [](QPainter& p) {
             DrawSheet(p, QRectF(3, 3, 26, 26));
             // The bars stand on y = 26 at x = 6, 11.5, 17 and 22.5; the last, 19 high, starts at
             // y = 7.
             const qreal heights[] = {8, 14, 11, 19};
             const QColor colours[] = {Blue, Green, Orange, Red};
             for (int bar = 0; bar < 4; ++bar) {
                 Outline(p, colours[bar], 1);
                 p.drawRect(QRectF(6 + bar * 5.5, 26 - heights[bar], 4, heights[bar]));
             }
         }},
        {QStringLiteral("Help"), [](QPainter& p) { DrawRoundSign(p, Blue, QStringLiteral("?")); }},
        {QStringLiteral("About"), [](QPainter& p) { DrawRoundSign(p, Green, QStringLiteral("i")); }},
        {QStringLiteral("Backup"),
         [](QPainter& p) {
             DrawDisk(p);
             DrawArrow(p, QPointF(25, 10), QPointF(25, 24), Green);
         }},
        {QStringLiteral("Restore"),
         [](QPainter& p) {
             DrawDisk(p);
             DrawArrow(p, QPointF(25, 26), QPointF(25, 12), Orange);
         }},
        {QStringLiteral("Export"),
         [](QPainter& p) {
             DrawSheet(p, QRectF(4, 2, 20, 27));
             p.setPen(QPen(LightBlue, 1.5));
             for (int line = 0; line < 5; ++line)
                 p.drawLine(QPointF(7, 8 + line * 4), QPointF(20, 8 + line * 4));
             DrawArrow(p, QPointF(14, 22), QPointF(26, 22), Green);
         }},
        {QStringLiteral("Calendar"), DrawCalendar},
        {QStringLiteral("PayMethod"),
         [](QPainter& p) {
             Outline(p, LightBlue);
             p.drawRoundedRect(QRectF(2, 7, 26, 17), 2.5, 2.5);
             p.setPen(Qt::NoPen);
             p.setBrush(Ink);
             // The stripe runs from 2.75 to 27.25, inside the card's 2 to 28 by 0.75, which is
             // half the 1.5 pen, so it does not cover the outline.
             p.drawRect(QRectF(2.75, 11, 24.5, 3.5));
             p.setBrush(Paper);
             p.drawRect(QRectF(6, 17.5, 10, 3));
             // The coin is drawn after the card so it overlaps its lower right corner.
             Outline(p, QColor(237, 212, 0));
             p.drawEllipse(QPointF(24, 23), 6, 6);
             p.drawEllipse(QPointF(24, 23), 3.5, 3.5);
         }},
    };
    return drawings;
}

} // namespace

// Names come out in the map's key order.
QStringList AppPictureNames()
{
    QStringList names;
    for (const auto& entry : Drawings())
        names << entry.first;
    return names;
}

QPixmap AppPicture(const QString& name, int size)
{
    const auto found = Drawings().find(name);
    // An unknown name yields a null pixmap without drawing anything.
    if (found == Drawings().end())
        return QPixmap();
    QPixmap picture(size, size);
    // A new QPixmap's content is uninitialised; the transparent fill keeps unpainted corners
    // see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit canvas onto the pixmap: at size 16 the factor is 0.5, so canvas point (32,
    // 32) lands on (16, 16).
    painter.scale(size / 32.0, size / 32.0);
    found->second(painter);
    return picture;
}

QIcon AppIcon(const QString& name)
{
    QIcon icon;
    // Gives the icon a 16 and a 32 pixel version, so QIcon can pick the closer one instead of
    // scaling a single bitmap.
    for (int size : {16, 32})
        icon.addPixmap(AppPicture(name, size));
    return icon;
}
