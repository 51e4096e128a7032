// Layout that must hold whatever the report: reports without a detail band finish, wrapped
// text keeps its last line, bands at group ends and the end of data find room, page breaks
// are not doubled, and repeated group headers stand at the top of their page.
#include "ReportTestUtil.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// A page's texts from top to bottom (drawing order among equal heights).
QList<QPair<QString, QPoint>> TopDown(const TPageInfo* p)
{
    QList<QPair<QString, QPoint>> t = PlacedTexts(p);
    std::stable_sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.second.y() < b.second.y(); });
    return t;
}

QStringList TextsOf(const QList<QPair<QString, QPoint>>& placed)
{
    QStringList out;
    for (const auto& t : placed) {
        out.append(t.first);
    }
    return out;
}

int Room(const TPageInfo* p)
{
    return p->Height - p->OffsetBottom - p->OffsetTop;
}

}   // namespace

TEST(EngineLayout, AReportWithoutADetailBandWalksTheDataOnceAndFinishes)
{
    SalesFixture f(SalesRows(6, 3));
    f.report->DeleteBand(f.report->GetIndexBand(btDetail));
    f.report->AddBand(btReportTitle, true);
    f.add<TBxrLabel>(btReportTitle, "Title");
    int h, ft;
    f.report->AddGroup(h, ft, false, false, 0, "Orders.Customer");
    f.report->GetBand(h)->SetHeight(20);
    f.add<TBxrExpression>(btGroupHeader, "Orders.Customer");
    f.report->GetBand(ft)->SetHeight(20);
    auto* sum = f.add<TBxrExpression>(btGroupFooter, "Orders.Qty");
    sum->Calculation()->SetCalcType(ctSum);
    sum->Calculation()->SetResetType(rtEndGroup);
    sum->Calculation()->SetResetGroup("Orders.Customer");
    f.report->AddBand(btReportSummary, true);
    auto* count = f.add<TBxrExpression>(btReportSummary, "Orders.Qty");
    count->Calculation()->SetCalcType(ctCount);
    f.report->Prepare();
    ASSERT_EQ(f.report->Pages().size(), 1);
    EXPECT_EQ(TextsOf(TopDown(f.report->Pages().first())), (QStringList{"Title", "C1", "6", "C2", "15", "6"}));
    EXPECT_EQ(f.orders->RecNo(), 1);   // the dataset is back where it was
}

// Under any frame width, the wrapped lines of a text all lie inside the rectangle painted:
// none is cut by the element's clip.
TEST(EngineLayout, WrappedTextKeepsEveryLineInsideItsFrame)
{
    const QString text = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda");
    for (const int frame : {0, 3, 6}) {
        for (int width = 60; width <= 200; width += 7) {
            SalesFixture f({{text, 1}});
            f.RemovePageHeaderAndFooter();
            f.band(btDetail)->SetStretch(true);
            auto* e = f.add<TBxrExpression>(btDetail, "Orders.Customer", 10, 0, width, 18);
            e->Frame()->SetWidth(frame);
            e->Frame()->SetFrameType(TBxrFrame::ftLeft | TBxrFrame::ftRight | TBxrFrame::ftTop | TBxrFrame::ftBottom);
            f.report->Prepare();
            int lines = 0;
            f.report->Pages().first()->Metafile->EnumerateRecords(
                [&](const TMetafileRecord& r, const TMetafileHandleTable&) {
                    if (r.IsText()) {
                        const TMetafileText t = r.Text();
                        ++lines;
                        EXPECT_GE(t.Rect.Bottom, t.Bounds.Bottom) << "frame " << frame << " width " << width;
                        EXPECT_GE(t.Bounds.Bottom - t.Bounds.Top, 10)
                            << "frame " << frame << " width " << width << " line " << t.Text.toStdString();
                    }
                    return true;
                });
            EXPECT_GE(lines, 2);
        }
    }
}

// Group footers at the end of data and the summary move on when they do not fit: they never
// reach into the page footer or below the page.
TEST(EngineLayout, BandsAtTheEndOfDataMoveToANewPageWhenThereIsNoRoom)
{
    SalesFixture probe(SalesRows(1, 1));
    probe.report->Prepare();
    const int room = Room(probe.report->Pages().first());

    for (const TBandType last : {btGroupFooter, btReportSummary}) {
        SalesFixture f(SalesRows(room / 20 - 2, 1000));
        f.band(btPageHeader)->SetHeight(0);
        f.band(btPageFooter)->SetHeight(30);
        f.add<TBxrLabel>(btPageFooter, "Foot", 10, 0, 100, 18);
        int h, ft;
        f.report->AddGroup(h, ft, false, false, 0, "Orders.Customer");
        f.report->GetBand(h)->SetHeight(0);
        f.report->GetBand(ft)->SetHeight(last == btGroupFooter ? 60 : 0);
        f.report->AddBand(btReportSummary, true);
        f.band(btReportSummary)->SetHeight(last == btReportSummary ? 60 : 0);
        f.add<TBxrLabel>(last, "End", 10, 0, 100, 18);
        f.band(btDetail)->SetHeight(20);
        f.add<TBxrExpression>(btDetail, "Orders.Qty", 10, 0, 50, 18);
        f.report->Prepare();
        ASSERT_EQ(f.report->Pages().size(), 2) << int(last);
        for (const TPageInfo* p : f.report->Pages()) {
            int footTop = 1 << 30;
            int end = -1;
            for (const auto& t : PlacedTexts(p)) {
                if (t.first == "Foot") footTop = t.second.y();
                if (t.first == "End") end = t.second.y();
            }
            if (end >= 0) {
                EXPECT_EQ(p, f.report->Pages()[1]);
                EXPECT_LE(end + 60, footTop) << int(last);
            }
        }
    }
}

