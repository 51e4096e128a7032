// The chart dialog: opened by the element's property hook, every field written back, the live
// sample gathered over the design data and following the dialog, bad expressions refused.
#include "DialogTestUtil.h"
#include "designer/dialogs/ChartDialog.h"
#include "report/Chart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Ann orders twice (12.5, 7.5), Bob once (30): the report's own data.
struct ChartDialog : ::testing::Test, TDialogFixture {
    TBxrChart* chart = nullptr;
    // The fixture's own data already brings Ann's order of 12.5, so only Bob's 30 and Ann's 7.5
    // are appended here. The sum per customer is then 20 and 30, the count 2 and 1. The data set
    // is attached and listed before the series is added, because the series names its fields as
    // Orders.Amount and Orders.Customer.
    ChartDialog()
    {
        orders->AppendRecord({Variant(2), Variant(QStringLiteral("Bob")), Variant(30.0)});
        orders->AppendRecord({Variant(3), Variant(QStringLiteral("Ann")), Variant(7.5)});
        report->SetDataSet(orders);
        report->FillDSList();
        chart = detail()->AddElement<TBxrChart>();
        chart->AddSeries(QStringLiteral("Amount"), QStringLiteral("Orders.Amount"), QStringLiteral("Orders.Customer"));
    }
    // Columns are 0 title, 1 value expression, 2 category expression. QTableWidget::item() gives
    // null for a row that does not exist, so check rowCount() before calling this.
    static QString cell(const TfrmChart& d, int row, int column) { return d.twSeries->item(row, column)->text(); }
};

TEST_F(ChartDialog, OpensFromTheElementAndWritesEveryFieldBack)
{
    // Set inside the answer and checked after EditProperties(), since the expectations in the
    // lambda would prove nothing if no dialog had come up. The answer has to be registered before
    // the call that opens the dialog.
    bool opened = false;
    AnswerNextDialog([&](QDialog* d) {
        opened = true;
        auto* dlg = qobject_cast<TfrmChart*>(d);
        // A failed ASSERT inside the lambda returns from the lambda only; the test body goes on
        // after it.
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->twSeries->rowCount(), 1);
        EXPECT_EQ(cell(*dlg, 0, 1), QStringLiteral("Orders.Amount"));
        // The enum values serve as combo box indexes here, so the entries must stay in the order
        // of the enums. Reordering either one alone would select another kind, aggregate, period
        // or legend place.
        dlg->cbKind->setCurrentIndex(int(BxrChartTypes::ckStackedBar));
        dlg->edTitle->setText(QStringLiteral("Sales"));
        dlg->cbAggregate->setCurrentIndex(int(ctAverage));
        dlg->cbPeriod->setCurrentIndex(int(BxrChartTypes::cpPage));
        // The new row starts with a copy of the first row's category, so only its title and value
        // are typed below. The category is still expected in the chart after OK.
        dlg->btnAddSeries->click();
        ASSERT_EQ(dlg->twSeries->rowCount(), 2);
        EXPECT_EQ(cell(*dlg, 1, 2), QStringLiteral("Orders.Customer"));   // the first row's category
        dlg->twSeries->item(1, 0)->setText(QStringLiteral("Orders"));
        dlg->twSeries->item(1, 1)->setText(QStringLiteral("Orders.OrderNo"));
        dlg->cbGridLines->setChecked(false);
        dlg->cbDataLabels->setChecked(true);
        dlg->edValueFormat->setText(QStringLiteral("@N @ND1"));
        dlg->edCategoryFormat->setText(QStringLiteral("@C U"));
        dlg->cbLegend->setCurrentIndex(int(BxrChartTypes::lgBottom));
        dlg->btnOK->click();
    });
    ASSERT_TRUE(chart->EditProperties(true));
    EXPECT_TRUE(opened);
    EXPECT_EQ(chart->Kind(), BxrChartTypes::ckStackedBar);
    EXPECT_EQ(chart->Title(), QStringLiteral("Sales"));
    EXPECT_EQ(chart->Aggregate(), ctAverage);
    EXPECT_EQ(chart->Period(), BxrChartTypes::cpPage);
    EXPECT_FALSE(chart->GridLines());
    EXPECT_TRUE(chart->DataLabels());
    EXPECT_EQ(chart->ValueFormat(), QStringLiteral("@N @ND1"));
    EXPECT_EQ(chart->CategoryFormat(), QStringLiteral("@C U"));
    EXPECT_EQ(chart->Legend(), BxrChartTypes::lgBottom);
    ASSERT_EQ(chart->Series()->Count(), 2);
    EXPECT_EQ(chart->Series()->Series(1)->Title(), QStringLiteral("Orders"));
    EXPECT_EQ(chart->Series()->Series(1)->Value(), QStringLiteral("Orders.OrderNo"));
    EXPECT_EQ(chart->Series()->Series(1)->Category(), QStringLiteral("Orders.Customer"));
}

