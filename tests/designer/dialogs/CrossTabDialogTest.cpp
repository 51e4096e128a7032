// The cross-tab in the designer: placed from the palette, its dialog opened by a double-click,
// rows, columns and values taken from the data set's fields, and expressions checked on OK.
#include "../DesignerFixture.h"
#include "DialogTestUtil.h"

#include "designer/dialogs/CrossTabDialog.h"
#include "report/CrossTab.h"
#include "report/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace Bxr;

// Tests the cross-tab from two sides. The first test goes the user's way through the designer
// window: palette button, click on the band, double-click, then the dialog's buttons, with the
// result read from the element. The other two build the dialog themselves over a TDialogFixture
// and check what OK refuses, what Cancel leaves alone and what WriteTo() keeps. The class adds
// nothing to DesignerWindow but a suite name of its own. Refusals are counted through the messages
// the fixture collects.
class CrossTabInDesigner : public DesignerWindow {};

namespace {

// Makes the named field current in the field list, which the add buttons then take. The name must
// match exactly one entry. The ASSERT leaves only this helper, so after a failure the caller goes
// on with whatever field was current before.
void chooseField(QDialog* d, const QString& name)
{
    auto* fields = d->findChild<QListWidget*>(QStringLiteral("lbFields"));
    const QList<QListWidgetItem*> found = fields->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    fields->setCurrentItem(found.first());
}

}   // namespace

