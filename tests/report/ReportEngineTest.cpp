/*
 * Builds small reports in code over rows of sample data, runs Prepare() and checks what lands on
 * the pages. SalesFixture supplies the report and its Orders data set, a test sizes bands and adds
 * elements, and Prepare() lays them out into pages that PageTexts and PlacedTexts read back as
 * strings, the latter with positions. Layout changes have to come before Prepare(), which is why
 * the bar test calls it a second time after adding a label. The nested group test builds its own
 * data set, since it needs two grouping fields.
 */
#include "ReportTestUtil.h"

#include <gtest/gtest.h>

using namespace Bxr;

TEST(ReportEngine, EveryRecordPrintsOnceAcrossPageBreaks)
{
    SalesFixture f(SalesRows(120));
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 10, 0, 100, 18);
    f.report->Prepare();
    ASSERT_TRUE(f.report->DocumentReady());
    const QList<QStringList> pages = PageTexts(f.report);
    // With a single page the order check below would pass without a page break ever being crossed.
    ASSERT_GE(pages.size(), 2);
    QStringList expected;
    for (int i = 1; i <= 120; ++i) {
        expected.append(QString::number(i));
    }
    // Comparing the flattened texts as one ordered list catches a record that is lost, printed
    // twice at a break, or out of order.
    EXPECT_EQ(Flat(pages), expected);
    EXPECT_EQ(f.report->GetNumPages(), pages.size());
    EXPECT_EQ(f.report->State(), rsNone);
    // the dataset is back where it was
    EXPECT_EQ(f.orders->RecNo(), 1);
}

TEST(ReportEngine, GroupFooterSumsEachGroupAndHeaderPrintsOnChange)
{
    SalesFixture f({{"A", 1}, {"A", 2}, {"B", 10}, {"B", 20}, {"B", 30}, {"C", 5}});
    int h, ft;
    // h and ft receive band indexes, not pointers. They stay good for GetBand here because no band
    // is added or deleted afterwards.
    f.report->AddGroup(h, ft, false, false, 0, QStringLiteral("Orders.Customer"));
    f.report->GetBand(h)->SetHeight(20);
    f.report->GetBand(ft)->SetHeight(20);
    f.band(btDetail)->SetHeight(20);
    // The display name holds the expression to evaluate: a quoted literal joined to a field, which
    // gives "Customer A" for the first group.
    f.report->GetBand(h)->AddElement<TBxrExpression>()->SetDisplayName("'Customer ' + Orders.Customer");
    auto* sum = f.report->GetBand(ft)->AddElement<TBxrExpression>();
    sum->SetDisplayName("Orders.Qty");
    sum->Calculation()->SetCalcType(ctSum);
    // Restarting at the end of the customer group makes B total 10 + 20 + 30 = 60. A sum that ran
    // on from A would show 63.
    sum->Calculation()->SetResetType(rtEndGroup);
    sum->Calculation()->SetResetGroup("Orders.Customer");
    auto* count = f.report->GetBand(ft)->AddElement<TBxrExpression>();
    count->SetDisplayName("Orders.Qty");
    // Moves the count to the right of the sum, as both footer elements end up at top 0.
    count->SetLeft(300);
    count->Calculation()->SetCalcType(ctCount);
    count->Calculation()->SetResetType(rtEndGroup);
    count->Calculation()->SetResetGroup("Orders.Customer");
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 10, 0, 100, 18);
    for (TBxrControl* e : f.report->GetBand(h)->Elements()) e->SetBounds(10, 0, 200, 18);
    for (TBxrControl* e : f.report->GetBand(ft)->Elements()) e->SetTop(0);

    f.report->Prepare();
    // Read it group by group: the header, the detail quantities, then sum and count. A gives 1 and
    // 2, so 3 and 2; C has the single row 5, so 5 and 1.
    EXPECT_EQ(Flat(PageTexts(f.report)),
              (QStringList{"Customer A", "1", "2", "3", "2", "Customer B", "10", "20", "30", "60", "3", "Customer C",
                           "5", "5", "1"}));
}

