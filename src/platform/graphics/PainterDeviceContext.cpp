#include "platform/graphics/PainterDeviceContext.h"

#include "platform/graphics/TextMeasure.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainterPath>
#include <cmath>

namespace Bxr {

namespace {

QColor Rgb(int c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Dash lengths in pen widths (the cosmetic styles of the classic device).
QList<qreal> DashPattern(int style)
{
    switch (style) {
    case 1: return {6, 2};
    case 2: return {1, 1};
    case 3: return {3, 2, 1, 2};
    case 4: return {3, 1, 1, 1, 1, 1};
    default: return {};
    }
}

constexpr qreal kDashUnit = 3.0;   // logical pixels per dash unit at width 1

}   // namespace

TGdiPen GdiPenOf(const TPen& pen)
{
    static const int styles[] = {0, 1, 2, 3, 4, 5, 6};
    return TGdiPen{styles[pen.Style()], pen.Width(), ColorToRGB(pen.Color())};
}

TGdiBrush GdiBrushOf(const TBrush& brush)
{
    TGdiBrush b;
    b.Color = ColorToRGB(brush.Color());
    switch (brush.Style()) {
    case bsSolid: b.Style = 0; break;
    case bsClear: b.Style = 1; break;
    default:
        b.Style = 2;
        b.Hatch = int(brush.Style()) - int(bsHorizontal);
        break;
    }
    return b;
}

TMetafileFont GdiFontOf(const TFont& font)
{
    TMetafileFont f;
    f.Height = font.Height();
    f.Escapement = font.Escapement();
    f.Orientation = font.Orientation() ? font.Orientation() : font.Escapement();
    f.Weight = font.IsBold() ? 700 : 400;
    f.Italic = font.Style().testFlag(fsItalic);
    f.Underline = font.Style().testFlag(fsUnderline);
    f.StrikeOut = font.Style().testFlag(fsStrikeOut);
    f.Charset = font.Charset();
    f.PitchAndFamily = font.Pitch() == fpFixed ? 1 : font.Pitch() == fpVariable ? 2 : 0;
    f.FaceName = font.Name();
    return f;
}

int Rop2Of(TPenMode mode)
{
    static const int rops[] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};
    return rops[int(mode)];
}

TQtGdi::TQtGdi(QPainter* painter) : m_p(painter)
{
    m_p->save();
    m_base = m_p->transform();
    m_dc.Font.FaceName = QStringLiteral("Arial");
    m_dc.Font.Height = -16;
}

TQtGdi::~TQtGdi()
{
    while (!m_saved.isEmpty()) {
        m_saved.removeLast();
        m_p->restore();
    }
    m_p->restore();
}

void TQtGdi::SetTransform(const QTransform& logicalToPainter)
{
    m_transform = logicalToPainter;
    m_p->setTransform(logicalToPainter * m_base);
}

void TQtGdi::ApplyRop()
{
    // Raster operations exist only where pixels are kept (images, pixmaps, widget backing stores).
    const int dev = m_p->device() ? m_p->device()->devType() : 0;
    const bool raster = dev == QInternal::Image || dev == QInternal::Pixmap || dev == QInternal::Widget;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (raster) {
        switch (m_dc.Rop2) {
        case 7: mode = QPainter::RasterOp_SourceXorDestination; break;
        case 10: mode = QPainter::RasterOp_NotSourceXorDestination; break;
        case 6: mode = QPainter::RasterOp_NotDestination; break;
        default: break;
        }
    }
    m_p->setCompositionMode(mode);
}

QPen TQtGdi::CurrentPen() const
{
    const TGdiPen& gp = m_dc.Pen;
    int style = gp.Style & 0xF;
    if (style == 5) {
        return QPen(Qt::NoPen);
    }
    QPen pen(Rgb(gp.Color));
    // Wide pens end and join round, as the classic device draws them.
    pen.setJoinStyle(gp.Width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    pen.setCapStyle(gp.Width > 1 ? Qt::RoundCap : Qt::FlatCap);
    if (gp.Width <= 0) {
        pen.setWidth(0);   // one device pixel
    } else {
        pen.setWidthF(gp.Width);
    }
    QList<qreal> dashes = DashPattern(style);
    if (!dashes.isEmpty() && gp.Width <= 1) {
        for (qreal& d : dashes) {
            d *= kDashUnit;
        }
        pen.setDashPattern(dashes);
    }
    return pen;
}

QBrush TQtGdi::CurrentBrush() const
{
    const TGdiBrush& b = m_dc.Brush;
    switch (b.Style) {
    case 0: return QBrush(Rgb(b.Color));
    case 3: return b.Pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(b.Pattern);
    default: return QBrush(Qt::NoBrush);
    }
}

void TQtGdi::FillBrushPath(const QPainterPath& path)
{
    if (m_dc.Brush.Style == 2) {
        FillHatch(path);
        return;
    }
    QBrush brush = CurrentBrush();
    if (brush.style() == Qt::NoBrush) {
        return;
    }
    ApplyRop();
    m_p->fillPath(path, brush);
}

// Hatch lines every 8 logical pixels, aligned to the logical origin, so that they keep their
// look at any zoom and on any device.
void TQtGdi::FillHatch(const QPainterPath& path)
{
    ApplyRop();
    if (m_dc.BkMode == 2) {
        m_p->fillPath(path, Rgb(m_dc.BkColor));
    }
    m_p->save();
    m_p->setClipPath(path, Qt::IntersectClip);
    QPen pen(Rgb(m_dc.Brush.Color));
    pen.setWidthF(1);
    pen.setCapStyle(Qt::FlatCap);
    m_p->setPen(pen);
    // Only the part on the device: shapes from damaged files may be huge.
    QRectF b = path.boundingRect().adjusted(-1, -1, 1, 1);
    if (const QPaintDevice* dev = m_p->device()) {
        bool invertible = false;
        const QTransform toLogical = m_p->transform().inverted(&invertible);
        if (invertible) {
            b = b.intersected(toLogical.mapRect(QRectF(0, 0, dev->width(), dev->height())).adjusted(-8, -8, 8, 8));
        }
    }
    if (b.isEmpty() || b.width() / 8 + b.height() / 8 > 1e5) {
        m_p->restore();
        return;
    }
    const int hatch = std::clamp(m_dc.Brush.Hatch, 0, 5);
    auto from = [](qreal v) { return std::floor(v / 8) * 8; };
    QList<QLineF> lines;
    if (hatch == 0 || hatch == 4) {   // horizontal, cross
        for (qreal y = from(b.top()); y <= b.bottom(); y += 8)
            lines.append(QLineF(b.left(), y + 0.5, b.right(), y + 0.5));
    }
    if (hatch == 1 || hatch == 4) {   // vertical, cross
        for (qreal x = from(b.left()); x <= b.right(); x += 8)
            lines.append(QLineF(x + 0.5, b.top(), x + 0.5, b.bottom()));
    }
    if (hatch == 2 || hatch == 5) {   // forward diagonal: down from left to right
        for (qreal c = from(b.top() - b.right()); c <= b.bottom() - b.left(); c += 8)
            lines.append(QLineF(b.left(), b.left() + c, b.right(), b.right() + c));
    }
    if (hatch == 3 || hatch == 5) {   // backward diagonal: up from left to right
        for (qreal c = from(b.top() + b.left()); c <= b.bottom() + b.right(); c += 8)
            lines.append(QLineF(b.left(), c - b.left(), b.right(), c - b.right()));
    }
    m_p->drawLines(lines);
    m_p->restore();
}

void TQtGdi::StrokePath(const QPainterPath& path)
{
    QPen pen = CurrentPen();
    if (pen.style() == Qt::NoPen) {
        return;
    }
    ApplyRop();
    m_p->strokePath(path, pen);
}

void TQtGdi::FillPath(const QPainterPath& path)
{
    FillBrushPath(path);
}

void TQtGdi::LineTo(const QPointF& p)
{
    QPainterPath path;
    path.moveTo(m_dc.Pos + QPointF(0.5, 0.5));
    path.lineTo(p + QPointF(0.5, 0.5));
    StrokePath(path);
    m_dc.Pos = p;
}

void TQtGdi::Polyline(const QList<QPointF>& points)
{
    if (points.size() < 2) {
        return;
    }
    QPainterPath path;
    path.moveTo(points[0] + QPointF(0.5, 0.5));
    for (int i = 1; i < points.size(); ++i) {
        path.lineTo(points[i] + QPointF(0.5, 0.5));
    }
    StrokePath(path);
}

void TQtGdi::Polygon(const QList<QPointF>& points)
{
    PolyPolygon({points});
}

void TQtGdi::PolyPolygon(const QList<QList<QPointF>>& polygons)
{
    QPainterPath path;
    path.setFillRule(m_dc.PolyFill == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    for (const QList<QPointF>& points : polygons) {
        if (points.size() < 2) {
            continue;
        }
        path.moveTo(points[0] + QPointF(0.5, 0.5));
        for (int i = 1; i < points.size(); ++i) {
            path.lineTo(points[i] + QPointF(0.5, 0.5));
        }
        path.closeSubpath();
    }
    FillBrushPath(path);
    StrokePath(path);
}

// The path of a box shape: pixel centres of its outer pixels, inset for an inside-frame pen.
QRectF TQtGdi::ShapeRect(const TRect& r) const
{
    QRectF box(r.Left + 0.5, r.Top + 0.5, r.Width() - 1.0, r.Height() - 1.0);
    const TGdiPen& gp = m_dc.Pen;
    if ((gp.Style & 0xF) == 6 && gp.Width > 1) {
        qreal in = (gp.Width - 1) / 2.0;
        box.adjust(in, in, -in, -in);
    }
    return box;
}

void TQtGdi::Rectangle(const TRect& r)
{
    if ((m_dc.Pen.Style & 0xF) == 5) {
        // Without a pen the filled area is one pixel smaller, as on the classic device.
        QPainterPath path;
        path.addRect(QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
        FillBrushPath(path);
        return;
    }
    QPainterPath path;
    path.addRect(ShapeRect(r));
    FillBrushPath(path);
    StrokePath(path);
}

void TQtGdi::RoundRect(const TRect& r, const QSize& corner)
{
    QRectF box = (m_dc.Pen.Style & 0xF) == 5 ? QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1) : ShapeRect(r);
    QPainterPath path;
    path.addRoundedRect(box, corner.width() / 2.0, corner.height() / 2.0);
    FillBrushPath(path);
    StrokePath(path);
}

void TQtGdi::Ellipse(const TRect& r)
{
    QRectF box = (m_dc.Pen.Style & 0xF) == 5 ? QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1) : ShapeRect(r);
    QPainterPath path;
    path.addEllipse(box);
    FillBrushPath(path);
    StrokePath(path);
}

void TQtGdi::FillSolid(const QRectF& r, int color)
{
    m_p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_p->fillRect(r, Rgb(color));
}

bool TQtGdi::TextInside(const TRect& clip, const QPointF& ref, qreal x0, qreal width, qreal baseline,
                        const TMeasuredFont& mf, int escapement) const
{
    // Upright text whose whole box lies inside the clip
    // needs no clip: a clip per text record doubles the size of a PDF page and its writing time.
    const bool upright = escapement == 0 && m_transform.m11() > 0 && m_transform.m22() > 0 && m_transform.m12() == 0 &&
        m_transform.m21() == 0;
    if (!upright) {
        return false;
    }
    // Upright glyphs stay within their advances; italic ones may lean past the last one.
    const qreal overhang = m_dc.Font.Italic ? mf.Height() / 4.0 : 0.0;
    const qreal top = ref.y() + baseline - mf.AscentPixels();
    const QRectF box(ref.x() + x0, top, width + overhang, mf.Height());
    return QRectF(clip.Left, clip.Top, clip.Width(), clip.Height()).contains(box);
}

void TQtGdi::ExtTextOut(const QPointF& refIn, unsigned options, const TRect* rect, const QString& text,
                        const QList<int>& dxIn)
{
    const TMetafileFont& lf = m_dc.Font;
    int style = (lf.Weight >= 600 ? TFont::fsBold : 0) | (lf.Italic ? TFont::fsItalic : 0) |
        (lf.Underline ? TFont::fsUnderline : 0) | (lf.StrikeOut ? TFont::fsStrikeOut : 0);
    const TMeasuredFontPtr measured =
        MeasuredFont(lf.FaceName, lf.Height, style, (lf.PitchAndFamily & 3) == 1 ? TFont::fpFixed : 0);
    const TMeasuredFont& mf = *measured;
    QList<int> dx = dxIn.size() == text.size() ? dxIn : mf.Advances(text);
    qreal width = 0;
    for (int d : dx) {
        width += d;
    }
    m_p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (rect && (options & ETO_OPAQUE)) {
        m_p->fillRect(QRectF(rect->Left, rect->Top, rect->Width(), rect->Height()), Rgb(m_dc.BkColor));
    }
    if (text.isEmpty()) {
        return;
    }
    QPointF ref = (m_dc.TextAlign & 1) ? m_dc.Pos : refIn;
    qreal x0 = 0;
    switch (m_dc.TextAlign & 6) {
    case 2: x0 = -width; break;
    case 6: x0 = -width / 2; break;
    default: break;
    }
    qreal baseline = mf.AscentPixels();
    switch (m_dc.TextAlign & 0x18) {
    case 8: baseline = -(mf.Height() - mf.AscentPixels()); break;
    case 0x18: baseline = 0; break;
    default: break;
    }
    if (m_dc.TextAlign & 1) {
        m_dc.Pos = ref + QPointF(width, 0);
    }

    // Upright, unclipped text (nearly all of a report) is placed by its coordinates alone: no
    // painter state to save and restore, which the PDF engine would write out for every text.
    const bool clip =
        rect && (options & ETO_CLIPPED) && !TextInside(*rect, ref, x0, width, baseline, mf, lf.Escapement);
    const bool flipped = m_transform.m11() < 0 || m_transform.m22() < 0;
    const bool plain = !clip && !flipped && lf.Escapement == 0;
    QPointF at = ref;
    if (!plain) {
        m_p->save();
        if (clip) {
            m_p->setClipRect(QRectF(rect->Left, rect->Top, rect->Width(), rect->Height()), Qt::IntersectClip);
        }
        m_p->translate(ref);
        // Text stays upright in mappings that turn an axis round (y up, for instance).
        if (flipped) {
            m_p->scale(m_transform.m11() < 0 ? -1 : 1, m_transform.m22() < 0 ? -1 : 1);
        }
        if (lf.Escapement != 0) {
            m_p->rotate(-lf.Escapement / 10.0);
        }
        at = QPointF(0, 0);
    }
    if (m_dc.BkMode == 2 && !(options & ETO_OPAQUE)) {
        m_p->fillRect(QRectF(at.x() + x0, at.y() + baseline - mf.AscentPixels(), width, mf.Height()),
                      Rgb(m_dc.BkColor));
    }
    QFont qf = mf.Font();
    const QRawFont& raw = mf.Raw();
    QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>();
    QList<QPointF> positions;
    positions.reserve(text.size());
    bool ok = raw.isValid() && !glyphs.isEmpty();
    qreal x = x0;
    for (int i = 0, g = 0; i < text.size(); ++i) {
        if (text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) {
            x += dx[i];
            continue;
        }
        if (g >= glyphs.size() || glyphs[g] == 0) {
            ok = false;
        }
        positions.append(QPointF(x, 0));
        x += dx[i];
        ++g;
    }
    const QColor textColor = Rgb(m_dc.TextColor);
    if (m_p->pen().style() != Qt::SolidLine || m_p->pen().color() != textColor || m_p->pen().widthF() != 1.0) {
        m_p->setPen(textColor);
    }
    if (ok && positions.size() == glyphs.size()) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        m_p->drawGlyphRun(QPointF(at.x(), at.y() + baseline), run);
    } else {
        // Characters the font lacks: let Qt pick a fallback font per character. The lines
        // are drawn below, once for the whole text.
        qf.setUnderline(false);
        qf.setStrikeOut(false);
        m_p->setFont(qf);
        for (int i = 0, k = 0; i < text.size(); ++i) {
            if (text.at(i).isLowSurrogate()) {
                continue;
            }
            int len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            m_p->drawText(QPointF(at.x() + positions.value(k++).x(), at.y() + baseline), text.mid(i, len));
        }
    }
    // The glyph run draws no decorations: the lines span the advances, turned with the text.
    const qreal lw = mf.LineWidth();
    if (lf.Underline) {
        m_p->fillRect(QRectF(at.x() + x0, at.y() + baseline + mf.UnderlinePos() - lw / 2, width, lw), textColor);
    }
    if (lf.StrikeOut) {
        m_p->fillRect(QRectF(at.x() + x0, at.y() + baseline - mf.StrikeOutPos() - lw / 2, width, lw), textColor);
    }
    if (!plain) {
        m_p->restore();
    }
}

void TQtGdi::StretchImage(const QRectF& dest, const QImage& image, const QRectF& source)
{
    m_p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRectF d = dest;
    bool mirrored = d.width() < 0 || d.height() < 0;
    if (mirrored) {
        m_p->save();
        m_p->translate(d.center());
        m_p->scale(d.width() < 0 ? -1 : 1, d.height() < 0 ? -1 : 1);
        m_p->translate(-d.center());
        d = d.normalized();
    }
    m_p->drawImage(d, image, source);
    if (mirrored) {
        m_p->restore();
    }
}

void TQtGdi::IntersectClip(const QRectF& r)
{
    m_p->setClipRect(r, Qt::IntersectClip);
}

void TQtGdi::ExcludeClip(const QRectF& r)
{
    QPainterPath cut;
    cut.addRect(r);
    QPainterPath current;
    if (m_p->hasClipping()) {
        current = m_p->clipPath();
    } else {
        current.addRect(QRectF(-1e6, -1e6, 2e6, 2e6));
    }
    m_p->setClipPath(current.subtracted(cut));
}

void TQtGdi::DeviceClip(const QTransform& deviceToPainter, const QPainterPath& area, int mode, bool reset)
{
    const QTransform logical = m_p->transform();
    m_p->setTransform(deviceToPainter * m_base);
    if (reset) {
        m_p->setClipping(false);
    } else {
        QPainterPath current;
        if (m_p->hasClipping()) {
            current = m_p->clipPath();
        } else {
            current.addRect(QRectF(-1e6, -1e6, 2e6, 2e6));
        }
        switch (mode) {
        case 1: m_p->setClipPath(current.intersected(area)); break;
        case 2: m_p->setClipPath(current.united(area)); break;
        case 3: m_p->setClipPath(current.united(area).subtracted(current.intersected(area))); break;
        case 4: m_p->setClipPath(current.subtracted(area)); break;
        default: m_p->setClipPath(area); break;
        }
    }
    m_p->setTransform(logical);
}

void TQtGdi::Save()
{
    m_saved.append(m_dc);
    m_p->save();
}

void TQtGdi::Restore(int relative)
{
    int levels = relative < 0 ? -relative : int(m_saved.size()) - relative + 1;
    levels = std::clamp(levels, 0, int(m_saved.size()));
    for (int i = 0; i < levels; ++i) {
        m_dc = m_saved.takeLast();
        m_p->restore();
    }
    m_transform = m_p->transform() * m_base.inverted();
}

}   // namespace Bxr
