/*
 * Checks the report's object model: how bands are ordered and linked, and how elements are named,
 * reordered, copied and released. Bands live in one list and groups refer to each other by index
 * in it, so the tests insert and delete bands and then follow the links again. Apart from the last
 * test, which also prepares a report to see its totals printed, they work on the objects alone
 * without producing pages.
 */
#include "ReportTestUtil.h"
#include "report/Registry.h"

#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Lists the band types in report order, so a test can compare the whole layout in one step.
QList<TBandType> types(const TBxReport& r)
{
    QList<TBandType> out;
    for (const TBxrBand* b : r.Bands()) {
        out.append(b->BandType());
    }
    return out;
}

}   // namespace

TEST(ReportBands, NewReportHoldsPageHeaderDetailAndPageFooter)
{
    TBxReport report;
    EXPECT_EQ(types(report), (QList<TBandType>{btPageHeader, btDetail, btPageFooter}));
    EXPECT_TRUE(report.GetBand(0)->NewPage());
    EXPECT_FALSE(report.GetBand(1)->NewPage());
    EXPECT_TRUE(report.GetBand(2)->NewPage());
    // An index past either end gives a null pointer, so callers can test the result instead of the
    // range.
    EXPECT_EQ(report.GetBand(3), nullptr);
    EXPECT_EQ(report.GetBand(-1), nullptr);
}

TEST(ReportBands, AddBandPlacesBeforeOrAfterBandsOfTheSameType)
{
    TBxReport report;
    // The result is the index of the new band. With one page header at 0, true puts the new one
    // behind it at 1, and false in front of it at 0.
    const int after = report.AddBand(btPageHeader, true);
    EXPECT_EQ(after, 1);
    const int before = report.AddBand(btPageHeader, false);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(report.AddBand(btReportTitle, true), 0);
    // the summary always goes last, even behind a later page footer
    const int summary = report.AddBand(btReportSummary, false);
    EXPECT_EQ(summary, report.BandCount() - 1);
    EXPECT_EQ(report.AddBand(btPageFooter, true), report.BandCount() - 1);
}

TEST(ReportBands, GroupsNestAndStayLinkedThroughInsertionsAndDeletions)
{
    TBxReport report;
    int h1, f1, h2, f2;
    report.AddGroup(h1, f1, false, false, 0, QStringLiteral("G1"));
    report.AddGroup(h2, f2, true, true, 50, QStringLiteral("G2"));
    EXPECT_EQ(types(report),
              (QList<TBandType>{btPageHeader, btGroupHeader, btGroupHeader, btDetail, btGroupFooter, btGroupFooter,
                                btPageFooter}));
    // Finds the group's header by its expression, follows the link to the footer and checks that
    // the footer links back to the same index. Reaching the end of the loop means that no header
    // has the expression.
    auto check = [&report](const QString& expr) {
        for (int i = 0; i < report.BandCount(); ++i) {
            TBxrBand* b = report.GetBand(i);
            if (b->BandType() == btGroupHeader && b->Expression() == expr) {
                TBxrBand* footer = report.GetBand(b->LinkedBand());
                ASSERT_NE(footer, nullptr);
                EXPECT_EQ(footer->BandType(), btGroupFooter);
                EXPECT_EQ(footer->Expression(), expr);
                EXPECT_EQ(footer->LinkedBand(), i);
                return;
            }
        }
        ADD_FAILURE() << "no header for " << expr.toStdString();
    };
    check("G1");
    check("G2");
    EXPECT_EQ(report.GetBand(2)->Expression(), "G2");   // inner header after the outer one
    EXPECT_EQ(report.GetBand(4)->Expression(), "G2");   // inner footer before the outer one
    // The limit passed to AddGroup is found on the footer band as well.
    EXPECT_DOUBLE_EQ(report.GetBand(4)->LessThan(), 50);

    report.AddBand(btReportTitle, true);   // shifts every index by one
    // G1 had its header at 1 and its footer at 5. With the title in front they stand at 2 and 6,
    // so the stored links have to be renumbered with the move, and again after the deletion.
    check("G1");
    check("G2");
    report.DeleteBand(report.GetIndexBand(btReportTitle));
    check("G1");
    check("G2");

    report.DeleteGroup(QStringLiteral("g2"));   // case-insensitive
    // Deleting a group takes out its header and its footer together, and the remaining pair must
    // be linked by its new indexes.
    EXPECT_EQ(types(report), (QList<TBandType>{btPageHeader, btGroupHeader, btDetail, btGroupFooter, btPageFooter}));
    check("G1");
    QStringList groups;
    report.AssignGroups(true, groups);
    EXPECT_EQ(groups, QStringList{"G1"});
}

