// Groups, explorer, data-source editor and wizard, over a report beside the sample database.
#include "../DesignerTestUtil.h"
#include "DialogTestUtil.h"
#include "PostgresConnection.h"
#include "controls/NumberEdit.h"
#include "designer/DesignerHooks.h"
#include "designer/Glyphs.h"
#include "designer/dialogs/DataSourceDialog.h"
#include "designer/dialogs/Explorer.h"
#include "designer/dialogs/GroupsDialog.h"
#include "designer/dialogs/ParametersDialog.h"
#include "designer/dialogs/SubDetailDialog.h"
#include "designer/dialogs/Wizard.h"
#include "designer/dialogs/WizardData.h"
#include "designer/DesignerOptions.h"
#include "platform/data/Database.h"
#include "platform/data/JsonDataSet.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlDataSet.h"
#include "platform/data/XmlDataSet.h"
#include "platform/graphics/Metafile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QStackedWidget>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <tuple>

using namespace Bxr;

namespace {

// The tests take row contents and names from this database as fixed facts: the table customers
// with its index customers_by_name, the tables orders, order_lines and products, and an Austrian
// customer that sorts first as "Alpine Outfitters". Changing the sample data means changing those
// expectations too.
const QString sampleDb = QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db");

// Joins the gtest fixture with TDialogFixture, which supplies the report, its owner, the Orders
// data set, the recorded messages and the answerYes switch the tests use without declaring them.
// The Postgres and wizard fixtures below build on it, so a helper added here reaches them as well.
struct Structure : ::testing::Test, TDialogFixture {
    // Adds the comparison itself as 0 or 1 and looks at headers only, so a group made of a header
    // and a footer counts once.
    int groupCount() const
    {
        int n = 0;
        for (TBxrBand* b : report->Bands()) n += b->BandType() == btGroupHeader;
        return n;
    }
    // Writes one entry per group band in band order, so nesting can be compared as a plain list: a
    // group B inside a group A reads H:A, H:B, F:B, F:A. A group band that is not a header is
    // written as F.
    QStringList groupOrder() const
    {
        QStringList out;
        for (TBxrBand* b : report->Bands())
            if (b->IsGroup())
                out << QStringLiteral("%1:%2").arg(b->BandType() == btGroupHeader ? "H" : "F", b->Expression());
        return out;
    }
    // Every group band's link points at its partner with the same expression.
    void expectLinked() const
    {
        // The check runs from both ends, since the loop meets the header and the footer of a pair
        // in turn. An ASSERT in a helper leaves only the helper, so a calling test goes on after a
        // missing partner.
        for (TBxrBand* b : report->Bands()) {
            if (!b->IsGroup()) continue;
            // LinkedBand is a band index, not a pointer. Whatever inserts, removes or reorders
            // bands therefore has to renumber the links, or a header ends up pointing at a
            // stranger; the last check follows the index back to where it began.
            TBxrBand* other = report->GetBand(b->LinkedBand());
            ASSERT_TRUE(other);
            EXPECT_NE(other->BandType(), b->BandType());
            EXPECT_EQ(other->Expression(), b->Expression());
            EXPECT_EQ(report->GetBand(other->LinkedBand()), b);
        }
    }
};

// ---- groups -------------------------------------------------------------------------------------

TEST_F(Structure, GroupsReorderAndApplyRebuildTheBandsInNestingOrder)
{
    // After AddGroup, h serves as the index of the new group's header band. It holds for the
    // moment only: the next AddGroup or an Apply can shift the bands, so the label is added before
    // the second group is made.
    int h = 0, f = 0;
    report->AddGroup(h, f, false, false, 0, QStringLiteral("Orders.Customer"));
    report->GetBand(h)->AddElement<TBxrLabel>()->SetDisplayName(QStringLiteral("kept"));
    // The third argument is the new-page flag. Only this group sets it, so the check box in the
    // dialog and the NewPage check at the end can tell whether the flag travelled with its own
    // group.
    report->AddGroup(h, f, true, false, 0, QStringLiteral("Orders.OrderNo"));
    TfrmGroups dlg(report);
    ASSERT_EQ(dlg.lbGroups->count(), 2);
    EXPECT_EQ(dlg.lbGroups->item(0)->text(), QStringLiteral("Group/Orders.Customer"));
    // Selecting a row loads that group into the editing controls, which is why the check box is
    // read only after this call.
    dlg.lbGroups->setCurrentRow(1);
    EXPECT_TRUE(dlg.cbNewPage->isChecked());
    // Takes the entry at row 1 to row 0, making OrderNo the outer group. Until Apply this is only
    // a change in the dialog's list, which Changed() already reports.
    dlg.MoveGroup(1, 0);
    EXPECT_TRUE(dlg.Changed());
    dlg.Apply();
    // Both ends must swap, not just the headers: with OrderNo outermost its footer has to come
    // last, so the footers run in the reverse order of the headers.
    EXPECT_EQ(groupOrder(),
              QStringList({"H:Orders.OrderNo", "H:Orders.Customer", "F:Orders.Customer", "F:Orders.OrderNo"}));
    expectLinked();
    // The bands themselves moved, elements and all.
    TBxrBand* customer = report->GetBand(report->GetIndexBand(btGroupHeader) + 1);
    // GetIndexBand gives the first header, now that of OrderNo, and the header one index further
    // is Customer's. Its label must still be there, which it would not be if Apply deleted the
    // bands and made new ones from the expressions.
    ASSERT_EQ(customer->Elements().size(), 1);
    EXPECT_EQ(customer->Elements().first()->DisplayName(), QStringLiteral("kept"));
    EXPECT_TRUE(report->GetBand(report->GetIndexBand(btGroupHeader))->NewPage());
}

// Walks a group through its whole life in the dialog: added without an expression, given one,
// limited by a height, and another group deleted after a question. Nothing is checked in the
// report until Apply, because the dialog edits its own list first.
TEST_F(Structure, GroupsAddEditAndDeleteWithConfirmation)
{
    int h = 0, f = 0;
    report->AddGroup(h, f, false, false, 0, QStringLiteral("Orders.Customer"));
    // A QPointer turns null when its object is destroyed, so it can be asked after Apply whether
    // the deleted group's band took its elements with it. A plain pointer would be left dangling.
    QPointer<TBxrLabel> element = report->GetBand(h)->AddElement<TBxrLabel>();
    TfrmGroups dlg(report);
    dlg.btnAdd->click();
    ASSERT_EQ(dlg.lbGroups->count(), 2);
    EXPECT_EQ(dlg.lbGroups->item(1)->text(), QStringLiteral("Group"));
    // No row is selected by the test after Add, so the field lands in the new entry only because
    // Add made that entry the current one.
    dlg.cbData->setCurrentIndex(dlg.cbData->findText(QStringLiteral("Orders.OrderNo")));
    EXPECT_EQ(dlg.lbGroups->item(1)->text(), QStringLiteral("Group/Orders.OrderNo"));
    dlg.cbLessThan->setChecked(true);
    EXPECT_TRUE(dlg.edLessThan->isEnabled());
    dlg.edLessThan->SetValue(120);
    // The value is set by code and nobody leaves the field, so the signal a user would cause is
    // raised by hand. The 120 is looked for in the band's LessThan after Apply.
    emit dlg.edLessThan->editingFinished();
    EXPECT_EQ(dlg.edLessThan->MaxValue(), 1000);

    // The switch answers each question that follows until it is set again. With "no" the list must
    // keep both entries; the same click after "yes" leaves one.
    answerYes = false;
    dlg.lbGroups->setCurrentRow(0);
    dlg.btnDelete->click();
    EXPECT_EQ(dlg.lbGroups->count(), 2);
    answerYes = true;
    dlg.btnDelete->click();
    ASSERT_EQ(dlg.lbGroups->count(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("Do you really want to delete a selected group band?"));
    dlg.Apply();
    // Customer was at row 0 and is gone with its header and footer; what is left is the group
    // added in the dialog, now a linked pair of bands of its own.
    EXPECT_EQ(groupOrder(), QStringList({"H:Orders.OrderNo", "F:Orders.OrderNo"}));
    EXPECT_EQ(report->GetBand(report->GetIndexBand(btGroupHeader))->LessThan(), 120);
    EXPECT_TRUE(element.isNull());   // the deleted group's elements are gone
    expectLinked();

    // Deleting the only group leaves a report without group bands.
    TfrmGroups again(report);
    // Clicked without choosing a row, so a freshly opened dialog must already have its first group
    // current. answerYes is still true from above, which lets the question pass.
    again.btnDelete->click();
    again.Apply();
    EXPECT_EQ(groupCount(), 0);
    EXPECT_TRUE(groupOrder().isEmpty());
}

// The hook's return value tells the caller whether the report was changed, so closing an untouched
// dialog has to give false, and adding a group has to give true.
TEST_F(Structure, GroupsDialogThroughTheHookReportsNoChangeWhenClosedUntouched)
{
    // The answer is registered before the call that opens the dialog, because the dialog comes up
    // and is closed again inside that call. One registration serves one dialog, hence the second
    // one below.
    AnswerNextDialog([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnClose"))->click(); });
    ASSERT_TRUE(DesignerDialogs().EditGroups);
    EXPECT_FALSE(DesignerDialogs().EditGroups(report, nullptr));
    AnswerNextDialog([](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
        d->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    EXPECT_TRUE(DesignerDialogs().EditGroups(report, nullptr));
    // Close writes the added group even though no field was chosen for it, so the report has one
    // group header afterwards.
    EXPECT_EQ(groupCount(), 1);
}

// ---- explorer -----------------------------------------------------------------------------------

// Moves elements as the designer window does.
struct FakeWindow : TBxDesignerWindowLink {
    // Each test has to set this before the first move; MoveControl uses it without a check.
    TBxReport* report = nullptr;
    // The source and target codes of each move in call order, so a test can check what the
    // explorer asked for apart from what became of the bands.
    QList<QPair<int, int>> moves;
    int changes = 0;
    // A code packs the place of an element into one number: band index times 1000 plus element
    // index, so 3002 is the third element of band 3. The source must name an existing element,
    // while a target index equal to the element count means the end of the band.
    void MoveControl(int source, int target) override
    {
        moves.append({source, target});
        TBxrBand* from = report->GetBand(source / 1000);
        TBxrBand* to = report->GetBand(target / 1000);
        TBxrControl* c = from->Elements()[source % 1000];
        // Changing bands means changing owners: the element leaves the old band's list, the new
        // band takes it in, and the report is set on it again. Within one band none of this is
        // needed.
        if (from != to) {
            from->RemoveElement(c);
            to->InsertComponent(c);
            c->SetReport(report);
        }
        // Runs for both kinds of move. After a change of band it puts the element at the wanted
        // place, and inside one band it is the whole move.
        to->InsertElement(target % 1000, c);
    }
    void ExplorerShown(bool) override {}
    void ReCreateBands() override {}
    void ReportChanged() override { ++changes; }
    QList<TBxrControl*> SelectedControls() const override { return {}; }
};

// Takes the first column of the direct children only, in tree order. Deeper levels, such as a
// nested data set's fields, do not appear.
QStringList children(QTreeWidgetItem* node)
{
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i) out << node->child(i)->text(0);
    return out;
}

// Follows three drops and compares the window's recorded moves, the report and the tree after
// them, since a move counts as done only when all of these agree.
TEST_F(Structure, ExplorerMovesElementsBetweenBandsInReportAndTree)
{
    FakeWindow window;
    window.report = report;
    TBxrBand* header = report->GetBand(report->GetIndexBand(btPageHeader));
    TBxrBand* footer = report->GetBand(report->GetIndexBand(btPageFooter));
    header->AddElement<TBxrLabel>()->SetDisplayName(QStringLiteral("a"));
    header->AddElement<TBxrLabel>()->SetDisplayName(QStringLiteral("b"));
    footer->AddElement<TBxrLabel>()->SetDisplayName(QStringLiteral("z"));
    TfrmBxrExplorer explorer(report, &window, nullptr);
    // A band's index is both its row at the top level of the tree and the thousands part of its
    // elements' codes. Moving elements leaves the bands where they are, so both numbers hold
    // through the whole test.
    const int hi = report->GetIndexBand(btPageHeader), fi = report->GetIndexBand(btPageFooter);
    QTreeWidgetItem* hNode = explorer.tvReport->topLevelItem(hi);
    EXPECT_EQ(children(hNode), QStringList({"a", "b"}));
    EXPECT_TRUE(hNode->font(0).bold());

    // The last element of the page header onto the page footer's band node: to its end.
    explorer.MoveElement(hi * 1000 + 1, explorer.tvReport->topLevelItem(fi));
    // The footer held one element, z at index 0, so the end of the band is index 1: with the
    // footer at band 5 the target would be 5001.
    EXPECT_EQ(window.moves.last(), qMakePair(hi * 1000 + 1, fi * 1000 + 1));
    EXPECT_EQ(footer->Elements().last()->DisplayName(), QStringLiteral("b"));
    EXPECT_EQ(children(explorer.tvReport->topLevelItem(fi)), QStringList({"z", "b"}));
    EXPECT_EQ(children(explorer.tvReport->topLevelItem(hi)), QStringList({"a"}));

    // Onto an element: before it; onto the element right after it: the order stays.
    explorer.MoveElement(fi * 1000 + 1, explorer.tvReport->topLevelItem(fi)->child(0));
    // b stood at index 1 and is dropped on z at index 0, so it takes z's place and pushes z back.
    EXPECT_EQ(children(explorer.tvReport->topLevelItem(fi)), QStringList({"b", "z"}));
    // b is now at index 0 and z at 1. "Before z" is where b already stands, so a target index of 1
    // taken literally, without allowing for b's own removal, would wrongly swap the two.
    explorer.MoveElement(fi * 1000 + 0, explorer.tvReport->topLevelItem(fi)->child(1));
    EXPECT_EQ(children(explorer.tvReport->topLevelItem(fi)), QStringList({"b", "z"}));

    // Drags carry the designer's formats: elements by code, fields qualified, variables by name.
    std::unique_ptr<QMimeData> element(explorer.tvReport->MimeFor(explorer.tvReport->topLevelItem(fi)->child(0)));
    // The caller owns the returned object, hence the unique_ptr. b is the footer's first element,
    // so its code is the band index times 1000 plus 0, sent as decimal text.
    EXPECT_EQ(element->data(QLatin1String(kBxMimeElement)), QByteArray::number(fi * 1000));
    // A band's node gives no data at all, which keeps bands from being dragged.
    EXPECT_EQ(explorer.tvReport->MimeFor(explorer.tvReport->topLevelItem(fi)), nullptr);
    std::unique_ptr<QMimeData> field(
        explorer.tvDataSources->MimeFor(explorer.tvDataSources->topLevelItem(0)->child(1)));
    // The dragged text is the qualified name, while the node of the same field shows its type and
    // length. The payload therefore cannot be taken from the node's label.
    EXPECT_EQ(field->data(QLatin1String(kBxMimeField)), QByteArray("Orders.Customer"));
    EXPECT_EQ(explorer.tvDataSources->topLevelItem(0)->child(1)->text(0), QStringLiteral("Customer  Text (30)"));
    // The row number 7 ties this check to the order of the system variables in the tree; inserting
    // one ahead of PageNo means changing it here.
    std::unique_ptr<QMimeData> var(explorer.tvVariables->MimeFor(explorer.tvVariables->topLevelItem(0)->child(7)));
    EXPECT_EQ(var->data(QLatin1String(kBxMimeSystemVar)), QByteArray("PageNo"));
    EXPECT_EQ(explorer.tvVariables->topLevelItem(1)->childCount(), 0);

    // Changes made behind the explorer's back show at its next look.
    delete footer->Elements().first();
    // The element was deleted directly, so nothing told the explorer. The tree is right again only
    // after this call has compared it with the report.
    explorer.CheckForChanges();
    EXPECT_EQ(children(explorer.tvReport->topLevelItem(fi)), QStringList({"z"}));
}

// A tree node remembers an element that other code may free at any time. The test makes both ways
// this can go wrong: a node whose element is gone, and a node whose element still exists under a
// different code.
TEST_F(Structure, ExplorerNodeWhoseElementIsGoneDragsNothingAndTakesNoDrop)
{
    FakeWindow window;
    window.report = report;
    TBxrBand* header = report->GetBand(report->GetIndexBand(btPageHeader));
    TBxrBand* footer = report->GetBand(report->GetIndexBand(btPageFooter));
    QPointer<TBxrLabel> a = footer->AddElement<TBxrLabel>();
    footer->AddElement<TBxrLabel>()->SetDisplayName(QStringLiteral("b"));
    header->AddElement<TBxrLabel>()->SetDisplayName(QStringLiteral("h"));
    TfrmBxrExplorer explorer(report, &window, nullptr);
    const int hi = report->GetIndexBand(btPageHeader), fi = report->GetIndexBand(btPageFooter);
    // These node pointers last only as long as the tree is not refilled, so they are used up to
    // the drop and not after it.
    QTreeWidgetItem* nodeA = explorer.tvReport->topLevelItem(fi)->child(0);
    QTreeWidgetItem* nodeB = explorer.tvReport->topLevelItem(fi)->child(1);
    ASSERT_TRUE(explorer.IsCurrentNode(nodeA) && explorer.IsCurrentNode(nodeB));
    // Freed behind the explorer's back, before it looked again: "b" took the code of "a".
    delete a.data();
    // With a gone, b has moved from index 1 to 0. The first node's code now names b, and the
    // second node's code names a place past the end, so neither may be taken at its word.
    EXPECT_FALSE(explorer.IsCurrentNode(nodeA));
    EXPECT_FALSE(explorer.IsCurrentNode(nodeB));
    EXPECT_EQ(explorer.tvReport->MimeFor(nodeA), nullptr);
    EXPECT_EQ(explorer.tvReport->MimeFor(nodeB), nullptr);
    // A drop onto a stale node moves nothing and refills the tree.
    explorer.MoveElement(hi * 1000, nodeB);
    EXPECT_TRUE(window.moves.isEmpty());
    EXPECT_EQ(children(explorer.tvReport->topLevelItem(fi)), QStringList({"b"}));
    // The node is fetched again from the refilled tree rather than taken from the pointers above,
    // which belonged to the old contents.
    EXPECT_TRUE(explorer.IsCurrentNode(explorer.tvReport->topLevelItem(fi)->child(0)));
}

// Each node shows the designer's glyph of what it stands for.
TEST_F(Structure, ExplorerNodesShowTheGlyphsOfBandsElementsDataSetsFieldsAndVariables)
{
    FakeWindow window;
    window.report = report;
    report->GetBand(report->GetIndexBand(btPageHeader))->AddElement<TBxrSysData>();
    auto* q = new TSqlQuery(report);
    q->SetName(QStringLiteral("Customers"));
    q->SetDatabaseName(sampleDb);
    q->SetSQL(QStringLiteral("SELECT id, name FROM customers"));
    // The query was added to the report by hand, so the report's list of data sets has to be
    // rebuilt before the explorer reads it.
    report->FillDSList();
    TfrmBxrExplorer explorer(report, &window, nullptr);
    // Icons cannot be compared by content, so both are drawn at 16 by 16 and compared as images,
    // pixel by pixel.
    auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    const int header = report->GetIndexBand(btPageHeader);
    // Each node is paired with the name of the glyph it should carry. The row numbers rest on the
    // order of the data tree, with the fixture's memory data set first and the query after it.
    const struct {
        QTreeWidgetItem* node;
        const char* glyph;
    } cases[] = {
        {explorer.tvReport->topLevelItem(header), "bandHeader"},
        {explorer.tvReport->topLevelItem(report->GetIndexBand(btDetail)), "bandDetail"},
        {explorer.tvReport->topLevelItem(header)->child(0), "TBxrSysData"},
        {explorer.tvDataSources->topLevelItem(0), "dataSet"},   // the memory data set beside the report
        {explorer.tvDataSources->topLevelItem(1), "query"},
        {explorer.tvDataSources->topLevelItem(1)->child(0), "field"},
        {explorer.tvVariables->topLevelItem(0), "variables"},
        {explorer.tvVariables->topLevelItem(0)->child(0), "variable"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.node) << c.glyph;
        // Asked first because the comparison alone would not notice a name without a glyph if both
        // sides came out blank: two empty images are equal.
        ASSERT_TRUE(HasBxGlyph(QLatin1String(c.glyph))) << c.glyph;
        EXPECT_EQ(image(c.node->icon(0)), image(BxGlyph(QLatin1String(c.glyph)))) << c.glyph;
    }
    // The bands' glyphs tell the page parts apart.
    EXPECT_NE(image(BxGlyph(ExplorerGlyphName(btPageHeader))), image(BxGlyph(ExplorerGlyphName(btPageFooter))));
}

// One parameter has a caption and the other does not, and the one without is deleted, so the test
// also shows that the selected parameter goes and not merely the first.
TEST_F(Structure, ExplorerListsTheDeclaredParametersAndDeletesOne)
{
    FakeWindow window;
    window.report = report;
    auto* since = new TBxrParameter(report);
    since->SetName(QStringLiteral("Since"));
    since->SetCaption(QStringLiteral("Orders since"));
    (new TBxrParameter(report))->SetName(QStringLiteral("Country"));
    TfrmBxrExplorer explorer(report, &window, nullptr);
    QTreeWidgetItem* custom = explorer.tvVariables->topLevelItem(1);
    ASSERT_EQ(custom->childCount(), 2);
    // The caption follows the name in brackets, so the node's text is not the parameter's name and
    // must not be used as one.
    EXPECT_EQ(custom->child(0)->text(0), QStringLiteral("Since (Orders since)"));
    EXPECT_TRUE(explorer.btnVarAdd->isEnabled());
    // Adding needs no selection, but deleting does: the button wakes up only once a parameter's
    // node is current.
    EXPECT_FALSE(explorer.btnVarDelete->isEnabled());
    explorer.tvVariables->setCurrentItem(custom->child(1));
    EXPECT_TRUE(explorer.btnVarDelete->isEnabled());
    explorer.DeleteParameter();
    ASSERT_EQ(report->Parameters().size(), 1);
    EXPECT_EQ(report->Parameters().first(), since);
    EXPECT_EQ(explorer.tvVariables->topLevelItem(1)->childCount(), 1);
    // The window is told exactly once for the one deletion; filling the tree and selecting a node
    // do not count as changes.
    EXPECT_EQ(window.changes, 1);
}

// Edit and Delete depend on the kind of data set that is selected. The fixture's memory data set
// is listed but can be neither edited nor deleted here, while a query owned by the report can.
TEST_F(Structure, ExplorerEditsOnlyTheReportsOwnTablesAndQueries)
{
    FakeWindow window;
    window.report = report;
    TfrmBxrExplorer explorer(report, &window, nullptr);
    explorer.tvDataSources->setCurrentItem(explorer.tvDataSources->topLevelItem(0));   // a memory data set
    EXPECT_FALSE(explorer.btnEdit->isEnabled());
    EXPECT_FALSE(explorer.btnDelete->isEnabled());

    auto* q = new TSqlQuery(report);
    q->SetName(QStringLiteral("Customers"));
    q->SetDatabaseName(sampleDb);
    q->SetSQL(QStringLiteral("SELECT id, name FROM customers"));
    // Two lists have to be renewed in this order: the report's own list of data sets, then the
    // tree, which is filled from it.
    report->FillDSList();
    explorer.FillDataTree();
    ASSERT_EQ(explorer.tvDataSources->topLevelItemCount(), 2);
    explorer.tvDataSources->setCurrentItem(explorer.tvDataSources->topLevelItem(1));
    EXPECT_TRUE(explorer.btnEdit->isEnabled());
    // The test never opens the query, yet its two selected columns must show as fields.
    EXPECT_EQ(explorer.tvDataSources->topLevelItem(1)->childCount(), 2);
    explorer.DeleteDataSet();
    EXPECT_EQ(explorer.tvDataSources->topLevelItemCount(), 1);
    // Gone from the tree is not enough: the query must also leave the data sets that the report
    // stores, or it would come back with the saved file.
    EXPECT_TRUE(report->StoredDataSets().isEmpty());
    EXPECT_EQ(window.changes, 1);
}

// ---- data-source editor -------------------------------------------------------------------------

TEST_F(Structure, DataSourceEditorAddsTablesAndQueriesOverSqlite)
{
    // A null second argument means a new data set. Giving an existing one, as further down, opens
    // the editor on that one and changes it.
    TfrmEditDS table(report, nullptr);
    table.edName->setText(QStringLiteral("Customers"));
    table.cbDatabaseName->setEditText(sampleDb);
    // Fills the table list from the database typed above, so the name has to be set before this
    // call.
    table.ListTables();
    EXPECT_TRUE(table.cbTableName->findText(QStringLiteral("customers")) >= 0);
    table.cbTableName->setCurrentIndex(table.cbTableName->findText(QStringLiteral("customers")));
    // Row 0 of the index list stands for no index, so a real index is found at row 1 or later.
    // That is why the check below asks for more than 0 and not merely for a hit.
    EXPECT_EQ(table.cbIndexName->itemText(0), QStringLiteral("none"));
    const int byName = table.cbIndexName->findText(QStringLiteral("customers_by_name"));
    ASSERT_GT(byName, 0);
    table.cbIndexName->setCurrentIndex(byName);
    table.edFilter->setText(QStringLiteral("country = 'Austria'"));
    // Called directly instead of through a shown dialog. The result becomes Accepted only when the
    // data set could be made and opened; otherwise the reason is in the recorded messages.
    table.accept();
    ASSERT_EQ(table.result(), QDialog::Accepted) << messages.join('\n').toStdString();
    auto* t = qobject_cast<TSqlTable*>(table.DataSet());
    ASSERT_TRUE(t);
    // The report owns the new data set, so it outlives the dialog and is stored with the report.
    EXPECT_EQ(t->Owner(), report);
    EXPECT_TRUE(t->Active());
    EXPECT_TRUE(t->Filtered());
    EXPECT_EQ(t->IndexName(), QStringLiteral("customers_by_name"));
    // One row proves both settings: the filter leaves the Austrian customers, and the index puts
    // the first of them by name on top.
    EXPECT_EQ(t->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Alpine Outfitters"));

    // Reopened: a table, its table chosen, the type fixed.
    TfrmEditDS again(report, t);
    EXPECT_TRUE(again.rbTable->isChecked());
    // The kind can be chosen only for a new data set; for an existing object it is fixed, since a
    // table cannot turn into a query.
    EXPECT_FALSE(again.rgDataType->isEnabled());
    EXPECT_EQ(again.cbTableName->currentText(), QStringLiteral("customers"));

    // A query that does not run is refused with the database's message; nothing is left.
    TfrmEditDS query(report, nullptr);
    query.edName->setText(QStringLiteral("Totals"));
    query.rbQuery->setChecked(true);
    // The dialog is never shown, so isVisible would be false for each of its parts. isHidden tells
    // whether this group box was itself hidden by the choice of kind.
    EXPECT_TRUE(query.gbTable->isHidden());
    query.cbDatabaseName->setEditText(sampleDb);
    query.memoSQL->setPlainText(QStringLiteral("SELECT nope FROM customers"));
    query.accept();
    EXPECT_NE(query.result(), QDialog::Accepted);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("nope"))) << messages.last().toStdString();
    // The one data set counted is the table made above. The refused query must have been taken out
    // again, or each failed attempt would leave a broken data set in the report.
    EXPECT_EQ(report->StoredDataSets().size(), 1);
    // The same dialog goes on after the refusal: correcting the statement and accepting again is
    // enough, with the name and the database still in place.
    query.memoSQL->setPlainText(QStringLiteral("SELECT country, count(*) AS n FROM customers GROUP BY country"));
    query.accept();
    EXPECT_EQ(query.result(), QDialog::Accepted);
    EXPECT_EQ(report->StoredDataSets().size(), 2);

    // Names must be new identifiers.
    TfrmEditDS dup(report, nullptr);
    dup.edName->setText(QStringLiteral("orders"));
    dup.accept();
    // The fixture's data set is named "Orders", so names are compared without regard to case.
    EXPECT_EQ(messages.last(), QStringLiteral("A data set named \"orders\" already exists."));
    dup.edName->setText(QStringLiteral("two words"));
    dup.accept();
    EXPECT_NE(dup.result(), QDialog::Accepted);
}

// Takes one JSON data set through a wrong path, a right one, a shorter one and a nested one, then
// reads XML the same way. The file has a single order with two lines, so the record count tells at
// which level the rows were taken.
TEST_F(Structure, DataSourceEditorReadsJsonAndXmlByAPath)
{
    QTemporaryDir tmp;
    QFile json(tmp.filePath(QStringLiteral("orders.json")));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"orders": [{"id": 7, "lines": [{"sku": "A"}, {"sku": "B"}]}]})");
    json.close();
    TfrmEditDS dlg(report, nullptr);
    dlg.edName->setText(QStringLiteral("Lines"));
    dlg.rbJson->setChecked(true);
    EXPECT_FALSE(dlg.gbTree->isHidden());
    EXPECT_TRUE(dlg.gbQuery->isHidden());
    dlg.cbDatabaseName->setEditText(json.fileName());
    // The step "lnes" is misspelt on purpose. The file itself reads well, so the message must come
    // from following the path and has to name the step that leads nowhere.
    dlg.edPath->setText(QStringLiteral("$.orders[*].lnes[*]"));
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("'lnes'"))) << messages.last().toStdString();
    dlg.edPath->setText(QStringLiteral("$.orders[*].lines[*]"));
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << messages.join('\n').toStdString();
    auto* lines = qobject_cast<TJsonDataSet*>(dlg.DataSet());
    ASSERT_TRUE(lines);
    // Each line of each order is a row: the one order holds A and B, which makes 2.
    EXPECT_EQ(lines->RecordCount(), 2);
    EXPECT_EQ(lines->Owner(), report);

