#pragma once
// The drawing surface every element paints on. One behaviour, two back ends: TMetafileCanvas
// records enhanced metafile records (Metafile.h), TPainterCanvas draws through a QPainter
// (designer, preview, printer). Coordinates are logical pixels at the screen PPI.
//
// Text is measured on one reference device (the screen PPI, see Screen.h) with fractional,
// unhinted metrics, so a layout is the same on every machine and on both back ends.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Rect.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>

class QImage;
class QPainter;

namespace Bxr {

class TGraphic;
class TMeasuredFont;
class TMetafile;

// Text drawing flags of DrawText.
enum : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    // With DT_WORDBREAK: a word wider than the line breaks after the last character that fits
    // (without it the word stays whole and is clipped).
    DT_EDITCONTROL = 0x2000,
};

// ExtTextOut options as recorded.
enum : unsigned { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4 };

class BXR_EXPORT TCanvas {
public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen* Pen() const { return m_pen.get(); }
    TBrush* Brush() const { return m_brush.get(); }
    TFont* Font() const { return m_font.get(); }
    // Copy the values into the canvas's own objects.
    void SetPen(const TPen* pen) { m_pen->Assign(pen); }
    void SetBrush(const TBrush* brush) { m_brush->Assign(brush); }
    void SetFont(const TFont* font) { m_font->Assign(font); }

    QPoint PenPos() const { return m_penPos; }
    void SetPenPos(const QPoint& p) { MoveTo(p.x(), p.y()); }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);   // the last point is not drawn; PenPos moves to (x, y)
    void Polyline(const QList<QPoint>& points);
    void Polygon(const QList<QPoint>& points);   // outlined with Pen, filled with Brush
    // Shapes take the classic exclusive right/bottom; outlined with Pen, filled with Brush.
    void Rectangle(int x1, int y1, int x2, int y2) { Rectangle(TRect(x1, y1, x2, y2)); }
    void Rectangle(const TRect& r);
    void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    void Ellipse(int x1, int y1, int x2, int y2) { Ellipse(TRect(x1, y1, x2, y2)); }
    void Ellipse(const TRect& r);
    void FillRect(const TRect& r);   // Brush only, no outline
    void FrameRect(const TRect& r);   // one-pixel border in the Brush colour

    // Text with its top-left corner at (x, y), rotated by Font's escapement around that point;
    // the background is filled with the Brush colour unless the brush is clear.
    void TextOut(int x, int y, const QString& text);
    // Text at (x, y) clipped to r.
    void TextRect(const TRect& r, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    QSize TextExtent(const QString& text) const;
    // Formatted text drawing with the DT_ flags: word breaking at blanks, CR LF / LF line
    // breaks, "&" prefix underlining ("&&" gives "&") unless DT_NOPREFIX, tabs every 8
    // average characters with DT_EXPANDTABS. Returns the height of the laid-out text (0 for an
    // empty text); DT_CALCRECT sets r.Right and r.Bottom to the laid-out size and draws nothing.
    int DrawText(const QString& text, TRect& r, unsigned flags);

    void Draw(int x, int y, const TGraphic* graphic);
    void StretchDraw(const TRect& dest, const TGraphic* graphic);
    // The part source (in the graphic's own pixels) of graphic drawn stretched onto dest.
    void CopyRect(const TRect& dest, const TGraphic* graphic, const TRect& source);

    // Clipping: intersects the current clip region with r; SaveDC / RestoreDC keep and bring
    // back clip region, pen position and drawing attributes. RestoreDC(-1) pops one level.
    void IntersectClipRect(const TRect& r);
    int SaveDC();
    void RestoreDC(int savedLevel = -1);

    // Lower level, also used by graphics to draw themselves.
    void StretchImage(const TRect& dest, const QImage& image, const QRect& source);
    void PlayMetafile(const TRect& dest, const TMetafile& metafile);
    // Text with explicit character advances (dx, one per UTF-16 unit) and ETO_ options.
    void ExtTextOut(int x, int y, unsigned options, const TRect* clip, const QString& text, const QList<int>& dx);
    // Advances of text's characters in Font on the reference device (cumulative rounding, so
    // their sum is TextWidth).
    QList<int> CharAdvances(const QString& text) const;
    // A private note for readers of the recording (EMR_GDICOMMENT data); drawing back ends drop it.
    void Comment(const QByteArray& data) { DoComment(data); }

protected:
    // Back end primitives; attributes are read from Pen(), Brush(), Font() when called.
    virtual void DoMoveTo(const QPoint& p) = 0;
    virtual void DoLineTo(const QPoint& p) = 0;
    virtual void DoPolyline(const QList<QPoint>& points) = 0;
    virtual void DoPolygon(const QList<QPoint>& points) = 0;
    virtual void DoRectangle(const TRect& r) = 0;
    virtual void DoRoundRect(const TRect& r, const QSize& corner) = 0;
    virtual void DoEllipse(const TRect& r) = 0;
    virtual void DoFillRect(const TRect& r) = 0;
    virtual void DoFrameRect(const TRect& r) = 0;
    virtual void DoFillSolid(const TRect& r, TColor color) = 0;   // no pen, no brush change
    virtual void DoTextOut(int x, int y, unsigned options, const TRect* clip, const QString& text,
                           const QList<int>& dx) = 0;
    virtual void DoStretchImage(const TRect& dest, const QImage& image, const QRect& source) = 0;
    virtual void DoPlayMetafile(const TRect& dest, const TMetafile& metafile) = 0;
    virtual void DoIntersectClipRect(const TRect& r) = 0;
    virtual void DoSaveDC() = 0;
    virtual void DoRestoreDC(int relative) = 0;
    virtual void DoComment(const QByteArray&) {}

    // Font's measured font; looked up again only after Font changes.
    const TMeasuredFont& Measured() const;
    // For a back end that copies where it stands: attribute values, pen position, saved levels.
    void CopyCanvasState(const TCanvas& from);
    bool SameCanvasState(const TCanvas& other) const;

private:
    struct State;
    void SyncPenPos();
    std::unique_ptr<TPen> m_pen;
    std::unique_ptr<TBrush> m_brush;
    std::unique_ptr<TFont> m_font;
    QPoint m_penPos;
    bool m_penPosSynced = false;
    QList<State> m_saved;
    mutable std::shared_ptr<const TMeasuredFont> m_measured;
    mutable quint64 m_measuredGen = 0;
};