TEST(ReportBands, GetUniqueNameWalksTheElementsOnce)
{
    // The order of the existing names matters, as it is the order in which the elements are added
    // and walked.
    struct Case {
        QStringList existing;
        QString expected;
    };
    // In the second case "Text" meets the first element and becomes "Text1", which meets the
    // second and becomes "Text2".
    const Case cases[] = {
        {{}, "Text"},
        {{"Text", "Text1"}, "Text2"},
        {{"Text1", "Text"}, "Text1"},   // a single walk: Text1 is already taken but not seen again
        {{"text"}, "Text"},   // case-sensitive
    };
    for (const Case& c : cases) {
        // A new report per case keeps names from one case out of the next.
        TBxReport report;
        TBxrBand* detail = report.GetBand(report.GetIndexBand(btDetail));
        for (const QString& n : c.existing) {
            // A new element takes a default name, which is replaced here before the next one is
            // added.
            detail->AddElement<TBxrLabel>()->SetDisplayName(n);
        }
        EXPECT_EQ(report.GetUniqueName("Text"), c.expected) << c.existing.join(',').toStdString();
    }
}

TEST(ReportElements, NewElementsTakeUniqueDisplayNamesAndDefaults)
{
    TBxReport report;
    TBxrBand* detail = report.GetBand(report.GetIndexBand(btDetail));
    auto* a = detail->AddElement<TBxrLabel>();
    auto* b = detail->AddElement<TBxrLabel>();
    auto* expr = detail->AddElement<TBxrExpression>();
    auto* sys = detail->AddElement<TBxrSysData>();
    EXPECT_EQ(a->DisplayName(), "Text");
    EXPECT_EQ(b->DisplayName(), "Text1");
    EXPECT_EQ(expr->DisplayName(), "Expression");
    EXPECT_EQ(sys->DisplayName(), "DateTime");
    EXPECT_EQ(sys->Format(), "@D @DS @T @TS ");
    EXPECT_TRUE(expr->Stretch());
    EXPECT_TRUE(expr->WordWrap());
    EXPECT_EQ(a->Report(), &report);
    EXPECT_EQ(a->Font()->Name(), "Arial");
    EXPECT_EQ(a->Left(), 10);
    EXPECT_EQ(a->Top(), 40);
    EXPECT_EQ(a->Width(), 50);
    EXPECT_EQ(a->Height(), 20);
    EXPECT_TRUE(a->PrintWhen().PrintRepeatedValues);
    // An angle out of range becomes 0; it is neither wrapped to 40 nor held at a limit.
    a->SetAngle(400);
    EXPECT_EQ(a->Angle(), 0);

    // A format the user changed survives a change of kind; the default one follows it.
    sys->SetSysData(sdPageNo);
    EXPECT_EQ(sys->Format(), "@N ");
    EXPECT_EQ(sys->DisplayName(), "PageNo");
    sys->SetFormat("@N2 ");
    sys->SetSysData(sdBarNo);
    EXPECT_EQ(sys->Format(), "@N2 ");
    // The same kind again changes nothing, also with the format cleared.
    sys->SetFormat("");
    sys->SetDisplayName("Mine");
    sys->SetSysData(sdBarNo);
    EXPECT_EQ(sys->Format(), "");
    EXPECT_EQ(sys->DisplayName(), "Mine");

    delete b;   // a freed element leaves its band's list
    // Four elements were added and one was deleted directly, without telling the band.
    EXPECT_EQ(detail->Elements().size(), 3);
    EXPECT_EQ(detail->GetElement(b), -1);
}

TEST(ReportElements, ChangeOrderMovesSelectedElements)
{
    TBxReport report;
    TBxrBand* detail = report.GetBand(report.GetIndexBand(btDetail));
    auto* a = detail->AddElement<TBxrLabel>();
    auto* b = detail->AddElement<TBxrLabel>();
    auto* c = detail->AddElement<TBxrLabel>();
    a->SetSelected(true);
    // True moves the selected element to the end of the list: a, b, c becomes b, c, a.
    detail->ChangeOrder(true);
    EXPECT_EQ(detail->Elements(), (QList<TBxrControl*>{b, c, a}));
    // Without this, a would still be selected and take part in the next move.
    a->SetSelected(false);
    c->SetSelected(true);
    // False moves the selected element to the front, so b, c, a becomes c, b, a.
    detail->ChangeOrder(false);
    EXPECT_EQ(detail->Elements(), (QList<TBxrControl*>{c, b, a}));
    EXPECT_EQ(report.GetFirstSelected(), c);
    report.SelectElements(2);
    EXPECT_EQ(report.GetFirstSelected(), b);
}

TEST(ReportElements, RegistryListsTheBuiltInClassesInPaletteOrder)
{
    QStringList names;
    for (const TBxrControlEntry& e : lstBxrControls()) {
        names.append(e.ClassName);
    }
    // Only the first nine entries are compared, which leaves room for classes registered after the
    // built-in ones.
    EXPECT_EQ(names.mid(0, 9),
              (QStringList{"TBxrLabel", "TBxrExpression", "TBxrSysData", "TBxrImage", "TBxrLine", "TBxrRectangle",
                           "TBxrEllipse", "TBxBarCode", "TBxRichText"}));
    const int count = int(lstBxrControls().size());
    RegisterBxrControl(&TBxrLabel::staticMetaObject, 1, QString());   // again: still one entry
    EXPECT_EQ(lstBxrControls().size(), count);
    EXPECT_EQ(TBxrBand::GetClassByName("TBxrLabel"), &TBxrLabel::staticMetaObject);
    // The lookup accepts the band class itself besides the elements, but answers null for the
    // report class.
    EXPECT_EQ(TBxrBand::GetClassByName("TBxrBand"), &TBxrBand::staticMetaObject);
    EXPECT_EQ(TBxrBand::GetClassByName("TBxReport"), nullptr);
}

