// The element dialogs opened from a designer window: what they change shows in the window at once.
#include "../DesignerFixture.h"
#include "DialogTestUtil.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "designer/dialogs/DataSourceDialog.h"
#include "designer/dialogs/GroupsDialog.h"
#include "designer/dialogs/SubReportDialog.h"
#include "designer/dialogs/Wizard.h"
#include "designer/dialogs/WizardData.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlDataSet.h"
#include "platform/graphics/Metafile.h"
#include "report/SubReport.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Bxr;

class DialogsInWindow : public DesignerWindow {};

// The explorer left open is open with its tree in the next window, not an empty panel.
TEST_F(DialogsInWindow, AnExplorerLeftOpenComesBackWithItsContents)
{
    w->show();
    w->btnBxrExplorer->click();   // as the user opens it
    ASSERT_TRUE(w->dkExplorer->widget());
    w.reset();   // saves the workspace
    TfrmReportDesigner again;
    again.show();
    again.SetReport(report);
    EXPECT_FALSE(again.dkExplorer->isHidden());
    EXPECT_TRUE(again.dkExplorer->widget()) << "the panel came back empty";
    EXPECT_TRUE(again.btnBxrExplorer->isChecked());
    again.SetReport(nullptr);
}

TEST_F(DialogsInWindow, TheStatusBarShowsThePlaceAndSizeSetInTheSizesDialog)
{
    TBxrControl* c = add(btDetail, 10, 2, 50, 20);
    select(c);
    EXPECT_EQ(w->pnlControl->text(), QStringLiteral("(L:10,T:2),(W:50,H:20)"));
    QTest::mouseClick(view(btDetail), Qt::RightButton, {}, QPoint(30, 10));
    AnswerNextDialog([](QDialog* d) {
        auto* left = d->findChild<QLineEdit*>(QStringLiteral("edLeft"));
        ASSERT_TRUE(left);
        left->setText(QStringLiteral("40"));
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    w->pmBxrControl->findChild<QAction*>(QStringLiteral("miSizes"))->trigger();
    w->pmBxrControl->hide();
    EXPECT_EQ(c->Left(), 40);
    EXPECT_EQ(w->pnlControl->text(), QStringLiteral("(L:40,T:2),(W:50,H:20)"));
}

// Each dialog opens with its first field focused: the user types at once.
TEST_F(DialogsInWindow, TheFirstFieldOfEachDialogHasTheFocus)
{
    TBxrControl* label = add(btDetail, 10, 2, 50, 20);
    const struct {
        const char* field;
        std::function<void()> open;
    } cases[] = {
        {"edDisplayName", [&] { QTest::mouseDClick(view(btDetail), Qt::LeftButton, {}, QPoint(20, 10)); }},
        {"edName", [&] { EditReportDataSet(report, nullptr, w.get()); }},
        {"edTop",
         [&] {
             select(label);
             DesignerDialogs().EditSizes({label}, w.get());
         }},
    };
    for (const auto& c : cases) {
        QString focused = QStringLiteral("(no dialog)");
        AnswerNextDialog([&focused](QDialog* d) {
            QTimer::singleShot(50, d, [&focused, d] {
                focused = d->focusWidget() ? d->focusWidget()->objectName() : QStringLiteral("(none)");
                d->reject();
            });
        });
        c.open();
        EXPECT_EQ(focused, QLatin1String(c.field));
    }
    (void)label;
}

// Behind the groups dialog and the wizard the page keeps its bands drawn; a change the dialog
// makes still shows when it closes.
TEST_F(DialogsInWindow, BandsStayDrawnBehindTheGroupsDialogAndTheWizard)
{
    const int sections = int(w->Sections().size());
    ASSERT_GT(sections, 0);
    for (QToolButton* open : {w->btnGroups, w->btnWizardReport}) {
        int shown = -1;
        AnswerNextDialog([&](QDialog* d) {
            shown = int(w->Sections().size());
            d->reject();
        });
        click(open);
        EXPECT_EQ(shown, sections) << open->objectName().toStdString();
        EXPECT_EQ(int(w->Sections().size()), sections);
    }
}

// The wizard of a new report makes its data set: the explorer's data tree shows it at once, the
// report runs over it, and the saved file keeps it.
TEST_F(DialogsInWindow, TheWizardOfANewReportBringsItsDataIntoTheWindow)
{
    const QString db = QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db");
    AddRecentDataFile(db);
    ASSERT_TRUE(report->DataSources().isEmpty());
    w->btnBxrExplorer->click();
    auto* tree = w->dkExplorer->findChild<QTreeWidget*>(QStringLiteral("tvDataSources"));
    ASSERT_TRUE(tree);
    answer = TfrmReportDesigner::saDiscard;
    bool answered = false;
    AnswerNextDialog([&](QDialog* d) {
        auto* wiz = qobject_cast<TfrmBxrWizard*>(d);
        ASSERT_TRUE(wiz);
        wiz->rbTypes[1]->setChecked(true);
        wiz->Next();
        wiz->ChooseSource(db);
        wiz->cbTable->setCurrentIndex(wiz->cbTable->findText(QStringLiteral("customers")));
        while (wiz->Step() < wiz->LastStep()) wiz->Next();
        answered = true;
        wiz->btnCancel->click();   // Create
    });
    click(w->btnWizardReport);
    ASSERT_TRUE(answered);
    ASSERT_EQ(report->DataSources().size(), 1);
    EXPECT_EQ(report->DataSet(), report->DataSources().first());
    EXPECT_FALSE(tree->findItems(QStringLiteral("customers"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    report->Prepare();
    EXPECT_GT(report->GetNumPages(), 0);
    QTemporaryDir dir;
    nextFileName = dir.filePath(QStringLiteral("customers.bxr"));
    w->SaveReportTo(nextFileName);
    TComponent other;
    auto* again = new TBxReport(&other);
    again->LoadReport(nextFileName);
    again->FillDSList();
    ASSERT_EQ(again->DataSources().size(), 1);
    EXPECT_EQ(again->DataSources().first()->Name(), QStringLiteral("customers"));
}

// A report kept inside a sub-report opens in a designer window of its own, and comes back from
// it, with what was done there, when that window closes (asking for no file).
TEST_F(DialogsInWindow, TheReportKeptInASubReportIsEditedInADesignerOfItsOwn)
{
    auto* sub = report->GetBand(report->GetIndexBand(btDetail))->AddElement<TBxrSubReport>();
    TBxReport kept;
    kept.SetName(QStringLiteral("Kept"));
    sub->EmbeddedReport()->SetText(TBxrSubReport::ReportText(&kept));
    TfrmSubReport dlg(0);
    dlg.FillFrom(sub);
    ASSERT_TRUE(dlg.btnEditEmbedded->isEnabled());
    bool opened = false;
    AnswerNextDialog([&](QDialog* d) {
        auto* inner = qobject_cast<TfrmReportDesigner*>(d);
        ASSERT_TRUE(inner);
        opened = true;
        ASSERT_TRUE(inner->Report());
        EXPECT_EQ(inner->Report()->Name(), QStringLiteral("Kept"));
        inner->Report()->AddBand(btReportSummary);
        d->close();
    });
    dlg.EditEmbedded();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(dlg.EmbeddedText().contains(QStringLiteral("btReportSummary"))) << dlg.EmbeddedText().toStdString();
}

// The window given another report shows that report in its explorer, not the one before (which
// the host may free at once).
TEST_F(DialogsInWindow, AnotherReportHasItsOwnExplorer)
{
    w->btnBxrExplorer->click();
    ASSERT_TRUE(w->dkExplorer->widget());
    TComponent otherOwner;
    auto* other = new TBxReport(&otherOwner);
    auto* sales = new TMemDataSet(other);
    sales->SetName(QStringLiteral("Sales"));
    sales->AddFieldDef(QStringLiteral("region"), ftString, 10);
    sales->Open();
    other->FillDSList();
    w->SetReport(other);
    delete report;   // the host frees the report it no longer designs
    report = nullptr;
    auto* tree = w->dkExplorer->findChild<QTreeWidget*>(QStringLiteral("tvDataSources"));
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->findItems(QStringLiteral("Sales"), Qt::MatchExactly).isEmpty());
    QTest::qWait(700);   // the explorer's watch runs over the report it shows
    w->SetReport(nullptr);
}

// Master and detail put together in the window: the band menu adds a sub-detail band for the
// lines, its dialog links them to the orders, the band menu adds its footer; the report then
// prints each order with its own lines and their total.
TEST_F(DialogsInWindow, ASubDetailMadeFromTheBandMenuAndItsDialogPrintsEachOrdersLines)
{
    const QString db = QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db");
    auto* orders = new TSqlQuery(report);
    orders->SetName(QStringLiteral("Orders"));
    orders->SetDatabaseName(db);
    orders->SetSQL(QStringLiteral("SELECT id FROM orders WHERE id <= 2 ORDER BY id"));
    auto* lines = new TSqlQuery(report);
    lines->SetName(QStringLiteral("Lines"));
    lines->SetDatabaseName(db);
    lines->SetSQL(QStringLiteral("SELECT order_id, line_no, quantity FROM order_lines WHERE order_id <= 2 "
                                 "ORDER BY order_id, line_no"));
    report->SetDataSet(orders);
    auto* order = band(btDetail)->AddElement<TBxrExpression>();
    order->SetDisplayName(QStringLiteral("'Order ' + STR(Orders.id)"));
    order->SetBounds(0, 0, 300, 18);
    w->ReCreateBands();
    const auto fromMenu = [&](TBxrBand* on, const QString& action) {
        QTest::mouseClick(view(on), Qt::RightButton, {}, QPoint(300, 10));
        QAction* a = w->pmBxrControl->findChild<QAction*>(action);
        const bool enabled = a && a->isEnabled() && a->isVisible();
        if (enabled) a->trigger();
        w->pmBxrControl->hide();
        return enabled;
    };
    ASSERT_TRUE(fromMenu(band(btDetail), QStringLiteral("miAddBand%1").arg(int(btSubDetail))));
    TBxrBand* sub = band(btSubDetail);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->DataSetName(), QStringLiteral("Lines"));
    EXPECT_FALSE(fromMenu(band(btDetail), QStringLiteral("miSubDetail"))) << "only on a sub-detail band";
    bool answered = false;
    AnswerNextDialog([&](QDialog* d) {
        auto* cbField = d->findChild<QComboBox*>(QStringLiteral("cbField"));
        auto* cbMasterField = d->findChild<QComboBox*>(QStringLiteral("cbMasterField"));
        ASSERT_TRUE(cbField && cbMasterField);
        cbField->setCurrentIndex(cbField->findText(QStringLiteral("order_id")));
        cbMasterField->setCurrentIndex(cbMasterField->findText(QStringLiteral("id")));
        answered = true;
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    ASSERT_TRUE(fromMenu(sub, QStringLiteral("miSubDetail")));
    ASSERT_TRUE(answered);
    EXPECT_EQ(sub->MasterLink(), QStringLiteral("order_id = Orders.id"));
    ASSERT_TRUE(fromMenu(sub, QStringLiteral("miAddBand%1").arg(int(btSubDetailFooter))));
    TBxrBand* footer = band(btSubDetailFooter);
    ASSERT_TRUE(footer);
    auto* line = band(btSubDetail)->AddElement<TBxrExpression>();
    line->SetDisplayName(QStringLiteral("'line ' + STR(Lines.line_no) + ': ' + STR(Lines.quantity)"));
    line->SetBounds(0, 0, 300, 18);
    auto* total = footer->AddElement<TBxrExpression>();
    total->SetDisplayName(QStringLiteral("Lines.quantity"));
    total->SetBounds(0, 0, 300, 18);
    total->Calculation()->SetCalcType(ctSum);

    report->Prepare();
    QStringList texts;
    for (const TPageInfo* p : report->Pages()) {
        p->Metafile->EnumerateRecords([&texts](const TMetafileRecord& r, const TMetafileHandleTable&) {
            if (r.IsText()) texts << r.Text().Text;
            return true;
        });
    }
    QStringList expected;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bxr_subdetail_e2e"));
        check.setDatabaseName(db);
        ASSERT_TRUE(check.open());
        for (int id = 1; id <= 2; ++id) {
            expected << QStringLiteral("Order %1").arg(id);
            QSqlQuery rows(check);
            rows.exec(QStringLiteral("SELECT line_no, quantity FROM order_lines WHERE order_id = %1 ORDER BY line_no").arg(id));
            int sum = 0;
            while (rows.next()) {
                expected << QStringLiteral("line %1: %2").arg(rows.value(0).toInt()).arg(rows.value(1).toInt());
                sum += rows.value(1).toInt();
            }
            expected << QString::number(sum);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bxr_subdetail_e2e"));
    EXPECT_EQ(texts.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
}
