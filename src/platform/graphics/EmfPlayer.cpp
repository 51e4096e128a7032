/*
 * Checks enhanced metafiles and plays them on a QPainter. ValidateEmf walks the chain of records
 * and works out the picture's size; PlayEmf calls it first, because its own loop relies on the
 * record sizes having been checked, and then hands the records in order to a Player. The Player
 * keeps what one record leaves for later ones: the mapping, the object table and an open path.
 * Pen, brush, font, colours and current position live in the state of its TQtGdi. Shapes go there
 * in recorded coordinates, so a change of the mapping has to end in Update, which sets the
 * combined transform.
 */
#include "platform/graphics/EmfPlayer.h"

#include "platform/core/CodePage.h"
#include "platform/graphics/Dib.h"
#include "platform/graphics/PainterDeviceContext.h"
#include "platform/graphics/Wmf.h"

#include <QHash>
#include <QPainterPath>
#include <cmath>

namespace Bxr {

// Throws EInvalidGraphic unless the header is sound and an unbroken chain of records leads to an
// end-of-file record. Only the chain is checked here, not the contents of the records after the
// header.
TEmfInfo ValidateEmf(const QByteArray& emf)
{
    const uchar* p = reinterpret_cast<const uchar*>(emf.constData());
    const quint64 total = quint64(emf.size());
    if (total < 88) {
        throw EInvalidGraphic(QStringLiteral("Invalid metafile: too short for a header"));
    }
    TMetafileRecord h(p, 8);
    const quint32 hsize = h.U32(4);
    TMetafileRecord head(p, std::min<quint64>(hsize, total));
    if (head.Type() != EMR_HEADER || head.U32(40) != 0x464D4520 || hsize < 88 || hsize > total) {
        throw EInvalidGraphic(QStringLiteral("Invalid metafile: not an enhanced metafile header"));
    }
    // Each size leads to the next record. A size below 8 could not even hold type and size, and 0
    // would keep the loop in place. Bytes after the end-of-file record are not looked at.
    quint64 at = 0;
    bool eof = false;
    while (at + 8 <= total) {
        quint32 size = TMetafileRecord(p + at, 8).U32(4);
        quint32 type = TMetafileRecord(p + at, 8).U32(0);
        if (size < 8 || (size & 3) || at + size > total) {
            throw EInvalidGraphic(QStringLiteral("Invalid metafile: record at offset %1 is damaged").arg(at));
        }
        at += size;
        if (type == EMR_EOF) {
            eof = true;
            break;
        }
    }
    if (!eof) {
        throw EInvalidGraphic(QStringLiteral("Invalid metafile: truncated (no end-of-file record)"));
    }
    TEmfInfo info;
    info.Frame = head.RectAt(24);
    const double devX = head.I32(72), devY = head.I32(76);
    double mmX = head.I32(80), mmY = head.I32(84);
    // A header of 108 bytes or more also gives the device size in micrometres, which is finer than
    // the whole millimetres at 80 and 84 and so replaces them.
    if (hsize >= 108 && head.I32(100) > 0 && head.I32(104) > 0) {
        mmX = head.I32(100) / 1000.0;
        mmY = head.I32(104) / 1000.0;
    }
    // With a zero or negative device size no resolution can be computed, and info keeps the one it
    // started with.
    if (devX > 0 && devY > 0 && mmX > 0 && mmY > 0) {
        info.PixelsPerMM = QSizeF(devX / mmX, devY / mmY);
    }
    info.MMWidth = info.Frame.Right - info.Frame.Left;
    info.MMHeight = info.Frame.Bottom - info.Frame.Top;
    // The frame is in hundredths of a millimetre: a width of 21000 is 210 mm, and at 4 pixels per
    // millimetre that makes 840 pixels.
    info.Width = int(std::lround(info.MMWidth / 100.0 * info.PixelsPerMM.width()));
    info.Height = int(std::lround(info.MMHeight / 100.0 * info.PixelsPerMM.height()));
    return info;
}

namespace {

// One entry of the object table; kind tells which of the three members was filled in.
struct Obj {
    enum Kind { None, Pen, Brush, Font } kind = None;
    TGdiPen pen;
    TGdiBrush brush;
    TMetafileFont font;
};

// Carries out one record at a time. What a record changes stays in force for the records after it,
// so they have to come in file order.
class Player {
public:
    Player(QPainter& painter, const TEmfInfo& info, const QRectF& target) : m_gdi(&painter)
    {
        // Reference pixels → target: the frame's top-left lands on target's.
        const double fx = std::round(info.Frame.Left / 100.0 * info.PixelsPerMM.width());
        const double fy = std::round(info.Frame.Top / 100.0 * info.PixelsPerMM.height());
        // The frame in whole reference pixels, as Width and Height report it.
        const double sx = info.Width > 0 ? target.width() / info.Width : 1;
        const double sy = info.Height > 0 ? target.height() / info.Height : 1;
        // Qt applies the left factor first: move the frame's corner to the origin, scale to the
        // target's size, then move to the target's corner.
        m_base = QTransform::fromTranslate(-fx, -fy) * QTransform::fromScale(sx, sy) *
            QTransform::fromTranslate(target.left(), target.top());
        m_ppmm = info.PixelsPerMM;
        Update();
    }

