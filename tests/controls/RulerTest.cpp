/*
 * Checks the tick positions and numbers a ruler computes, then grabs the widget as an image and
 * reads single pixels to check the margin shading and the position line. The expected figures hold
 * for 96 pixels per inch only.
 */
#include "controls/Ruler.h"
#include "platform/graphics/Graphics.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Keeps the long ticks, the ones that carry numbers, in ruler order.
QList<TBxRulerTick> longTicks(const TBxRuler& r)
{
    QList<TBxRulerTick> out;
    for (const TBxRulerTick& t : r.Ticks()) {
        if (t.Long) {
            out.append(t);
        }
    }
    return out;
}

struct ScaleCase {
    TBxMeasure measure;
    int offset;
    int step;
    QList<QPair<int, int>> firstLong;   // position, number
};

}   // namespace

TEST(Ruler, TicksAndNumbersOfEachUnitAt96Ppi)
{
    // A centimetre is 96 / 2.54 = 37.8 pixels: from offset 20 the long ticks round to 58 and 96,
    // with a half-centimetre step of 19. An inch is split in three, 96 / 3 = 32. In pixels,
    // numbers count from the offset, so 55 - 5 reads 50.
    const QList<ScaleCase> cases = {
        {bxmCentimetre, 20, 19, {{20, 0}, {58, 1}, {96, 2}}},
        {bxmInch, 0, 32, {{0, 0}, {96, 1}, {192, 2}}},
        {bxmPixels, 5, 25, {{5, 0}, {55, 50}, {105, 100}}},
    };
    for (const ScaleCase& c : cases) {
        TBxRuler r;
        r.resize(400, 25);
        r.SetMeasure(c.measure);
        r.SetOffsetStart(c.offset);
        const QList<TBxRulerTick> ticks = r.Ticks();
        ASSERT_GE(ticks.size(), 3);
        EXPECT_EQ(ticks[1].Pos - ticks[0].Pos, c.step) << int(c.measure);
        const QList<TBxRulerTick> longs = longTicks(r);
        for (int i = 0; i < c.firstLong.size(); ++i) {
            EXPECT_EQ(longs[i].Pos, c.firstLong[i].first) << int(c.measure) << " tick " << i;
            EXPECT_EQ(longs[i].Number, c.firstLong[i].second) << int(c.measure) << " tick " << i;
        }
        // short ticks carry no number, and ticks stop before the end offset
        for (const TBxRulerTick& t : ticks) {
            if (!t.Long) {
                EXPECT_EQ(t.Number, 0);
            }
        }
        r.SetOffsetEnd(100);
        // The end offset is taken off the width: 400 - 100 = 300.
        EXPECT_LT(r.Ticks().last().Pos, 300);
    }
}

TEST(Ruler, VerticalRulerRunsAlongItsHeight)
{
    TBxRuler r;
    r.SetDirection(bxdVerticalLeft);
    r.resize(25, 100);
    EXPECT_FALSE(r.Horizontal());
    EXPECT_LT(r.Ticks().last().Pos, 100);
    // The last tick lies no more than one half-centimetre step, 19 pixels, before the end.
    EXPECT_GE(r.Ticks().last().Pos, 100 - 19);
}

TEST(Ruler, EndMarginAloneShadesOnlyTheEnd)
{
    TBxRuler r;
    r.resize(300, 25);
    r.SetColor(clWhite);
    r.SetMarginColor(clRed);
    // A position off the ruler keeps the position line away from the sampled pixels.
    r.SetPosition(-1);
    r.SetMarginEnd(40);
    const QImage img = r.grab().toImage();
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_NE(img.pixel(10, 24), red);   // the start stays unshaded
    EXPECT_EQ(img.pixel(270, 24), red);   // inside [260, 300)
    EXPECT_NE(img.pixel(255, 24), red);
    // The start margin is measured from the start offset, so 30 pixels from 10 end at 40.
    r.SetMarginStart(30);
    r.SetOffsetStart(10);
    const QImage both = r.grab().toImage();
    EXPECT_EQ(both.pixel(20, 24), red);   // inside [10, 40)
    EXPECT_NE(both.pixel(5, 24), red);
}

TEST(Ruler, PositionMovesOnlyByAtLeastTheStep)
{
    TBxRuler r;
    r.resize(300, 25);
    r.SetPositionStep(5);
    r.SetPosition(100);
    EXPECT_EQ(r.Position(), 100);
    // The step counts from the last accepted position: 103 is 3 away from 100 and ignored, while
    // 105 is 5 away and accepted, though only 2 from the refused 103.
    r.SetPosition(103);
    EXPECT_EQ(r.Position(), 100);
    r.SetPosition(105);
    EXPECT_EQ(r.Position(), 105);
    // the line is drawn in the position colour
    r.SetColor(clWhite);
    r.SetPositionColor(clBlue);
    const QImage img = r.grab().toImage();
    EXPECT_EQ(img.pixel(105, 3), qRgb(0, 0, 255));
}