    // Reopened: JSON, its path shown; changed to another path.
    TfrmEditDS again(report, lines);
    EXPECT_TRUE(again.rbJson->isChecked());
    EXPECT_EQ(again.edPath->text(), QStringLiteral("$.orders[*].lines[*]"));
    again.edPath->setText(QStringLiteral("$.orders[*]"));
    again.accept();
    // The editor changed the object it was opened on, so the pointer from the first dialog still
    // serves and shows the new path. The rows are now the orders themselves, and there is one.
    EXPECT_EQ(lines->Path(), QStringLiteral("$.orders[*]"));
    EXPECT_EQ(lines->RecordCount(), 1);
    // Nested rows: the lines under each order, numbered by the order they lie in.
    TfrmEditDS nested(report, lines);
    EXPECT_TRUE(nested.edMasterPath->text().isEmpty());
    // With a master path set, the row path is read from each master and no longer from the root,
    // which is why it is written without "$.".
    nested.edMasterPath->setText(QStringLiteral("$.orders[*]"));
    nested.edPath->setText(QStringLiteral("lines[*]"));
    nested.accept();
    ASSERT_EQ(nested.result(), QDialog::Accepted) << messages.join('\n').toStdString();
    EXPECT_EQ(lines->MasterPath(), QStringLiteral("$.orders[*]"));
    EXPECT_EQ(lines->RecordCount(), 2);
    ASSERT_TRUE(lines->FindField(QStringLiteral("master_row")));
    // The number is the order's position counted from 1, not its id, which is 7 in this file. Both
    // rows lie in the first order and so carry 1.
    EXPECT_EQ(lines->FindField(QStringLiteral("master_row"))->AsInteger(), 1);

