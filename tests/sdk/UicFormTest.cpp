// A form drawn in Qt Designer and built into the program by uic, as a host program builds it: the
// report's layout and what was set in the property editor arrive with it.
#include "designer/widgets/ComponentWidget.h"
#include "report/Band.h"
#include "report/Controls.h"
#include "report/Report.h"
#include "ui_ReportForm.h"

#include <gtest/gtest.h>

using namespace Bxr;

TEST(UicForm, TheReportOnTheFormIsBuiltIntoTheProgram)
{
    QWidget form;
    Ui::ReportForm ui;
    ui.setupUi(&form);
    TBxReport* report = ui.invoiceReport->Report();
    ASSERT_EQ(report->Bands().size(), 1);
    TBxrBand* title = report->GetBand(0);
    EXPECT_EQ(title->BandType(), btReportTitle);
    ASSERT_EQ(title->Elements().size(), 1);
    EXPECT_EQ(title->Elements().first()->DisplayName(), QStringLiteral("Built by uic"));
    EXPECT_EQ(report->Language()->LanguageID(), lnGerman);
    EXPECT_EQ(report->BarNumber(), 2);
    EXPECT_TRUE(report->TwoPass());   // the property editor's, set after the layout
    ui.retranslateUi(&form);   // the program's language changed: the component stays the same
    EXPECT_EQ(ui.invoiceReport->Report(), report);
    form.show();
    EXPECT_FALSE(ui.invoiceReport->isVisible());   // a component, not a control of the form
}
