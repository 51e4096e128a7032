// The preview control: panel geometry, page and bar numbers, click zoom, fitting, grid and
// margins as drawn.
#include "PreviewTestDoc.h"

#include "output/gui/PageView.h"
#include "platform/graphics/Screen.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Checks the preview control from outside: a test gives a view a prepared report, changes page,
// bar, zoom or mode, and then reads back the panel geometry, the scroll bars, the events raised or
// the pixels painted. The fixture makes a fresh document of five pages and two bars for each test.
// Geometry and mouse tests show the window, while the drawing tests have PaintPage draw into an
// image and need no visible window. View numbers count from 1, the report's own page and bar from
// 0, so page 5 in the view is page 4 in the document.
class PreviewControlTest : public ::testing::Test {
protected:
    void SetUp() override { doc.Prepare(); }

    // Resizes the view so that its client area (without scroll bars) is w x h.
    void SetClient(TBxrPreview& v, int w, int h)
    {
        // One resize is not always enough, because a new size can make a scroll bar appear or
        // vanish and so change the client area again. Each round corrects by the difference that
        // is left, after the events of the last round have been handled.
        for (int i = 0; i < 3; ++i) {
            v.resize(v.width() + w - v.ClientWidth(), v.height() + h - v.ClientHeight());
            QApplication::processEvents();
        }
        // ASSERT macros return from the function they stand in, so this helper has to return void.
        ASSERT_EQ(v.ClientWidth(), w);
        ASSERT_EQ(v.ClientHeight(), h);
    }

    TPreviewDoc doc{5, 2};
};

TEST_F(PreviewControlTest, NumbersStartAtOneAndTheViewShowsTheFirstPage)
{
    TBxrPreview v;
    EXPECT_EQ(v.PageNumber(), 1);
    EXPECT_EQ(v.BarNumber(), 1);
    EXPECT_EQ(v.Zoom(), 100);
    ASSERT_EQ(doc.CurPage(), 4);   // preparing leaves the component on its last page
    v.SetReport(&doc);
    EXPECT_EQ(v.PageNumber(), 1);
    EXPECT_EQ(v.BarNumber(), 1);
    // SetReport moves the report itself as well as the numbers of the view: from page index 4,
    // where preparing left it, back to 0.
    EXPECT_EQ(doc.CurPage(), 0);
    EXPECT_EQ(doc.CurBar(), 0);
}

TEST_F(PreviewControlTest, PanelGeometryFollowsZoomAndClientArea)
{
    TBxrPreview v;
    v.show();
    v.SetReport(&doc);
    SetClient(v, 900, 700);
    // 794 x 1123 at 100 %: taller than the view, so top 10; left (900 - 794 - 25) div 2.
    EXPECT_EQ(v.PagePanel()->geometry(), QRect(40, 10, 794, 1123));
    EXPECT_EQ(v.GetPaintCanvas()->size(), QSize(791, 1120));   // less the two 3-pixel shadows
    v.SetZoom(50);
    // The smaller page can do without scroll bars, which changes the client area, so the size is
    // set again before the geometry is read. At 50 % the page is 397 x 561 (561.5 truncated),
    // which puts it at x = 478 / 2 = 239 and y = 114 / 2 = 57.
    SetClient(v, 900, 700);
    EXPECT_EQ(v.PagePanel()->geometry(), QRect((900 - 397 - 25) / 2, (700 - 561 - 25) / 2, 397, 561));
    v.SetZoom(200);
    // At 200 % the page is larger than the view both ways, so it is not centred: it keeps 10
    // pixels on every side, and the scrolled widget measures 1608 x 2266.
    EXPECT_EQ(v.PagePanel()->pos(), QPoint(10, 10));
    EXPECT_EQ(v.widget()->size(), QSize(10 + 1588 + 10, 10 + 2246 + 10));
}