TEST(ReportEngine, PageFootersAndHeadersFollowTheirFirstPageSwitch)
{
    SalesFixture f(SalesRows(80));
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, "Orders.Qty");
    f.band(btPageHeader)->SetHeight(30);
    f.band(btPageFooter)->SetHeight(30);
    f.band(btPageHeader)->SetNewPage(false);   // not on the first page
    auto* pageNo = f.add<TBxrSysData>(btPageFooter, "", 10, 0, 100, 18);
    pageNo->SetSysData(sdPageNo);
    // Clearing the format leaves the bare number as the text, which matters because contains() on
    // a string list matches whole entries.
    pageNo->SetFormat(QString());
    f.add<TBxrLabel>(btPageHeader, "Header", 10, 0, 100, 18);
    f.report->SetPageNoStartAt(10);

    f.report->Prepare();
    const QList<QStringList> pages = PageTexts(f.report);
    ASSERT_GE(pages.size(), 2);
    EXPECT_FALSE(pages[0].contains("Header"));
    EXPECT_TRUE(pages[1].contains("Header"));
    for (int i = 0; i < pages.size(); ++i) {
        // The start value is added to the one-based page number: with 10, the page at index 0 is
        // expected to show 11 and the next one 12.
        EXPECT_TRUE(pages[i].contains(QString::number(i + 11))) << "page " << i;
    }
}

TEST(ReportEngine, ColumnsStartAtTheComputedLeftOffsets)
{
    SalesFixture f(SalesRows(200));
    f.report->SetColumnNumber(2);
    f.report->SetColumnSpace(10);
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrLabel>(btDetail, "X", 0, 0, 40, 18);
    f.report->Prepare();
    const TPageInfo* p = f.report->Pages().first();
    // Printable width, without the left and right offsets; the columns share this space.
    const int pw = p->Width - p->OffsetLeft - p->OffsetRight;
    // One gap is taken off before halving, then the second column starts one column and one gap to
    // the right. With a printable width of 700 that is (700 - 10) / 2 + 10 = 355, plus the left
    // offset.
    const int col1 = (pw - 10) / 2 + 10 + p->OffsetLeft;
    // A set reduces the 200 labels to their distinct left edges.
    QSet<int> lefts;
    for (const auto& t : PlacedTexts(p)) {
        lefts.insert(t.second.x() - 1);   // text starts inside the element's frame width
    }
    EXPECT_TRUE(lefts.contains(p->OffsetLeft)) << p->OffsetLeft;
    EXPECT_TRUE(lefts.contains(col1)) << col1;
}

TEST(ReportEngine, BarsShowTheirSliceOfTheLayoutWithTheSamePageBreaks)
{
    SalesFixture f(SalesRows(60));
    f.report->SetBarNumber(2);
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrLabel>(btDetail, "Left", 10, 0, 60, 18);
    // This first run only serves to learn the page width, which the position of the second label
    // depends on. The pages used for the checks come from the next Prepare().
    f.report->Prepare();
    ASSERT_FALSE(f.report->Pages().isEmpty());
    const TPageInfo* first = f.report->Pages().first();
    const int pw = first->Width - first->OffsetLeft - first->OffsetRight;
    // Lies 50 past the right edge of the first bar, so it belongs to the second. With a printable
    // width of 700 it stands at 750 in the layout and at 50 on its own page.
    f.add<TBxrLabel>(btDetail, "Right", pw + 50, 0, 60, 18);
    f.report->Prepare();
    EXPECT_EQ(f.report->GetNumBars(), 2);
    int bar0 = 0, bar1 = 0;
    for (const TPageInfo* p : f.report->Pages()) {
        for (const auto& t : PlacedTexts(p)) {
            if (p->BarNo == 0) {
                EXPECT_EQ(t.first, "Left");
                ++bar0;
            } else {
                EXPECT_EQ(t.first, "Right");
                EXPECT_EQ(t.second.x(), 50 + p->OffsetLeft + 1);   // inside the frame width
                ++bar1;
            }
        }
    }
    // Every one of the 60 rows has to appear once in either bar; a row lost at a page break in one
    // of them would lower its count.
    EXPECT_EQ(bar0, 60);
    EXPECT_EQ(bar1, 60);
}

TEST(ReportEngine, RepeatedValuesAreSuppressedWhenAsked)
{
    SalesFixture f({{"A", 1}, {"A", 2}, {"B", 3}, {"B", 4}});
    f.band(btDetail)->SetHeight(20);
    auto* e = f.add<TBxrExpression>(btDetail, "Orders.Customer");
    // Each customer has two rows in succession, so the second A and the second B are dropped and
    // two texts remain of four.
    e->PrintWhen().PrintRepeatedValues = false;
    f.report->Prepare();
    EXPECT_EQ(Flat(PageTexts(f.report)), (QStringList{"A", "B"}));
}

