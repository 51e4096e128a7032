/*
 * Draws canvas calls straight onto a QPainter through a TQtGdi device context. Shape and text
 * methods first copy the canvas pen and brush into that context with Sync(), then adjust what the
 * call needs and draw. As the next Sync() overwrites those adjustments, they are not undone. The
 * font is copied only when its generation changes, while solid fills, images and played metafiles
 * take what they need as arguments and skip the syncing.
 */
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/PainterDeviceContext.h"

namespace Bxr {

class TPainterCanvas::Impl {
public:
    explicit Impl(QPainter* p) : Gdi(p) {}
    TQtGdi Gdi;
    // Generation of the font last copied into the context. DoRestoreDC() sets it to 0 to have the
    // font copied again.
    quint64 FontGen = 0;
};

TPainterCanvas::TPainterCanvas(QPainter* painter) : m_painter(painter), m_impl(std::make_unique<Impl>(painter)) {}

TPainterCanvas::~TPainterCanvas() = default;

namespace {
// The device context follows the canvas attributes, as the classic canvas selects them.
void Sync(TQtGdi& gdi, const TPen& pen, const TBrush& brush)
{
    TQtGdi::State& dc = gdi.Dc();
    dc.Pen = GdiPenOf(pen);
    dc.Rop2 = Rop2Of(pen.Mode());
    dc.Brush = GdiBrushOf(brush);
    if (brush.Style() == bsSolid) {
        dc.BkMode = 2;
        dc.BkColor = ColorToRGB(brush.Color());
    } else {
        dc.BkMode = 1;
    }
}
}   // namespace

void TPainterCanvas::DoMoveTo(const QPoint& p)
{
    m_impl->Gdi.MoveTo(p);
}

void TPainterCanvas::DoLineTo(const QPoint& p)
{
    Sync(m_impl->Gdi, *Pen(), *Brush());
    m_impl->Gdi.LineTo(p);
}

static QList<QPointF> ToF(const QList<QPoint>& pts)
{
    QList<QPointF> out;
    out.reserve(pts.size());
    for (const QPoint& p : pts) {
        out.append(p);
    }
    return out;
}

void TPainterCanvas::DoPolyline(const QList<QPoint>& points)
{
    Sync(m_impl->Gdi, *Pen(), *Brush());
    m_impl->Gdi.Polyline(ToF(points));
}

void TPainterCanvas::DoPolygon(const QList<QPoint>& points)
{
    Sync(m_impl->Gdi, *Pen(), *Brush());
    m_impl->Gdi.Polygon(ToF(points));
}

void TPainterCanvas::DoRectangle(const TRect& r)
{
    Sync(m_impl->Gdi, *Pen(), *Brush());
    m_impl->Gdi.Rectangle(r);
}

void TPainterCanvas::DoRoundRect(const TRect& r, const QSize& corner)
{
    Sync(m_impl->Gdi, *Pen(), *Brush());
    m_impl->Gdi.RoundRect(r, corner);
}

void TPainterCanvas::DoEllipse(const TRect& r)
{
    Sync(m_impl->Gdi, *Pen(), *Brush());
    m_impl->Gdi.Ellipse(r);
}

void TPainterCanvas::DoFillRect(const TRect& r)
{
    Sync(m_impl->Gdi, *Pen(), *Brush());
    // Must follow Sync(), which would put the canvas pen and its mode back.
    m_impl->Gdi.Dc().Pen.Style = 5;
    m_impl->Gdi.Dc().Rop2 = 13;
    // Without a pen the rectangle fills one pixel less each way, so a box from (0,0) to (10,5) is
    // passed as (0,0) to (11,6).
    m_impl->Gdi.Rectangle(TRect(r.Left, r.Top, r.Right + 1, r.Bottom + 1));
}

void TPainterCanvas::DoFrameRect(const TRect& r)
{
    Sync(m_impl->Gdi, *Pen(), *Brush());
    TQtGdi::State& dc = m_impl->Gdi.Dc();
    // The frame takes the brush's colour and a width of 1, whatever the canvas pen is.
    dc.Pen = TGdiPen{0, 1, ColorToRGB(Brush()->Color())};
    dc.Brush.Style = 1;
    dc.Rop2 = 13;
    m_impl->Gdi.Rectangle(r);
}

void TPainterCanvas::DoFillSolid(const TRect& r, TColor color)
{
    m_impl->Gdi.FillSolid(QRectF(r.Left, r.Top, r.Width(), r.Height()), ColorToRGB(color));
}

void TPainterCanvas::DoTextOut(int x, int y, unsigned options, const TRect* clip, const QString& text,
                               const QList<int>& dx)
{
    Sync(m_impl->Gdi, *Pen(), *Brush());
    TQtGdi::State& dc = m_impl->Gdi.Dc();
    if (m_impl->FontGen != Font()->Generation()) {
        dc.Font = GdiFontOf(*Font());
        m_impl->FontGen = Font()->Generation();
    }
    // Set on every call, outside the generation check, so it also holds after a restore has
    // changed the context.
    dc.TextColor = ColorToRGB(Font()->Color());
    dc.TextAlign = 0;
    if (options & ETO_OPAQUE) {
        dc.BkColor = ColorToRGB(Brush()->Color());
    }
    m_impl->Gdi.ExtTextOut(QPointF(x, y), options, clip, text, dx);
}

void TPainterCanvas::DoStretchImage(const TRect& dest, const QImage& image, const QRect& source)
{
    m_impl->Gdi.StretchImage(QRectF(dest.Left, dest.Top, dest.Width(), dest.Height()), image, QRectF(source));
}

void TPainterCanvas::DoPlayMetafile(const TRect& dest, const TMetafile& metafile)
{
    metafile.Play(*m_painter, QRectF(dest.Left, dest.Top, dest.Width(), dest.Height()));
}

void TPainterCanvas::DoIntersectClipRect(const TRect& r)
{
    m_impl->Gdi.IntersectClip(QRectF(r.Left, r.Top, r.Width(), r.Height()));
}

void TPainterCanvas::DoSaveDC()
{
    m_impl->Gdi.Save();
}

void TPainterCanvas::DoRestoreDC(int relative)
{
    m_impl->Gdi.Restore(relative);
    // The restore may bring back an older font while the canvas font's generation stays the same,
    // and the next text would then be drawn with the wrong one.
    m_impl->FontGen = 0;
}

}   // namespace Bxr
