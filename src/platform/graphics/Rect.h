#pragma once
// The classic rectangle: Right and Bottom are the first column and row outside it, so
// Width = Right - Left. (QRect's right() is the last column inside; keep the two apart.)

#include "platform/core/BxrGlobal.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <climits>

namespace Bxr {

struct BXR_EXPORT TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int left, int top, int right, int bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}
    static constexpr TRect Bounds(int left, int top, int width, int height)
    {
        return TRect(left, top, Sum(left, width), Sum(top, height));
    }
    static TRect FromQRect(const QRect& r) { return TRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height()); }

    // Saturating, so that coordinates read from damaged files cannot overflow.
    constexpr int Width() const { return Span(Left, Right); }
    constexpr int Height() const { return Span(Top, Bottom); }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    QPoint TopLeft() const { return QPoint(Left, Top); }
    TRect Normalized() const;
    TRect Translated(int dx, int dy) const
    {
        return TRect(Sum(Left, dx), Sum(Top, dy), Sum(Right, dx), Sum(Bottom, dy));
    }
    TRect Inflated(int dx, int dy) const
    {
        return TRect(Sum(Left, -qint64(dx)), Sum(Top, -qint64(dy)), Sum(Right, dx), Sum(Bottom, dy));
    }
    TRect Intersected(const TRect& o) const;
    TRect United(const TRect& o) const;   // an empty rectangle does not count
    bool Contains(const QPoint& p) const { return p.x() >= Left && p.x() < Right && p.y() >= Top && p.y() < Bottom; }
    static constexpr int Span(int from, int to)
    {
        return int(std::clamp<long long>((long long)to - from, INT_MIN, INT_MAX));
    }
    static constexpr int Sum(long long a, long long b) { return int(std::clamp<long long>(a + b, INT_MIN, INT_MAX)); }
    friend constexpr bool operator==(const TRect& a, const TRect& b)
    {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    }
    friend constexpr bool operator!=(const TRect& a, const TRect& b) { return !(a == b); }
};

BXR_EXPORT inline TRect Rect(int left, int top, int right, int bottom)
{
    return TRect(left, top, right, bottom);
}

}   // namespace Bxr
