// Layout edge cases of the engine: page, column and bar breaks, placement inside bands, running
// totals and their resets, and the geometry elements draw.
#include "ReportTestUtil.h"
#include "platform/graphics/Canvas.h"
#include "print/Progress.h"
#include "report/RichText.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// The y coordinate where the printable area ends, measured from the top of the sheet like the
// positions from PlacedTexts.
int bottomY(const TPageInfo* p)
{
    return p->Height - p->OffsetBottom;
}

// Returns the y of the first text equal to the given one, or -1 when the page does not have it,
// which tests use to check absence. The text sits one pixel below its element's top because of the
// frame, so callers subtract 1 to get the element's top.
int yOf(const TPageInfo* p, const QString& text)
{
    for (const auto& t : PlacedTexts(p)) {
        if (t.first == text) {
            return t.second.y();
        }
    }
    return -1;
}

}   // namespace

// ---- page, column and bar breaks --------------------------------------------------------------

// No blank first page and no band running into the page below: the band starts on the empty
// page it is on and is cut off at the page's end, with one warning.
TEST(EngineBreaks, BandTallerThanAPageStartsOnTheEmptyPageAndIsCutAtItsEnd)
{
    SalesFixture f(SalesRows(2));
    f.RemovePageHeaderAndFooter();
    f.report->PrinterSetting()->Margins()->SetByDefault(false);
    // A wide bottom margin leaves white paper below the printable area, where a band that was not
    // cut off would show up in the picture.
    f.report->PrinterSetting()->Margins()->SetBottom(200);
    f.band(btDetail)->SetHeight(3000);
    f.band(btDetail)->SetDisplayName("Tall");
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 10, 0, 50, 18);
    // A black block as tall as the band makes the cut visible as a change of colour.
    auto* block = f.add<TBxrRectangle>(btDetail, "", 100, 0, 50, 3000);
    block->SetTransparent(false);
    block->SetBackColor(clBlack);
    f.report->Prepare();
    const QList<QStringList> pages = PageTexts(f.report);
    ASSERT_EQ(pages.size(), 2);   // each record gets one page
    EXPECT_EQ(pages[0], QStringList{"1"});
    EXPECT_EQ(pages[1], QStringList{"2"});
    for (const TPageInfo* p : f.report->Pages()) {
        const QImage img = PagePicture(p, 1);
        // The block spans 100 to 150 from the left offset, so 125 is its middle, away from its
        // side edges.
        const int x = p->OffsetLeft + 125;
        // Three pixels above and below the limit keep the samples clear of the edge itself.
        EXPECT_EQ(img.pixel(x, bottomY(p) - 3), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(x, bottomY(p) + 3), qRgb(255, 255, 255));
    }
    // Both records are cut off, yet the warning appears once for the band and not once per record.
    ASSERT_EQ(f.report->EvaluationErrors().size(), 1);
    EXPECT_EQ(f.report->EvaluationErrors().first().Text(),
              "band 'Tall': taller than the room a page has for it; cut off at the page's end");
}

TEST(EngineBreaks, DetailMovesToTheNextColumnAndColumnOneStartsAtOffsetPlus310)
{
    SalesFixture f(SalesRows(120));
    f.RemovePageHeaderAndFooter();
    TBxrPrinter* ps = f.report->PrinterSetting();
    ps->SetPaperSize(psCustom);
    ps->Margins()->SetByDefault(false);
    ps->Margins()->SetLeft(100);
    ps->Margins()->SetRight(100);
    ps->Margins()->SetTop(100);
    ps->Margins()->SetBottom(100);
    ps->SetPaperSizeHeight(1500);
    f.report->SetColumnNumber(2);
    f.report->SetColumnSpace(10);
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 0, 0, 40, 18);
    // 610 printable pixels: paper width minus the two margins (37 px each at 96 ppi)
    ps->SetPaperSizeWidth(int(std::lround((610 + 2 * 37) * 254.0 / 96)));
    // The paper width is in tenths of a millimetre: 684 pixels * 254 / 96 = 1809.75, rounded to
    // 1810. The assertion below checks that this really gives 610 printable pixels, since the 310
    // further down rests on it.
    f.report->Prepare();
    const TPageInfo* p = f.report->Pages().first();
    ASSERT_EQ(p->Width - p->OffsetLeft - p->OffsetRight, 610);
    QList<int> column0, column1;
    for (const auto& t : PlacedTexts(p)) {
        // Subtracting the frame pixel gives the top of the band, and adding its height of 20 gives
        // its lower edge, which may touch the limit but not pass it.
        EXPECT_LE(t.second.y() - 1 + 20, bottomY(p)) << t.first.toStdString();
        (t.second.x() - 1 == p->OffsetLeft ? column0 : column1).append(t.second.x() - 1);
    }
    ASSERT_FALSE(column0.isEmpty());
    ASSERT_FALSE(column1.isEmpty());
    // Two columns share 610 pixels less the space of 10, so each is 300 wide and the second starts
    // at 300 + 10.
    EXPECT_EQ(column1.first(), p->OffsetLeft + 310);
    EXPECT_EQ(column0.size(), column1.size());   // column 1 starts only when column 0 is full
}

