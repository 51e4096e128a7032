/*
 * Paints frames into in-memory metafiles and checks the recorded drawing calls: which sides are
 * drawn and in what order, the background fill, the picture and the pen and brush left behind.
 * Where a recording is read back, the canvas sits in an inner scope, so it is destroyed before the
 * metafile is examined. The last test needs no canvas and covers repaint notices and copying
 * between frames.
 */
#include "PrintTestSupport.h"

#include "platform/graphics/Metafile.h"
#include "print/Frame.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

struct SidesCase {
    TBxFrameTypes sides;
    QStringList segments;
};

TEST(FrameTest, DrawsEachSetSideInTopBottomLeftRightOrder)
{
    // Each segment reads x1,y1-x2,y2 for the rectangle 10,20 to 110,70, so the bottom side is
    // "10,70-110,70". The last case names the flags in reverse, yet its segments are still
    // expected as top, bottom, left, right.
    const QList<SidesCase> cases = {
        {{}, {}},
        {ftTop, {"10,20-110,20"}},
        {ftBottom, {"10,70-110,70"}},
        {ftLeft, {"10,20-10,70"}},
        {ftRight, {"110,20-110,70"}},
        {ftRight | ftLeft | ftBottom | ftTop, {"10,20-110,20", "10,70-110,70", "10,20-10,70", "110,20-110,70"}},
    };
    for (const SidesCase& c : cases) {
        TBxrFrame frame;
        frame.SetFrameType(c.sides);
        TMetafile mf;
        {
            TMetafileCanvas canvas(&mf);
            frame.PaintIt(canvas, TRect(10, 20, 110, 70));
        }
        EXPECT_EQ(Segments(mf), c.segments) << int(c.sides);
        EXPECT_EQ(frame.AnyFrame(), !c.segments.isEmpty());
    }
}

TEST(FrameTest, FrameTypeSetsExactlyTheGivenSides)
{
    TBxrFrame frame;
    // These two sides must be cleared by the next call; a setter that only added flags would leave
    // all four set.
    frame.SetFrameType(ftBottom | ftRight);
    frame.SetFrameType(ftTop | ftLeft);
    EXPECT_TRUE(frame.TopSide());
    EXPECT_TRUE(frame.LeftSide());
    EXPECT_FALSE(frame.BottomSide());
    EXPECT_FALSE(frame.RightSide());
    EXPECT_EQ(frame.FrameType(), ftTop | ftLeft);
}

TEST(FrameTest, WhiteBackgroundFillsNothingOtherColoursFillTheRectangleFirst)
{
    TBxrFrame frame;
    frame.SetFrameType(ftTop);
    TMetafile white;
    {
        TMetafileCanvas canvas(&white);
        frame.PaintIt(canvas, TRect(10, 20, 110, 70));
    }
    EXPECT_EQ(CountRecords(white, EMR_RECTANGLE), 0);

    frame.SetBackColor(clYellow);
    TMetafile yellow;
    {
        TMetafileCanvas canvas(&yellow);
        frame.PaintIt(canvas, TRect(10, 20, 110, 70));
    }
    const QList<TRec> recs = Records(yellow);
    // -1 means not found. A missing fill stops at the assertion before it is used as an index, and
    // a missing line fails the comparison because no valid fill index is below -1.
    int fill = -1, line = -1;
    bool yellowBrush = false;
    for (int i = 0; i < recs.size(); ++i) {
        if (recs[i].Type == EMR_RECTANGLE && fill < 0) fill = i;
        if (recs[i].Type == EMR_LINETO && line < 0) line = i;
        yellowBrush = yellowBrush || recs[i].BrushColor == clYellow;
    }
    ASSERT_GE(fill, 0);
    EXPECT_LT(fill, line);
    EXPECT_TRUE(yellowBrush);
    // The fill covers the rectangle (a pen-less rectangle is recorded one pixel larger).
    EXPECT_EQ(recs[fill].Box.Left, 10);
    EXPECT_EQ(recs[fill].Box.Top, 20);
    EXPECT_GE(recs[fill].Box.Right, 110);
    EXPECT_GE(recs[fill].Box.Bottom, 70);
}

TEST(FrameTest, OnlyStretchDrawsThePicture)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    TBitmap bitmap;
    bitmap.SetImage(image);
    const QList<std::pair<TBxPicType, int>> cases = {
        {TBxrFrame::btNone, 0}, {TBxrFrame::btCenter, 0}, {TBxrFrame::btTile, 0}, {TBxrFrame::btStretch, 1}};
    for (const auto& [type, images] : cases) {
        TBxrFrame frame;
        frame.Picture()->SetGraphic(&bitmap);
        frame.SetPicType(type);
        TMetafile mf;
        {
            TMetafileCanvas canvas(&mf);
            frame.PaintIt(canvas, TRect(0, 0, 50, 50));
        }
        EXPECT_EQ(CountRecords(mf, EMR_STRETCHDIBITS), images) << int(type);
    }
}

TEST(FrameTest, PaintItSetsThePenAndLeavesTheBrushClearWithItsColour)
{
    TBxrFrame frame;
    frame.SetColor(clRed);
    frame.SetWidth(3);
    frame.SetStyle(psDot);
    frame.SetBackColor(clBlue);
    TMetafile mf;
    // This canvas lives to the end of the test because its pen and brush are inspected after
    // painting.
    TMetafileCanvas canvas(&mf);
    // Lime differs from the blue background, so finding it afterwards shows that the fill did not
    // leave its own colour in the brush.
    canvas.Brush()->SetColor(clLime);
    frame.PaintIt(canvas, TRect(0, 0, 10, 10));
    EXPECT_EQ(canvas.Pen()->Color(), clRed);
    EXPECT_EQ(canvas.Pen()->Width(), 3);
    EXPECT_EQ(canvas.Pen()->Style(), psDot);
    EXPECT_EQ(canvas.Brush()->Color(), clLime);
    EXPECT_EQ(canvas.Brush()->Style(), bsClear);
}

class CountingParent : public TBxrFrameParent {
public:
    void Repaint() override { ++count; }
    int count = 0;
};

TEST(FrameTest, EverySetterRepaintsTheParentAndAssignCopiesIntoTheOwnedPicture)
{
    CountingParent parent;
    TBxrFrame frame;
    frame.SetParent(&parent);
    frame.SetColor(clRed);
    frame.SetStyle(psDash);
    frame.SetWidth(2);
    frame.SetFrameType(ftTop);
    frame.SetBackColor(clGray);
    frame.SetPicType(TBxrFrame::btStretch);
    // Six setters ran since the parent was attached, one repaint each.
    EXPECT_EQ(parent.count, 6);

    QImage image(3, 2, QImage::Format_RGB32);
    TBitmap bitmap;
    bitmap.SetImage(image);
    frame.Picture()->SetGraphic(&bitmap);
    TBxrFrame copy;
    // Taken before Assign, so the comparison tells a copied picture from a replaced picture
    // object.
    TPicture* ownPicture = copy.Picture();
    copy.Assign(&frame);
    EXPECT_EQ(copy.Picture(), ownPicture);
    EXPECT_EQ(copy.Picture()->Width(), 3);
    EXPECT_EQ(copy.FrameType(), ftTop);
    EXPECT_EQ(copy.Style(), psDash);
    EXPECT_EQ(copy.BackColor(), clGray);
    EXPECT_EQ(copy.PicType(), TBxrFrame::btStretch);
}

}   // namespace
