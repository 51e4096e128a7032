// "Page n of m" in one pass: a report that needs its count only to print it is prepared once and
// its pages mended with the final count; they must be byte for byte the pages of two passes.
#include "ReportTestUtil.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// 600 records of 20 px (a dozen pages: the count has two digits, the first page numbers one),
// "Page n of m" right-aligned in the footer.
struct CountFixture : SalesFixture {
    CountFixture() : SalesFixture(SalesRows(600))
    {
        RemovePageHeaderAndFooter();
        report->AddBand(btPageFooter, true);
        band(btPageFooter)->SetNewPage(true);
        band(btPageFooter)->SetHeight(20);
        band(btDetail)->SetHeight(20);
        add<TBxrExpression>(btDetail, "Orders.Qty");
        add<TBxrSysData>(btPageFooter, "No", 300, 0, 40)->SetSysData(sdPageNo);
        count = add<TBxrSysData>(btPageFooter, "Count", 360, 0, 60);
        count->SetSysData(sdPageCount);
        count->SetAlignment(taRightJustify);
    }
    // Every page's bytes, the way the exports read them.
    QList<QByteArray> Prepared()
    {
        report->Prepare();
        QList<QByteArray> out;
        for (const TPageInfo* p : report->Pages()) {
            out.append(p->EmfBytes());
        }
        return out;
    }
    TBxrSysData* count = nullptr;
};

}   // namespace

// Each case against the same report made in two passes (a page handler asks for them).
TEST(CountsInOnePass, PagesEqualTwoPassesAndOnePassIsTakenOnlyWhereItCan)
{
    const struct {
        const char* what;
        std::function<void(CountFixture&)> layout;
        bool onePass;
    } cases[] = {
        {"page count", [](CountFixture&) {}, true},
        {"TwoPass set", [](CountFixture& f) { f.report->SetTwoPass(true); }, true},
        {"centred, framed, coloured",
         [](CountFixture& f) {
             f.count->SetAlignment(taCenter);
             f.count->Frame()->SetFrameType(TBxrFrame::TBxFrameTypes(ftTop) | ftBottom);
             f.count->SetTransparent(false);
             f.count->SetBackColor(clYellow);
             f.count->Font()->SetColor(clRed);
         },
         true},
        {"pages spilled before the count is known", [](CountFixture& f) { f.report->SetPageCacheBytes(0); }, true},
        {"bar count", [](CountFixture& f) {
             f.report->SetBarNumber(2);
             f.count->SetSysData(sdBarCount);
         },
         true},
        // its height follows the text, the same for both counts
        {"stretching count",
         [](CountFixture& f) {
             f.count->SetStretch(true);
             f.band(btPageFooter)->SetStretch(true);
         },
         true},
        // printed on the first page only (a repeated value is left out): needs the final value in the pass
        {"repeated values left out", [](CountFixture& f) { f.count->PrintWhen().PrintRepeatedValues = false; },
         false},
        {"count read by an expression",
         [](CountFixture& f) { f.add<TBxrExpression>(btPageFooter, "PageCount * 2", 500, 0, 60); }, false},
    };
    for (const auto& c : cases) {
        CountFixture twice;
        c.layout(twice);
        twice.report->OnEndPage = [](TComponent*, int) {};
        const QList<QByteArray> expected = twice.Prepared();
        ASSERT_TRUE(twice.report->RunsTwoPasses()) << c.what;
        ASSERT_GE(twice.report->GetNumPages(), 10) << c.what;

        CountFixture once;
        c.layout(once);
        const QList<QByteArray> pages = once.Prepared();
        EXPECT_EQ(!once.report->RunsTwoPasses(), c.onePass) << c.what;
        EXPECT_EQ(once.report->GetNumPages(), twice.report->GetNumPages()) << c.what;
        EXPECT_EQ(once.report->FinishedPageCount(), int(pages.size())) << c.what;
        ASSERT_EQ(pages.size(), expected.size()) << c.what;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i], expected[i]) << c.what << ", page " << i + 1;
        }
    }
}

// A handler of the page or document events sees the passes: it gets both.
TEST(CountsInOnePass, EventHandlersKeepBothPasses)
{
    CountFixture f;
    int passes = 0;
    f.report->OnBeginDoc = [&](TComponent*) { ++passes; };
    f.report->Prepare();
    EXPECT_TRUE(f.report->RunsTwoPasses());
    EXPECT_EQ(passes, 2);

    CountFixture g;
    int pages = 0;
    QObject::connect(g.report, &TBxPrintBaseComponent::beginPage, [&](int) { ++pages; });
    g.report->Prepare();
    EXPECT_TRUE(g.report->RunsTwoPasses());
    EXPECT_EQ(pages, 2 * g.report->GetNumPages());
}