TEST(EngineBreaks, GroupFooterAtTheEndOfDataMovesWhenItDoesNotFit)
{
    // A first report is prepared just to learn the usable page height, so the record count below
    // fits whatever paper is the default.
    SalesFixture probe(SalesRows(1));
    probe.report->Prepare();
    const TPageInfo* pp = probe.report->Pages().first();
    const int space = bottomY(pp) - pp->OffsetTop;

    // Rows of 20 leave less than 20 pixels free at the bottom, so the footer of 50 cannot fit.
    // With 1010 pixels, 50 records leave 10. The group size of 1000 is far above the record count,
    // which keeps them all in one group.
    SalesFixture f(SalesRows(space / 20, 1000));   // one group whose records fill the page
    f.RemovePageHeaderAndFooter();
    int h, ft;
    // AddGroup stores the numbers of the new header and footer bands in h and ft, to be passed to
    // GetBand. The arguments after them are new page, header reprint, the less-than space and the
    // group expression.
    f.report->AddGroup(h, ft, false, false, 0, "Orders.Customer");
    // A header with any height would take room from the records and push some of them to the
    // second page.
    f.report->GetBand(h)->SetHeight(0);
    f.report->GetBand(ft)->SetHeight(50);
    f.add<TBxrLabel>(btGroupFooter, "Total", 10, 0, 100, 18);
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 10, 0, 50, 18);
    f.report->Prepare();
    ASSERT_EQ(f.report->Pages().size(), 2);
    EXPECT_EQ(yOf(f.report->Pages()[0], "Total"), -1);
    const TPageInfo* p = f.report->Pages()[1];
    // The footer moves as a whole and opens the second page at the very top.
    EXPECT_EQ(yOf(p, "Total") - 1, p->OffsetTop);
}

TEST(EngineBreaks, GroupHeaderLessThanKeepsItsSpaceAboveTheBottom)
{
    // The run with 0 is the control: it shows that this data does bring a header within 100 pixels
    // of the bottom, so the run with 100 has something to prevent.
    for (const double lessThan : {0.0, 100.0}) {
        SalesFixture f(SalesRows(200));
        f.RemovePageHeaderAndFooter();
        int h, ft;
        f.report->AddGroup(h, ft, false, false, lessThan, "Orders.Customer");
        f.report->GetBand(h)->SetHeight(20);
        f.report->GetBand(ft)->SetHeight(0);
        f.add<TBxrExpression>(btGroupHeader, "'G ' + Orders.Customer", 10, 0, 100, 18);
        f.band(btDetail)->SetHeight(20);
        f.report->Prepare();
        int minRoom = 1 << 30;   // the least space left below a group header's top
        for (const TPageInfo* p : f.report->Pages()) {
            for (const auto& t : PlacedTexts(p)) {
                if (t.first.startsWith("G ")) {
                    // Measured from the header's top, so the header's own height of 20 counts as
                    // part of the room kept.
                    minRoom = qMin(minRoom, bottomY(p) - (t.second.y() - 1));
                }
            }
        }
        if (lessThan > 0) {
            EXPECT_GE(minRoom, 100);
        } else {
            EXPECT_LT(minRoom, 100) << "the data must bring a header near the bottom";
        }
    }
}