    QFile xml(tmp.filePath(QStringLiteral("orders.xml")));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<orders><order id='1'/><order id='2'/></orders>");
    xml.close();
    TfrmEditDS x(report, nullptr);
    x.edName->setText(QStringLiteral("XmlOrders"));
    x.rbXml->setChecked(true);
    x.cbDatabaseName->setEditText(xml.fileName());
    x.edPath->setText(QStringLiteral("//order"));
    x.accept();
    ASSERT_EQ(x.result(), QDialog::Accepted) << messages.join('\n').toStdString();
    EXPECT_TRUE(qobject_cast<TXmlDataSet*>(x.DataSet()));
    EXPECT_EQ(x.DataSet()->RecordCount(), 2);
}

// The list works on its own copy of the parameters: what is typed stays in the dialog while other
// rows are chosen, and the report is written only by an accept that finds nothing wrong.
TEST_F(Structure, ParameterListDeclaresChangesAndDeletesParameters)
{
    auto* since = new TBxrParameter(report);
    since->SetName(QStringLiteral("Since"));
    since->SetParamType(ptDate);
    // It needs no fields or rows here. Its name is used twice: as an entry in the list of choices
    // and later as a name a parameter may not take.
    auto* countries = new TMemDataSet(report);   // a data set the report stores
    countries->SetName(QStringLiteral("Countries"));
    TfrmBxrParameterList dlg(report);
    ASSERT_EQ(dlg.lbParameters->count(), 1);
    EXPECT_EQ(dlg.edName->text(), QStringLiteral("Since"));
    // The row in the type list equals the value of the enum, so the list must keep the enum's
    // order.
    EXPECT_EQ(dlg.cbType->currentIndex(), int(ptDate));
    EXPECT_EQ(dlg.cbType->currentText(), QStringLiteral("date"));

    dlg.AddParameter();
    dlg.edName->setText(QStringLiteral("Country"));
    dlg.edCaption->setText(QStringLiteral("Country of the customers"));
    dlg.edDefault->setText(QStringLiteral("France"));
    // At least 1 and not 0, because the first row is not a data set's name.
    ASSERT_GE(dlg.cbChoices->findText(QStringLiteral("Countries")), 1);
    dlg.cbChoices->setCurrentIndex(dlg.cbChoices->findText(QStringLiteral("Countries")));
    // Leaving the new parameter's row must keep what was typed for it, since the fields now show
    // Since and are about to be overwritten with that one's default.
    dlg.lbParameters->setCurrentRow(0);
    dlg.edDefault->setText(QStringLiteral("last week"));
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_FALSE(messages.isEmpty());
    // The message names the parameter at fault, which matters because the check covers the whole
    // list and not just the row on display.
    EXPECT_EQ(messages.last(), QStringLiteral("Parameter \"Since\": 'last week' is not a date (yyyy-mm-dd)"));
    EXPECT_EQ(report->Parameters().size(), 1) << "nothing written while the dialog refuses";
    dlg.edDefault->setText(QStringLiteral("2024-01-01"));
    dlg.lbParameters->setCurrentRow(1);
    // Parameters and data sets share one set of names, compared without regard to case, so
    // "countries" collides with the data set Countries.
    dlg.edName->setText(QStringLiteral("countries"));
    dlg.accept();
    EXPECT_EQ(messages.last(), QStringLiteral("The name \"countries\" is taken."));
    dlg.edName->setText(QStringLiteral("Country"));
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << messages.join('\n').toStdString();
    ASSERT_EQ(report->Parameters().size(), 2);
    // The parameter that was there before is changed in place: the pointer taken at the start sees
    // the new default.
    EXPECT_EQ(since->DefaultValue(), QStringLiteral("2024-01-01"));
    const TBxrParameter* country = report->FindParameter(QStringLiteral("Country"));
    ASSERT_TRUE(country);
    EXPECT_EQ(country->Caption(), QStringLiteral("Country of the customers"));
    EXPECT_EQ(country->ChoicesDataSet(), QStringLiteral("Countries"));

    TfrmBxrParameterList again(report);
    again.lbParameters->setCurrentRow(0);
    // Takes the entry out of the dialog's list; the report is looked at only after accept.
    again.DeleteParameter();
    again.accept();
    ASSERT_EQ(report->Parameters().size(), 1);
    EXPECT_EQ(report->Parameters().first()->Name(), QStringLiteral("Country"));
}

