/*
 * Stores the look of a frame and paints it onto a canvas. Setters of visible properties end in
 * Changed, which asks the parent to repaint, so setting several properties asks several times.
 * PaintIt works from the stored values alone and layers background, picture and edges in that
 * order.
 */
#include "print/Frame.h"

#include "platform/core/ClampedValues.h"
#include "platform/graphics/Canvas.h"
#include "print/AssignEnums.h"

namespace Bxr {

TBxrFrame::TBxrFrame(QObject* parent) : TPersistent(parent), m_picture(new TPicture(this)) {}

void TBxrFrame::Assign(const TPersistent* source)
{
    AssignWithEnums(this, source);
}

void TBxrFrame::Changed()
{
    // A frame without a parent just takes the new value; nobody is asked to repaint.
    if (m_parent) {
        m_parent->Repaint();
    }
}

void TBxrFrame::SetColor(TColor v)
{
    m_color = v;
    Changed();
}
void TBxrFrame::SetStyle(TPenStyle v)
{
    m_style = v;
    Changed();
}
void TBxrFrame::SetWidth(int v)
{
    // A line of no width or up to 10,000 pixels (2.6 m); beyond, the exports' sums overflow.
    m_width = TClampedValueLog::Clamp(this, "Width", v, 0, 10000);
    Changed();
}
void TBxrFrame::SetBackColor(TColor v)
{
    m_backColor = v;
    Changed();
}
void TBxrFrame::SetPicType(TBxPicType v)
{
    m_picType = v;
    Changed();
}

void TBxrFrame::SetPicture(TPicture* v)
{
    if (v) {
        m_picture->Assign(v);
    } else {
        m_picture->Clear();
    }
    Changed();
}

TBxFrameTypes TBxrFrame::FrameType() const
{
    TBxFrameTypes t;
    t.setFlag(ftTop, m_top);
    t.setFlag(ftBottom, m_bottom);
    t.setFlag(ftLeft, m_left);
    t.setFlag(ftRight, m_right);
    return t;
}

void TBxrFrame::SetFrameType(TBxFrameTypes v)
{
    // Replaces all four edges at once: passing ftTop alone switches the other three off.
    m_top = v.testFlag(ftTop);
    m_bottom = v.testFlag(ftBottom);
    m_left = v.testFlag(ftLeft);
    m_right = v.testFlag(ftRight);
    Changed();
}

void TBxrFrame::SetPen(TPen* Pen) const
{
    Pen->SetWidth(m_width);
    Pen->SetStyle(m_style);
    Pen->SetColor(m_color);
}

void TBxrFrame::PaintIt(TCanvas& Canvas, const TRect& Rect) const
{
    TBrush* brush = Canvas.Brush();
    brush->SetStyle(bsSolid);
    // The pen keeps these values after painting; only the brush colour is put back.
    SetPen(Canvas.Pen());
    const TColor savedColor = brush->Color();
    // White counts as no background: nothing is filled, and what is already on the canvas stays.
    if (m_backColor != clWhite) {
        brush->SetColor(m_backColor);
        Canvas.FillRect(Rect);
    }
    if (m_picType == btStretch && !m_picture->Empty()) {
        Canvas.StretchDraw(Rect, m_picture->Graphic());
    }
    auto edge = [&Canvas](int x1, int y1, int x2, int y2) {
        Canvas.MoveTo(x1, y1);
        Canvas.LineTo(x2, y2);
    };
    // The edges come last so that neither the fill nor the picture covers them.
    if (m_top) edge(Rect.Left, Rect.Top, Rect.Right, Rect.Top);
    if (m_bottom) edge(Rect.Left, Rect.Bottom, Rect.Right, Rect.Bottom);
    if (m_left) edge(Rect.Left, Rect.Top, Rect.Left, Rect.Bottom);
    if (m_right) edge(Rect.Right, Rect.Top, Rect.Right, Rect.Bottom);
    brush->SetColor(savedColor);
    brush->SetStyle(bsClear);
}

}   // namespace Bxr
