/*
 * Exposes a brush, a font, a pen and a picture as properties without setters, so their contents
 * can be changed but the objects themselves cannot be swapped. The constructor creates all four
 * with the holder as owner, so the pointers are set from the start.
 */
#pragma once
// A component holding the drawing attributes and a picture, for the streaming tests.

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

using namespace Bxr;

class TDrawingHolder : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TBrush* Brush READ Brush)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(TPen* Pen READ Pen)
    Q_PROPERTY(TPicture* Picture READ Picture)
public:
    explicit TDrawingHolder(TComponent* owner = nullptr)
        : TComponent(owner), m_brush(new TBrush(this)), m_font(new TFont(this)), m_pen(new TPen(this)),
          m_picture(new TPicture(this))
    {}
    TBrush* Brush() const { return m_brush; }
    TFont* Font() const { return m_font; }
    TPen* Pen() const { return m_pen; }
    TPicture* Picture() const { return m_picture; }

private:
    TBrush* m_brush;
    TFont* m_font;
    TPen* m_pen;
    TPicture* m_picture;
};