TEST_F(PreviewControlTest, OutOfRangeOrUnchangedNumbersAreIgnoredWithoutEvents)
{
    TBxrPreview v;
    int pageEvents = 0, barEvents = 0;
    v.PageNumberChangeEvent = [&](TBxrPreview*) { ++pageEvents; };
    v.BarNumberChangeEvent = [&](TBxrPreview*) { ++barEvents; };
    v.SetPageNumber(2);   // no report yet
    EXPECT_EQ(v.PageNumber(), 1);
    v.SetReport(&doc);
    // 0 and -3 lie below the range, 6 lies past the five pages, and 1 is the page already shown.
    // The bar numbers follow the same pattern with two bars.
    for (int n : {0, 1, 6, -3}) v.SetPageNumber(n);
    for (int n : {0, 1, 3}) v.SetBarNumber(n);
    EXPECT_EQ(pageEvents, 0);
    EXPECT_EQ(barEvents, 0);
    EXPECT_EQ(v.PageNumber(), 1);

    v.SetPageNumber(5);
    v.SetBarNumber(2);
    // A number in range that differs from the current one raises its event exactly once and moves
    // the report along with the view.
    EXPECT_EQ(pageEvents, 1);
    EXPECT_EQ(barEvents, 1);
    EXPECT_EQ(doc.CurPage(), 4);
    EXPECT_EQ(doc.CurBar(), 1);
    EXPECT_EQ(doc.CurrentPage()->PageNo, 4);
    EXPECT_EQ(doc.CurrentPage()->BarNo, 1);
}

TEST_F(PreviewControlTest, ClickZoomStepsAndBringsTheClickedPointToTheMiddle)
{
    TBxrPreview v;
    v.resize(600, 500);
    v.show();
    v.SetReport(&doc);
    int zoomEvents = 0;
    v.ZoomChangeEvent = [&](TBxrPreview*) { ++zoomEvents; };
    // In this mode a left click multiplies the zoom by 3/2 and a right click by 2/3; zcDec makes
    // the left click the smaller step. The clicks below give 100 to 150, back to 100, then 66;
    // from 75 they give 112 and then 74.
    v.SetZoomByClick(zcInc);
    QWidget* area = v.GetPaintCanvas();
    // Taken before the click, while the page is still at 100 %: 397, 561. The expected scroll
    // positions divide by 794 and 1123 to turn it into a share of the page.
    const QPoint centre(v.PagePanel()->width() / 2, v.PagePanel()->height() / 2);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(v.Zoom(), 150);
    EXPECT_EQ(zoomEvents, 1);
    QApplication::processEvents();
    // The clicked point (the middle of the page) is in the middle of the view.
    const int expectX = int(v.PagePanel()->width() * (double(centre.x()) / 794)) - v.width() / 2;
    // At 150 % the page is 1191 wide, so the clicked point lies at 595 and the bar should stand at
    // 595 - 300 = 295. qBound covers a bar whose range ends earlier, and the tolerance of 1 allows
    // for rounding.
    EXPECT_NEAR(v.horizontalScrollBar()->value(), qBound(0, expectX, v.horizontalScrollBar()->maximum()), 1);
    const int expectY = int(v.PagePanel()->height() * (double(centre.y()) / 1123)) - v.height() / 2;
    EXPECT_NEAR(v.verticalScrollBar()->value(), qBound(0, expectY, v.verticalScrollBar()->maximum()), 1);

    QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(v.Zoom(), 100);
    v.SetZoomByClick(zcDec);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(v.Zoom(), 66);
    v.SetZoom(75);
    v.SetZoomByClick(zcInc);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(v.Zoom(), 112);
    QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(v.Zoom(), 74);   // the steps truncate: 75 does not come back
    v.SetZoomByClick(zcNone);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(v.Zoom(), 74);
}

TEST_F(PreviewControlTest, MouseEventsOnThePageComeInPageAreaCoordinates)
{
    TBxrPreview v;
    v.resize(600, 500);
    v.show();
    v.SetReport(&doc);
    QPoint down, move;
    Qt::MouseButton button = Qt::NoButton;
    v.OnMouseDown = [&](TBxrPreview* s, Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
        EXPECT_EQ(s, &v);
        button = b;
        down = QPoint(x, y);
    };
    v.OnMouseMove = [&](TBxrPreview*, Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
        move = QPoint(x, y);
    };
    // The position is given relative to the paint canvas and must arrive with the same numbers,
    // without the panel's offset in the view or the scroll position added.
    QTest::mousePress(v.GetPaintCanvas(), Qt::RightButton, Qt::NoModifier, QPoint(33, 44));
    QTest::mouseMove(v.GetPaintCanvas(), QPoint(50, 60));
    EXPECT_EQ(button, Qt::RightButton);
    EXPECT_EQ(down, QPoint(33, 44));
    EXPECT_EQ(move, QPoint(50, 60));
}

