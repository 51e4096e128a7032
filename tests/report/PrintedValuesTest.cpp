// What elements print for their values: failed evaluations, "&" in data, page numbers under
// number formats, and the page counters as expression variables.
#include "ReportTestUtil.h"
#include "platform/core/FormatSettings.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Pins the number settings: two decimals by default, so "@N " alone would show them.
struct EnglishNumbers {
    TFormatSettings saved = DefaultFormatSettings();
    EnglishNumbers() { SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("en_US"))); }
    ~EnglishNumbers() { SetDefaultFormatSettings(saved); }
};

}   // namespace

// A record whose value fails prints nothing, a total skips it, and each element tells its
// failure once (both passes included), to the list and through the signal.
TEST(PrintedValues, AFailedEvaluationPrintsNothingAndIsReportedOnce)
{
    SalesFixture f({{"A", 4}, {"A", 0}, {"A", 0}, {"A", 5}});
    f.report->SetTwoPass(true);
    f.band(btDetail)->SetHeight(20);
    auto* amount = f.add<TBxrExpression>(btDetail, "100 / Orders.Qty");
    amount->SetName(QStringLiteral("Amount"));
    f.report->AddBand(btReportSummary, true);
    auto* total = f.add<TBxrExpression>(btReportSummary, "100 / Orders.Qty");
    total->SetName(QStringLiteral("Total"));
    total->Calculation()->SetCalcType(ctSum);
    QStringList announced;
    QObject::connect(f.report, &TBxReport::EvaluationFailed,
                     [&](const TBxrEvaluationError& e) { announced.append(e.Text()); });
    f.report->Prepare();

    EXPECT_EQ(Flat(PageTexts(f.report)), (QStringList{"25", " ", " ", "20", "45"}));
    const QStringList expected = {"element 'Amount' (band 'Detail'): Division by zero",
                                  "element 'Total' (band 'ReportSummary'): Division by zero"};
    EXPECT_EQ(announced, expected);
    ASSERT_EQ(f.report->EvaluationErrors().size(), 2);
    EXPECT_EQ(f.report->EvaluationErrors()[0].Element, QStringLiteral("Amount"));
    EXPECT_EQ(f.report->EvaluationErrors()[0].Message, QStringLiteral("Division by zero"));

    // A fresh preparation starts a fresh list.
    announced.clear();
    f.report->Prepare();
    EXPECT_EQ(f.report->EvaluationErrors().size(), 2);
    EXPECT_EQ(announced.size(), 2);
}

// Data prints as it is; a label's caption keeps its "&" prefix rule.
TEST(PrintedValues, AmpersandsInDataAreOrdinaryCharacters)
{
    SalesFixture f({{"Smith & Sons", 1}, {"R&&D", 2}});
    f.band(btDetail)->SetHeight(20);
    f.add<TBxrExpression>(btDetail, "Orders.Customer");
    f.add<TBxrLabel>(btDetail, "Q&&A", 300);
    f.report->Prepare();
    EXPECT_EQ(Flat(PageTexts(f.report)), (QStringList{"Smith & Sons", "Q&A", "R&&D", "Q&A"}));
}

// Page, bar and column numbers and counts are whole under "@N "; decimals asked for show.
TEST(PrintedValues, PageNumbersAreWholeUnderTheDefaultNumberFormat)
{
    EnglishNumbers en;
    const struct {
        TBxrSysDataType kind;
        const char* format;   // nullptr: the kind's default
        const char* text;
    } cases[] = {
        {sdPageNo, nullptr, "1"},       {sdPageCount, nullptr, "1"},   {sdBarNo, nullptr, "1"},
        {sdBarCount, "@N ", "1"},       {sdColumnNo, "@N @NT, ", "1"}, {sdColumnCount, nullptr, "1"},
        {sdPageNo, "@N @ND2 ", "1.00"}, {sdPageNo, "@C ", "1"},
    };
    for (const auto& c : cases) {
        SalesFixture f({{"A", 1}});
        f.report->SetTwoPass(true);
        auto* sd = f.add<TBxrSysData>(btDetail, QString());
        sd->SetSysData(c.kind);
        if (c.format) {
            sd->SetFormat(QString::fromUtf8(c.format));
        }
        ASSERT_EQ(sd->Format().isEmpty(), false);
        f.report->Prepare();
        EXPECT_EQ(Flat(PageTexts(f.report)), QStringList{QString::fromUtf8(c.text)}) << int(c.kind) << " " << c.format;
    }
}

// PageNo in an expression is the page the band prints on, also for the first band of a page.
TEST(PrintedValues, PageCountersAsVariablesFollowTheNewPage)
{
    SalesFixture f({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}});
    f.report->DeleteBand(f.report->GetIndexBand(btPageFooter));
    f.report->DeleteBand(f.report->GetIndexBand(btPageHeader));
    f.report->Prepare();
    const TPageInfo* probe = f.report->Pages().first();
    const int room = probe->Height - probe->OffsetBottom - probe->OffsetTop;
    f.band(btDetail)->SetHeight(room / 2);   // two records a page
    f.add<TBxrExpression>(btDetail, "PageNo * 10 + Orders.Qty");
    f.report->Prepare();
    EXPECT_EQ(PageTexts(f.report), (QList<QStringList>{{"11", "12"}, {"23", "24"}, {"35"}}));
}

// An expression that cannot be parsed stops the report with an error of the report that names
// the element and its band; a broken group expression names its band.
TEST(PrintedValues, ExpressionsThatDoNotParseStopTheReportWithTheirPlace)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Orders.nosuch", "element 'Amount' (band 'Detail'): Field 'Orders.nosuch' not found"},
        {"Orders.Qty +", "element 'Amount' (band 'Detail'): Expression expected but nothing found"},
        {"NULL + Orders.Qty", "element 'Amount' (band 'Detail'): Type mismatch in expression"},
    };
    for (const auto& c : cases) {
        SalesFixture f({{"A", 4}});
        f.add<TBxrExpression>(btDetail, QString::fromUtf8(c.text))->SetName(QStringLiteral("Amount"));
        try {
            f.report->Prepare();
            ADD_FAILURE() << c.text << ": prepared";
        } catch (const EBxrExpressionError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    SalesFixture f({{"A", 4}});
    TBxrBand* group = f.report->GetBand(f.report->AddBand(btGroupHeader, true));
    group->SetName(QStringLiteral("ByCustomer"));
    group->SetExpression(QStringLiteral("Orders.Nosuch"));
    try {
        f.report->Prepare();
        ADD_FAILURE() << "a broken group expression prepared";
    } catch (const EBxrExpressionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("band 'ByCustomer': Field 'Orders.Nosuch' not found"));
    }
}

// "Page n of m" in one element, through the text of a number.
TEST(PrintedValues, PageOfPageCountInOneExpression)
{
    SalesFixture f({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}});
    f.report->DeleteBand(f.report->GetIndexBand(btPageFooter));
    f.report->DeleteBand(f.report->GetIndexBand(btPageHeader));
    f.report->SetTwoPass(true);
    f.report->Prepare();
    const TPageInfo* probe = f.report->Pages().first();
    f.band(btDetail)->SetHeight((probe->Height - probe->OffsetBottom - probe->OffsetTop) / 2);
    f.add<TBxrExpression>(btDetail, "'Page ' + STR(PageNo) + ' of ' + STR(PageCount)");
    f.report->Prepare();
    EXPECT_EQ(PageTexts(f.report), (QList<QStringList>{{"Page 1 of 3", "Page 1 of 3"},
                                                       {"Page 2 of 3", "Page 2 of 3"},
                                                       {"Page 3 of 3"}}));
}