// Starts one server for the whole suite, because starting it for each test would be slow, and
// keeps the reason in whyNot when that does not work. Each test looks at that text first and is
// skipped if there is one, so a machine without PostgreSQL does not fail the run.
class PostgresEditor : public Structure {
protected:
    static void SetUpTestSuite()
    {
        server = new bxr_test::PostgresServer;
        // An empty answer means success. Any text stops the setup here, before tables are made on
        // a server that is not running.
        whyNot = bxr_test::StartAsConnection(*server, QStringLiteral("pgdialogs"));
        if (!whyNot.isEmpty()) return;
        // The result goes into whyNot as well, so a failing statement also skips the tests. Bolt
        // has id 1 and Anchor id 2: order by id and order by name differ, which lets a test see
        // whether the index is used.
        whyNot = server->Exec({QStringLiteral("CREATE TABLE parts (id int4 PRIMARY KEY, name varchar(20))"),
                               QStringLiteral("CREATE INDEX parts_by_name ON parts (name)"),
                               QStringLiteral("INSERT INTO parts VALUES (1, 'Bolt'), (2, 'Anchor')")});
    }
    static void TearDownTestSuite()
    {
        // The named connection goes before the server it leads to. This runs also when the start
        // failed, since the server object was created before that.
        TDatabase::Remove(QStringLiteral("pgdialogs"));
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running at all, so the tests need no check of
        // their own.
        if (!whyNot.isEmpty()) GTEST_SKIP() << whyNot.toStdString();
    }
    static bxr_test::PostgresServer* server;
    static QString whyNot;
};
bxr_test::PostgresServer* PostgresEditor::server = nullptr;
QString PostgresEditor::whyNot;

// Uses the server through its connection name alone, as a report would, first for a table and then
// for a statement that must not get through.
TEST_F(PostgresEditor, ConnectionsListTablesIndexesAndQueriesRunReadOnly)
{
    TfrmEditDS dlg(report, nullptr);
    EXPECT_GE(dlg.cbDatabaseName->findText(QStringLiteral("pgdialogs")), 0);
    dlg.edName->setText(QStringLiteral("Parts"));
    dlg.cbDatabaseName->setEditText(QStringLiteral("pgdialogs"));
    dlg.ListTables();
    dlg.cbTableName->setCurrentIndex(dlg.cbTableName->findText(QStringLiteral("parts")));
    EXPECT_GE(dlg.cbIndexName->findText(QStringLiteral("parts_by_name")), 1);
    dlg.cbIndexName->setCurrentIndex(dlg.cbIndexName->findText(QStringLiteral("parts_by_name")));
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << messages.join('\n').toStdString();
    TDataSet* parts = dlg.DataSet();
    // Anchor has the higher id, so it comes first only if the rows are really read in the order of
    // parts_by_name.
    EXPECT_EQ(parts->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Anchor"));
    // The data set keeps the connection's name and not what is behind it, so the report can be
    // used wherever a connection of that name exists.
    EXPECT_EQ(qobject_cast<TSqlTable*>(parts)->DatabaseName(), QStringLiteral("pgdialogs"));

    // A statement that writes is refused by the read-only transaction.
    TfrmEditDS writer(report, nullptr);
    writer.edName->setText(QStringLiteral("Sneaky"));
    writer.rbQuery->setChecked(true);
    writer.cbDatabaseName->setEditText(QStringLiteral("pgdialogs"));
    // RETURNING makes the statement give back rows as a query does, so it is not turned away
    // merely for having no result. What stops it is that nothing may be written.
    writer.memoSQL->setPlainText(QStringLiteral("DELETE FROM parts RETURNING id"));
    writer.accept();
    EXPECT_NE(writer.result(), QDialog::Accepted);
    QSqlQuery count(TDatabase::Connect(QStringLiteral("pgdialogs")));
    ASSERT_TRUE(count.exec(QStringLiteral("SELECT count(*) FROM parts")) && count.next());
    // Counted straight on the connection, outside the editor: both rows are still there, so the
    // refusal came before any lasting effect.
    EXPECT_EQ(count.value(0).toInt(), 2);
}

// ---- wizard -------------------------------------------------------------------------------------

struct Wizard : Structure {
    // Owned by the report and made anew for each test. The tests also pass it to SetDataSet before
    // preparing the report.
    TSqlQuery* lines = nullptr;
    void SetUp() override
    {
        // Its four columns are order_id, product, quantity and unit_price, in that order. Tests
        // rely on it when they tick "the last two fields" or take row 0 of a list of fields.
        lines = new TSqlQuery(report);
        lines->SetName(QStringLiteral("Lines"));
        lines->SetDatabaseName(sampleDb);
        lines->SetSQL(QStringLiteral("SELECT o.id AS order_id, p.name AS product, l.quantity, l.unit_price "
                                     "FROM order_lines l JOIN orders o ON o.id = l.order_id "
                                     "JOIN products p ON p.id = l.product_id ORDER BY o.id, l.line_no"));
        lines->Open();
        // The fixture's pointer is dead from here on, and the report's list must be filled again
        // at once so that it does not go on naming the deleted data set.
        delete orders;   // the sample database's query is the only data set
        report->FillDSList();
    }
    // Looks at the first band of the given type. A missing band and a band without elements both
    // give an empty list, so a test that needs the difference has to ask for the band itself.
    QStringList names(TBandType type) const
    {
        QStringList out;
        const int i = report->GetIndexBand(type);
        if (i >= 0)
            for (TBxrControl* c : report->GetBand(i)->Elements()) out << c->DisplayName();
        return out;
    }
};

// The blank type needs no further choices, so the first step is also the last. The title band
// added beforehand shows that Generate replaces what the report had.
TEST_F(Wizard, BlankReportOnStepOneGivesTheNewReportBands)
{
    report->AddBand(btReportTitle, true);
    TfrmBxrWizard w(report);
    EXPECT_EQ(w.LastStep(), 1);
    // One button has two duties: on the last step it creates the report, on the steps before it
    // cancels. Its caption tells which, and so does Cancelled() after the click.
    EXPECT_EQ(w.btnCancel->text(), QStringLiteral("&Create"));
    // The wizard is never shown, so the question is whether the box would be visible if the wizard
    // were.
    EXPECT_FALSE(w.rgReportStyle->isVisibleTo(&w));
    w.btnCancel->click();
    ASSERT_FALSE(w.Cancelled());
    // Create only closes the wizard; the bands are laid out by this separate call, which needs the
    // printable width.
    w.Generate(680);
    QList<TBandType> types;
    for (TBxrBand* b : report->Bands()) types << b->BandType();
    EXPECT_EQ(types, QList<TBandType>({btPageHeader, btDetail, btPageFooter}));
}

// The report already has data, so the four steps do not include one for choosing a data source;
// without data the same type has five.
TEST_F(Wizard, NavigationAndCancelAsksBeforeAborting)
{
    TfrmBxrWizard w(report);
    w.rbTypes[1]->setChecked(true);
    EXPECT_EQ(w.LastStep(), 4);
    EXPECT_EQ(w.lblStep->text(), QStringLiteral("Step 1 of 4  "));
    EXPECT_FALSE(w.btnBack->isEnabled());
    w.Next();
    w.Next();
    EXPECT_EQ(w.Step(), 3);
    EXPECT_TRUE(w.btnBack->isEnabled());
    EXPECT_EQ(w.btnCancel->text(), QStringLiteral("&Cancel"));
    answerYes = false;
    w.btnCancel->click();
    // Cancelled() reads true here although the question was answered with "no": it turns false
    // only through Create. Whether the wizard is still open is shown by the result and by Next
    // working afterwards.
    EXPECT_TRUE(w.Cancelled());
    EXPECT_EQ(w.result(), 0);   // still open
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("BxrWizard is not complete.")));
    w.Next();
    EXPECT_EQ(w.btnCancel->text(), QStringLiteral("&Create"));
    EXPECT_FALSE(w.btnNext->isEnabled());
}