TEST_F(CrossTabInDesigner, PlacedFromThePaletteAndSetUpInItsDialog)
{
    // The data set has fields but no records: the dialog is tested on names and types alone, a
    // float and two strings.
    auto* orders = new TMemDataSet(&owner);
    orders->SetName(QStringLiteral("Orders"));
    orders->AddFieldDef(QStringLiteral("Region"), ftString, 20);
    orders->AddFieldDef(QStringLiteral("Month"), ftString, 7);
    orders->AddFieldDef(QStringLiteral("Amount"), ftFloat);
    orders->Open();
    report->SetDataSet(orders);
    report->FillDSList();

    // The palette buttons stand in the order of the registered controls, so the index found in one
    // list is used in the other. It stays -1 if the class is not registered, which the ASSERT
    // catches before it is used.
    int index = -1;
    for (int i = 0; i < lstBxrControls().size(); ++i)
        if (lstBxrControls()[i].Class == &TBxrCrossTab::staticMetaObject) index = i;
    ASSERT_GE(index, 0);
    EXPECT_EQ(w->PaletteButtons[index]->toolTip(), QStringLiteral("Add a cross-tab"));
    // Placing takes two clicks: the button chooses the kind of element, the click on the band puts
    // it there.
    click(w->PaletteButtons[index]);
    click(view(btDetail), QPoint(20, 5));
    ASSERT_EQ(band(btDetail)->Elements().size(), 1);
    auto* table = qobject_cast<TBxrCrossTab*>(band(btDetail)->Elements().first());
    ASSERT_TRUE(table);

    bool answered = false;
    // Registered before the double-click that opens the dialog; the flag proves afterwards that
    // the answer ran.
    AnswerNextDialog([&](QDialog* d) {
        answered = true;
        EXPECT_EQ(d->objectName(), QStringLiteral("frmCrossTab"));
        chooseField(d, QStringLiteral("Orders.Month"));
        d->findChild<QPushButton*>(QStringLiteral("btnAddRow"))->click();
        chooseField(d, QStringLiteral("Orders.Region"));
        d->findChild<QPushButton*>(QStringLiteral("btnAddColumn"))->click();
        chooseField(d, QStringLiteral("Orders.Amount"));
        d->findChild<QPushButton*>(QStringLiteral("btnAddValue"))->click();
        chooseField(d, QStringLiteral("Orders.Region"));
        d->findChild<QPushButton*>(QStringLiteral("btnAddValue"))->click();
        auto* values = d->findChild<QTableWidget*>(QStringLiteral("twValues"));
        ASSERT_EQ(values->rowCount(), 2);
        // Column 1 of the values table holds the aggregate's combo box. Amount is a float and gets
        // entry 0, the sum; Region is a string and gets entry 1, the count.
        EXPECT_EQ(qobject_cast<QComboBox*>(values->cellWidget(0, 1))->currentIndex(), 0) << "a number is summed";
        EXPECT_EQ(qobject_cast<QComboBox*>(values->cellWidget(1, 1))->currentIndex(), 1) << "a text is counted";
        values->item(0, 3)->setText(QStringLiteral("Sales"));
        // Row totals and subtotals go off while column totals stay on, so flags written to the
        // wrong property would show.
        d->findChild<QCheckBox*>(QStringLiteral("cbRowTotals"))->setChecked(false);
        d->findChild<QCheckBox*>(QStringLiteral("cbSubtotals"))->setChecked(false);
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // Ten pixels in from the element's corner, to hit the element and not the band around it.
    QTest::mouseDClick(view(btDetail), Qt::LeftButton, {}, QPoint(table->Left() + 10, table->Top() + 10));
    ASSERT_TRUE(answered);
    ASSERT_EQ(table->RowFields()->Count(), 1);
    EXPECT_EQ(table->RowFields()->Fields(0)->Expression(), QStringLiteral("Orders.Month"));
    ASSERT_EQ(table->ColumnFields()->Count(), 1);
    EXPECT_EQ(table->ColumnFields()->Fields(0)->Expression(), QStringLiteral("Orders.Region"));
    ASSERT_EQ(table->Values()->Count(), 2);
    EXPECT_EQ(table->Values()->Values(0)->Aggregate(), ctSum);
    // Nothing above typed this format; it came with the numeric field when it was added as a
    // value.
    EXPECT_EQ(table->Values()->Values(0)->Format(), QStringLiteral("@N @ND2 @NT, "));
    EXPECT_EQ(table->Values()->Values(0)->Caption(), QStringLiteral("Sales"));
    EXPECT_EQ(table->Values()->Values(1)->Aggregate(), ctCount);
    EXPECT_FALSE(table->RowTotals());
    EXPECT_TRUE(table->ColumnTotals());
    EXPECT_FALSE(table->Subtotals());
}

TEST(CrossTabDialog, AnExpressionThatDoesNotParseKeepsItOpenAndCancelChangesNothing)
{
    TDialogFixture f;
    f.report->SetDataSet(f.orders);
    f.report->FillDSList();
    auto* table = f.detail()->AddElement<TBxrCrossTab>();
    table->RowFields()->Add(QStringLiteral("Orders.Customer"), QStringLiteral("Who"));
    table->Values()->Add(QStringLiteral("Orders.Amount"), ctAverage, QStringLiteral("@N @ND1"));
    {
        TfrmCrossTab d(table, 0);
        EXPECT_EQ(d.lbFields->count(), 3);
        // The table already has one good value, so the broken one is the second and the message
        // has to say "Value 2".
        d.AddValue(QStringLiteral("Orders.Amount *"), 0);
        d.setModal(true);
        // show() returns at once, unlike exec(), so the test can press the buttons itself.
        d.show();
        d.btnOK->click();
        EXPECT_TRUE(d.isVisible()) << "refused";
        ASSERT_EQ(f.messages.size(), 1);
        EXPECT_TRUE(f.messages.first().startsWith(QStringLiteral("Value 2: "))) << f.messages.first().toStdString();
        d.btnCancel->click();
    }
    ASSERT_EQ(table->Values()->Count(), 1);
    {
        // What the dialog does not show (a field's caption) stays when written back.
        TfrmCrossTab d(table, 0);
        d.lbColumns->setCurrentRow(-1);
        d.AddColumn(QStringLiteral("Orders.OrderNo"));
        d.cbSource->setCurrentIndex(1);   // the records of its band
        // Records taken from the band leave no data set to choose, and the name is expected empty
        // after writing back.
        EXPECT_FALSE(d.cbDataSet->isEnabled());
        // Written straight to the element, without going through the OK button.
        d.WriteTo(table);
    }
    EXPECT_EQ(table->Source(), BxrCrossTabTypes::csBand);
    EXPECT_TRUE(table->DataSetName().isEmpty());
    EXPECT_EQ(table->RowFields()->Fields(0)->Caption(), QStringLiteral("Who"));
    EXPECT_EQ(table->Values()->Values(0)->Aggregate(), ctAverage);
    EXPECT_EQ(table->Values()->Values(0)->Format(), QStringLiteral("@N @ND1"));
    ASSERT_EQ(table->ColumnFields()->Count(), 1);
}

// One dialog goes through three incomplete states and then a complete one. Each refusal must leave
// it open and add one message, the same for all three.
TEST(CrossTabDialog, OkNeedsAFieldToGroupByAndAValue)
{
    TDialogFixture f;
    f.report->SetDataSet(f.orders);
    f.report->FillDSList();
    auto* table = f.detail()->AddElement<TBxrCrossTab>();
    TfrmCrossTab d(table, 0);
    d.setModal(true);
    d.show();
    d.btnOK->click();   // nothing set
    EXPECT_TRUE(d.isVisible());
    d.AddValue(QStringLiteral("Orders.Amount"), 0);
    d.btnOK->click();   // a value but nothing to group it by
    EXPECT_TRUE(d.isVisible());
    // Takes away the only value, so that the column field added next stands alone.
    d.twValues->removeRow(0);
    d.AddColumn(QStringLiteral("Orders.Customer"));
    d.btnOK->click();   // a column field but no value
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(f.messages.size(), 3);
    for (const QString& m : f.messages) EXPECT_EQ(m, GetString(0, 16822));
    // The column field from the step before is still there, so this value completes the pair.
    d.AddValue(QStringLiteral("Orders.Amount"), 0);
    d.btnOK->click();
    EXPECT_FALSE(d.isVisible()) << "a column field and a value are enough";
    EXPECT_EQ(f.messages.size(), 3);
}
