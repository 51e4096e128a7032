// The page store past its cache: finished pages wait in the spill file and come back as they
// were recorded, a page handed out stays readable while it is current, a first pass of two
// keeps no drawings, and a 20,000-page document stays within a fixed memory bound.
#include "PrintTestSupport.h"

#include "print/CompositeReport.h"

#include <QImage>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace Bxr;

namespace {

// Draws a picture that differs from page to page, about Bytes of pixels each.
void DrawNumberedPage(TTestReport* r, int bytes)
{
    const int side = qMax(1, int(std::sqrt(bytes / 4.0)));
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(QRandomGenerator::global()->generate()));
    const int n = int(r->Pages().size());
    image.setPixel(0, 0, qRgb(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF));
    r->PageCanvas()->StretchImage(TRect(10, 10, 10 + side, 10 + side), image, image.rect());
    r->PageCanvas()->TextOut(20, 20 + side, QStringLiteral("Page %1").arg(n));
}

class PageStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseFilePrinter();
        for (TTestReport* r : {&spilled, &kept}) {
            r->SetAnimatedStatus(false);
            r->PagesPerBar = {12, 12};
        }
        spilled.SetPageCacheBytes(0);   // only the two latest pages stay in memory
        // Both record the same pictures: the colour comes from one sequence replayed.
        QList<QImage> pictures;
        for (int i = 0; i < 24; ++i) {
            QImage image(40, 40, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 15, 200, 200));
            pictures << image;
        }
        for (TTestReport* r : {&spilled, &kept}) {
            r->AfterPage = [pictures](TTestReport* t) {
                const int n = int(t->Pages().size()) - 1;
                t->PageCanvas()->StretchImage(TRect(10, 10, 50, 50), pictures[n], pictures[n].rect());
                t->PageCanvas()->TextOut(20, 60, QStringLiteral("Page %1").arg(n));
            };
            r->Prepare();
        }
    }
    TTestReport spilled;
    TTestReport kept;
};

TEST_F(PageStoreTest, SpilledPagesComeBackAsTheyWereRecorded)
{
    int resident = 0;
    for (const TPageInfo* p : spilled.Pages()) resident += p->Resident() ? 1 : 0;
    EXPECT_LE(resident, 2);
    for (const TPageInfo* p : kept.Pages()) EXPECT_TRUE(p->Resident());

    for (int bar = 0; bar < 2; ++bar) {
        for (int page = 0; page < 12; ++page) {
            const TPageInfo* want = kept.GetPage(page, bar);
            const TPageInfo* waiting = spilled.FindPage(page, bar);
            EXPECT_EQ(waiting->EmfBytes(), want->Metafile->Data()) << page << "/" << bar;
            if (!waiting->Resident()) {   // an empty drawing of the page's frame meanwhile
                EXPECT_TRUE(waiting->Metafile->Empty());
                EXPECT_EQ(QSize(waiting->Metafile->Width(), waiting->Metafile->Height()),
                          QSize(want->Metafile->Width(), want->Metafile->Height()));
            }
            const TPageInfo* got = spilled.GetPage(page, bar);
            ASSERT_TRUE(got->Resident());
            EXPECT_EQ(got->Metafile->Data(), want->Metafile->Data()) << page << "/" << bar;
            EXPECT_EQ(QSize(got->Metafile->Width(), got->Metafile->Height()),
                      QSize(want->Metafile->Width(), want->Metafile->Height()));
        }
    }
}