// The three levels form a chain in which a level can be ticked only while the one above it is.
TEST_F(Wizard, GroupLevelsEnableEachOther)
{
    TfrmBxrWizard w(report);
    ASSERT_EQ(w.Expressions().first(), QStringLiteral("Lines.order_id"));
    EXPECT_FALSE(w.cbGroup[1]->isEnabled());
    // click() is used and not setChecked, because only a click raises the clicked signal as a user
    // would.
    w.cbGroup[0]->click();
    EXPECT_TRUE(w.cbGroupBy[0]->isEnabled());
    // one click, one level: the next is offered, not ticked
    EXPECT_TRUE(w.cbGroup[1]->isEnabled());
    EXPECT_FALSE(w.cbGroup[1]->isChecked());
    w.cbGroup[1]->click();
    EXPECT_TRUE(w.cbGroup[1]->isChecked());
    EXPECT_TRUE(w.cbGroup[2]->isEnabled());
    EXPECT_FALSE(w.cbGroup[2]->isChecked());
    w.cbGroup[2]->click();
    w.cbGroup[0]->click();   // off: the deeper levels with it
    EXPECT_FALSE(w.cbGroup[1]->isChecked());
    EXPECT_FALSE(w.cbGroup[1]->isEnabled());
    EXPECT_FALSE(w.cbGroup[2]->isChecked());
    EXPECT_FALSE(w.cbGroup[2]->isEnabled());
}

// Column 3 of the field list is meant for the user, so none of the enum's names, which start with
// "ft", may show there.
TEST_F(Wizard, FieldTypesShowInTheUsersWords)
{
    TfrmBxrWizard w(report);
    ASSERT_GT(w.lvFields->topLevelItemCount(), 0);
    QStringList types;
    for (int i = 0; i < w.lvFields->topLevelItemCount(); ++i) types << w.lvFields->topLevelItem(i)->text(3);
    for (const QString& t : types) EXPECT_FALSE(t.startsWith(QLatin1String("ft"))) << t.toStdString();
    EXPECT_EQ(FriendlyTypeName(0, ftString), QStringLiteral("Text"));
    EXPECT_EQ(FriendlyTypeName(0, ftDate), QStringLiteral("Date"));
    EXPECT_EQ(FriendlyTypeName(0, ftCurrency), QStringLiteral("Money"));
    // The first argument picks the language: 0 gives the English words and 3 the German ones.
    EXPECT_EQ(FriendlyTypeName(3, ftInteger), QStringLiteral("Ganzzahl"));
}