TEST(EngineBreaks, GroupHeaderNewPageStartsTheFirstGroupOfEveryBarOnItsFirstPage)
{
    SalesFixture f(SalesRows(6));
    f.report->SetBarNumber(2);
    int h, ft;
    f.report->AddGroup(h, ft, true, false, 0, "Orders.Customer");
    f.report->GetBand(h)->SetHeight(20);
    f.report->GetBand(ft)->SetHeight(0);
    // This run comes before PrintableWidth() is read to place the second bar's element; the pages
    // checked below come from the second Prepare.
    f.report->Prepare();
    // the second bar shows the elements of the second page width
    f.add<TBxrExpression>(btGroupHeader, "Orders.Customer", f.report->PrintableWidth() + 10, 0, 100, 18);
    f.add<TBxrExpression>(btGroupHeader, "Orders.Customer", 10, 0, 100, 18);
    f.report->Prepare();
    const QList<QStringList> texts = PageTexts(f.report);
    // the bar's first page is empty when the first group comes: it is not broken again
    ASSERT_EQ(f.report->Pages().size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Pages come bar by bar, so the four have bar numbers 0, 0, 1, 1 while the customers go
        // C1, C2, C1, C2. An extra break before the first group would add an empty page to a bar.
        EXPECT_EQ(f.report->Pages()[i]->BarNo, i / 2);
        EXPECT_EQ(texts[i], QStringList{QStringLiteral("C%1").arg(i % 2 + 1)}) << i;
    }
}

TEST(EngineBreaks, PageBandsWithoutNewPageAreAbsentFromTheFirstPageOfEachBar)
{
    // Header and footer must follow the same rule, so both types go through the same steps.
    for (const TBandType type : {btPageHeader, btPageFooter}) {
        SalesFixture f(SalesRows(120));
        f.report->SetBarNumber(2);
        f.band(type)->SetNewPage(false);
        f.band(type)->SetHeight(30);
        f.band(btDetail)->SetHeight(20);
        f.report->Prepare();
        f.add<TBxrLabel>(type, "Edge", 10, 0, 100, 18);
        // A copy of the label lies one page width to the right, because the second bar shows that
        // part of the layout.
        f.add<TBxrLabel>(type, "Edge", f.report->PrintableWidth() + 10, 0, 100, 18);
        f.report->Prepare();
        const QList<QStringList> texts = PageTexts(f.report);
        // Two bars with at least two pages each are needed to see both a first page and a later
        // one.
        ASSERT_GE(texts.size(), 4);
        for (int i = 0; i < texts.size(); ++i) {
            // PageNo is 0 on the first page of each bar, not just of the document, so the band has
            // to be missing once per bar.
            EXPECT_EQ(texts[i].contains("Edge"), f.report->Pages()[i]->PageNo > 0) << "band " << type << " page " << i;
        }
    }
}

TEST(EngineBreaks, TwoPassShowsThePageCountOnTheFirstPage)
{
    SalesFixture f(SalesRows(150));
    f.band(btDetail)->SetHeight(20);
    auto* count = f.add<TBxrSysData>(btPageFooter, "", 10, 0, 100, 18);
    count->SetSysData(sdPageCount);
    count->SetFormat(QString());
    // The total is not known while the first page is laid out; the extra pass supplies it.
    f.report->SetTwoPass(true);
    f.report->Prepare();
    const int pages = int(f.report->Pages().size());
    ASSERT_GE(pages, 3);
    for (const QStringList& t : PageTexts(f.report)) {
        // The detail band has no elements, so the count is the one text on a page. Comparing the
        // whole list also catches a page that shows its own number or a partial count.
        EXPECT_EQ(t, QStringList{QString::number(pages)});
    }
}

namespace {

// Cancels the run when the given page begins.
class CancelAtPage : public TBxrProgressView {
public:
    void Open(int, const QString&, const QString&, const QString&, int, int, int) override {}
    void Update(const QString&, int) override
    {
        // Counts the calls and cancels on the second. The cancel test below relies on this
        // happening on page two.
        if (++pages == 2) {
            Cancel();
        }
    }
    void Close() override {}
    void ShowError(const QString&) override {}
    int pages = 0;
};

}   // namespace

