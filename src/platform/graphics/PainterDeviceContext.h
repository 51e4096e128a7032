#pragma once
// A device context drawn through a QPainter: the drawing state and primitives that both the
// QPainter canvas and the metafile player use, so both draw records the same way.
// All coordinates are logical; the painter's base transform maps them to its device.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Metafile.h"

#include <QList>
#include <QPainter>
#include <QPointF>
#include <QTransform>

namespace Bxr {

class TMeasuredFont;

struct BXR_EXPORT TGdiPen {
    int Style = 0;   // PS_ values (low byte)
    int Width = 0;
    int Color = 0;   // 0x00BBGGRR
    bool operator==(const TGdiPen& o) const { return Style == o.Style && Width == o.Width && Color == o.Color; }
};

struct BXR_EXPORT TGdiBrush {
    int Style = 0;   // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2, BS_PATTERN 3 (as image)
    int Color = 0xFFFFFF;
    int Hatch = 0;
    QImage Pattern;
};

// Pen and brush values of the canvas attributes, as recorded.
BXR_EXPORT TGdiPen GdiPenOf(const TPen& pen);
BXR_EXPORT TGdiBrush GdiBrushOf(const TBrush& brush);
BXR_EXPORT TMetafileFont GdiFontOf(const TFont& font);
BXR_EXPORT int Rop2Of(TPenMode mode);

class BXR_EXPORT TQtGdi {
public:
    explicit TQtGdi(QPainter* painter);
    ~TQtGdi();

    // Logical → painter coordinates (before the painter's own transform at construction).
    void SetTransform(const QTransform& logicalToPainter);
    const QTransform& Transform() const { return m_transform; }

    struct State {
        TGdiPen Pen{0, 0, 0};
        TGdiBrush Brush;
        TMetafileFont Font;
        int TextColor = 0;
        int BkColor = 0xFFFFFF;
        int BkMode = 2;   // TRANSPARENT 1, OPAQUE 2
        int TextAlign = 0;
        int Rop2 = 13;
        int PolyFill = 1;   // ALTERNATE 1, WINDING 2
        QPointF Pos;
    };
    State& Dc() { return m_dc; }

    void MoveTo(const QPointF& p) { m_dc.Pos = p; }
    void LineTo(const QPointF& p);
    void Polyline(const QList<QPointF>& points);
    void Polygon(const QList<QPointF>& points);
    void PolyPolygon(const QList<QList<QPointF>>& polygons);
    void Rectangle(const TRect& r);
    void RoundRect(const TRect& r, const QSize& corner);
    void Ellipse(const TRect& r);
    void FillSolid(const QRectF& r, int color);
    void FillPath(const QPainterPath& path);
    void StrokePath(const QPainterPath& path);
    void ExtTextOut(const QPointF& ref, unsigned options, const TRect* rect, const QString& text, const QList<int>& dx);
    void StretchImage(const QRectF& dest, const QImage& image, const QRectF& source);
    void IntersectClip(const QRectF& r);
    void ExcludeClip(const QRectF& r);
    // Combines a region in device units (mapped by deviceToPainter) with the clip: RGN_AND 1,
    // RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5; reset drops the clip.
    void DeviceClip(const QTransform& deviceToPainter, const QPainterPath& area, int mode, bool reset);
    void Save();
    void Restore(int relative);

private:
    bool TextInside(const TRect& clip, const QPointF& ref, qreal x0, qreal width, qreal baseline,
                    const TMeasuredFont& mf, int escapement) const;
    void ApplyRop();
    QPen CurrentPen() const;
    QBrush CurrentBrush() const;
    void FillBrushPath(const QPainterPath& path);
    void FillHatch(const QPainterPath& path);
    QRectF ShapeRect(const TRect& r) const;

    QPainter* m_p;
    QTransform m_base;
    QTransform m_transform;
    State m_dc;
    QList<State> m_saved;
};

}   // namespace Bxr