TEST_F(PreviewControlTest, FitToWidthAndFitToPageUseOnlyTheirOwnSide)
{
    // One page with one bar, 1123 wide and 794 high.
    TPreviewDoc landscape(1, 1, 1123, 794);
    landscape.Prepare();
    TBxrPreview v;
    v.show();
    v.SetReport(&landscape);
    SetClient(v, 300, 900);   // tall and narrow
    // Both fits take 10 pixels off each side and truncate: the width gives 28000 / 1123 = 24 %,
    // the height 88000 / 794 = 110 %. At 110 % the page is about 1235 wide in a client area of
    // 300, so fitting to the page does not look at the width.
    EXPECT_EQ(v.GetZoomFitToWidth(), (300 - 20) * 100 / 1123);
    EXPECT_EQ(v.GetZoomFitToPage(), (900 - 20) * 100 / 794);
    v.SetZoom(v.GetZoomFitToPage());
    EXPECT_GT(v.PagePanel()->width(), v.ClientWidth());   // the height fits, the width does not
}

// Counts the columns (or rows) of an image where a vertical (horizontal) silver line runs.
int SilverLines(const QImage& img, bool vertical)
{
    int lines = 0;
    const int n = vertical ? img.width() : img.height();
    for (int i = 0; i < n; ++i) {
        int silver = 0;
        const int m = vertical ? img.height() : img.width();
        for (int j = 0; j < m; ++j) {
            const QColor c = vertical ? img.pixelColor(i, j) : img.pixelColor(j, i);
            silver += c == QColor(192, 192, 192);
        }
        // A column or row counts as a line only when more than half of it is silver. Lines that
        // cross it add just a pixel each, so horizontal grid lines do not make every column count.
        // A line two pixels thick would count twice.
        lines += silver > m / 2;
    }
    return lines;
}