TEST(EngineRun, CancellingStopsTheRecordsButCompletesTheDocumentAndRestoresTheDataSet)
{
    // The factory is shared by the whole program, so the one it replaces is kept for putting back.
    const TBxrProgressViewFactory previous =
        SetProgressViewFactory([] { return std::unique_ptr<TBxrProgressView>(new CancelAtPage); });
    SalesFixture f(SalesRows(300));
    f.report->SetAnimatedStatus(true);
    f.report->AddBand(btReportSummary, true);
    f.add<TBxrLabel>(btReportSummary, "Summary", 10, 0, 100, 18);
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 10, 0, 50, 18);
    f.orders->First();
    // Seven steps from the first record lead to record 8, a position that neither a rewind to the
    // start nor a stop at the end would give by chance.
    for (int i = 0; i < 7; ++i) f.orders->Next();
    f.report->Prepare();
    // Put back before the checks: a failing ASSERT leaves the test at once, and later tests would
    // then get the cancelling view.
    SetProgressViewFactory(previous);
    EXPECT_TRUE(f.report->DocumentReady());
    const QList<QStringList> pages = PageTexts(f.report);
    // The page on which the cancel came is still finished, and no further one is started.
    ASSERT_EQ(pages.size(), 2);
    // The summary band prints after a cancel too, as the last text of the document.
    EXPECT_EQ(pages.last().last(), "Summary");
    // 300 is the quantity of the last record, so its absence shows that the records stopped early.
    EXPECT_FALSE(pages.last().contains("300"));
    EXPECT_EQ(f.orders->RecNo(), 8);
}

TEST(EngineRun, FailedRunRestoresTheDataSetAndTheState)
{
    SalesFixture f(SalesRows(5));
    // The file does not exist, so the run fails with an exception while the report is being
    // prepared.
    f.add<TBxRichText>(btDetail, "", 10, 0, 100, 18)->SetFileName("/nonexistent/notes.rtf");
    f.orders->First();
    f.orders->Next();
    EXPECT_ANY_THROW(f.report->Prepare());
    // After the exception the report must be ready for another run, the data set's controls
    // enabled, and the cursor back on record 2, where it stood before.
    EXPECT_EQ(f.report->State(), rsNone);
    EXPECT_FALSE(f.orders->ControlsDisabled());
    EXPECT_EQ(f.orders->RecNo(), 2);
}

