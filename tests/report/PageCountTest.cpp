// "Page n of m" whatever TwoPass says: a report that prints its page or bar count gets it, in
// one pass when only the elements that show it use it, else in two; one without prepares once.
#include "ReportTestUtil.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// 120 records of 20 px: a few pages, each with its last text the count the footer printed.
struct CountFixture : SalesFixture {
    CountFixture() : SalesFixture(SalesRows(120))
    {
        RemovePageHeaderAndFooter();
        report->AddBand(btPageFooter, true);
        band(btPageFooter)->SetNewPage(true);
        band(btPageFooter)->SetHeight(20);
        band(btDetail)->SetHeight(20);
        add<TBxrExpression>(btDetail, "Orders.Qty");
    }
    // What the footer of each page of the first bar printed (the other bars show other
    // slices of the layout).
    QStringList FooterTexts() const
    {
        QStringList out;
        const QList<QStringList> texts = PageTexts(report);
        for (int i = 0; i < texts.size(); ++i) {
            if (report->Pages()[i]->BarNo == 0) {
                out.append(texts[i].isEmpty() ? QString() : texts[i].last());
            }
        }
        return out;
    }
};

}   // namespace

TEST(PageCount, AReportPrintingItsCountGetsItWithTwoPassOff)
{
    const auto sysData = [](CountFixture& f, TBxrSysDataType kind) {
        f.add<TBxrSysData>(btPageFooter, "Count", 300)->SetSysData(kind);
    };
    const struct {
        const char* what;
        std::function<void(CountFixture&)> layout;
        bool pageCount;   // the footer shows the page count, else the bar count (2)
        bool twoPasses = true;
    } cases[] = {
        {"page count", [&](CountFixture& f) { sysData(f, sdPageCount); }, true, false},
        {"bar count",
         [&](CountFixture& f) {
             f.report->SetBarNumber(2);
             sysData(f, sdBarCount);
         },
         false, false},
        {"PageCount variable", [](CountFixture& f) { f.add<TBxrExpression>(btPageFooter, "pagecount", 300); }, true},
        // an event reading the count is seen only while the first pass runs
        {"count read by an event",
         [](CountFixture& f) {
             f.add<TBxrExpression>(btPageFooter, "Total", 300);
             f.report->GetVariableEvent = [](QObject* sender, const QString& name, bool& accept, TFieldType& type,
                                             Variant& value) {
                 if (name == QLatin1String("Total")) {
                     accept = true;
                     type = ftInteger;
                     value = static_cast<TBxReport*>(sender)->GetSysDataValue(sdPageCount);
                 }
             };
         },
         true},
    };
    for (const auto& c : cases) {
        CountFixture f;
        c.layout(f);
        ASSERT_FALSE(f.report->TwoPass());
        f.report->Prepare();
        EXPECT_EQ(f.report->RunsTwoPasses(), c.twoPasses) << c.what;
        const int pages = f.report->GetNumPages();
        ASSERT_GE(pages, 3) << c.what;
        const int count = c.pageCount ? pages : 2;
        EXPECT_EQ(f.FooterTexts(), QStringList(pages, QString::number(count))) << c.what;
    }
}

TEST(PageCount, AReportWithoutACountPreparesOnce)
{
    CountFixture f;
    f.add<TBxrSysData>(btPageFooter, "Page", 300)->SetSysData(sdPageNo);
    int passes = 0;
    f.report->OnBeginDoc = [&](TComponent*) { ++passes; };
    f.report->Prepare();
    EXPECT_FALSE(f.report->RunsTwoPasses());
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(f.FooterTexts().first(), "1");
}

// The preview (and the export and print started from it) shows the pages Preview prepared.
TEST(PageCount, PreviewShowsTheDocumentsCount)
{
    CountFixture f;
    f.add<TBxrSysData>(btPageFooter, "Count", 300)->SetSysData(sdPageCount);
    QStringList shown;
    f.report->OnPreview = [&](TComponent*) { shown = f.FooterTexts(); };
    f.report->Preview();
    const int pages = f.report->GetNumPages();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(shown, QStringList(pages, QString::number(pages)));
}