    bool Play(const TMetafileRecord& r);

private:
    // Rebuilds the transform from the mapping fields and passes it to m_gdi. It has to run after
    // any of them changes, or later shapes would still use the old mapping.
    void Update()
    {
        QTransform page;
        const QPointF wo = m_winOrg, vo = m_viewOrg;
        double sx = 1, sy = 1;
        // Modes 2 to 6 have fixed units: 0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch and 1/1440 inch.
        // Their y axis points up, hence the negative sy. Modes not listed keep one unit per
        // reference pixel.
        switch (m_mapMode) {
        case 2:
            sx = m_ppmm.width() / 10;
            sy = -m_ppmm.height() / 10;
            break;
        case 3:
            sx = m_ppmm.width() / 100;
            sy = -m_ppmm.height() / 100;
            break;
        case 4:
            sx = m_ppmm.width() * 0.254;
            sy = -m_ppmm.height() * 0.254;
            break;
        case 5:
            sx = m_ppmm.width() * 0.0254;
            sy = -m_ppmm.height() * 0.0254;
            break;
        case 6:
            sx = m_ppmm.width() * 25.4 / 1440;
            sy = -m_ppmm.height() * 25.4 / 1440;
            break;
        case 7:
        case 8:
            // A zero window extent would divide by zero; the scale then stays at 1.
            if (m_winExt.width() != 0 && m_winExt.height() != 0) {
                sx = m_viewExt.width() / m_winExt.width();
                sy = m_viewExt.height() / m_winExt.height();
                // Mode 7 keeps the proportions by using the smaller scale on both axes, each with
                // its own sign: 2 and -3 become 2 and -2.
                if (m_mapMode == 7) {
                    double m = std::min(std::abs(sx), std::abs(sy));
                    sx = sx < 0 ? -m : m;
                    sy = sy < 0 ? -m : m;
                }
            }
            break;
        default: break;
        }
        // The window origin lands on the viewport origin. With window origin 10, scale 2 and
        // viewport origin 5, x = 30 becomes (30 - 10) * 2 + 5 = 45.
        page = QTransform::fromTranslate(-wo.x(), -wo.y()) * QTransform::fromScale(sx, sy) *
            QTransform::fromTranslate(vo.x(), vo.y());
        // A point goes through the world transform first, then the page mapping, then the fit to
        // the target.
        m_gdi.SetTransform(m_world * page * m_base);
    }