TEST_F(PreviewControlTest, GridDrawsOneLinePerWholeInchAndMarginsDrawGreenDots)
{
    TBxrPreview v;
    v.SetReport(&doc);
    // Paints at the page's size at 100 %, so a position on the page is the same position in the
    // image.
    const auto render = [&] {
        QImage img(794, 1123, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        v.PaintPage(p, 794, 1123);
        return img;
    };
    // The bare page has no silver lines, so those counted later come from the grid.
    EXPECT_EQ(SilverLines(render(), true), 0);
    v.SetShowGrid(true);
    const QImage grid = render();
    // Read from the screen so that the expected counts follow the resolution in use.
    const int ppi = Screen()->PixelsPerInch();
    EXPECT_EQ(SilverLines(grid, true), 794 / ppi);   // 8 at 96 ppi: x = 96 .. 768
    EXPECT_EQ(SilverLines(grid, false), 1123 / ppi);
    // At y = 10 the pixel is above the first horizontal line, so it can only belong to the
    // vertical one.
    EXPECT_EQ(grid.pixelColor(ppi, 10), QColor(192, 192, 192));

    v.SetShowGrid(false);
    v.SetShowMargins(true);
    const QImage margins = render();
    int green = 0;
    // The left margin runs down x = 40. More than a quarter of the column must be green, yet not
    // all of it, since a solid line would give 1123.
    for (int y = 0; y < 1123; ++y) green += margins.pixelColor(40, y) == QColor(0, 128, 0);
    EXPECT_GT(green, 1123 / 4);
    EXPECT_LT(green, 1123);   // dotted
    int greenRight = 0, greenTop = 0;
    for (int y = 0; y < 1123; ++y) greenRight += margins.pixelColor(794 - 30, y) == QColor(0, 128, 0);
    for (int x = 0; x < 794; ++x) greenTop += margins.pixelColor(x, 40) == QColor(0, 128, 0);
    EXPECT_GT(greenRight, 1123 / 4);
    EXPECT_GT(greenTop, 794 / 4);
}

TEST_F(PreviewControlTest, ZoomCursorsAreOursAndFollowTheMode)
{
    TBxrPreview v;
    ASSERT_GT(TBxrPreview::crZoomIn(), 0);
    EXPECT_NE(TBxrPreview::crZoomIn(), TBxrPreview::crZoomOut());
    v.SetZoomByClick(zcInc);
    // Qt reports BitmapCursor for a cursor made from a picture, so a stock shape would fail here.
    EXPECT_EQ(v.GetPaintCanvas()->cursor().shape(), Qt::BitmapCursor);
    v.SetZoomByClick(zcNone);
    EXPECT_EQ(v.GetPaintCanvas()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PreviewControlTest, PagesThatWaitInTheSpillFileAreShownAsRecorded)
{
    TPreviewDoc big(6, 1);
    // Set before Prepare, so that the limit already holds while the pages are being finished.
    big.SetPageCacheBytes(0);   // every finished page but the latest two leaves memory
    big.Prepare();
    // Without this check the test could pass with all pages still in memory.
    ASSERT_FALSE(big.Pages()[3]->Resident());
    TBxrPreview v;
    v.SetReport(&big);
    for (int n : {1, 4, 2, 6}) {
        v.SetPageNumber(n);
        QImage img(794, 1123, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        v.PaintPage(p, 794, 1123);
        p.end();
        // Page n carries a bar 40 * n pixels wide from x = 100.
        EXPECT_EQ(img.pixelColor(100 + 40 * n - 3, 220), Qt::black) << n;
        // Page 4 has its bar from 100 to 260, so 257 is black and 263 white. The widths differ
        // from page to page, which exposes a wrong page brought back from the file.
        EXPECT_EQ(img.pixelColor(100 + 40 * n + 3, 220), Qt::white) << n;
    }
}

TEST_F(PreviewControlTest, PageIsDrawnCrispAtDevicePixelRatioTwo)
{
    TBxrPreview v;
    v.SetReport(&doc);
    // The painter works in 794 x 1123 logical units, while pixelColor below counts device pixels,
    // hence the doubled coordinates.
    QImage img(794 * 2, 1123 * 2, QImage::Format_RGB32);
    img.setDevicePixelRatio(2);
    img.fill(Qt::white);
    QPainter p(&img);
    v.PaintPage(p, 794, 1123);
    p.end();
    // The bar of page 1 (x 100..140, y 200..240) has a hard edge at full device resolution.
    EXPECT_EQ(img.pixelColor(2 * 120, 2 * 199 + 1), Qt::white);
    // The bar starts at device row 400: row 399 is pure white and row 401 pure black. A page drawn
    // at single size and then enlarged with smoothing could leave a grey edge.
    EXPECT_EQ(img.pixelColor(2 * 120, 2 * 200 + 1), Qt::black);
}

}   // namespace

namespace {

// Renders the current page at half size, so that two views can be compared as whole images.
QImage Shown(TBxrPreview& v)
{
    QImage img(397, 561, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    v.PaintPage(p, 397, 561);
    return img;
}

}   // namespace

// A long document keeps only its latest pages in memory: turning pages back and forth brings
// each one back from the spill file as it was drawn.
TEST(PreviewSpilledDocument, PagesThroughAsAKeptDocumentDoes)
{
    TPreviewDoc kept{30, 1};
    TPreviewDoc spilled{30, 1};
    spilled.SetPageCacheBytes(0);
    kept.Prepare();
    spilled.Prepare();
    int resident = 0;
    for (const TPageInfo* p : spilled.Pages()) resident += p->Resident() ? 1 : 0;
    ASSERT_LE(resident, 2);
    // The views are declared after the documents and so are destroyed before the reports they
    // show.
    TBxrPreview a;
    TBxrPreview b;
    a.SetReport(&kept);
    b.SetReport(&spilled);
    // Mixes single steps, long jumps and returns, so pages are fetched both forwards and
    // backwards.
    for (int page : {1, 2, 17, 30, 29, 3, 1, 30}) {
        a.SetPageNumber(page);
        b.SetPageNumber(page);
        ASSERT_EQ(b.PageNumber(), page);
        const QImage want = Shown(a);
        EXPECT_EQ(Shown(b), want) << "page " << page;
        // Painting again without turning the page must give the same picture as the first
        // painting.
        EXPECT_EQ(Shown(b), want) << "page " << page << ", painted again";
    }
}