TEST(EngineRun, FormattedValuesFollowEveryRecordAndFormatChange)
{
    SalesFixture f({{"A", 1}, {"A", 1}, {"B", 2}});
    auto* e = f.add<TBxrExpression>(btDetail, "Orders.Qty", 10, 0, 100, 18);
    e->SetFormat("@N2 ");
    f.report->Prepare();
    const QStringList first = PageTexts(f.report).first();
    ASSERT_EQ(first.size(), 3);
    // Equal values give equal text, and the change from 1 to 2 in the third record must give a new
    // one; text kept from the record before would fail the next check.
    EXPECT_EQ(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_TRUE(first[2].startsWith("2")) << first[2].toStdString();
    // The same element is prepared again without a format, so text formatted in the first run must
    // not be reused although the values are the same.
    e->SetFormat(QString());
    f.report->Prepare();
    EXPECT_EQ(PageTexts(f.report).first(), (QStringList{"1", "1", "2"}));
}

// ---- placement inside a band ------------------------------------------------------------------

TEST(EnginePlacement, ObjectPositionPlacesTheElementInTheBand)
{
    struct Case {
        TBxrObjectPosition pos;
        int top;
        int expected;
    };
    // band 100 high, element 20 high with a frame of 1: it takes 22
    const Case cases[] = {{opDesigned, 30, 30}, {opTopBand, 30, 0}, {opBottomBand, 30, 78}, {opCenterBand, 30, 39}};
    // The expected tops follow from the 22 pixels taken: the bottom position is 100 - 22 = 78 and
    // the centre (100 - 22) / 2 = 39. The designed top of 30 counts for opDesigned alone.
    SalesFixture f(SalesRows(1));
    f.RemovePageHeaderAndFooter();
    f.band(btDetail)->SetHeight(100);
    // Stands at the top of the band, so differences from its y are positions within the band; page
    // offset and frame pixel cancel out.
    f.add<TBxrLabel>(btDetail, "Anchor", 300, 0, 100, 20);
    QList<TBxrLabel*> labels;
    for (const Case& c : cases) {
        // The number of the position becomes the label's text, by which the loop after Prepare
        // finds it again.
        auto* e = f.add<TBxrLabel>(btDetail, QStringLiteral("P%1").arg(int(c.pos)), 10, c.top, 100, 20);
        e->SetObjectPosition(c.pos);
    }
    f.report->Prepare();
    const TPageInfo* p = f.report->Pages().first();
    const int anchor = yOf(p, "Anchor");
    for (const Case& c : cases) {
        EXPECT_EQ(yOf(p, QStringLiteral("P%1").arg(int(c.pos))) - anchor, c.expected) << int(c.pos);
    }
}

TEST(EnginePlacement, StretchBandFollowsItsElementsAndSsHeightShapesReachItsBottom)
{
    SalesFixture f({{"short", 1}, {"a long text that wraps over several lines of the narrow element", 2}, {"x", 3}});
    f.RemovePageHeaderAndFooter();
    f.band(btDetail)->SetHeight(100);
    f.band(btDetail)->SetStretch(true);
    f.add<TBxrExpression>(btDetail, "Orders.Customer", 10, 5, 80, 18);
    // Designed 10 high, so a tall rectangle in the output can come only from stretching it to the
    // band.
    auto* frame = f.add<TBxrRectangle>(btDetail, "", 200, 0, 50, 10);
    frame->SetStretch(ssHeight);
    f.report->Prepare();
    const TPageInfo* p = f.report->Pages().first();
    QList<int> tops;
    for (const auto& t : PlacedTexts(p)) {
        // Picks one text per record. Of the wrapped text just the line that starts with "a "
        // matches, which is the first, so the tops mark where the records begin.
        if (t.first == "short" || t.first.startsWith("a ") || t.first == "x") tops.append(t.second.y());
    }
    ASSERT_EQ(tops.size(), 3);
    // The distance between the first texts of two neighbouring records equals the height of the
    // upper band, as each text has the same offset within its band.
    const int shortBand = tops[1] - tops[0];
    const int longBand = tops[2] - tops[1];
    EXPECT_LT(shortBand, 100);   // not the designed height
    EXPECT_GT(longBand, 2 * shortBand);   // grows with the wrapped lines
    // The last three rectangles belong to the three records, so counting from the end finds the
    // second record's even if others come before them.
    const QList<QByteArray> rects = RecordsOfType(p->Metafile, EMR_RECTANGLE);
    ASSERT_GE(rects.size(), 3);
    // each record's rectangle reaches from its band's top to the band's bottom (within the frame)
    const TRect second = RecordView(rects[rects.size() - 2]).RectAt(8);
    // The allowance of 4 covers the frame and pen at the rectangle's top and bottom.
    EXPECT_NEAR(second.Bottom - second.Top, longBand, 4);
}

// ---- running totals and resets ----------------------------------------------------------------

TEST(EngineTotals, GroupSumResetsOnlyWhenResetGroupMatchesExactly)
{
    struct Case {
        const char* resetGroup;
        QStringList sums;
    };
    // With the exact name the sums start over: 1 + 2 = 3, then 10 + 20 + 30 = 60, then 5. The
    // other spelling differs in case alone, so nothing resets and the sum runs on: 3, 63, 68.
    const Case cases[] = {{"Orders.Customer", {"3", "60", "5"}}, {"orders.customer", {"3", "63", "68"}}};
    for (const Case& c : cases) {
        SalesFixture f({{"A", 1}, {"A", 2}, {"B", 10}, {"B", 20}, {"B", 30}, {"C", 5}});
        int h, ft;
        f.report->AddGroup(h, ft, false, false, 0, "Orders.Customer");
        f.report->GetBand(h)->SetHeight(0);
        f.report->GetBand(ft)->SetHeight(20);
        // The detail band has no height and no elements, which leaves the group sums as the page's
        // only texts.
        f.band(btDetail)->SetHeight(0);
        auto* sum = f.add<TBxrExpression>(btGroupFooter, "Orders.Qty", 10, 0, 100, 18);
        sum->Calculation()->SetCalcType(ctSum);
        sum->Calculation()->SetResetType(rtEndGroup);
        sum->Calculation()->SetResetGroup(c.resetGroup);
        f.report->Prepare();
        EXPECT_EQ(PageTexts(f.report).first(), c.sums) << c.resetGroup;
    }
}

TEST(EngineTotals, EndPageCountStartsOverOnEveryPage)
{
    SalesFixture f(SalesRows(150));
    f.band(btDetail)->SetHeight(20);
    auto* count = f.add<TBxrExpression>(btDetail, "Orders.Qty", 10, 0, 50, 18);
    count->Calculation()->SetCalcType(ctCount);
    count->Calculation()->SetResetType(rtEndPage);
    f.report->Prepare();
    const QList<QStringList> pages = PageTexts(f.report);
    // A reset can be seen only if there is a second page; without one the loop would prove
    // nothing.
    ASSERT_GE(pages.size(), 2);
    for (const QStringList& t : pages) {
        // the first record of a page counts on that page, and shows its count
        ASSERT_GE(t.size(), 3);
        // If the reset were missed, the second page would go on from the first page's last count.
        // Three values also show that counting continues after the reset.
        EXPECT_EQ(t.mid(0, 3), (QStringList{"1", "2", "3"}));
    }
}

// A page sum in the detail, group footer and page footer bands covers exactly the records
// printed on its page so far, whichever band the page breaks at (a detail or a group footer).
TEST(EngineTotals, PageSumsCoverTheRecordsOfTheirPageInEveryBand)
{
    // Groups of 7 make detail and footer bands alternate unevenly, so page breaks can fall at
    // different points of a group.
    SalesFixture f(SalesRows(150, 7));
    f.band(btPageHeader)->SetHeight(0);
    f.band(btPageFooter)->SetHeight(20);
    f.band(btPageFooter)->SetNewPage(true);
    int h, ft;
    f.report->AddGroup(h, ft, false, false, 0, "Orders.Customer");
    f.report->GetBand(h)->SetHeight(0);
    f.report->GetBand(ft)->SetHeight(20);
    f.band(btDetail)->SetHeight(20);
    // Adds a page sum to a band. The left positions double as marks: the plain record value is at
    // 10 and the sums at 100 or more, which is how the loop below tells them apart.
    const auto pageSum = [&](TBandType band, int left) {
        auto* e = f.add<TBxrExpression>(band, "Orders.Qty", left, 0, 80, 18);
        e->Calculation()->SetCalcType(ctSum);
        e->Calculation()->SetResetType(rtEndPage);
    };
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 10, 0, 80, 18);
    pageSum(btDetail, 100);
    pageSum(btGroupFooter, 200);
    pageSum(btPageFooter, 300);
    f.report->Prepare();
    ASSERT_GE(f.report->Pages().size(), 3);
    int records = 0;
    for (const TPageInfo* p : f.report->Pages()) {
        QList<QPair<QString, QPoint>> texts = PlacedTexts(p);
        // Puts the texts in reading order, so the page footer comes last and is compared with the
        // whole page's sum. The sort must be stable: a record's value and its page sum share a y,
        // and the value has to be added before the sum is compared.
        std::stable_sort(texts.begin(), texts.end(),
                         [](const auto& a, const auto& b) { return a.second.y() < b.second.y(); });
        // Starts from zero on each page, as the sums in the report should.
        int sum = 0;
        for (const auto& [text, at] : texts) {
            const int x = at.x() - p->OffsetLeft;
            if (x < 100) {
                sum += text.toInt();
                ++records;
            } else {
                // a group footer moved to a page no record of it is on shows an empty sum
                EXPECT_EQ(text, sum ? QString::number(sum) : " ") << "band at x " << x << ", page " << p->PageNo;
            }
        }
    }
    // Shows that no record was lost or printed twice at a page break, which the sums alone would
    // not reveal.
    EXPECT_EQ(records, 150);
}

