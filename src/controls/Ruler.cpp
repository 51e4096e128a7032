/*
 * Draws a ruler in two layers: background, margins, ticks and numbers go into a cached pixmap, and
 * a position line is drawn over it at paint time. Setters that alter the scale go through Changed,
 * which marks the pixmap stale; the next paintEvent then rebuilds it through PaintScale, which
 * takes its tick list from Ticks. Moving or recolouring the position line leaves the pixmap alone,
 * so following the mouse stays cheap.
 */
#include "controls/Ruler.h"

#include "platform/core/SetIfChanged.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Screen.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace Bxr {

TBxRuler::TBxRuler(QWidget* parent) : QWidget(parent)
{
    QFont f = font();
    f.setPointSizeF(7);
    setFont(f);
    // The cached pixmap covers the whole widget, so Qt need not erase the background before a
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The direction is already the default, but the call is still needed because it sets the size
    // policy.
    SetDirection(bxdHorizontalUp);
}

void TBxRuler::Changed()
{
    m_scaleValid = false;
    update();
}

// The line is not part of the cached scale, so a plain repaint is enough here.
void TBxRuler::SetPositionColor(TColor v)
{
    if (SetIfChanged(m_positionColor, v)) update();
}
void TBxRuler::SetMeasure(TBxMeasure v)
{
    if (SetIfChanged(m_measure, v)) Changed();
}
void TBxRuler::SetMarginStart(int v)
{
    if (SetIfChanged(m_marginStart, v)) Changed();
}
void TBxRuler::SetMarginEnd(int v)
{
    if (SetIfChanged(m_marginEnd, v)) Changed();
}
void TBxRuler::SetMarginColor(TColor v)
{
    if (SetIfChanged(m_marginColor, v)) Changed();
}
void TBxRuler::SetOffsetStart(int v)
{
    if (SetIfChanged(m_offsetStart, v)) Changed();
}
void TBxRuler::SetOffsetEnd(int v)
{
    if (SetIfChanged(m_offsetEnd, v)) Changed();
}
void TBxRuler::SetScale(double v)
{
    // The test refuses zero, negative and NaN scales, which would keep Ticks from advancing along
    // the ruler.
    if (v > 0 && SetIfChanged(m_scale_, v)) Changed();
}
void TBxRuler::SetColor(TColor v)
{
    if (SetIfChanged(m_color, v)) Changed();
}

// The direction also says which edge the ruler keeps to; in a layout that is its fixed extent.
void TBxRuler::SetDirection(TBxDirection v)
{
    m_direction = v;
    if (Horizontal()) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    Changed();
}

QSize TBxRuler::sizeHint() const
{
    return Horizontal() ? QSize(200, 25) : QSize(25, 200);
}

void TBxRuler::SetPosition(int v)
{
    // Moves shorter than the step are dropped: with a step of 5 and the line at 100, 104 is
    // ignored and 105 moves it. The distance counts from the last accepted position, so slow
    // movement still adds up.
    if (std::abs(v - m_position) < m_positionStep) {
        return;
    }
    // Only the strips of the old and the new line are repainted, from the cached scale.
    const QRect oldLine = Horizontal() ? QRect(m_position, 0, 1, height()) : QRect(0, m_position, width(), 1);
    m_position = v;
    const QRect newLine = Horizontal() ? QRect(m_position, 0, 1, height()) : QRect(0, m_position, width(), 1);
    update(oldLine);
    update(newLine);
}

int TBxRuler::TickStep(TBxMeasure measure)
{
    const double ppi = Screen()->PixelsPerInch();
    switch (measure) {
    // A tick every half centimetre: at 96 pixels per inch, 96 / 5.08 rounds to 19. Inches are
    // split into thirds, 32 pixels each.
    case bxmCentimetre: return int(std::lround(ppi / (2 * 2.54)));
    case bxmInch: return int(std::lround(ppi / 3));
    case bxmPixels: return 25;
    }
    return 25;
}

int TBxRuler::LongEvery(TBxMeasure measure)
{
    return measure == bxmInch ? 3 : 2;
}

QList<TBxRulerTick> TBxRuler::Ticks() const
{
    QList<TBxRulerTick> ticks;
    // Each tick is placed from its own index so that rounding does not add up along the ruler.
    const double step = qMax(1, TickStep(m_measure)) * m_scale_;
    const int every = LongEvery(m_measure);
    const int end = Size() - m_offsetEnd;
    int number = 0;
    // With an offset of 0 and a step of 28.5 the ticks fall at 0, 29, 57 and 86. An end at or
    // before the start offset gives an empty list.
    for (int i = 0, pos = m_offsetStart; pos < end; ++i, pos = m_offsetStart + int(std::lround(i * step))) {
        TBxRulerTick t;
        t.Pos = pos;
        t.Long = i % every == 0;
        // The tick at the origin is long but keeps number 0, so it gets no label.
        if (t.Long && i > 0) {
            ++number;
            // Long pixel ticks are two steps of 25 apart, so the second one (i = 4) reads 100.
            t.Number = m_measure == bxmPixels ? number * 50 : number;
        }
        ticks.append(t);
    }
    return ticks;
}

