// The explorer beside a real designer window: every change of the report's structure made in the
// window shows in the report tree at once.
#include "../DesignerFixture.h"

#include "designer/DesignerHooks.h"
#include "designer/dialogs/Explorer.h"

#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace Bxr;

namespace {

// The report as the tree should show it: per band, its element names.
QList<QStringList> reportShape(TBxReport* report)
{
    QList<QStringList> shape;
    for (TBxrBand* b : report->Bands()) {
        QStringList names;
        for (TBxrControl* c : b->Elements()) names << c->DisplayName();
        shape << names;
    }
    return shape;
}

QList<QStringList> treeShape(const TfrmBxrExplorer* explorer)
{
    QList<QStringList> shape;
    for (int b = 0; b < explorer->tvReport->topLevelItemCount(); ++b) {
        QTreeWidgetItem* node = explorer->tvReport->topLevelItem(b);
        QStringList names;
        for (int e = 0; e < node->childCount(); ++e) names << node->child(e)->text(0);
        shape << names;
    }
    return shape;
}

// Every element node still stands for the element at its code.
bool allNodesCurrent(const TfrmBxrExplorer* explorer)
{
    for (int b = 0; b < explorer->tvReport->topLevelItemCount(); ++b) {
        QTreeWidgetItem* node = explorer->tvReport->topLevelItem(b);
        for (int e = 0; e < node->childCount(); ++e)
            if (!explorer->IsCurrentNode(node->child(e))) return false;
    }
    return true;
}

}   // namespace

class ExplorerInWindow : public DesignerWindow {
protected:
    void SetUp() override
    {
        DesignerWindow::SetUp();
        a = add(btDetail, 10, 2);
        a->SetDisplayName(QStringLiteral("a"));
        b = add(btDetail, 100, 2);
        b->SetDisplayName(QStringLiteral("b"));
        w->Changed();
        click(w->btnBxrExplorer);
        explorer = w->findChild<TfrmBxrExplorer*>();
        ASSERT_TRUE(explorer && explorer->isVisible());
        ASSERT_EQ(treeShape(explorer), reportShape(report));
    }
    TBxrControl* a = nullptr;
    TBxrControl* b = nullptr;
    TfrmBxrExplorer* explorer = nullptr;
};

// Each command changes the structure through the window; the tree must follow before any timer
// of the explorer's own could fire.
TEST_F(ExplorerInWindow, EveryChangeOfStructureShowsInTheTreeAtOnce)
{
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"delete",
         [&] {
             select(a);
             QTest::keyClick(view(btDetail), Qt::Key_Delete);
         }},
        {"undo", [&] { click(w->btnUndo); }},
        {"redo", [&] { click(w->btnRedo); }},
        {"undo again", [&] { click(w->btnUndo); }},
        {"cut",
         [&] {
             select(report->GetBand(report->GetIndexBand(btDetail))->Elements().last());
             click(w->btnCut);
         }},
        {"paste", [&] { click(w->btnPaste); }},
        {"palette insert",
         [&] {
             click(w->PaletteButtons[0]);
             click(view(btPageHeader), QPoint(40, 10));
         }},
        {"group added and applied",
         [&] {
             QTimer::singleShot(0, [] {
                 QWidget* d = QApplication::activeModalWidget();
                 ASSERT_TRUE(d);
                 d->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
                 d->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
             });
             click(w->btnGroups);
         }},
    };
    for (const Step& step : steps) {
        const int bands = int(report->Bands().size());
        step.run();
        EXPECT_EQ(treeShape(explorer), reportShape(report)) << step.what;
        EXPECT_TRUE(allNodesCurrent(explorer)) << step.what;
        if (std::string(step.what) == "group added and applied") {
            EXPECT_EQ(report->Bands().size(), bands + 2);
        }
    }
}