TEST(EngineTotals, SuppressedRepeatedValueStaysSuppressedOnANewPage)
{
    QList<QPair<QString, int>> data;
    // The customer stays the same while the quantity changes, so the records differ but the
    // printed value repeats.
    for (int i = 0; i < 120; ++i) data.append({"Same", i});
    SalesFixture f(data);
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, "Orders.Customer", 10, 0, 100, 18)->PrintWhen().PrintRepeatedValues = false;
    f.report->Prepare();
    const QList<QStringList> pages = PageTexts(f.report);
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages[0], QStringList{"Same"});
    // The comparison with the previous value carries on across the page break, so the first row of
    // a new page stays empty as well.
    for (int i = 1; i < pages.size(); ++i) EXPECT_TRUE(pages[i].isEmpty()) << i;
}

TEST(EngineTotals, EndReportResetClearsEveryBandAndExpressionButNotOtherElements)
{
    SalesFixture f({});
    int h, ft;
    f.report->AddGroup(h, ft, false, false, 0, "Orders.Customer");
    auto* total = f.add<TBxrExpression>(btGroupFooter, "Orders.Qty");
    total->Calculation()->SetResetType(rtEndGroup);
    // Neither this group name nor the rtEndGroup type matches the call below, so the values are
    // cleared because of rtEndReport and not through a match.
    total->Calculation()->SetResetGroup("Other");
    auto* label = f.add<TBxrLabel>(btDetail, "L");
    for (TBxrControl* c : QList<TBxrControl*>{f.report->GetBand(h), f.report->GetBand(ft), total, label}) {
        // Both values are set by hand, and no run is needed: ResetPrintedValues is called
        // directly.
        c->SetPrevValue(Variant(1));
        c->SetCurValue(Variant(2));
    }
    f.report->ResetPrintedValues(rtEndReport, "Anything");
    for (TBxrControl* c : QList<TBxrControl*>{f.report->GetBand(h), f.report->GetBand(ft), total}) {
        EXPECT_TRUE(c->PrevValue().isNull());
        EXPECT_TRUE(c->CurValue().isNull());
    }
    // The label got the same values as the others and must keep them, since the reset covers bands
    // and expressions.
    EXPECT_EQ(label->CurValue().toInt(), 2);
}