TEST(ReportEngine, SystemDataNamesAreVariablesInAnyCase)
{
    SalesFixture f({{"A", 1}, {"B", 2}});
    f.add<TBxrExpression>(btDetail, "pageno + 100");
    // Supplies values for names used in expressions. The handler sets accept just for Discount and
    // leaves the other arguments alone for any other name.
    f.report->GetVariableEvent = [](QObject*, const QString& name, bool& accept, TFieldType& type, Variant& value) {
        if (name.compare("Discount", Qt::CaseInsensitive) == 0) {
            accept = true;
            type = ftInteger;
            value = Variant(7);
        }
    };
    f.add<TBxrExpression>(btDetail, "Discount * 2", 300);
    f.report->Prepare();
    // Both rows fit on page 1, so each prints 1 + 100 and 7 * 2.
    EXPECT_EQ(Flat(PageTexts(f.report)), (QStringList{"101", "14", "101", "14"}));
}

TEST(ReportEngine, NothingHappensWithoutAnActiveDataSet)
{
    SalesFixture f({{"A", 1}});
    // Closing the data set first makes Prepare() return without a document and without pages,
    // rather than throw.
    f.orders->Close();
    f.report->Prepare();
    EXPECT_FALSE(f.report->DocumentReady());
    EXPECT_TRUE(f.report->Pages().isEmpty());
}

TEST(ReportEngine, TitleWithNewPageStandsAlone)
{
    SalesFixture f(SalesRows(5));
    f.report->AddBand(btReportTitle, true);
    f.band(btReportTitle)->SetNewPage(true);
    f.add<TBxrLabel>(btReportTitle, "Title", 10, 0, 100, 18);
    f.add<TBxrExpression>(btDetail, "Orders.Qty");
    f.report->Prepare();
    const QList<QStringList> pages = PageTexts(f.report);
    // Five rows would fit on one page, so the second page comes from the title's NewPage switch
    // alone.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], QStringList{"Title"});
    EXPECT_EQ(pages[1], (QStringList{"1", "2", "3", "4", "5"}));
}

TEST(ReportEngine, AnInnerGroupEndsWithItsOuterGroup)
{
    // Region A / March is followed by Region B / March: the month group must close and restart.
    TComponent owner;
    auto* sales = new TMemDataSet(&owner);
    sales->SetName("Sales");
    sales->AddFieldDef("Region", ftString, 10);
    sales->AddFieldDef("Month", ftString, 10);
    sales->AddFieldDef("Amount", ftInteger);
    sales->AppendRecord({Variant("A"), Variant("Feb"), Variant(1)});
    sales->AppendRecord({Variant("A"), Variant("Mar"), Variant(2)});
    sales->AppendRecord({Variant("B"), Variant("Mar"), Variant(4)});
    sales->AppendRecord({Variant("B"), Variant("Mar"), Variant(8)});
    sales->Open();
    auto* report = new TBxReport(&owner);
    report->SetAnimatedStatus(false);
    report->SetDataSet(sales);
    int rh, rf, mh, mf;
    report->AddGroup(rh, rf, false, false, 0, "Sales.Region");
    report->AddGroup(mh, mf, false, false, 0, "Sales.Month");
    mh = report->GetIndexBand(btGroupHeader) + 1;   // the inner header follows the outer one
    // Adds a sum of Amount to the footer at the index, restarting whenever the given group ends.
    // Passing the footer's own expression ties the total to its group.
    auto addTotal = [report](int index, const QString& group) {
        TBxrBand* footer = report->GetBand(index);
        footer->SetHeight(20);
        auto* e = footer->AddElement<TBxrExpression>();
        e->SetDisplayName("Sales.Amount");
        e->SetBounds(10, 0, 100, 18);
        e->Calculation()->SetCalcType(ctSum);
        e->Calculation()->SetResetType(rtEndGroup);
        e->Calculation()->SetResetGroup(group);
    };
    for (int i = 0; i < report->BandCount(); ++i) {
        TBxrBand* b = report->GetBand(i);
        // Group bands get a height of 20, other bands keep theirs.
        b->SetHeight(b->IsGroup() ? 20 : b->Height());
        if (b->BandType() == btGroupHeader) {
            auto* e = b->AddElement<TBxrExpression>();
            // Prints the value the group is formed on, so the header shows the region or the
            // month.
            e->SetDisplayName(b->Expression());
            e->SetBounds(10, 0, 100, 18);
        }
        if (b->BandType() == btGroupFooter) {
            addTotal(i, b->Expression());
        }
    }
    // The detail band has no elements and no height, yet its records still feed the footer totals.
    report->GetBand(report->GetIndexBand(btDetail))->SetHeight(0);
    report->Prepare();
    QStringList all;
    for (const QStringList& p : PageTexts(report)) {
        all += p;
    }
    // header texts, then month totals inside region totals
    EXPECT_EQ(all, (QStringList{"A", "Feb", "1", "Mar", "2", "3", "B", "Mar", "12", "12"}));
}