// Columns take the printable width in proportion to their fields' display widths, captions
// stand over their values, totals under the column they total (two in one band and column one
// under the other), the group header says its field and shows its value: nothing passes the
// right margin, on a narrow page or a wide one, columnar or tabular.
TEST_F(Wizard, ColumnsAndTotalsFitThePrintableWidth)
{
    // Type is the index of the report kind, width the printable width handed to Generate, and
    // fields how many of the query's last columns are ticked. The pair 1100 and 2 leaves quantity
    // and unit_price on a wide page; 260 and 4 squeezes all four into a narrow one.
    const struct {
        int type, width, fields;
    } cases[] = {{1, 680, 4}, {1, 1100, 2}, {1, 260, 4}, {2, 300, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 width %2").arg(c.type).arg(c.width).toStdString());
        // The same report serves each case. That works because Generate puts new bands in place of
        // the previous case's.
        TfrmBxrWizard w(report);
        w.rbTypes[c.type]->setChecked(true);
        for (int i = 0; i < w.lvFields->topLevelItemCount(); ++i)
            w.lvFields->topLevelItem(i)->setCheckState(
                0, i >= w.lvFields->topLevelItemCount() - c.fields ? Qt::Checked : Qt::Unchecked);   // the last ones
        w.cbGroup[0]->click();
        // Grouping is by product even where product is not a ticked column, as in the case with
        // two fields.
        w.cbGroupBy[0]->setCurrentIndex(w.cbGroupBy[0]->findText(QStringLiteral("Lines.product")));
        w.Next();
        w.Next();
        w.Next();
        // The last argument decides the band: the two totals for Lines.product go to that group's
        // footer and the one for "End Of Report" to the summary. Both group totals are of
        // quantity, so they compete for the same column.
        w.SetCalculation(1, QStringLiteral("Lines.quantity"), int(ctSum), QStringLiteral("Lines.product"));
        w.SetCalculation(2, QStringLiteral("Lines.quantity"), int(ctHighest), QStringLiteral("Lines.product"));
        w.SetCalculation(3, QStringLiteral("Lines.unit_price"), int(ctSum), QStringLiteral("End Of Report"));
        w.Generate(c.width);
        for (TBxrBand* b : report->Bands())
            for (TBxrControl* e : b->Elements()) {
                EXPECT_GE(e->Left(), 0) << e->DisplayName().toStdString();
                EXPECT_LE(e->Left() + e->Width(), c.width) << e->DisplayName().toStdString() << " in band "
                                                          << int(b->BandType());
            }
        TBxrBand* detail = report->GetBand(report->GetIndexBand(btDetail));
        // Only expressions are entered, so any other element in the detail band is left out of the
        // comparison.
        QHash<QString, TBxrControl*> column;   // value element by expression
        for (TBxrControl* e : detail->Elements())
            if (auto* x = qobject_cast<TBxrExpression*>(e)) column.insert(x->Expression(), x);
        // Quantity is the third of four columns and at least the last two are ticked, so it is
        // present in each case.
        ASSERT_TRUE(column.contains(QStringLiteral("Lines.quantity")));
        TBxrControl* quantity = column.value(QStringLiteral("Lines.quantity"));
        TBxrControl* price = column.value(QStringLiteral("Lines.unit_price"));
        // whole numbers print as they are: "@N " would give the quantity decimals (3.00)
        EXPECT_EQ(qobject_cast<TBxrExpression*>(quantity)->Format(), QString());
        if (c.type == 1) {
            // the first column starts at the left, the last ends at the right margin
            int left = c.width, right = 0;
            for (TBxrControl* v : column) {
                left = qMin(left, v->Left());
                right = qMax(right, v->Left() + v->Width());
            }
            // The columns fill the width except for 2 at either side: at width 680 they run from 2
            // to 678.
            EXPECT_EQ(left, 2);
            EXPECT_EQ(right, c.width - 2);
            // widths follow the display widths: the product (a long text) is wider than the quantity
            if (c.fields >= 3)
                EXPECT_GT(column.value(QStringLiteral("Lines.product"))->Width(), quantity->Width());
            // each caption over its value
            TBxrBand* header = report->GetBand(report->GetIndexBand(btPageHeader));
            // Captions and values are compared by index, so there must be as many of one as of the
            // other, in the same order.
            ASSERT_EQ(header->Elements().size(), column.size());
            for (int i = 0; i < header->Elements().size(); ++i) {
                EXPECT_EQ(header->Elements()[i]->Left(), detail->Elements()[i]->Left());
                EXPECT_EQ(header->Elements()[i]->Width(), detail->Elements()[i]->Width());
            }
        }
        // the totals under their columns, right-aligned as numbers are, one under the other
        TBxrBand* gh = report->GetBand(report->GetIndexBand(btGroupHeader));
        // The footer is reached through the header's link and not by searching for a footer band,
        // so the link is put to use as well.
        TBxrBand* gf = report->GetBand(gh->LinkedBand());
        ASSERT_EQ(gf->Elements().size(), 2);
        for (TBxrControl* total : gf->Elements()) {
            EXPECT_EQ(total->Left(), quantity->Left());
            EXPECT_EQ(total->Width(), quantity->Width());
            EXPECT_EQ(total->Alignment(), taRightJustify);
        }
        // The second total starts no higher than the bottom of the first, and the next check makes
        // sure the footer is tall enough to hold both, or the lower one would be cut off.
        EXPECT_GE(gf->Elements()[1]->Top(), gf->Elements()[0]->Top() + gf->Elements()[0]->Height());
        EXPECT_LE(gf->Elements()[1]->Top() + gf->Elements()[1]->Height(), gf->Height());
        TBxrBand* summary = report->GetBand(report->GetIndexBand(btReportSummary));
        ASSERT_EQ(summary->Elements().size(), 1);
        if (price) EXPECT_EQ(summary->Elements()[0]->Left(), price->Left());
        // the group header: its field's caption, then its value beside it
        ASSERT_EQ(gh->Elements().size(), 2);
        // The caption is the bare field name with a colon, without the data set in front of it.
        EXPECT_EQ(gh->Elements()[0]->DisplayName(), QStringLiteral("product:"));
        EXPECT_GE(gh->Elements()[1]->Left(), gh->Elements()[0]->Left() + gh->Elements()[0]->Width());
        EXPECT_EQ(qobject_cast<TBxrExpression*>(gh->Elements()[1])->Expression(), QStringLiteral("Lines.product"));
    }
    // and the generated report runs
    report->SetDataSet(lines);
    report->Prepare();
    EXPECT_GT(report->GetNumPages(), 0);
}

// ---- the wizard's data for a report that has none ---------------------------------------------

struct WizardData : Structure {
    QTemporaryDir files;
    // Each test starts with a report that has no data and with no remembered data files, so the
    // list of sources holds only what the test puts there itself.
    void SetUp() override
    {
        IsolatedSettingsDir();
        QSettings(QSettings::UserScope, QLatin1String(kBxSettingsOrganization), QLatin1String(kBxSettingsApplication))
            .clear();
        // Stands in for the file dialog. It reads nextFile at the moment of the click, so a test
        // sets the path first and then presses the button.
        TfrmBxrWizard::OtherFileHook() = [this](QWidget*) { return nextFile; };
        delete orders;   // no data at all
        report->FillDSList();
    }
    // The hook is shared by all wizards and holds this fixture's address, so it must not outlast
    // the test.
    void TearDown() override { TfrmBxrWizard::OtherFileHook() = nullptr; }
    // An existing file of that name is replaced. The file object closes as the function ends, so
    // the bytes are on disk before the caller uses the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Reads the path stored behind each entry and not its label, so entries can be compared with
    // absolute paths.
    QStringList sources(const TfrmBxrWizard& w) const
    {
        QStringList out;
        for (int i = 0; i < w.lbSources->count(); ++i) out << w.lbSources->item(i)->data(Qt::UserRole).toString();
        return out;
    }
    QString nextFile;
};

// A report without data: the wizard offers the recent data files, makes the chosen table a
// data set of the report, lists its fields, and the report it lays out runs over it. Back and
// on again keeps that data set; another table replaces it; cancelling takes it out again.
TEST_F(WizardData, TheWizardMakesTheDataSetOfAReportWithoutData)
{
    AddRecentDataFile(sampleDb);
    AddRecentDataFile(files.filePath(QStringLiteral("gone.csv")));   // no longer there: not offered
    {
        TfrmBxrWizard w(report);
        ASSERT_TRUE(w.AsksForData());
        EXPECT_TRUE(sources(w).contains(QFileInfo(sampleDb).absoluteFilePath()));
        EXPECT_FALSE(sources(w).contains(files.filePath(QStringLiteral("gone.csv"))));
        w.ChooseSource(sampleDb);
        w.rbTypes[1]->setChecked(true);
        // One more than the four steps of a report that has data, because choosing the source
        // takes step 2.
        EXPECT_EQ(w.LastStep(), 5);
        w.Next();
        ASSERT_EQ(w.nbWizard->currentWidget()->objectName(), QStringLiteral("DataSource"));
        EXPECT_TRUE(w.cbTable->isVisibleTo(&w));
        // A database offers its tables, so the path to the rows, which is for files such as JSON,
        // stays out of sight.
        EXPECT_FALSE(w.edRows->isVisibleTo(&w));
        w.cbTable->setCurrentIndex(w.cbTable->findText(QStringLiteral("customers")));
        w.Next();
        ASSERT_EQ(w.Step(), 3);
        TDataSet* made = w.MadeDataSet();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->Name(), QStringLiteral("customers"));
        // The data set is made when the data step is left and not at the end, because the next
        // steps need its fields.
        EXPECT_EQ(report->DataSources(), TDataSetList({made}));
        ASSERT_GT(w.lvFields->topLevelItemCount(), 2);
        EXPECT_EQ(w.lvFields->topLevelItem(0)->text(0), QStringLiteral("customers"));
        EXPECT_EQ(w.Expressions().first().section(QLatin1Char('.'), 0, 0), QStringLiteral("customers"));
        w.Back();
        w.Next();
        // The pointer itself is compared: going back and on again without a new choice must not
        // build the data set a second time, or choices that refer to it would be lost.
        EXPECT_EQ(w.MadeDataSet(), made);   // the same choice: the same data set
        w.Back();
        w.cbTable->setCurrentIndex(w.cbTable->findText(QStringLiteral("products")));
        w.Next();
        // Exactly one data set remains, so customers was removed when products took its place.
        ASSERT_EQ(report->DataSources().size(), 1);
        EXPECT_EQ(report->DataSources().first()->Name(), QStringLiteral("products"));
        answerYes = true;
        w.btnCancel->click();   // cancel, and yes, abandon the wizard
        EXPECT_TRUE(w.Cancelled());
        EXPECT_TRUE(report->DataSources().isEmpty());
        // Looked up among the report's components too, since a data set merely missing from the
        // list would still be stored and would block its name.
        EXPECT_FALSE(report->FindComponent(QStringLiteral("products")));
    }
    TfrmBxrWizard w(report);
    w.rbTypes[1]->setChecked(true);
    w.Next();
    // No source was chosen in this second wizard. The database must already be selected from the
    // remembered files, or there would be no table "orders" to find.
    w.cbTable->setCurrentIndex(w.cbTable->findText(QStringLiteral("orders")));
    while (w.Step() < w.LastStep()) w.Next();
    w.btnCancel->click();   // Create
    ASSERT_FALSE(w.Cancelled());
    w.Generate(680);
    ASSERT_TRUE(w.MadeDataSet());
    // Generate itself makes the new data set the one the report runs over, so Prepare can follow
    // at once.
    EXPECT_EQ(report->DataSet(), w.MadeDataSet());
    report->Prepare();
    EXPECT_GT(report->GetNumPages(), 0);
}

// "Other file..." takes SQLite, CSV, JSON and XML files: each becomes a data set of its kind
// with its rows (a JSON file's rows path offered, a CSV file's ';' found), and the file is
// offered again the next time.
TEST_F(WizardData, AnotherFileOfEachKindBecomesADataSet)
{
    // A record count of -1 means it is not checked, which is used where the rows come from the
    // shipped samples. The small files written here have two rows each.
    const struct {
        QString file;
        const char* className;
        QString rows;   // the path offered
        int records;
    } cases[] = {
        {sampleDb, "TSqlTable", QString(), -1},
        {write(QStringLiteral("stock list.csv"), "sku;name;qty\nP1;Tent;3\nP2;Mat;10\n"), "TCsvDataSet", QString(), 2},
        {QStringLiteral(BXR_SOURCE_DIR "/examples/data/web-orders.json"), "TJsonDataSet", QStringLiteral("$.orders[*]"), -1},
        {write(QStringLiteral("parts.xml"), "<parts><part id=\"1\"><name>Bolt</name></part>"
                                            "<part id=\"2\"><name>Nut</name></part></parts>"),
         "TXmlDataSet", QString(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        TfrmBxrWizard w(report);
        w.rbTypes[1]->setChecked(true);
        w.Next();
        nextFile = c.file;
        w.btnOtherFile->click();
        ASSERT_EQ(w.lbSources->currentItem()->data(Qt::UserRole).toString(), QFileInfo(c.file).absoluteFilePath());
        // A path is offered for the JSON file only. For XML the field stays empty and the rows are
        // found all the same, as the count of 2 shows.
        EXPECT_EQ(w.edRows->text(), c.rows);
        w.Next();
        ASSERT_EQ(w.Step(), 3) << messages.join(QLatin1Char('\n')).toStdString();
        TDataSet* made = w.MadeDataSet();
        ASSERT_TRUE(made);
        // Drops the namespace before comparing: in "Bxr::TSqlTable" the last colon is at 4, so the
        // text from 5 on is taken. A name without a colon gives -1 + 1 = 0 and is compared whole.
        EXPECT_STREQ(made->metaObject()->className() + QByteArray(made->metaObject()->className()).lastIndexOf(':') + 1,
                     c.className);
        if (c.records >= 0) EXPECT_EQ(made->RecordCount(), c.records);
        EXPECT_GT(made->FieldCount(), 1);
        answerYes = true;
        // Cancelling empties the report again, which the next case needs: with a data set left
        // over its wizard would not ask for one.
        w.btnCancel->click();
        EXPECT_TRUE(report->DataSources().isEmpty());
    }
    // The file stays remembered even though its wizard was cancelled.
    EXPECT_TRUE(RecentDataFiles().contains(QFileInfo(cases[1].file).absoluteFilePath()));
    TfrmBxrWizard again(report);
    EXPECT_TRUE(sources(again).contains(QFileInfo(cases[3].file).absoluteFilePath()));
    // A data set's name has to be an identifier: the space becomes an underscore, and a name that
    // starts with a digit gets "Data" in front.
    EXPECT_EQ(UniqueDataSetName(report, QStringLiteral("stock list")), QStringLiteral("stock_list"));
    EXPECT_EQ(UniqueDataSetName(report, QStringLiteral("2024")), QStringLiteral("Data2024"));
}

// Nothing chosen, a file that does not open, a rows path that is wrong: said, the wizard stays
// on its data step, and the report has no data set.
TEST_F(WizardData, ADataSourceThatDoesNotOpenIsSaidAndLeavesNothing)
{
    TfrmBxrWizard w(report);
    w.rbTypes[1]->setChecked(true);
    w.Next();
    // Row -1 clears the selection, so Next finds no source at all.
    w.lbSources->setCurrentRow(-1);
    w.Next();
    EXPECT_EQ(w.Step(), 2);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), QStringLiteral("Choose a data source in the list, or another file."));
    // Both files exist, so the failure comes from reading them: one breaks off before its JSON is
    // complete, the other has no bytes.
    for (const QString& file : {write(QStringLiteral("broken.json"), "{\"orders\": [ {\"a\": 1}, ]"),
                                write(QStringLiteral("empty.db"), "")}) {
        SCOPED_TRACE(file.toStdString());
        messages.clear();
        nextFile = file;
        w.btnOtherFile->click();
        w.Next();
        EXPECT_EQ(w.Step(), 2);
        // Choosing the file and pressing Next together give one message, not one each, and the
        // list was cleared before so that nothing older is counted.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_FALSE(w.MadeDataSet());
        EXPECT_TRUE(report->DataSources().isEmpty());
    }
    nextFile = QStringLiteral(BXR_SOURCE_DIR "/examples/data/web-orders.json");
    w.btnOtherFile->click();
    // The file is good this time and only the path is wrong, its bracket being left open.
    w.edRows->setText(QStringLiteral("$.orders[*"));
    messages.clear();
    w.Next();
    EXPECT_EQ(w.Step(), 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("The data set cannot be opened:"))) << messages.first().toStdString();
    EXPECT_TRUE(report->DataSources().isEmpty());
}