    // The point at o: two 16-bit coordinates in the small record forms, else two 32-bit ones.
    static QPointF PointAt(const TMetafileRecord& r, quint32 o, bool small)
    {
        return small ? QPointF(r.I16(o), r.I16(o + 2)) : QPointF(r.I32(o), r.I32(o + 4));
    }
    // The points from first, their count at countAt; none when they would run past the record.
    QList<QPointF> Points(const TMetafileRecord& r, quint32 countAt, quint32 first, bool small) const
    {
        const quint32 n = r.U32(countAt);
        const quint32 size = small ? 4 : 8;
        QList<QPointF> pts;
        // Computed in 64 bits, so that a huge count cannot wrap round and pass the test.
        if (quint64(first) + quint64(n) * size > r.Size()) {
            return pts;
        }
        pts.reserve(int(n));
        for (quint32 i = 0; i < n; ++i) {
            pts.append(PointAt(r, first + i * size, small));
        }
        return pts;
    }
    QList<QPointF> Points16(const TMetafileRecord& r, quint32 countAt, quint32 first) const
    {
        return Points(r, countAt, first, true);
    }
    QList<QPointF> Points32(const TMetafileRecord& r, quint32 countAt, quint32 first) const
    {
        return Points(r, countAt, first, false);
    }
    // Reads several point lists from one record: the number of lists at 24, the total of points at
    // 28, the length of each list from 32, then all points in one run. With two lists the points
    // begin at 32 + 2 * 4 = 40.
    QList<QList<QPointF>> PolyPoints(const TMetafileRecord& r, bool small) const
    {
        QList<QList<QPointF>> polys;
        quint32 count = r.U32(24), total = r.U32(28);
        quint64 first = 32 + quint64(count) * 4;
        if (count > r.Size() || first + quint64(total) * (small ? 4 : 8) > r.Size()) {
            return polys;
        }
        quint32 at = 0;
        for (quint32 i = 0; i < count; ++i) {
            quint32 n = r.U32(32 + i * 4);
            // Lists that claim more points than the total end the reading; those completed before
            // are still returned.
            if (at + quint64(n) > total) {
                break;
            }
            QList<QPointF> pts;
            for (quint32 k = 0; k < n; ++k, ++at) {
                pts.append(PointAt(r, quint32(first) + at * (small ? 4 : 8), small));
            }
            polys.append(pts);
        }
        return polys;
    }

    // Each curve takes three points, two controls and an end. With to set, the first curve starts
    // at the current position, otherwise at the first point: 7 points then make a start and two
    // curves. Leftover points that do not fill a curve are not drawn.
    void Beziers(const QList<QPointF>& pts, bool to)
    {
        QPainterPath path;
        int i = 0;
        if (to) {
            path.moveTo(m_gdi.Dc().Pos + QPointF(0.5, 0.5));
        } else if (!pts.isEmpty()) {
            path.moveTo(pts[0] + QPointF(0.5, 0.5));
            i = 1;
        }
        for (; i + 2 < pts.size(); i += 3) {
            path.cubicTo(pts[i] + QPointF(0.5, 0.5), pts[i + 1] + QPointF(0.5, 0.5), pts[i + 2] + QPointF(0.5, 0.5));
        }
        if (!pts.isEmpty()) {
            m_gdi.Dc().Pos = pts.last();
        }
        Stroke(path);
    }

    // Arcs run counter-clockwise from the start radial to the end radial.
    void Arc(const TMetafileRecord& r)
    {
        TRect b = r.RectAt(8).Normalized();
        QRectF box(b.Left + 0.5, b.Top + 0.5, b.Width() - 1.0, b.Height() - 1.0);
        const QPointF c = box.center();
        // Qt measures angles counter-clockwise while y grows downwards, so the y difference is
        // negated: a point straight above the centre gives 90.
        auto angle = [&](QPoint p) { return std::atan2(-(p.y() - c.y()), p.x() - c.x()) * 180 / M_PI; };
        const double start = angle(r.PointAt(24));
        double sweep = angle(r.PointAt(32)) - start;
        // Brings the sweep into the counter-clockwise range: from 90 to 0 the difference is -90,
        // so the arc runs 270 degrees. Equal radials give the full ellipse.
        if (sweep <= 0) sweep += 360;
        QPainterPath path;
        if (r.Type() == EMR_PIE) {
            path.moveTo(c);
            path.arcTo(box, start, sweep);
            path.closeSubpath();
        } else {
            // Without this move Qt would draw a line from the path's previous position to the
            // start of the arc.
            path.arcMoveTo(box, start);
            path.arcTo(box, start, sweep);
            if (r.Type() == EMR_CHORD) path.closeSubpath();
        }
        // A plain arc is an open line and gets no fill; chord and pie are filled first so that the
        // outline lies on top.
        if (r.Type() != EMR_ARC) m_gdi.FillPath(path);
        Stroke(path);
    }

