/*
 * Paints small icons by name, and two magnifier cursors, as vector strokes on a design square of
 * 16 by 16 units. Draw picks the strokes for a name and calls Sheet, Magnifier and Arrow for
 * shapes that several glyphs share. Render supplies a transparent pixmap and a painter scaled so
 * that the 16 units fill the asked size. PreviewGlyph runs Draw through Render once per pixel
 * ratio, while ZoomCursor hands Render a drawing of its own.
 */
#include "output/gui/PreviewGlyphs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace Bxr {

namespace {

const QColor ink(40, 40, 48);
const QColor blue(32, 96, 184);
const QColor paper(255, 255, 255);

void Sheet(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(ink, 1));
    p.setBrush(paper);
    p.drawPath(path);
}

void Magnifier(QPainter& p, const QPointF& c, double radius, int sign)
{
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    // At 0.72 of the radius on both axes the handle starts 1.02 radii from the centre, right at
    // the rim. With the centre at 6.5 and radius 4.5 it runs from 9.74 to 13.79, inside the 16
    // units.
    const QPointF handle = c + QPointF(radius * 0.72, radius * 0.72);
    p.drawLine(handle, handle + QPointF(radius * 0.9, radius * 0.9));
    p.setPen(QPen(ink, 1.3));
    p.setBrush(QColor(220, 236, 255));
    p.drawEllipse(c, radius, radius);
    if (sign != 0) {
        p.setPen(QPen(blue, 1.6));
        const double a = radius * 0.55;
        p.drawLine(c - QPointF(a, 0), c + QPointF(a, 0));
        if (sign > 0) p.drawLine(c - QPointF(0, a), c + QPointF(0, a));
    }
}

// Arrow triangles of the navigation buttons: dir -1 left, +1 right; bar adds the stop line.
void Arrow(QPainter& p, int dir, bool stop)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // With a stop line and dir 1 the tip lies at 9.5 + 3.5 = 13 and the line covers 13 to 14.8.
    // For dir -1 the tip lies at 3 and the line covers 1.2 to 3, the exact mirror image.
    const double cx = stop ? 8 + dir * 1.5 : 8;
    QPolygonF tri;
    tri << QPointF(cx + dir * 3.5, 8) << QPointF(cx - dir * 3, 3) << QPointF(cx - dir * 3, 13);
    p.drawPolygon(tri);
    if (stop) {
        const double x = cx + dir * 3.5;
        p.fillRect(QRectF(dir > 0 ? x : x - 1.8, 3, 1.8, 10), ink);
    }
}

void Draw(QPainter& p, const QString& n)
{
    if (n == QLatin1String("print") || n == QLatin1String("printer")) {
        p.setPen(QPen(ink, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(180, 184, 196));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        p.setBrush(paper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.fillRect(QRectF(11.5, 8, 1.5, 1.5), QColor(40, 170, 60));
    } else if (n == QLatin1String("save")) {
        p.setPen(QPen(ink, 1));
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.fillRect(QRectF(9, 2.5, 1.5, 3), ink);
        p.setBrush(QColor(220, 224, 232));
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
    } else if (n == QLatin1String("onepage")) {
        Sheet(p, QRectF(3.5, 1.5, 9, 13));
        p.setPen(QPen(QColor(150, 150, 160), 1));
        for (int y = 5; y <= 11; y += 2) p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    } else if (n == QLatin1String("manypages")) {
        Sheet(p, QRectF(1.5, 1.5, 7, 10));
        // Drawn second, so its white fill hides the overlapped corner and this sheet seems to lie
        // in front.
        Sheet(p, QRectF(7.5, 4.5, 7, 10));
    } else if (n == QLatin1String("zoomin") || n == QLatin1String("zoomout") || n == QLatin1String("lens")) {
        Magnifier(p, QPointF(6.5, 6.5), 4.5, n == QLatin1String("zoomin") ? 1 : n == QLatin1String("zoomout") ? -1 : 0);
        if (n == QLatin1String("lens")) {
            p.setPen(QPen(paper, 1));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
            // this highlight spans 100 to 170 degrees, at the upper left.
            p.drawArc(QRectF(3.8, 3.8, 5.4, 5.4), 100 * 16, 70 * 16);
        }
    } else if (n == QLatin1String("margins")) {
        Sheet(p, QRectF(2.5, 1.5, 11, 13));
        p.setPen(QPen(QColor(0, 128, 0), 1, Qt::DotLine));
        p.drawLine(QPointF(5.5, 1.5), QPointF(5.5, 14.5));
        p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 14.5));
        p.drawLine(QPointF(2.5, 4.5), QPointF(13.5, 4.5));
        p.drawLine(QPointF(2.5, 11.5), QPointF(13.5, 11.5));
    } else if (n == QLatin1String("grid")) {
        p.setPen(QPen(ink, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(QColor(120, 120, 130), 1));
        for (double v = 5.5; v < 14; v += 4) {
            p.drawLine(QPointF(v, 1.5), QPointF(v, 14.5));
            p.drawLine(QPointF(1.5, v), QPointF(14.5, v));
        }
    } else if (n == QLatin1String("close")) {
        p.setPen(QPen(QColor(190, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    } else if (n == QLatin1String("help")) {
        p.setPen(QPen(blue, 1.3));
        p.setBrush(QColor(230, 240, 255));
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        QFont f = p.font();
        // A pixel size is scaled by the painter like the other strokes, so the mark keeps its
        // proportion to the circle at any icon size.
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    } else if (n == QLatin1String("first")) {
        Arrow(p, -1, true);
    } else if (n == QLatin1String("prev")) {
        Arrow(p, -1, false);
    } else if (n == QLatin1String("next")) {
        Arrow(p, 1, false);
    } else if (n == QLatin1String("last")) {
        Arrow(p, 1, true);
    }
}

QPixmap Render(const std::function<void(QPainter&)>& draw, int size, double dpr)
{
    // Size 32 at ratio 2 gives 64 pixels a side. The painter then counts 32 logical units, and the
    // scale of 32 / 16 = 2 makes each design unit 4 pixels wide.
    QPixmap pm(qRound(size * dpr), qRound(size * dpr));
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content, so it must be cleared before antialiased edges blend
    // into it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    return pm;
}

}   // namespace

QIcon PreviewGlyph(const QString& name, int size)
{
    QIcon icon;
    for (double dpr : {1.0, 2.0, 3.0}) icon.addPixmap(Render([&](QPainter& p) { Draw(p, name); }, size, dpr));
    return icon;
}

QCursor ZoomCursor(bool zoomIn)
{
    const double dpr = qMax(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    const QPixmap pm = Render(
        [&](QPainter& p) {
            // A white halo keeps the glass visible over dark pages.
            p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(6.5, 6.5), 5.2, 5.2);
            p.drawLine(QPointF(9.8, 9.8), QPointF(14.5, 14.5));
            Magnifier(p, QPointF(6.5, 6.5), 4.5, zoomIn ? 1 : -1);
        },
        32, dpr);
    // The hot spot is the glass centre 6.5 times the scale 32 / 16, which is 13. It must follow if
    // the centre or the cursor size changes.
    return QCursor(pm, 13, 13);
}

}   // namespace Bxr
