// The sub-report dialog, opened by double-click on the element: the report file, the
// parameters it declares, bindings with their expressions, and a copy kept inside.
#include "designer/dialogs/SubReportDialog.h"
#include "DialogTestUtil.h"
#include "designer/PropertyGrid.h"
#include "report/SubReport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Gives each test a temporary folder with lines.txt in it and an outer report whose sub-report
// element names that file by a relative path. Customer is already bound to an expression and Since
// is declared but unbound, so the tests have one binding to keep and one to add.
struct SubReportDialog : ::testing::Test, TDialogFixture {
    QTemporaryDir dir;
    TBxrSubReport* sub = nullptr;

    SubReportDialog()
    {
        // An inner report beside the outer report's file, declaring two parameters.
        QFile inner(dir.filePath(QStringLiteral("lines.txt")));
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(inner.open(QIODevice::WriteOnly));
        inner.write("object Lines: TBxReport\n"
                    "  object Customer: TBxrParameter\n    ParamType = ptInteger\n  end\n"
                    "  object Since: TBxrParameter\n    ParamType = ptDate\n    DefaultValue = '2024-01-01'\n  end\n"
                    "end\n");
        // Closing flushes the text to disk, so the dialog reads the whole report and not a part
        // still held in the buffer.
        inner.close();
        // Only the folder of this name matters: lines.txt is looked up beside it. The outer file
        // itself is not written.
        report->SetFileName(dir.filePath(QStringLiteral("outer.bxr")));
        sub = detail()->AddElement<TBxrSubReport>();
        sub->SetDisplayName(QStringLiteral("Lines"));
        sub->SetFileName(QStringLiteral("lines.txt"));
        sub->Parameters()->Add(QStringLiteral("Customer=Orders.OrderNo"));
    }
    static void setCell(QTableWidget* t, int row, int column, const QString& text)
    {
        // A cell nobody has filled has no item, and item() then gives null, so one is put in
        // first. The table owns it from then on.
        if (!t->item(row, column)) t->setItem(row, column, new QTableWidgetItem);
        t->item(row, column)->setText(text);
    }
};

TEST_F(SubReportDialog, DoubleClickOpensItAndItWritesTheFileAndTheBindingsBack)
{
    // Without this flag a dialog that never opened would skip all the checks in the lambda
    // unnoticed.
    bool opened = false;
    // The answer has to be set up before EditProperties, since the dialog has been opened and
    // closed by the time that call returns.
    AnswerNextDialog([&](QDialog* d) {
        opened = true;
        auto* dlg = qobject_cast<TfrmSubReport*>(d);
        // A failed ASSERT leaves only the lambda, so the checks after EditProperties still run.
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->edFileName->text(), QStringLiteral("lines.txt"));
        EXPECT_EQ(dlg->Declared(), (QStringList{QStringLiteral("Customer"), QStringLiteral("Since")}));
        EXPECT_TRUE(dlg->lblDeclared->text().contains(QStringLiteral("Since (Date)")));
        ASSERT_EQ(dlg->tblParameters->rowCount(), 1);
        EXPECT_EQ(dlg->tblParameters->item(0, 1)->text(), QStringLiteral("Orders.OrderNo"));

        // Add offers the parameter not bound yet.
        dlg->btnAdd->click();
        ASSERT_EQ(dlg->tblParameters->rowCount(), 2);
        // Customer is taken, so Since is the one left. Its expression is still empty, which is
        // what the first OK is refused for.
        EXPECT_EQ(dlg->tblParameters->item(1, 0)->text(), QStringLiteral("Since"));
        // Refused: no expression; then a name the report does not declare; then one that does not parse.
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        // The name is misspelt on purpose while the expression is a valid one, so the name alone
        // can be the reason for the refusal.
        setCell(dlg->tblParameters, 1, 0, QStringLiteral("Snice"));
        setCell(dlg->tblParameters, 1, 1, QStringLiteral("'2024-06-01'"));
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        setCell(dlg->tblParameters, 1, 0, QStringLiteral("Since"));
        setCell(dlg->tblParameters, 1, 1, QStringLiteral("Orders.Nope +"));
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        setCell(dlg->tblParameters, 1, 1, QStringLiteral("'2024-06-01'"));
        // The fourth OK finds a declared name and an expression that parses, so the dialog closes
        // and EditProperties returns true.
        dlg->btnOK->click();
    });
    EXPECT_TRUE(sub->EditProperties(true));
    EXPECT_TRUE(opened);
    // Three refusals give one message each and the accepted OK gives none. This is an ASSERT
    // because messages[1] is read next.
    ASSERT_EQ(messages.size(), 3) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[1].contains(QStringLiteral("Customer, Since"))) << messages[1].toStdString();
    // The quotes belong to the expression: they make the date a text literal, so they must survive
    // the way back to the element.
    EXPECT_EQ(sub->Parameters()->List(),
              (QStringList{QStringLiteral("Customer=Orders.OrderNo"), QStringLiteral("Since='2024-06-01'")}));
    EXPECT_EQ(sub->FileName(), QStringLiteral("lines.txt"));
    EXPECT_FALSE(sub->IsEmbedded());
}