    // Regions are in device units of the reference device.
    void ClipRegion(const TMetafileRecord& r)
    {
        const quint32 bytes = r.U32(8), mode = r.U32(12);
        QPainterPath area;
        // The region data starts at 16 with a 32-byte header, whose third value is the number of
        // rectangles. The loop below also stops at the first rectangle that does not fit in the
        // stated bytes.
        if (bytes >= 32 && 16 + quint64(bytes) <= r.Size()) {
            const quint32 n = r.U32(16 + 8);
            for (quint32 i = 0; i < n && 16 + 32 + quint64(i + 1) * 16 <= 16 + quint64(bytes); ++i) {
                TRect c = r.RectAt(16 + 32 + i * 16).Normalized();
                area.addRect(QRectF(c.Left, c.Top, c.Width(), c.Height()));
            }
        } else if (mode != 5) {
            return;
        }
        // Given m_base alone, since world transform and page mapping do not apply to regions. The
        // last argument says that the record holds no region, which only mode 5 (copy) may do.
        m_gdi.DeviceClip(m_base, area, int(mode), bytes < 32);
    }

    // Between the begin and end path records outlines are collected in m_path instead of being
    // drawn.
    void Stroke(const QPainterPath& p)
    {
        if (m_inPath) {
            m_path.addPath(p);
        } else {
            m_gdi.StrokePath(p);
        }
    }

    // Makes an object current. A handle with the high bit set names a stock object by its number;
    // any other is looked up in m_objects, and an unknown one leaves the selection as it was.
    void Select(quint32 h)
    {
        TQtGdi::State& dc = m_gdi.Dc();
        if (h & 0x80000000) {
            switch (h & 0x7FFFFFFF) {
            // Stock brushes run from white over three greys to black, then the hollow one, style
            // 1. The pens that follow are white, black and none, style 5.
            case 0: dc.Brush = TGdiBrush{0, 0xFFFFFF, 0, {}}; break;
            case 1: dc.Brush = TGdiBrush{0, 0xC0C0C0, 0, {}}; break;
            case 2: dc.Brush = TGdiBrush{0, 0x808080, 0, {}}; break;
            case 3: dc.Brush = TGdiBrush{0, 0x404040, 0, {}}; break;
            case 4: dc.Brush = TGdiBrush{0, 0, 0, {}}; break;
            case 5: dc.Brush = TGdiBrush{1, 0, 0, {}}; break;
            case 6: dc.Pen = TGdiPen{0, 0, 0xFFFFFF}; break;
            case 7: dc.Pen = TGdiPen{0, 0, 0}; break;
            case 8: dc.Pen = TGdiPen{5, 0, 0}; break;
            // The fixed-pitch stock fonts are all shown as one face, and the proportional ones
            // below as another.
            case 10:
            case 11:
            case 16:
                dc.Font = TMetafileFont{};
                dc.Font.Height = -13;
                dc.Font.FaceName = QStringLiteral("Courier New");
                dc.Font.PitchAndFamily = 1;
                break;
            case 12:
            case 13:
            case 14:
            case 17:
                dc.Font = TMetafileFont{};
                dc.Font.Height = -13;
                dc.Font.FaceName = QStringLiteral("Arial");
                break;
            default: break;
            }
            return;
        }
        auto it = m_objects.constFind(h);
        if (it == m_objects.constEnd()) {
            return;
        }
        switch (it->kind) {
        case Obj::Pen: dc.Pen = it->pen; break;
        case Obj::Brush: dc.Brush = it->brush; break;
        case Obj::Font: dc.Font = it->font; break;
        default: break;
        }
    }

    // Draws a bitmap held in the record. The offsets count from the start of the record; a bitmap
    // that reaches past its end or cannot be decoded draws nothing.
    void Image(const TMetafileRecord& r, QRectF dest, QRectF src, quint32 offBmi, quint32 cbBmi, quint32 offBits,
               quint32 cbBits)
    {
        if (quint64(offBmi) + cbBmi > r.Size() || quint64(offBits) + cbBits > r.Size() || cbBmi == 0) {
            return;
        }
        QImage img = DibToImage(r.Data() + offBmi, cbBmi, r.Data() + offBits, cbBits);
        if (img.isNull()) {
            return;
        }
        // Bottom-up bitmaps count the source y from their last row.
        qint32 hgt = cbBmi >= 12 ? TMetafileRecord(r.Data() + offBmi, cbBmi).I32(8) : 0;
        // For example, in an image 100 rows high a source part at y = 10 with height 20 starts at
        // row 100 - 10 - 20 = 70 of the decoded image.
        if (hgt > 0) {
            src.moveTop(img.height() - src.top() - src.height());
        }
        m_gdi.StretchImage(dest, img, src);
    }

