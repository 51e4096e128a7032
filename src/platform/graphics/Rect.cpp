/*
 * Orders the corners of a rectangle, and combines two rectangles into their common part or their
 * bounding box.
 */
#include "platform/graphics/Rect.h"

#include <algorithm>

namespace Bxr {

TRect TRect::Normalized() const
{
    return TRect(std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom));
}

TRect TRect::Intersected(const TRect& o) const
{
    TRect r(std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom));
    // Rectangles that do not overlap give crossed edges here; those become the all-zero rectangle.
    return r.IsEmpty() ? TRect() : r;
}

TRect TRect::United(const TRect& o) const
{
    if (o.IsEmpty()) {
        return *this;
    }
    if (IsEmpty()) {
        return o;
    }
    return TRect(std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right), std::max(Bottom, o.Bottom));
}

}   // namespace Bxr
