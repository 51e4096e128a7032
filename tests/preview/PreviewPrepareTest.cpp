// The preview window that prepares its document itself: page 1 shows while the rest is made
// (in the second pass of a report of two), those early pages are the finished document's, and
// closing the window stops the layout.
#include "ReportTestUtil.h"

#include "output/gui/PageView.h"
#include "output/gui/Preview.h"
#include "report/Controls.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A table of rows records, "Page n of m" at the foot when twoPass.
struct Table {
    SalesFixture f;
    explicit Table(int rows, bool twoPass) : f(SalesRows(rows))
    {
        f.add<TBxrExpression>(btDetail, "Orders.Customer", 10, 0, 100, 18);
        f.add<TBxrExpression>(btDetail, "Orders.Qty", 120, 0, 50, 18);
        if (twoPass) {
            f.add<TBxrSysData>(btPageFooter, "", 10, 0, 100, 18)->SetSysData(sdPageCount);
            f.report->SetTwoPass(true);
        }
    }
};

TfrmBxPreview* OpenPreview()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<TfrmBxPreview*>(w); f && f->isVisible()) return f;
    }
    return nullptr;
}

// Calls Step on every turn of the event loop while the layout runs (the layout hands events on
// at each page) until it returns true.
void WhilePreparing(const std::function<bool()>& Step)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, Step] {
        if (Step()) timer->deleteLater();
    });
    timer->start(0);
}

class PreviewPrepareTest : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override { TfrmBxPreview::SetShownHook({}); }
};

TEST_P(PreviewPrepareTest, PageOneShowsWhileTheRestIsMadeAndIsTheFinishedDocumentsPageOne)
{
    // Long enough for the page count on display to follow a few times (it does every 0.1 s).
    // Long enough that the layout outlasts several of the window's page count updates (at most
    // ten a second) on an idle machine too: 60,000 rows were laid out before a second one came.
    Table t(200000, GetParam());
    struct Early {
        int pass = 0;
        int available = 0;
        int stored = 0;
        QByteArray emf;
        QString count;
    } early;
    // The window sets its view up (page 1, fitted) in the turn after it shows: the reader acts
    // from the turn after that, as a person could (on a loaded machine the first turn may
    // already see two pages).
    int turnsOpen = 0;
    WhilePreparing([&] {
        TfrmBxPreview* f = OpenPreview();
        TBxReport* r = t.f.report;
        if (f) ++turnsOpen;
        if (!f || turnsOpen < 3 || !r->Preparing() || f->BxrPreview->AvailablePages() < 2) return false;
        // The reader pages on once the window shows the pages (its page count reads two or more):
        // before that its buttons are off, and the first page's arrival sets the view up afresh.
        const QString count = f->lblNumPages->text();
        if (!count.startsWith(QLatin1String("of ")) || count.section(' ', 1).toInt() < 2) return false;
        if (early.available > 0) {
            // The page count on display follows the pages as they come.
            const int shown = f->lblNumPages->text().section(' ', 1).toInt();
            EXPECT_LE(shown, f->BxrPreview->AvailablePages());
            if (shown <= early.available) return false;
            early.count = f->lblNumPages->text();
            return true;
        }
        early.pass = r->PassNumber();
        early.available = f->BxrPreview->AvailablePages();
        early.stored = int(r->Pages().size());
        early.emf = f->BxrPreview->ShownPage()->EmfBytes();
        // The reader pages on while the layout goes on.
        f->BxrPreview->SetPageNumber(2);
        EXPECT_EQ(f->BxrPreview->PageNumber(), 2);
        return false;
    });
    int finalPages = 0;
    QByteArray finalEmf;
    TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
        finalPages = f->BxrPreview->AvailablePages();
        finalEmf = t.f.report->FindPage(0, 0)->EmfBytes();
        EXPECT_EQ(f->lblNumPages->text(), QStringLiteral("of %1").arg(finalPages));
        EXPECT_EQ(f->BxrPreview->PageNumber(), 2) << "the page the reader chose stays";
        f->close();
    });
    t.f.report->Preview();
    ASSERT_GT(early.available, 0) << "the window showed no page before the document was complete";
    EXPECT_EQ(early.pass, GetParam() ? 2 : 1);
    EXPECT_LT(early.available, finalPages);
    EXPECT_LT(early.stored, finalPages);
    EXPECT_FALSE(early.count.isEmpty()) << "the page count stood still while the pages came";
    ASSERT_FALSE(finalEmf.isEmpty());
    EXPECT_EQ(early.emf, finalEmf);
    EXPECT_EQ(finalPages, t.f.report->GetNumPages());
}

TEST_P(PreviewPrepareTest, ClosingTheWindowStopsTheLayout)
{
    Table whole(6000, GetParam());
    whole.f.report->Prepare();
    const int pages = whole.f.report->GetNumPages();

    Table t(6000, GetParam());
    int closedAt = -1;
    WhilePreparing([&] {
        TfrmBxPreview* f = OpenPreview();
        if (!f || f->BxrPreview->AvailablePages() < 3) return false;
        closedAt = int(t.f.report->Pages().size());
        f->close();
        return true;
    });
    bool shown = false;
    TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
        shown = true;
        f->close();
    });
    t.f.report->Preview();
    ASSERT_GT(closedAt, 0);
    EXPECT_FALSE(shown) << "the window came back after it was closed";
    EXPECT_FALSE(t.f.report->Preparing());
    // The layout stopped where the window was closed: the page it was on, and the next begun.
    EXPECT_LE(int(t.f.report->Pages().size()), closedAt + 2);
    EXPECT_LT(int(t.f.report->Pages().size()), pages);
    EXPECT_EQ(OpenPreview(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Passes, PreviewPrepareTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TwoPasses" : "OnePass"; });

}   // namespace