TEST(EngineTotals, ReprintHeaderRepeatsTheHeaderOnEveryPageAndTheFooterOnlyEndsTheGroup)
{
    // Two groups of 60 records each; a page holds fewer than 60 detail bands.
    SalesFixture f(SalesRows(120, 60));
    f.RemovePageHeaderAndFooter();
    int h, ft;
    f.report->AddGroup(h, ft, false, true, 0, "Orders.Customer");
    f.report->GetBand(h)->SetHeight(20);
    f.add<TBxrExpression>(btGroupHeader, "'Head ' + Orders.Customer", 10, 0, 200, 18);
    f.report->GetBand(ft)->SetHeight(20);
    auto* sum = f.add<TBxrExpression>(btGroupFooter, "Orders.Qty", 10, 0, 200, 18);
    sum->Calculation()->SetCalcType(ctSum);
    sum->Calculation()->SetResetType(rtEndGroup);
    sum->Calculation()->SetResetGroup("Orders.Customer");
    f.band(btDetail)->SetHeight(20);
    f.report->Prepare();

    const QList<QStringList> pages = PageTexts(f.report);
    ASSERT_GE(pages.size(), 3);
    QStringList footers;
    for (const QStringList& page : pages) {
        // the header of the group the page continues comes first (the detail band shows no text)
        ASSERT_FALSE(page.isEmpty());
        EXPECT_TRUE(page.first().startsWith(QStringLiteral("Head "))) << page.join('|').toStdString();
        for (const QString& t : page) {
            // The detail band shows no text, so what is not a header must be a footer sum.
            if (!t.startsWith(QStringLiteral("Head "))) footers.append(t);
        }
    }
    // one footer per group, with the whole group's sum
    EXPECT_EQ(footers, (QStringList{QString::number(60 * 61 / 2), QString::number((61 + 120) * 60 / 2)}));
}