// Master and detail over two data sets of the report: the link guessed from the names
// (Lines.order_id to Orders.id), the master's fields on the detail band, the detail's on a
// sub-detail band indented under each record with its captions in a sub-detail header, a total
// of a detail field under its column; the report prints each order's lines under it.
TEST_F(WizardData, MasterAndDetailPrintEachRecordsRowsUnderIt)
{
    // Hides the fixture's pointer of the same name, whose data set SetUp has deleted. It belongs
    // to the outer owner and not to the report, yet the report finds it when the list is filled.
    auto* orders = new TMemDataSet(&owner);
    orders->SetName(QStringLiteral("Orders"));
    orders->AddFieldDef(QStringLiteral("id"), ftInteger);
    orders->AddFieldDef(QStringLiteral("customer"), ftString, 20);
    // Order 2 gets no lines below, so the printed text must show what happens to a record without
    // details. Both sets are filled in key order.
    for (const auto& [id, who] : {std::pair{1, "Ann"}, std::pair{2, "Bob"}, std::pair{3, "Cy"}})
        orders->AppendRecord({Variant(id), Variant(QLatin1String(who))});
    orders->Open();
    auto* items = new TMemDataSet(&owner);
    items->SetName(QStringLiteral("Lines"));
    items->AddFieldDef(QStringLiteral("order_id"), ftInteger);
    items->AddFieldDef(QStringLiteral("product"), ftString, 20);
    items->AddFieldDef(QStringLiteral("amount"), ftInteger);
    for (const auto& [order, product, amount] : {std::tuple{1, "Pen", 5}, std::tuple{1, "Ink", 7}, std::tuple{3, "Pad", 11}})
        items->AppendRecord({Variant(order), Variant(QLatin1String(product)), Variant(amount)});
    items->Open();
    report->FillDSList();
    TfrmBxrWizard w(report);
    EXPECT_FALSE(w.AsksForData());
    w.rbTypes[1]->setChecked(true);
    w.Next();
    EXPECT_TRUE(w.gbDetail->isVisibleTo(&w));
    // With two data sets the choice of a detail is offered but not taken by itself;
    // SetMasterDetail below switches it on.
    EXPECT_FALSE(w.gbDetail->isChecked());
    w.SetMasterDetail(QStringLiteral("Orders"), QStringLiteral("Lines"));
    EXPECT_EQ(w.cbMasterKey->currentText(), QStringLiteral("id"));
    EXPECT_EQ(w.cbDetailKey->currentText(), QStringLiteral("order_id"));
    for (int i = 0; i < w.lvFields->topLevelItemCount(); ++i) {
        // Column 0 holds the data set and column 2 the field, and both are needed because a field
        // name alone may occur in either set.
        const QString name = w.lvFields->topLevelItem(i)->text(0) + QLatin1Char('.') + w.lvFields->topLevelItem(i)->text(2);
        w.lvFields->topLevelItem(i)->setCheckState(0, name == QLatin1String("Lines.order_id") ? Qt::Unchecked : Qt::Checked);
    }
    w.Next();
    w.Next();
    w.SetCalculation(1, QStringLiteral("Lines.amount"), int(ctSum), QStringLiteral("End Of Report"));
    w.btnCancel->click();
    ASSERT_FALSE(w.Cancelled());
    constexpr int width = 500;
    // The width is kept in a constant because the right edge is checked against it below: no
    // column may end beyond 498.
    w.Generate(width);
    EXPECT_EQ(report->DataSet(), orders);
    TBxrBand* sub = report->FindBand(btSubDetail);
    TBxrBand* subHeader = report->FindBand(btSubDetailHeader);
    ASSERT_TRUE(sub && subHeader);
    EXPECT_EQ(sub->DataSetName(), QStringLiteral("Lines"));
    EXPECT_EQ(subHeader->DataSetName(), QStringLiteral("Lines"));
    // The left side is a field of the detail's own data set and so goes unqualified; the right
    // side names the master's data set with its field.
    EXPECT_EQ(sub->MasterLink(), QStringLiteral("order_id = Orders.id"));
    QStringList detailValues, subValues;
    for (TBxrControl* e : report->FindBand(btDetail)->Elements()) detailValues << qobject_cast<TBxrExpression*>(e)->Expression();
    for (TBxrControl* e : sub->Elements()) subValues << qobject_cast<TBxrExpression*>(e)->Expression();
    EXPECT_EQ(detailValues, QStringList({"Orders.id", "Orders.customer"}));
    EXPECT_EQ(subValues, QStringList({"Lines.product", "Lines.amount"}));
    ASSERT_EQ(subHeader->Elements().size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(subHeader->Elements()[i]->Left(), sub->Elements()[i]->Left());
        // The columns start at 20 or further right, which sets the lines off from the record above
        // them.
        EXPECT_GE(sub->Elements()[i]->Left(), 20);   // indented under the record
        EXPECT_LE(sub->Elements()[i]->Left() + sub->Elements()[i]->Width(), width - 2);
    }
    // value(0) gives null when the summary is empty, so a missing total fails the next check
    // instead of reading past the end.
    TBxrControl* total = report->FindBand(btReportSummary)->Elements().value(0);
    ASSERT_TRUE(total);
    EXPECT_EQ(total->Left(), sub->Elements()[1]->Left());
    // printed: each order, then its lines; the sum of all lines at the end
    report->Prepare();
    QStringList texts;
    // Reads the printed text back from the recorded drawing of each page. Returning true keeps the
    // enumeration going to the last record.
    for (const auto& page : report->Pages())
        page->Metafile->EnumerateRecords([&texts](const TMetafileRecord& r, const TMetafileHandleTable&) {
            if (r.IsText()) texts << r.Text().Text.trimmed();
            return true;
        });
    const QString printed = texts.join(QLatin1Char('|'));
    // The captions product and amount come once for each order that has lines, and Bob's order,
    // which has none, prints neither lines nor captions.
    EXPECT_TRUE(printed.contains(QStringLiteral("1|Ann|product|amount|Pen|5|Ink|7|2|Bob|3|Cy|product|amount|Pad|11")))
        << printed.toStdString();
    // The sum runs over all orders and does not start again with each one: 5 + 7 + 11 = 23.
    EXPECT_TRUE(printed.contains(QStringLiteral("|23"))) << printed.toStdString();
}

// From the data step: a database's second table as the rows under each record; the link is
// found (order_lines.order_id to orders.id) and both read sorted by their keys.
TEST_F(WizardData, TheDataStepTakesADetailTable)
{
    TfrmBxrWizard w(report);
    w.rbTypes[1]->setChecked(true);
    w.Next();
    w.ChooseSource(sampleDb);
    w.cbTable->setCurrentIndex(w.cbTable->findText(QStringLiteral("orders")));
    w.cbDetailTable->setCurrentIndex(w.cbDetailTable->findText(QStringLiteral("order_lines")));
    w.Next();
    ASSERT_EQ(w.Step(), 3) << messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(w.MadeDetailDataSet());
    // Choosing a detail table in the data step is enough: the box on the next step is ticked and
    // both keys are filled in.
    EXPECT_TRUE(w.gbDetail->isChecked());
    EXPECT_EQ(w.cbMasterKey->currentText(), QStringLiteral("id"));
    EXPECT_EQ(w.cbDetailKey->currentText(), QStringLiteral("order_id"));
    while (w.Step() < w.LastStep()) w.Next();
    w.btnCancel->click();
    w.Generate(680);
    auto* detail = qobject_cast<TSqlQuery*>(w.MadeDetailDataSet());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->Name(), QStringLiteral("order_lines"));
    // The detail is made as a query and not as a table so that it can be sorted by its link field.
    // The names are quoted because they come from the database as they are.
    EXPECT_EQ(detail->SQL(), QStringLiteral("SELECT * FROM \"order_lines\" ORDER BY \"order_id\""));
    EXPECT_EQ(report->FindBand(btSubDetail)->MasterLink(), QStringLiteral("order_id = orders.id"));
    EXPECT_EQ(report->DataSet(), w.MadeDataSet());
    report->Prepare();   // the merge refuses data out of order
    EXPECT_GT(report->GetNumPages(), 1);
    // a cancelled wizard takes both data sets out again
    TComponent other;
    // A new report is needed because the first one now has data, and its wizard would no longer
    // ask for any.
    auto* fresh = new TBxReport(&other);
    {
        TfrmBxrWizard again(fresh);
        again.rbTypes[1]->setChecked(true);
        again.Next();
        again.ChooseSource(sampleDb);
        again.cbDetailTable->setCurrentIndex(again.cbDetailTable->findText(QStringLiteral("order_lines")));
        again.Next();
        // Both data sets are in the report as soon as the data step is left, so cancelling has two
        // to remove.
        ASSERT_EQ(fresh->DataSources().size(), 2);
        answerYes = true;
        again.btnCancel->click();
    }
    EXPECT_TRUE(fresh->DataSources().isEmpty());
}