    // ---- record handlers

    void SetMapping(const TMetafileRecord& r)
    {
        switch (r.Type()) {
        case EMR_SETMAPMODE: m_mapMode = r.I32(8); break;
        case EMR_SETWINDOWEXTEX: m_winExt = QSizeF(r.I32(8), r.I32(12)); break;
        case EMR_SETWINDOWORGEX: m_winOrg = QPointF(r.I32(8), r.I32(12)); break;
        case EMR_SETVIEWPORTEXTEX: m_viewExt = QSizeF(r.I32(8), r.I32(12)); break;
        case EMR_SETVIEWPORTORGEX: m_viewOrg = QPointF(r.I32(8), r.I32(12)); break;
        // Both world transform records end here. The current matrix is passed in because a
        // modifying record builds on it.
        default: m_world = r.WorldAfter(m_world); break;
        }
        Update();
    }

    // Path coordinates are pixel centres.
    static QPointF Centre(const QPointF& p) { return p + QPointF(0.5, 0.5); }

    // Sets the current position even inside a path, where it also begins a new subpath.
    void MoveTo(const QPoint& to)
    {
        m_gdi.Dc().Pos = to;
        if (m_inPath) m_path.moveTo(Centre(to));
    }

    void LineTo(const QPoint& to)
    {
        if (m_inPath) {
            // An empty QPainterPath would start its line at (0, 0), so the path is first moved to
            // the current position.
            if (m_path.elementCount() == 0) m_path.moveTo(Centre(m_gdi.Dc().Pos));
            m_path.lineTo(Centre(to));
            m_gdi.Dc().Pos = to;
        } else {
            m_gdi.LineTo(to);
        }
    }

    // In an open path the points become a subpath of their own; otherwise they are drawn at once.
    // The path branch leaves the current position alone, unlike PolylineTo.
    void Polyline(const QList<QPointF>& pts, bool closed)
    {
        if (m_inPath && !pts.isEmpty()) {
            m_path.moveTo(Centre(pts[0]));
            for (const QPointF& p : pts) m_path.lineTo(Centre(p));
            if (closed) m_path.closeSubpath();
        } else if (closed) {
            m_gdi.Polygon(pts);
        } else {
            m_gdi.Polyline(pts);
        }
    }

    void PolylineTo(QList<QPointF> pts)
    {
        if (pts.isEmpty()) return;
        TQtGdi::State& dc = m_gdi.Dc();
        if (m_inPath) {
            if (m_path.elementCount() == 0) m_path.moveTo(Centre(dc.Pos));
            for (const QPointF& p : pts) m_path.lineTo(Centre(p));
        } else {
            // Outside a path the current position has to be added as the first point, since
            // m_gdi.Polyline is given nothing but the points.
            pts.prepend(dc.Pos);
            m_gdi.Polyline(pts);
        }
        dc.Pos = pts.last();
    }

    // Begin clears the path and starts collecting, end stops it, and the fill and stroke records
    // then paint what was collected. m_path therefore has to outlive the end record.
    void PathRecord(quint32 type)
    {
        switch (type) {
        case EMR_BEGINPATH:
            m_inPath = true;
            m_path = QPainterPath();
            return;
        case EMR_ENDPATH: m_inPath = false; return;
        case EMR_CLOSEFIGURE: m_path.closeSubpath(); return;
        default: break;
        }
        // The record that does both passes both tests, and filling comes first so that the pen's
        // line is not covered.
        if (type != EMR_STROKEPATH) {
            // The fill rule is read when the path is painted, so the mode in force at that moment
            // counts, not the one at the path's beginning. Mode 2 is winding, others alternate.
            m_path.setFillRule(m_gdi.Dc().PolyFill == 2 ? Qt::WindingFill : Qt::OddEvenFill);
            m_gdi.FillPath(m_path);
        }
        if (type != EMR_FILLPATH) m_gdi.StrokePath(m_path);
    }