void TBxRuler::resizeEvent(QResizeEvent*)
{
    // Qt repaints after a resize by itself, so no update is requested.
    m_scaleValid = false;
}

void TBxRuler::PaintScale(QPainter& p)
{
    const int w = width();
    const int h = height();
    const bool horiz = Horizontal();
    const int size = Size();
    p.fillRect(rect(), ColorToQColor(m_color));
    auto along = [&](int from, int to) { return horiz ? QRect(from, 0, to - from, h) : QRect(0, from, w, to - from); };
    // Margins grow with the zoom while offsets are already widget pixels: a margin of 100 at scale
    // 0.5 shades 50 pixels after the offset.
    const int marginStart = int(std::lround(m_marginStart * m_scale_));
    const int marginEnd = int(std::lround(m_marginEnd * m_scale_));
    if (marginStart > 0) {
        p.fillRect(along(m_offsetStart, m_offsetStart + marginStart), ColorToQColor(m_marginColor));
    }
    if (marginEnd > 0) {
        p.fillRect(along(size - marginEnd - m_offsetEnd, size - m_offsetEnd), ColorToQColor(m_marginColor));
    }
    const QFontMetrics fm(font());
    const int th = fm.height();
    // Vertical rulers reserve a column three digits wide for the numbers.
    const int tw = fm.horizontalAdvance(QStringLiteral("999"));
    p.setPen(palette().color(QPalette::WindowText));
    for (const TBxRulerTick& t : Ticks()) {
        int a = 0;   // the tick's extent across the ruler
        int b = 0;
        // Long ticks stop 2 pixels short of the number band. With h = 25 and th = 12, an upward
        // ruler draws long ticks from 14 and short ones from 19, both down to the bottom edge; b
        // is exclusive.
        switch (m_direction) {
        case bxdHorizontalDown: b = t.Long ? h - th - 2 : (h - th - 2) / 2; break;
        case bxdHorizontalUp:
            a = t.Long ? th + 2 : (th + 2 + h) / 2;
            b = h;
            break;
        case bxdVerticalLeft:
            a = t.Long ? tw + 2 : (tw + 2 + w) / 2;
            b = w;
            break;
        case bxdVerticalRight: b = t.Long ? w - tw - 2 : (w - tw - 2) / 2; break;
        }
        if (horiz) {
            p.drawLine(t.Pos, a, t.Pos, b - 1);
        } else {
            p.drawLine(a, t.Pos, b - 1, t.Pos);
        }
        if (t.Number == 0) {
            continue;
        }
        const QString text = QString::number(t.Number);
        const int nw = fm.horizontalAdvance(text);
        switch (m_direction) {
        // drawText expects the baseline, hence the ascent added to the top of the text.
        case bxdHorizontalDown: p.drawText(t.Pos - nw / 2, h - th + fm.ascent(), text); break;
        case bxdHorizontalUp: p.drawText(t.Pos - nw / 2, fm.ascent(), text); break;
        case bxdVerticalLeft: p.drawText(0, t.Pos - th / 2 + fm.ascent(), text); break;
        case bxdVerticalRight: p.drawText(w - tw, t.Pos - th / 2 + fm.ascent(), text); break;
        }
    }
}

void TBxRuler::paintEvent(QPaintEvent* event)
{
    const qreal dpr = devicePixelRatioF();
    // The pixmap is measured in device pixels, so moving to a screen with another pixel ratio also
    // forces a rebuild.
    if (!m_scaleValid || m_scale.size() != size() * dpr) {
        m_scale = QPixmap(size() * dpr);
        m_scale.setDevicePixelRatio(dpr);
        QPainter sp(&m_scale);
        PaintScale(sp);
        m_scaleValid = true;
    }
    QPainter p(this);
    // The target is in widget coordinates but the source rectangle is in pixmap pixels, so it is
    // multiplied by the ratio.
    p.drawPixmap(event->rect(), m_scale,
                 QRectF(QPointF(event->rect().topLeft()) * dpr, QSizeF(event->rect().size()) * dpr));
    // A negative position hides the line.
    if (m_position >= 0) {
        p.setPen(ColorToQColor(m_positionColor));
        if (Horizontal()) {
            p.drawLine(m_position, 0, m_position, height() - 1);
        } else {
            p.drawLine(0, m_position, width() - 1, m_position);
        }
    }
}

}   // namespace Bxr