TEST_F(SubReportDialog, KeepsACopyInsideAndAMissingFileIsSaidInTheDialog)
{
    // This dialog is driven directly, without being run: FillFrom loads it from the element and
    // WriteTo stores its state back.
    TfrmSubReport dlg(0);
    dlg.FillFrom(sub);
    EXPECT_FALSE(dlg.rbEmbedded->isEnabled()) << "nothing kept inside yet";
    dlg.EmbedFile();
    EXPECT_TRUE(dlg.rbEmbedded->isChecked());
    EXPECT_TRUE(dlg.EmbeddedText().contains(QStringLiteral("object Since: TBxrParameter")));
    // Edited in a designer of its own: what it does there stays in the copy.
    EXPECT_TRUE(dlg.btnEditEmbedded->isEnabled());
    // The hook is static and shared by every report, so the old one is kept and put back after the
    // click. Otherwise later tests would run this lambda.
    const auto designer = TBxReport::DesignerWindowProc;
    TBxReport::DesignerWindowProc = [](TBxReport* inner) {
        EXPECT_TRUE(inner->KeptByHolder());
        auto* region = new TBxrParameter(inner);
        region->SetName(QStringLiteral("Region"));
    };
    dlg.btnEditEmbedded->click();
    TBxReport::DesignerWindowProc = designer;
    EXPECT_TRUE(dlg.EmbeddedText().contains(QStringLiteral("object Region: TBxrParameter")));
    EXPECT_EQ(dlg.Declared(),
              (QStringList{QStringLiteral("Customer"), QStringLiteral("Since"), QStringLiteral("Region")}));
    dlg.WriteTo(sub);
    EXPECT_TRUE(sub->IsEmbedded());
    // The copy stays when the file goes.
    QFile::remove(dir.filePath(QStringLiteral("lines.txt")));
    // A second dialog, filled after the file is gone, can get the three names only from the copy
    // stored in the element.
    TfrmSubReport again(0);
    again.FillFrom(sub);
    EXPECT_TRUE(again.rbEmbedded->isChecked());
    EXPECT_EQ(again.Declared().size(), 3);
    // Back to the file, which is not there any more: the dialog says so, and keeps the binding.
    again.rbFile->setChecked(true);
    EXPECT_TRUE(again.Declared().isEmpty());
    EXPECT_TRUE(again.ReadProblem().contains(QStringLiteral("does not exist"))) << again.ReadProblem().toStdString();
    EXPECT_TRUE(again.lblDeclared->text().contains(QStringLiteral("lines.txt")));
    again.WriteTo(sub);
    EXPECT_FALSE(sub->IsEmbedded());
    // The binding outlives a file that cannot be read, although no declared name is left to match
    // it.
    EXPECT_EQ(sub->Parameters()->List(), QStringList{QStringLiteral("Customer=Orders.OrderNo")});
    again.EmbedFile();
    // This is the only message of the test. Switching back to the missing file was told through
    // ReadProblem and the label, without a message.
    EXPECT_EQ(messages.size(), 1) << "a file that is not there cannot be copied in";
}

TEST_F(SubReportDialog, ThePropertyGridShowsAndEditsItsFile)
{
    TBxPropertyGrid grid;
    grid.SetSubjects({sub});
    EXPECT_TRUE(grid.Paths().contains(QStringLiteral("FileName"))) << grid.Paths().join(',').toStdString();
    EXPECT_EQ(grid.ValueText(QStringLiteral("FileName")), QStringLiteral("lines.txt"));
    // The name is accepted although no other.bxr exists in the folder, so setting it does not
    // depend on the file being there.
    EXPECT_TRUE(grid.SetValue(QStringLiteral("FileName"), QStringLiteral("other.bxr")));
    EXPECT_EQ(sub->FileName(), QStringLiteral("other.bxr"));
}

}   // namespace