TEST(EngineLayout, ATitleAndAGroupHeaderAskingForANewPageBreakOnce)
{
    SalesFixture f(SalesRows(4, 2));
    f.RemovePageHeaderAndFooter();
    f.report->AddBand(btReportTitle, true);
    f.band(btReportTitle)->SetNewPage(true);
    f.add<TBxrLabel>(btReportTitle, "Title");
    int h, ft;
    f.report->AddGroup(h, ft, true, false, 0, "Orders.Customer");
    f.report->GetBand(h)->SetHeight(20);
    f.add<TBxrExpression>(btGroupHeader, "Orders.Customer");
    f.report->GetBand(ft)->SetHeight(0);
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 300);
    f.report->Prepare();
    EXPECT_EQ(PageTexts(f.report), (QList<QStringList>{{"Title"}, {"C1", "1", "2"}, {"C2", "3", "4"}}));
}

// The repeated header is the first thing on every page and column the group goes on to.
TEST(EngineLayout, ARepeatedGroupHeaderStandsAtTheTopOfTheNewPage)
{
    SalesFixture probe(SalesRows(1, 1));
    probe.report->Prepare();
    const int room = Room(probe.report->Pages().first());

    for (const int columns : {1, 2}) {
        SalesFixture f(SalesRows(room / 20 * 2 * columns, 1000));
        f.RemovePageHeaderAndFooter();
        f.report->SetColumnNumber(columns);
        int h, ft;
        f.report->AddGroup(h, ft, false, true, 0, "Orders.Customer");
        f.report->GetBand(h)->SetHeight(20);
        f.add<TBxrExpression>(btGroupHeader, "'Head ' + Orders.Customer", 0, 0, 100, 18);
        f.report->GetBand(ft)->SetHeight(0);
        f.band(btDetail)->SetHeight(20);
        f.add<TBxrExpression>(btDetail, "Orders.Qty", 0, 0, 50, 18);
        f.report->Prepare();
        ASSERT_GE(f.report->Pages().size(), 2);
        QStringList all;
        for (const TPageInfo* p : f.report->Pages()) {
            const auto placed = TopDown(p);
            ASSERT_FALSE(placed.isEmpty());
            // the topmost text of each column is the header
            QMap<int, QString> firstOfColumn;
            for (const auto& t : placed) {
                if (!firstOfColumn.contains(t.second.x() / 100)) {
                    firstOfColumn.insert(t.second.x() / 100, t.first);
                }
                all.append(t.first);
            }
            for (const QString& first : firstOfColumn) {
                EXPECT_EQ(first, QStringLiteral("Head C1")) << columns;
            }
        }
        // every record once
        EXPECT_EQ(all.size() - all.count(QStringLiteral("Head C1")), room / 20 * 2 * columns);
    }
}

// A framed element that does not stretch takes its height and both frame edges: a stretching
// band holding one 16 px high with a 3 px frame advances 22 px a record, the frame inside it.
TEST(EngineLayout, AStretchingBandMakesRoomForAFramedElementsFrame)
{
    SalesFixture f(SalesRows(3));
    f.RemovePageHeaderAndFooter();
    f.band(btDetail)->SetHeight(40);
    f.band(btDetail)->SetStretch(true);
    auto* e = f.add<TBxrExpression>(btDetail, "Orders.Qty", 10, 0, 60, 16);
    e->SetStretch(false);
    e->Frame()->SetWidth(3);
    e->Frame()->SetFrameType(TBxrFrame::ftLeft | TBxrFrame::ftRight | TBxrFrame::ftTop | TBxrFrame::ftBottom);
    f.report->Prepare();
    const QList<QPair<QString, QPoint>> texts = TopDown(f.report->Pages().first());
    ASSERT_EQ(TextsOf(texts), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(texts[1].second.y() - texts[0].second.y(), 22);
    EXPECT_EQ(texts[2].second.y() - texts[1].second.y(), 22);
}