// Works on the dialog directly, without EditProperties() or showing it: each change to a control
// must have reached SampleData() by the time the next line reads it.
TEST_F(ChartDialog, TheSampleShowsTheDesignDataAndFollowsTheDialog)
{
    chart->Series()->Series(0)->SetColor(clRed);
    TfrmChart dlg(report, 0, nullptr);
    dlg.FillFrom(chart);
    ASSERT_EQ(dlg.SampleData().Series.size(), 1);
    EXPECT_EQ(dlg.SampleData().Categories, QStringList({"Ann", "Bob"}));
    // Sums per category: Ann 12.5 + 7.5 = 20, Bob 30.
    EXPECT_EQ(dlg.SampleData().Series[0].Values, QList<double>({20, 30}));
    EXPECT_EQ(dlg.SampleData().Series[0].Color, clRed);
    dlg.cbAggregate->setCurrentIndex(int(ctCount));
    // Counted instead of summed: Ann has two records, Bob one.
    EXPECT_EQ(dlg.SampleData().Series[0].Values, QList<double>({2, 1}));
    dlg.cbKind->setCurrentIndex(int(BxrChartTypes::ckPie));
    EXPECT_EQ(dlg.Sample()->Kind(), BxrChartTypes::ckPie);
    // An expression that gives nothing yet shows made-up values in the chart's shape.
    dlg.twSeries->item(0, 1)->setText(QStringLiteral("Orders.Amount +"));
    // The design data has two customers, so four categories can only be the made-up sample.
    EXPECT_EQ(dlg.SampleData().Categories.size(), 4);
    // A second series that does not parse leaves the first one over all the records (the
    // sample stopped at the first record).
    dlg.twSeries->item(0, 1)->setText(QStringLiteral("Orders.Amount"));
    // The count and the pie set above are undone first; with the count still chosen, the values
    // below would be 2 and 1 instead of 20 and 30.
    dlg.cbAggregate->setCurrentIndex(int(ctSum));
    dlg.cbKind->setCurrentIndex(int(BxrChartTypes::ckBar));
    dlg.btnAddSeries->click();
    const int bad = dlg.twSeries->rowCount() - 1;
    dlg.twSeries->item(bad, 0)->setText(QStringLiteral("Bad"));
    dlg.twSeries->item(bad, 2)->setText(QStringLiteral("Orders.Customer"));
    // The value is typed last, when the row already has its title and category, so the expression
    // is the one thing wrong with it.
    dlg.twSeries->item(bad, 1)->setText(QStringLiteral("Orders.Nosuch * ("));
    EXPECT_EQ(dlg.SampleData().Categories, QStringList({"Ann", "Bob"}));
    // The series that does not parse keeps its place in the sample, and the good one stays at
    // index 0.
    ASSERT_EQ(dlg.SampleData().Series.size(), 2);
    EXPECT_EQ(dlg.SampleData().Series[0].Values, QList<double>({20, 30}));
    // The series' own colour stays through the dialog.
    dlg.WriteTo(chart);
    EXPECT_EQ(chart->Series()->Series(0)->Color(), clRed);
}