TEST(ReportElements, DataSetReferenceIsClearedWhenTheDataSetGoes)
{
    SalesFixture f({{"A", 1}});
    EXPECT_EQ(f.report->DataSet(), f.orders);
    // The report holds a plain reference to a data set that can go first, so it has to drop the
    // pointer when that happens. f.orders must not be used after this.
    delete f.orders;
    EXPECT_EQ(f.report->DataSet(), nullptr);
}

TEST(ReportElements, AssignCopiesEveryPublishedValueIntoTheOwnedObjects)
{
    TBxrLabel a, b;
    a.SetAlignment(taCenter);
    a.SetBrushStyle(bsCross);
    a.SetObjectPosition(opBottomBand);
    a.Frame()->SetStyle(psDash);
    a.Frame()->SetFrameType(TBxFrameTypes(ftTop));
    a.Comments()->Add("note");
    a.SetAngle(45);
    // Kept to show that Assign() copies the values into the frame b already has. Taking over the
    // pointer would leave two labels sharing one frame.
    TBxrFrame* ownFrame = b.Frame();
    b.Assign(&a);
    EXPECT_EQ(b.Alignment(), taCenter);
    EXPECT_EQ(b.BrushStyle(), bsCross);
    EXPECT_EQ(b.ObjectPosition(), opBottomBand);
    EXPECT_EQ(b.Frame(), ownFrame);
    EXPECT_EQ(b.Frame()->Style(), psDash);
    EXPECT_TRUE(b.Frame()->TopSide());
    EXPECT_EQ(b.Comments()->List(), QStringList{"note"});
    EXPECT_EQ(b.Angle(), 45);
}

// Building a report in code: the bands a new report has, the bands AddBand and AddGroup give
// back, and an expression element that evaluates what SetExpression says.
TEST(ReportInCode, NewReportBandsAddedBandsAndGroupsAreReturned)
{
    // Gives quantities 1 to 6 with three rows per customer, so there are two groups.
    SalesFixture f(SalesRows(6, 3));
    ASSERT_TRUE(f.report->FindBand(btPageHeader));
    ASSERT_TRUE(f.report->FindBand(btDetail));
    ASSERT_TRUE(f.report->FindBand(btPageFooter));
    EXPECT_EQ(f.report->FindBand(btReportTitle), nullptr);

    // This overload returns the band itself, while the one with a position switch returns an
    // index.
    TBxrBand* title = f.report->AddBand(btReportTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->BandType(), btReportTitle);
    EXPECT_EQ(f.report->FindBand(btReportTitle), title);

    const TBxReport::TGroupBands g = f.report->AddGroup("Orders.Customer");
    ASSERT_TRUE(g.Header && g.Footer);
    EXPECT_EQ(g.Header->BandType(), btGroupHeader);
    EXPECT_EQ(g.Footer->BandType(), btGroupFooter);
    // Header and footer must lead to each other by index, as with the AddGroup overload that hands
    // out indexes.
    EXPECT_EQ(f.report->GetBand(g.Header->LinkedBand()), g.Footer);
    EXPECT_EQ(f.report->GetBand(g.Footer->LinkedBand()), g.Header);

    auto* sum = g.Footer->AddElement<TBxrExpression>();
    sum->SetExpression("Orders.Qty");
    sum->Calculation()->SetCalcType(ctSum);
    sum->Calculation()->SetResetType(rtEndGroup);
    sum->Calculation()->SetResetGroup("Orders.Customer");
    sum->SetBounds(10, 0, 200, 18);
    // The element still had its default name, so SetExpression also set the display name.
    EXPECT_EQ(sum->DisplayName(), "Orders.Qty");
    // A display text of its own stays.
    auto* own = title->AddElement<TBxrExpression>();
    own->SetDisplayName("'Sales'");
    // The display name was set before the expression and is therefore kept.
    own->SetExpression("Orders.Qty");
    EXPECT_EQ(own->DisplayName(), "'Sales'");
    own->SetBounds(10, 0, 200, 18);

    f.report->Prepare();
    QStringList texts;
    for (const QStringList& page : PageTexts(f.report)) texts += page;
    // The title prints its display text evaluated, hence without the quotes, although its
    // expression is a field.
    EXPECT_TRUE(texts.contains("Sales"));
    // The detail band has no elements, so this 6 can only be the first customer's total and not
    // the quantity of the sixth row.
    EXPECT_TRUE(texts.contains("6")) << texts.join('|').toStdString();    // 1 + 2 + 3
    EXPECT_TRUE(texts.contains("15")) << texts.join('|').toStdString();   // 4 + 5 + 6
}
