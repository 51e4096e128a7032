#pragma once
// The frame of a page's printable area and of a report element: edges, background colour and
// background picture.

#include "platform/component/Color.h"
#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Rect.h"

namespace Bxr {

class TCanvas;

// The element that owns a frame; it is asked to repaint after every change of the frame.
class BXR_EXPORT TBxrFrameParent {
public:
    virtual ~TBxrFrameParent() = default;
    virtual void Repaint() = 0;
};

class BXR_EXPORT TBxrFrame : public TPersistent {
    Q_OBJECT
public:
    enum TBxFrameType { ftTop = 0x1, ftBottom = 0x2, ftLeft = 0x4, ftRight = 0x8 };
    Q_DECLARE_FLAGS(TBxFrameTypes, TBxFrameType)
    Q_FLAG(TBxFrameTypes)
    enum TBxPicType { btNone, btCenter, btStretch, btTile };
    Q_ENUM(TBxPicType)

private:
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(Bxr::TPen::TPenStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(TBxFrameTypes FrameType READ FrameType WRITE SetFrameType)
    Q_PROPERTY(TColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(TPicture* Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(TBxPicType PicType READ PicType WRITE SetPicType)
    Q_CLASSINFO("Default:Style", "psSolid")
    Q_CLASSINFO("Default:Width", "1")

public:
    explicit TBxrFrame(QObject* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor v);
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle v);
    int Width() const { return m_width; }
    void SetWidth(int v);
    TBxFrameTypes FrameType() const;
    void SetFrameType(TBxFrameTypes v);
    TColor BackColor() const { return m_backColor; }
    void SetBackColor(TColor v);
    TPicture* Picture() const { return m_picture; }
    void SetPicture(TPicture* v);   // copies the picture's contents
    TBxPicType PicType() const { return m_picType; }
    void SetPicType(TBxPicType v);

    bool TopSide() const { return m_top; }
    bool BottomSide() const { return m_bottom; }
    bool LeftSide() const { return m_left; }
    bool RightSide() const { return m_right; }

    // Fills Rect with BackColor (unless white), stretches Picture over it for btStretch and
    // draws the set edges; leaves the brush clear so later text has no background.
    void PaintIt(TCanvas& Canvas, const TRect& Rect) const;
    void Assign(const TPersistent* source) override;
    bool AnyFrame() const { return m_top || m_bottom || m_left || m_right; }
    // Copies Width, Style and Color into Pen, in that order.
    void SetPen(TPen* Pen) const;
    void SetParent(TBxrFrameParent* Control) { m_parent = Control; }
    TBxrFrameParent* Parent() const { return m_parent; }

private:
    void Changed();

    bool m_bottom = false;
    bool m_left = false;
    bool m_right = false;
    bool m_top = false;
    TBxrFrameParent* m_parent = nullptr;
    TPenStyle m_style = psSolid;
    int m_width = 1;
    TColor m_color = clBlack;
    TColor m_backColor = clWhite;
    TPicture* m_picture;
    TBxPicType m_picType = btNone;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TBxrFrame::TBxFrameTypes)

using TBxFrameType = TBxrFrame::TBxFrameType;
using TBxFrameTypes = TBxrFrame::TBxFrameTypes;
using TBxPicType = TBxrFrame::TBxPicType;
constexpr TBxFrameType ftTop = TBxrFrame::ftTop, ftBottom = TBxrFrame::ftBottom, ftLeft = TBxrFrame::ftLeft,
                       ftRight = TBxrFrame::ftRight;
// The picture placements stay in TBxrFrame's scope (TBxrFrame::btStretch): their classic names
// would clash with the band types.

}   // namespace Bxr