TEST_F(PageStoreTest, APageHandedOutStaysReadableWhileItIsCurrent)
{
    // As a preview turns pages: the one on display, then its neighbours.
    TPageInfo* shown = spilled.GetPage(3, 0);
    const QByteArray bytes = shown->Metafile->Data();
    ASSERT_FALSE(bytes.isEmpty());
    spilled.GetPage(4, 0);
    EXPECT_EQ(shown->Metafile->Data(), bytes);
    spilled.GetPage(3, 0);   // asked for again: the latest once more
    spilled.GetPage(9, 1);
    EXPECT_EQ(shown->Metafile->Data(), bytes);
    // Far behind, it may go; it comes back the same.
    for (int p = 0; p < 12; ++p) spilled.GetPage(p, 1);
    EXPECT_FALSE(shown->Resident());
    EXPECT_EQ(spilled.GetPage(3, 0)->Metafile->Data(), bytes);
}

TEST_F(PageStoreTest, ACompositeReadsSpilledMemberPagesAndForgetsFreedOnes)
{
    TBxrCompositeReport composite;
    composite.SetPageCacheBytes(0);
    composite.AddReport(&spilled);
    composite.AddReport(&kept);
    composite.Prepare();
    ASSERT_EQ(composite.Pages().size(), 48);
    // Pages 0-11 are the spilled member's, 12-23 the other's: both drew the same.
    for (int bar = 0; bar < 2; ++bar) {
        for (int page = 0; page < 12; ++page) {
            const QByteArray fromSpill = composite.GetPage(page, bar)->Metafile->Data();
            EXPECT_FALSE(fromSpill.isEmpty());
            EXPECT_EQ(fromSpill, composite.GetPage(page + 12, bar)->Metafile->Data()) << page << "/" << bar;
        }
    }
    // A member prepared again frees pages the composite's cache held: nothing dangles.
    spilled.Prepare();
    ASSERT_EQ(composite.Pages().size(), 24);
    for (int bar = 0; bar < 2; ++bar)
        for (int page = 12; page < 24; ++page) EXPECT_FALSE(composite.GetPage(page, bar)->Metafile->Data().isEmpty());
}

TEST(PageStore, AFirstPassOfTwoKeepsNoDrawings)
{
    UseFilePrinter();
    TTestReport report;
    report.SetAnimatedStatus(false);
    report.SetTwoPass(true);
    report.PagesPerBar = {4};
    QStringList seen;
    report.AfterPage = [&seen](TTestReport* r) {
        r->PageCanvas()->TextOut(10, 10, QStringLiteral("text"));
        if (r->Pages().size() > 1) {
            const TPageInfo* before = r->Pages()[r->Pages().size() - 2];
            seen << QStringLiteral("%1:%2").arg(r->PassNumber()).arg(before->EmfBytes().isEmpty() ? "empty" : "drawn");
            // What a first-pass page keeps is its frame.
            EXPECT_EQ(before->Metafile->Width(), before->Width);
            EXPECT_EQ(before->Metafile->Empty(), r->PassNumber() == 1);
        }
    };
    report.Prepare();
    EXPECT_EQ(seen, QStringList({"1:empty", "1:empty", "1:empty", "2:drawn", "2:drawn", "2:drawn"}));
    for (const TPageInfo* p : report.Pages()) EXPECT_FALSE(p->EmfBytes().isEmpty());
}

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(PageStore, TwentyThousandPagesStayWithinTheMemoryBound)
{
    UseFilePrinter();
    TTestReport report;
    report.SetAnimatedStatus(false);
    report.PagesPerBar = {20000};
    // 10 KB of drawing a page: 200 MB if every page stayed in memory.
    report.AfterPage = [](TTestReport* r) { DrawNumberedPage(r, 10000); };
    const long before = PeakKb();
    report.Prepare();
    ASSERT_EQ(report.Pages().size(), 20000);
    for (int p = 0; p < 20000; p += 97)   // paged through, as a preview or an export does
        ASSERT_GT(report.GetPage(p, 0)->Metafile->Data().size(), 6000);
    const long grown = PeakKb() - before;
#if !defined(__SANITIZE_ADDRESS__)   // the address sanitizer keeps freed memory aside
    EXPECT_LT(grown, 48 * 1024) << "peak grew by " << grown / 1024 << " MB";
#endif
}

}   // namespace