TEST_F(ChartDialog, APieWithSeveralSeriesSaysItDrawsTheFirstOnly)
{
    AnswerNextDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<TfrmChart*>(d);
        // isHidden() tells whether the label itself was hidden, while isVisible() would also be
        // false whenever its dialog is not on screen.
        const auto noteShown = [&] { return !dlg->lblPieNote->isHidden(); };
        EXPECT_FALSE(noteShown());
        dlg->cbKind->setCurrentIndex(int(BxrChartTypes::ckPie));
        EXPECT_FALSE(noteShown()) << "one series";
        dlg->btnAddSeries->click();
        EXPECT_TRUE(noteShown());
        EXPECT_EQ(dlg->lblPieNote->text(), GetString(0, 16800));
        // Two series remain in the table, so the note has to go because of the kind alone.
        dlg->cbKind->setCurrentIndex(int(BxrChartTypes::ckLine));
        EXPECT_FALSE(noteShown());
        dlg->btnCancel->click();
    });
    EXPECT_FALSE(chart->EditProperties(true));
}

// Three tries at OK in one dialog: a text that is no number, a low end above the high one, then a
// valid pair. After a refusal the dialog must still be visible and accept a correction.
TEST_F(ChartDialog, AxisEndsAreNumbersTheLowBelowTheHigh)
{
    chart->SetAxisMax(QStringLiteral("80"));
    AnswerNextDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<TfrmChart*>(d);
        EXPECT_EQ(dlg->edAxisMin->text(), QString());
        EXPECT_EQ(dlg->edAxisMax->text(), QStringLiteral("80"));
        dlg->edAxisMin->setText(QStringLiteral("ten"));
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        // A number this time, but 90 lies above the high end of 80, so the second check refuses
        // it.
        dlg->edAxisMin->setText(QStringLiteral("90"));
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        dlg->edAxisMin->setText(QStringLiteral("10"));
        dlg->btnOK->click();
    });
    ASSERT_TRUE(chart->EditProperties(true));
    // Exactly two messages, in the order of the refusals: the third OK, with 10 below 80, adds
    // none.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], GetString(0, 16807).arg(QStringLiteral("ten")));
    EXPECT_EQ(messages[1], GetString(0, 16808));
    EXPECT_EQ(chart->AxisMin(), QStringLiteral("10"));
    EXPECT_EQ(chart->AxisMax(), QStringLiteral("80"));
}

TEST_F(ChartDialog, ASeriesThatDoesNotParseKeepsTheDialogOpen)
{
    AnswerNextDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<TfrmChart*>(d);
        // Only the category is broken; the title and value stay good, so the message must point at
        // the category.
        dlg->twSeries->item(0, 2)->setText(QStringLiteral("Orders.Nope"));
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        dlg->btnCancel->click();
    });
    EXPECT_FALSE(chart->EditProperties(true));
    ASSERT_EQ(messages.size(), 1);
    // The message names the series by its title and then the column. Only this beginning is
    // compared, which leaves the wording of the parse error open.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Series 'Amount', category: "))) << messages[0].toStdString();
    EXPECT_EQ(chart->Series()->Series(0)->Category(), QStringLiteral("Orders.Customer"));
}

TEST_F(ChartDialog, OkNeedsASeriesWithAValue)
{
    AnswerNextDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<TfrmChart*>(d);
        // Blanks alone count as no value, and the message for it carries the series' title.
        dlg->twSeries->item(0, 1)->setText(QStringLiteral("  "));
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        // The row to delete is picked by making it the current one.
        dlg->twSeries->setCurrentCell(0, 0);
        dlg->btnDeleteSeries->click();
        ASSERT_EQ(dlg->twSeries->rowCount(), 0);
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        dlg->btnCancel->click();
    });
    EXPECT_FALSE(chart->EditProperties(true));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], GetString(0, 16821).arg(QStringLiteral("Amount")));
    EXPECT_EQ(messages[1], GetString(0, 16820));
    // The row was deleted in the dialog only; after Cancel the chart still has its series.
    EXPECT_EQ(chart->Series()->Count(), 1);
}

}   // namespace