TEST(EngineBreaks, ColumnBandsFrameEveryColumnAndColumnEventsPairUp)
{
    SalesFixture f(SalesRows(150));
    f.report->SetColumnNumber(2);
    f.band(btPageFooter)->SetHeight(20);
    f.report->AddBand(btColumnHeader, true);
    f.report->AddBand(btColumnFooter, true);
    f.band(btColumnHeader)->SetHeight(20);
    f.add<TBxrLabel>(btColumnHeader, "ColHead", 0, 0, 80, 18);
    f.band(btColumnFooter)->SetHeight(20);
    f.add<TBxrLabel>(btColumnFooter, "ColFoot", 0, 0, 80, 18);
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 0, 0, 40, 18);
    QStringList events;
    // Both handlers write to one list, so the order between ends and begins is checked and not
    // just how many there are.
    f.report->OnBeginColumn = [&events](TComponent*, int c) { events.append(QStringLiteral("b%1").arg(c)); };
    f.report->OnEndColumn = [&events](TComponent*, int c) { events.append(QStringLiteral("e%1").arg(c)); };
    f.report->Prepare();

    const int pages = int(f.report->Pages().size());
    ASSERT_GE(pages, 2);
    for (const TPageInfo* p : f.report->Pages()) {
        int heads = 0, feet = 0;
        for (const auto& t : PlacedTexts(p)) {
            // The comparison adds 1 for a match and 0 otherwise.
            heads += t.first == "ColHead";
            feet += t.first == "ColFoot";
            if (t.first == "ColFoot") {
                // From the bottom up come the page footer with 20 and then the column footer's own
                // 20, so its place does not depend on how far the records reach.
                EXPECT_EQ(t.second.y() - 1, bottomY(p) - 20 - 20);   // above the page footer
            }
        }
        // One per column, on the last page as well.
        EXPECT_EQ(heads, 2);
        EXPECT_EQ(feet, 2);
    }
    // every column begins and, except the last, ends; no end before the first
    QStringList expected;
    // The pages have two columns each, so column numbers alternate. Two pages give b0 e0 b1 e1 b0
    // e0 b1: a column ends before the next one begins, across pages too.
    for (int i = 0; i < 2 * pages; ++i) {
        if (i > 0) expected.append(QStringLiteral("e%1").arg((i - 1) % 2));
        expected.append(QStringLiteral("b%1").arg(i % 2));
    }
    EXPECT_EQ(events, expected);
}

TEST(EngineTotals, ReprintedHeaderThatStartsItsOwnPagePrintsOnce)
{
    struct Case {
        bool newPage;
        double lessThan;
    };
    // Two ways for a header to open a page: the new page flag, or a less-than space of 100000,
    // more than a page has, so that a header never fits below other bands. In both, the break must
    // not add a reprint to the header that is printed anyway.
    const Case cases[] = {{true, 0}, {false, 100000}};
    for (const Case& c : cases) {
        SalesFixture f(SalesRows(9, 3));
        f.RemovePageHeaderAndFooter();
        int h, ft;
        f.report->AddGroup(h, ft, c.newPage, true, c.lessThan, "Orders.Customer");
        f.report->GetBand(h)->SetHeight(20);
        f.add<TBxrExpression>(btGroupHeader, "'Head ' + Orders.Customer", 10, 0, 200, 18);
        f.report->GetBand(ft)->SetHeight(0);
        f.band(btDetail)->SetHeight(20);
        f.report->Prepare();
        QStringList heads;
        // Joins the texts of a page, so a header printed twice would read "Head C2|Head C2" and an
        // unwanted empty page would add an empty entry.
        for (const QStringList& page : PageTexts(f.report)) heads.append(page.join('|'));
        // the first group finds the bar's first page empty and stays on it
        EXPECT_EQ(heads, (QStringList{"Head C1", "Head C2", "Head C3"})) << "new page " << c.newPage;
    }
}