// Lays out two types in four styles each, all eight on the same report one after the other, so
// every layout has to clear away the one before it. The differences between the styles sit in the
// expected values below.
TEST_F(Wizard, EveryTypeAndStyleLaysOutTitleFooterGroupsAndTotals)
{
    for (int type = 1; type <= 2; ++type) {
        for (int style = 0; style < 4; ++style) {
            SCOPED_TRACE(QStringLiteral("type %1 style %2").arg(type).arg(style).toStdString());
            TfrmBxrWizard w(report);
            w.rbTypes[type]->setChecked(true);
            w.rbStyles[style]->setChecked(true);
            w.cbGroup[0]->click();
            w.cbGroupBy[0]->setCurrentIndex(0);
            w.Next();
            w.Next();
            w.Next();
            // The third argument is the kind of total and the last one where it ends: at a group,
            // at the page or with the report. That place decides both the band and when the total
            // starts again.
            w.SetCalculation(1, QStringLiteral("Lines.quantity"), int(ctSum), QStringLiteral("Lines.order_id"));
            w.SetCalculation(2, QStringLiteral("Lines.quantity"), int(ctCount), QStringLiteral("End Of Page"));
            w.SetCalculation(3, QStringLiteral("Lines.unit_price"), int(ctHighest), QStringLiteral("End Of Report"));
            w.btnCancel->click();
            ASSERT_FALSE(w.Cancelled());
            w.Generate(680);
            // Page footer: the date except in style 1, then the page number, or in styles 2 and 3
            // "Page n of m" as one expression.
            QStringList footer = names(btPageFooter);
            // Style 1 has the page number and the total, which makes 2; the other styles also have
            // the date, which makes 3.
            EXPECT_EQ(footer.size(), (style == 1 ? 1 : 2) + 1);   // + the page total
            TBxrBand* pf = report->GetBand(report->GetIndexBand(btPageFooter));
            // The date comes first where there is one, so the page number is at index 1, and at 0
            // in style 1.
            TBxrControl* pageElement = pf->Elements()[style == 1 ? 0 : 1];
            // Centred in styles 1 and 2, at the right in styles 0 and 3.
            EXPECT_EQ(pageElement->Alignment(), style == 2 || style == 1 ? taCenter : taRightJustify);
            if (style < 2) {
                const auto* pageNo = qobject_cast<TBxrSysData*>(pageElement);
                ASSERT_TRUE(pageNo);
                EXPECT_EQ(pageNo->SysData(), sdPageNo);
            } else {
                const auto* pageOf = qobject_cast<TBxrExpression*>(pageElement);
                ASSERT_TRUE(pageOf);
                EXPECT_EQ(pageOf->Expression(), QStringLiteral("'Page ' + STR(PageNo) + ' of ' + STR(PageCount)"));
            }
            // The group and its header; the calculations in their bands with their reset types.
            TBxrBand* gh = report->GetBand(report->GetIndexBand(btGroupHeader));
            ASSERT_TRUE(gh);
            EXPECT_EQ(gh->Expression(), QStringLiteral("Lines.order_id"));
            EXPECT_EQ(gh->Elements().value(0)->DisplayName(), QStringLiteral("order_id:"));   // its field
            TBxrBand* gf = report->GetBand(gh->LinkedBand());
            ASSERT_EQ(gf->Elements().size(), 1);
            auto* sum = qobject_cast<TBxrExpression*>(gf->Elements()[0]);
            EXPECT_EQ(sum->Calculation()->CalcType(), ctSum);
            // A group's total has to start again after each group; with another reset type the
            // footer would show a running sum.
            EXPECT_EQ(sum->Calculation()->ResetType(), rtEndGroup);
            // The page total is added after the style's own elements, so it is the last one in the
            // footer.
            auto* pageCount = qobject_cast<TBxrExpression*>(pf->Elements().last());
            ASSERT_TRUE(pageCount);
            EXPECT_EQ(pageCount->Calculation()->ResetType(), rtEndPage);
            EXPECT_EQ(names(btReportSummary), QStringList({"Lines.unit_price"}));
            TBxrControl* title = report->GetBand(report->GetIndexBand(btReportTitle))->Elements().first();
            EXPECT_EQ(title->Height(), 35);
            EXPECT_EQ(title->Font()->Size(), 14);
            EXPECT_EQ(title->Font()->Color(),
                      style == 0       ? clBlack
                          : style == 1 ? clYellow
                          : style == 2 ? clMaroon
                                       : clNavy);
            // And the report runs.
            report->OpenStoredDataSets();
            report->SetDataSet(lines);
            report->Prepare();
            ASSERT_GT(report->GetNumPages(), 0);
            if (style > 1) {
                // the count is known on the first page: the report runs in two passes by itself
                const QString first = QStringLiteral("Page 1 of %1").arg(report->GetNumPages());
                QStringList texts;
                report->Pages().first()->Metafile->EnumerateRecords(
                    [&texts](const TMetafileRecord& r, const TMetafileHandleTable&) {
                        if (r.IsText()) texts << r.Text().Text;
                        return true;
                    });
                EXPECT_TRUE(texts.contains(first)) << texts.join(QLatin1Char('|')).toStdString();
            }
        }
    }
}


// The sub-detail dialog: the data sets the band may print (not the report's own), its master,
// a link composed from the two fields or typed, checked against the data before it is written;
// the data set's header and footer follow the band.
TEST_F(Structure, SubDetailDialogBindsTheDataSetAndLinkAndRefusesAFieldThatIsNotThere)
{
    // Belongs to the outer owner beside the report. It has no rows, which is enough, because the
    // dialog checks names of fields and not data.
    auto* lines = new TMemDataSet(&owner);
    lines->SetName(QStringLiteral("Lines"));
    lines->AddFieldDef(QStringLiteral("OrderNo"), ftInteger);
    lines->AddFieldDef(QStringLiteral("Product"), ftString, 30);
    lines->Open();
    report->SetDataSet(orders);
    report->FillDSList();
    // Both bands start with a data set that does not exist. The name "Old" is thus a mark: as long
    // as it is there, the dialog has written nothing.
    TBxrBand* sub = report->AddSubDetailBand(btSubDetail, QStringLiteral("Old"));
    TBxrBand* footer = report->AddSubDetailBand(btSubDetailFooter, QStringLiteral("Old"));

    TfrmBxrSubDetail dlg(sub);
    EXPECT_EQ(dlg.cbDataSet->findText(QStringLiteral("Orders")), -1) << "the detail band prints it";
    dlg.cbDataSet->setCurrentIndex(dlg.cbDataSet->findText(QStringLiteral("Lines")));
    // The master was not chosen by the test; the dialog fills in the report's own data set.
    EXPECT_EQ(dlg.cbMaster->currentText(), QStringLiteral("Orders"));
    dlg.cbField->setCurrentIndex(dlg.cbField->findText(QStringLiteral("OrderNo")));
    dlg.cbMasterField->setCurrentIndex(dlg.cbMasterField->findText(QStringLiteral("OrderNo")));
    // The text is put together from the two fields, with the master's data set in front of its
    // field. It can be typed over, as the next lines do.
    EXPECT_EQ(dlg.edLink->text(), QStringLiteral("OrderNo = Orders.OrderNo"));
    dlg.edLink->setText(QStringLiteral("OrderNo = Orders.Number"));
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), QStringLiteral("Data set \"Orders\" has no field \"Number\"."));
    EXPECT_EQ(sub->DataSetName(), QStringLiteral("Old")) << "nothing written while the dialog refuses";
    // A single name without "=" and a master's field cannot be read as a link, so this is refused
    // for its form, before any field is looked up.
    dlg.edLink->setText(QStringLiteral("OrderNo"));
    dlg.accept();
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("The link does not read: 'OrderNo' is no pair")));
    dlg.edLink->setText(QStringLiteral("OrderNo = Orders.OrderNo"));
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << messages.join('\n').toStdString();
    EXPECT_EQ(sub->DataSetName(), QStringLiteral("Lines"));
    EXPECT_EQ(sub->MasterLink(), QStringLiteral("OrderNo = Orders.OrderNo"));
    // The footer was never touched in the dialog. It has to follow the band, or it would go on
    // belonging to a data set that nothing prints.
    EXPECT_EQ(footer->DataSetName(), QStringLiteral("Lines"));

    // Opened again it shows the link; the query form needs a query that takes a master's field.
    TfrmBxrSubDetail again(sub);
    EXPECT_TRUE(again.rbKeys->isChecked());
    EXPECT_EQ(again.cbField->currentText(), QStringLiteral("OrderNo"));
    EXPECT_EQ(again.edLink->text(), QStringLiteral("OrderNo = Orders.OrderNo"));
    // The other way to link: the detail's query itself takes a field of the master. Lines is a
    // memory data set without a query, so the choice is refused and the old link stays.
    again.rbQuery->setChecked(true);
    again.accept();
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("The query of data set \"Lines\" takes no field")));
    EXPECT_EQ(sub->MasterLink(), QStringLiteral("OrderNo = Orders.OrderNo"));
}


// The data tree shows a data set a sub-detail band prints under its master, after the master's
// fields; its own fields drag as before, its node drags nothing.
TEST_F(Structure, ExplorerShowsASubDetailsDataSetUnderItsMaster)
{
    FakeWindow window;
    window.report = report;
    auto* lines = new TMemDataSet(&owner);
    lines->SetName(QStringLiteral("Lines"));
    lines->AddFieldDef(QStringLiteral("OrderNo"), ftInteger);
    lines->Open();
    report->SetDataSet(orders);
    report->FillDSList();
    TBxrBand* sub = report->AddSubDetailBand(btSubDetail, QStringLiteral("Lines"), QStringLiteral("OrderNo = Orders.OrderNo"));
    TfrmBxrExplorer explorer(report, &window, nullptr);
    // Two data sets but one node at the top, because Lines is shown under Orders for as long as
    // the band links them.
    ASSERT_EQ(explorer.tvDataSources->topLevelItemCount(), 1);
    QTreeWidgetItem* master = explorer.tvDataSources->topLevelItem(0);
    EXPECT_EQ(master->text(0), QStringLiteral("Orders"));
    ASSERT_EQ(master->childCount(), 4);   // OrderNo, Customer, Amount, and the Lines node
    QTreeWidgetItem* nested = master->child(3);
    EXPECT_EQ(nested->text(0), QStringLiteral("Lines"));
    ASSERT_EQ(nested->childCount(), 1);
    EXPECT_EQ(explorer.tvDataSources->MimeFor(nested), nullptr);
    // Nesting changes only where the field is shown: what is dragged is still its own data set and
    // name, without the master's.
    std::unique_ptr<QMimeData> field(explorer.tvDataSources->MimeFor(nested->child(0)));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->data(QLatin1String(kBxMimeField)), QByteArray("Lines.OrderNo"));
    // Without the band both stand side by side again.
    report->DeleteBand(int(report->Bands().indexOf(sub)));
    // The data tree is filled again by hand here, since the band was deleted in the report
    // directly. The nesting comes from the bands at that moment, so both sets are back at the top
    // level.
    explorer.FillDataTree();
    EXPECT_EQ(explorer.tvDataSources->topLevelItemCount(), 2);
}

}   // namespace