// The QPainter back end. The painter is owned by the caller and must stay active while the
// canvas is used; logical pixels map to the painter's current coordinates (set its transform
// to scale them, e.g. to printer pixels). The canvas saves the painter state at construction
// and restores it on destruction.
class BXR_EXPORT TPainterCanvas : public TCanvas {
public:
    explicit TPainterCanvas(QPainter* painter);
    ~TPainterCanvas() override;
    QPainter* Painter() const { return m_painter; }

protected:
    void DoMoveTo(const QPoint& p) override;
    void DoLineTo(const QPoint& p) override;
    void DoPolyline(const QList<QPoint>& points) override;
    void DoPolygon(const QList<QPoint>& points) override;
    void DoRectangle(const TRect& r) override;
    void DoRoundRect(const TRect& r, const QSize& corner) override;
    void DoEllipse(const TRect& r) override;
    void DoFillRect(const TRect& r) override;
    void DoFrameRect(const TRect& r) override;
    void DoFillSolid(const TRect& r, TColor color) override;
    void DoTextOut(int x, int y, unsigned options, const TRect* clip, const QString& text,
                   const QList<int>& dx) override;
    void DoStretchImage(const TRect& dest, const QImage& image, const QRect& source) override;
    void DoPlayMetafile(const TRect& dest, const TMetafile& metafile) override;
    void DoIntersectClipRect(const TRect& r) override;
    void DoSaveDC() override;
    void DoRestoreDC(int relative) override;

private:
    class Impl;
    QPainter* m_painter;
    std::unique_ptr<Impl> m_impl;
};

}   // namespace Bxr