    // Normalized puts swapped edges in order, so that width and height do not come out negative.
    static QRectF ClipRect(const TMetafileRecord& r)
    {
        const TRect c = r.RectAt(8).Normalized();
        return QRectF(c.Left, c.Top, c.Width(), c.Height());
    }

    // Stores the object under the handle chosen by the file. A handle used again replaces the
    // earlier object.
    void AddObject(quint32 handle, Obj::Kind kind, Obj o)
    {
        o.kind = kind;
        m_objects.insert(handle, o);
    }

    void CreatePen(const TMetafileRecord& r)
    {
        Obj o;
        // The width is a point of which only x, at 16, is used, so the colour follows at 24. The
        // mask keeps the three colour bytes.
        o.pen = TGdiPen{r.I32(12), r.I32(16), r.I32(24) & 0xFFFFFF};
        AddObject(r.U32(8), Obj::Pen, o);
    }

    void ExtCreatePen(const TMetafileRecord& r)
    {
        Obj o;
        // The low four bits are the line style, and 0x10000 marks a geometric pen, which has a
        // width of its own. Style 0x10002 gives line style 2 with the recorded width, plain 2
        // gives the same line one unit wide.
        o.pen = TGdiPen{r.I32(28) & 0xF, (r.I32(28) & 0x10000) ? r.I32(32) : 1, r.I32(40) & 0xFFFFFF};
        if (r.I32(36) == 1) o.pen.Style = 5;   // BS_NULL brush: no line
        AddObject(r.U32(8), Obj::Pen, o);
    }

    void CreateBrush(const TMetafileRecord& r)
    {
        Obj o;
        o.brush.Style = r.I32(12);
        o.brush.Color = r.I32(16) & 0xFFFFFF;
        o.brush.Hatch = r.I32(20);
        // Solid, hollow and hatched brushes are kept; other styles are painted as solid in the
        // recorded colour.
        if (o.brush.Style != 0 && o.brush.Style != 1 && o.brush.Style != 2) o.brush.Style = 0;
        AddObject(r.U32(8), Obj::Brush, o);
    }

    // Reads the brush's bitmap from the record. If it does not fit or cannot be decoded, the brush
    // is still stored, with a null pattern, so that its handle can be selected.
    void CreatePatternBrush(const TMetafileRecord& r)
    {
        Obj o;
        o.brush.Style = 3;
        const quint32 offBmi = r.U32(16), cbBmi = r.U32(20), offBits = r.U32(24), cbBits = r.U32(28);
        if (cbBmi && quint64(offBmi) + cbBmi <= r.Size() && quint64(offBits) + cbBits <= r.Size()) {
            o.brush.Pattern = DibToImage(r.Data() + offBmi, cbBmi, r.Data() + offBits, cbBits);
        }
        AddObject(r.U32(8), Obj::Brush, o);
    }

    void CreateFont(const TMetafileRecord& r)
    {
        Obj o;
        o.font = r.Font();
        AddObject(r.U32(8), Obj::Font, o);
    }

    void Text(const TMetafileRecord& r)
    {
        TMetafileText t = r.Text();
        if (r.Type() == EMR_EXTTEXTOUTA) {
            // 8-bit text is in the code page of the selected font's charset.
            t.Text = DecodeCharsetText(t.Text.toLatin1(), m_gdi.Dc().Font.Charset);
        }
        // Option 0x100 says that the record has no rectangle; a null pointer passes this on.
        const bool hasRect = !(t.Options & 0x100);
        m_gdi.ExtTextOut(t.Reference, t.Options, hasRect ? &t.Rect : nullptr, t.Text, t.Dx);
    }

    void StretchDiBits(const TMetafileRecord& r)
    {
        // The target's position is at 24 but its size only at 72, after the source rectangle and
        // the four bitmap offsets and sizes.
        Image(r, QRectF(r.I32(24), r.I32(28), r.I32(72), r.I32(76)), QRectF(r.I32(32), r.I32(36), r.I32(40), r.I32(44)),
              r.U32(48), r.U32(52), r.U32(56), r.U32(60));
    }

    void Blt(const TMetafileRecord& r)
    {
        const QRectF dest(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
        if (r.U32(88) == 0) {   // no source bitmap: a pattern fill with the brush
            QPainterPath p;
            p.addRect(dest.normalized());
            m_gdi.FillPath(p);
            return;
        }
        const bool stretch = r.Type() == EMR_STRETCHBLT;
        // Only the stretching record stores a source size at 100 and 104. The other copies one to
        // one, so the target's size serves for both.
        const QRectF src(r.I32(44), r.I32(48), stretch ? r.I32(100) : dest.width(),
                         stretch ? r.I32(104) : dest.height());
        Image(r, dest, src, r.U32(84), r.U32(88), r.U32(92), r.U32(96));
    }

    // The mapping and m_gdi's state are saved on two separate stacks, which have to grow and
    // shrink together. The object table and the open path are not part of a saved level.
    void SaveDC()
    {
        m_savedMapping.append(Mapping{m_world, m_mapMode, m_winOrg, m_viewOrg, m_winExt, m_viewExt});
        m_gdi.Save();
    }

    // rel < 0 counts back from the current level; rel > 0 names a level.
    void RestoreDC(int rel)
    {
        // With three saved levels, -1 takes back one, while 1 names the first level and takes back
        // 3 - 1 + 1 = 3.
        int levels = rel < 0 ? -rel : int(m_savedMapping.size()) - rel + 1;
        // Going back further than was saved stops at the first level; naming a level that was
        // never saved gives 0 and changes nothing.
        levels = std::clamp(levels, 0, int(m_savedMapping.size()));
        if (levels == 0) return;
        Mapping m{};
        // The last one taken is the level asked for; those above it are dropped.
        for (int i = 0; i < levels; ++i) m = m_savedMapping.takeLast();
        m_world = m.world;
        m_mapMode = m.mapMode;
        m_winOrg = m.winOrg;
        m_viewOrg = m.viewOrg;
        m_winExt = m.winExt;
        m_viewExt = m.viewExt;
        // Passed as a relative count, so that m_gdi goes back exactly as many levels as the
        // mapping did. Update comes last, so that the transform fits the restored mapping.
        m_gdi.Restore(-levels);
        Update();
    }

    TQtGdi m_gdi;
    // From reference pixels to the target; set once in the constructor and not touched by records.
    QTransform m_base;
    QTransform m_world;
    QSizeF m_ppmm;
    // Mode 1 is one unit per reference pixel, in force until the file sets another.
    int m_mapMode = 1;
    QPointF m_winOrg, m_viewOrg;
    QSizeF m_winExt{1, 1}, m_viewExt{1, 1};
    struct Mapping {
        QTransform world;
        int mapMode;
        QPointF winOrg, viewOrg;
        QSizeF winExt, viewExt;
    };
    QList<Mapping> m_savedMapping;
    // Objects by the file's handles. Selecting copies the object into the drawing state, so
    // deleting the entry afterwards does not change what is selected.
    QHash<quint32, Obj> m_objects;
    bool m_inPath = false;
    QPainterPath m_path;
};

// Carries out one record and returns false only at the end-of-file record. Record types without a
// case, comments among them, are passed over and playing goes on.
bool Player::Play(const TMetafileRecord& r)
{
    TQtGdi::State& dc = m_gdi.Dc();
    switch (r.Type()) {
    case EMR_EOF: return false;
    case EMR_SETMAPMODE:
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: SetMapping(r); break;
    case EMR_SETBKMODE: dc.BkMode = r.I32(8); break;
    // The mask keeps the three colour bytes and drops the top one.
    case EMR_SETBKCOLOR: dc.BkColor = r.I32(8) & 0xFFFFFF; break;
    case EMR_SETTEXTCOLOR: dc.TextColor = r.I32(8) & 0xFFFFFF; break;
    case EMR_SETTEXTALIGN: dc.TextAlign = r.I32(8); break;
    case EMR_SETROP2: dc.Rop2 = r.I32(8); break;
    case EMR_SETPOLYFILLMODE: dc.PolyFill = r.I32(8); break;
    case EMR_MOVETOEX: MoveTo(r.PointAt(8)); break;
    case EMR_LINETO: LineTo(r.PointAt(8)); break;
    // The point records share one layout: bounds at 8, the count at 24 and the points from 28, in
    // 16 or 32 bits per coordinate.
    case EMR_POLYLINE16: Polyline(Points16(r, 24, 28), false); break;
    case EMR_POLYLINE: Polyline(Points32(r, 24, 28), false); break;
    case EMR_POLYGON16: Polyline(Points16(r, 24, 28), true); break;
    case EMR_POLYGON: Polyline(Points32(r, 24, 28), true); break;
    case EMR_POLYLINETO16: PolylineTo(Points16(r, 24, 28)); break;
    case EMR_POLYLINETO: PolylineTo(Points32(r, 24, 28)); break;
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYLINE:
        for (const QList<QPointF>& pts : PolyPoints(r, r.Type() == EMR_POLYPOLYLINE16)) m_gdi.Polyline(pts);
        break;
    case EMR_POLYPOLYGON16:
    case EMR_POLYPOLYGON: m_gdi.PolyPolygon(PolyPoints(r, r.Type() == EMR_POLYPOLYGON16)); break;
    case EMR_POLYBEZIER16: Beziers(Points16(r, 24, 28), false); break;
    case EMR_POLYBEZIER: Beziers(Points32(r, 24, 28), false); break;
    case EMR_POLYBEZIERTO16: Beziers(Points16(r, 24, 28), true); break;
    case EMR_POLYBEZIERTO: Beziers(Points32(r, 24, 28), true); break;
    case EMR_RECTANGLE: m_gdi.Rectangle(r.RectAt(8).Normalized()); break;
    case EMR_ROUNDRECT: m_gdi.RoundRect(r.RectAt(8).Normalized(), QSize(r.I32(24), r.I32(28))); break;
    case EMR_ELLIPSE: m_gdi.Ellipse(r.RectAt(8).Normalized()); break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: Arc(r); break;
    case EMR_EXTSELECTCLIPRGN: ClipRegion(r); break;
    case EMR_INTERSECTCLIPRECT: m_gdi.IntersectClip(ClipRect(r)); break;
    case EMR_EXCLUDECLIPRECT: m_gdi.ExcludeClip(ClipRect(r)); break;
    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_CLOSEFIGURE:
    case EMR_FILLPATH:
    case EMR_STROKEPATH:
    case EMR_STROKEANDFILLPATH: PathRecord(r.Type()); break;
    case EMR_CREATEPEN: CreatePen(r); break;
    case EMR_EXTCREATEPEN: ExtCreatePen(r); break;
    case EMR_CREATEBRUSHINDIRECT: CreateBrush(r); break;
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: CreatePatternBrush(r); break;
    case EMR_EXTCREATEFONTINDIRECTW: CreateFont(r); break;
    case EMR_SELECTOBJECT: Select(r.U32(8)); break;
    case EMR_DELETEOBJECT: m_objects.remove(r.U32(8)); break;
    case EMR_EXTTEXTOUTW:
    case EMR_EXTTEXTOUTA: Text(r); break;
    case EMR_STRETCHDIBITS: StretchDiBits(r); break;
    case EMR_BITBLT:
    case EMR_STRETCHBLT: Blt(r); break;
    case EMR_SAVEDC: SaveDC(); break;
    case EMR_RESTOREDC: RestoreDC(r.I32(8)); break;
    default: break;
    }
    return true;
}

}   // namespace

// Plays the whole metafile into target. One that fails validation draws nothing and raises no
// error to the caller, so a caller who needs to know has to use ValidateEmf.
void PlayEmf(const QByteArray& emf, QPainter& painter, const QRectF& target)
{
    TEmfInfo info;
    try {
        info = ValidateEmf(emf);
    } catch (const EInvalidGraphic&) {
        return;
    }
    Player player(painter, info, target);
    const uchar* p = reinterpret_cast<const uchar*>(emf.constData());
    quint64 at = 0;
    const quint64 total = quint64(emf.size());
    while (at + 8 <= total) {
        quint32 size = TMetafileRecord(p + at, 8).U32(4);
        // Validation has shown that each record up to the end-of-file one lies within the data and
        // is at least 8 bytes long, so the view stays inside and the loop moves on.
        TMetafileRecord rec(p + at, size);
        try {
            if (!player.Play(rec)) {
                break;
            }
        } catch (const EInvalidGraphic&) {
            // A damaged record is skipped.
        }
        at += size;
    }
}

}   // namespace Bxr
