// The report's data in the designer window: the data sets a report stores open from the report's
// own folder whatever the working folder, keep their relative file names on save, every dialog
// reads the report's current data sets, and the preview shows (and exports) what render makes.
#include "../DesignerFixture.h"
#include "DialogTestUtil.h"

#include "designer/DesignerHooks.h"
#include "output/ExportFilters.h"
#include "output/gui/PrintExportDialog.h"
#include "output/gui/Preview.h"
#include "designer/dialogs/DataSourceDialog.h"
#include "designer/dialogs/DialogKit.h"
#include "designer/dialogs/ExpressionBuilder.h"
#include "designer/dialogs/GroupsDialog.h"
#include "platform/data/SqlDataSet.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

using namespace Bxr;

namespace {

// The database name the report file stores for its data set Name, read back by a fresh report.
QString storedDatabaseName(const QString& reportFile, const QString& name)
{
    TComponent owner;
    auto* r = new TBxReport(&owner);
    r->LoadReport(reportFile);
    for (TDataSet* ds : r->StoredDataSets())
        if (auto* q = qobject_cast<TSqlDataSet*>(ds); q && ds->Name() == name) return q->DatabaseName();
    return QStringLiteral("(no data set %1)").arg(name);
}

QString readText(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// `bxr render` of the report to a text file; its error output when it fails.
QString render(const QString& report, const QString& out)
{
    QProcess bxr;
    bxr.start(QStringLiteral(BXR_BINARY_DIR "/apps/bxr/bxr"), {QStringLiteral("render"), report, QStringLiteral("-o"), out});
    if (!bxr.waitForFinished(60000)) return QStringLiteral("bxr render did not finish");
    return bxr.exitCode() == 0 ? QString() : QString::fromUtf8(bxr.readAllStandardError());
}

// Exports the document shown in the preview window through its own save button and export
// dialog, as text to File, then closes the window.
void exportFromPreview(TfrmBxPreview* preview, const QString& file)
{
    TfrmPrintSetup::SetShownHook([file](TfrmPrintSetup* d) {
        for (int i = 0; i < d->cbExportType->count(); ++i) {
            d->cbExportType->setCurrentIndex(i);
            if (d->SelectedExportClass() == &TBxrExportToText::staticMetaObject) break;
        }
        d->edFileName->setText(file);
        d->rbAll->setChecked(true);
        d->btnOk->click();
    });
    preview->btnSaveToFile->click();
    TfrmPrintSetup::SetShownHook({});
    preview->close();
}

TDataSet* dataSetNamed(TBxReport* report, const QString& name)
{
    for (TDataSet* ds : report->DataSources())
        if (ds->Name() == name) return ds;
    return nullptr;
}

}   // namespace

// The sample invoice and its database laid out as shipped (reports/ beside data/), the designer
// run from a third, unrelated working folder.
class ReportDataInWindow : public DesignerWindow {
protected:
    void SetUp() override
    {
        DesignerWindow::SetUp();
        ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("reports/sub")));
        ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("elsewhere")));
        invoice = tree.filePath(QStringLiteral("reports/invoice.bxr"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BXR_BINARY_DIR "/examples/reports/invoice.bxr"), invoice));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db"),
                                tree.filePath(QStringLiteral("data/sales.db"))));
        saved = QDir::currentPath();
        QDir::setCurrent(tree.filePath(QStringLiteral("elsewhere")));
        TfrmReportDesigner::MessageHook = [this](QWidget*, const QString& text) { messages << text; };
        DialogMessageHook() = [this](QWidget*, const QString& text, bool) {
            messages << text;
            return true;
        };
    }
    void TearDown() override
    {
        TfrmReportDesigner::MessageHook = nullptr;
        DialogMessageHook() = nullptr;
        QDir::setCurrent(saved);
        DesignerWindow::TearDown();
    }
    // The invoice's query opens and has its fields.
    void expectLinesOpen(const char* when)
    {
        OpenDataSources(report);
        TDataSet* lines = dataSetNamed(report, QStringLiteral("Lines"));
        ASSERT_TRUE(lines) << when;
        EXPECT_TRUE(lines->Active()) << when;
        EXPECT_TRUE(lines->FindField(QStringLiteral("amount"))) << when;
        EXPECT_EQ(ExpressionError(report, QStringLiteral("Lines.amount * 2")), QString()) << when;
    }

    QTemporaryDir tree;
    QString invoice;
    QString saved;
    QStringList messages;
};

TEST_F(ReportDataInWindow, StoredDataPathsFollowTheReportFolderAndStayRelativeOnSave)
{
    ASSERT_TRUE(w->OpenReportFile(invoice));
    expectLinesOpen("opened");
    EXPECT_EQ(messages, QStringList());

    // Undo and redo put the whole report back, its data sets with it.
    report->GetBand(0)->SetHeight(report->GetBand(0)->Height() + 8);
    w->Changed();
    w->UndoStack()->undo();
    expectLinesOpen("after undo");
    w->UndoStack()->redo();
    expectLinesOpen("after redo");

    // The data-source editor, opened on the query and closed with OK, keeps the file it means.
    AnswerNextDialog([](QDialog* d) {
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOK"));
        ASSERT_TRUE(ok);
        ok->click();
    });
    EXPECT_TRUE(EditReportDataSet(report, dataSetNamed(report, QStringLiteral("Lines")), w.get()));
    expectLinesOpen("after the data-source editor");
    EXPECT_EQ(messages, QStringList());

    ASSERT_TRUE(w->SaveReportTo(invoice));
    EXPECT_EQ(storedDatabaseName(invoice, QStringLiteral("Lines")), QStringLiteral("../data/sales.db"));
    // Save As to another folder rebases the name on the new one.
    const QString copy = tree.filePath(QStringLiteral("reports/sub/copy.bxr"));
    ASSERT_TRUE(w->SaveReportTo(copy));
    EXPECT_EQ(storedDatabaseName(copy, QStringLiteral("Lines")), QStringLiteral("../../data/sales.db"));
    expectLinesOpen("after Save As");
}

TEST_F(ReportDataInWindow, ADataSourceThatCannotOpenIsSaidWhenTheReportOpens)
{
    ASSERT_TRUE(QFile::remove(tree.filePath(QStringLiteral("data/sales.db"))));
    ASSERT_TRUE(w->OpenReportFile(invoice));
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Lines"))) << messages[0].toStdString();
    // The report itself is opened all the same, its data set listed.
    EXPECT_TRUE(dataSetNamed(report, QStringLiteral("Lines")));
    EXPECT_EQ(w->FileName(), invoice);
}

// A data set added in the explorer's editor is offered at once by the group dialog's field list,
// the expression builder and the expression check, also after undo and redo.
TEST_F(ReportDataInWindow, ADataSetAddedInTheDesignerReachesEveryDialog)
{
    const QString db = tree.filePath(QStringLiteral("data/sales.db"));
    AnswerNextDialog([db](QDialog* d) {
        auto* editor = qobject_cast<TfrmEditDS*>(d);
        ASSERT_TRUE(editor);
        editor->edName->setText(QStringLiteral("Orders"));
        editor->rbQuery->click();
        editor->cbDatabaseName->setEditText(db);
        editor->memoSQL->setPlainText(QStringLiteral("select id, ship_via from orders"));
        editor->btnOK->click();
    });
    ASSERT_TRUE(EditReportDataSet(report, nullptr, w.get()));
    w->ReportChanged();
    ASSERT_EQ(messages, QStringList());

    auto expectOffered = [&](const char* when) {
        EXPECT_EQ(ExpressionError(report, QStringLiteral("Orders.ship_via")), QString()) << when;
        QStringList groupFields;
        AnswerNextDialog([&groupFields](QDialog* d) {
            auto* combo = d->findChild<QComboBox*>(QStringLiteral("cbData"));
            for (int i = 0; combo && i < combo->count(); ++i) groupFields << combo->itemText(i);
            d->reject();
        });
        EditReportGroups(report, w.get());
        EXPECT_TRUE(groupFields.contains(QStringLiteral("Orders.ship_via"))) << when;
        QStringList builderGroups;
        AnswerNextDialog([&builderGroups](QDialog* d) {
            auto* types = d->findChild<QListWidget*>(QStringLiteral("lbSubType"));
            auto* builder = qobject_cast<TfrmExpBuilder*>(d);
            if (builder) builder->lbType->setCurrentRow(0);
            for (int i = 0; types && i < types->count(); ++i) builderGroups << types->item(i)->text();
            d->reject();
        });
        QString text;
        ExpressionBuilder(text, 0, TDataSetList(), report, w.get());
        EXPECT_TRUE(builderGroups.contains(QStringLiteral("Orders"))) << when;
    };
    expectOffered("added");
    report->GetBand(0)->SetHeight(report->GetBand(0)->Height() + 8);
    w->Changed();
    w->UndoStack()->undo();
    expectOffered("after undo");
}

// The preview from the designer prepares as render does (both passes of a report that prints its
// page count): what its window exports is what `bxr render` writes.
TEST_F(ReportDataInWindow, ThePreviewShowsAndExportsWhatRenderMakes)
{
    ASSERT_TRUE(w->OpenReportFile(invoice));
    // after an undo, which reads the whole report back
    report->GetBand(0)->SetHeight(report->GetBand(0)->Height() + 8);
    w->Changed();
    w->UndoStack()->undo();
    const QString fromPreview = tree.filePath(QStringLiteral("preview.txt"));
    int shown = 0;
    TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
        ++shown;
        exportFromPreview(f, fromPreview);
    });
    w->btnPreview->click();
    TfrmBxPreview::SetShownHook({});
    ASSERT_EQ(shown, 1) << messages.join(QLatin1Char('\n')).toStdString();
    const QString rendered = tree.filePath(QStringLiteral("render.txt"));
    ASSERT_EQ(render(invoice, rendered), QString());
    const QString previewText = readText(fromPreview);
    EXPECT_TRUE(previewText.simplified().contains(QStringLiteral("Page 1 of 27"))) << previewText.left(2000).toStdString();
    EXPECT_EQ(previewText, readText(rendered));
}

// A report made from scratch names no data set of its own: the preview runs over the first one
// it has, as render does, and says so plainly when there is none.
TEST_F(ReportDataInWindow, APreviewWithoutAReportDataSetRunsAsRenderOrSaysWhy)
{
    int shown = 0;
    TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
        ++shown;
        f->close();
    });
    w->btnPreview->click();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(messages, QStringList{GetString(0, 14701)});
    messages.clear();

    auto* q = new TSqlQuery(report);
    q->SetName(QStringLiteral("Orders"));
    q->SetDatabaseName(tree.filePath(QStringLiteral("data/sales.db")));
    q->SetSQL(QStringLiteral("select id, ship_via from orders"));
    w->ReportChanged();
    auto* field = band(btDetail)->AddElement<TBxrExpression>();
    field->SetDisplayName(QStringLiteral("Orders.ship_via"));   // the expression it prints
    w->ReCreateBands();
    w->btnPreview->click();
    TfrmBxPreview::SetShownHook({});
    EXPECT_EQ(shown, 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(report->DataSet(), nullptr);   // the report itself is left as it was
}

// The data-source editor checks the connection and shows the first rows of what is chosen,
// before OK and without touching the report's data set.
TEST_F(ReportDataInWindow, TheDataSourceEditorChecksTheConnectionAndShowsTheFirstRows)
{
    ASSERT_TRUE(w->OpenReportFile(invoice));
    TDataSet* lines = dataSetNamed(report, QStringLiteral("Lines"));
    ASSERT_TRUE(lines);
    OpenDataSources(report);
    const int fields = lines->FieldCount(), rows = lines->RecordCount();
    TfrmEditDS dlg(report, lines, w.get());
    messages.clear();
    dlg.btnCheck->click();
    EXPECT_EQ(messages, QStringList{GetString(0, 14742).arg(fields).arg(rows)});
    int shownRows = -1, shownColumns = -1;
    TfrmEditDS::PreviewRowsHook() = [&](QDialog* d) {
        auto* table = d->findChild<QTableWidget*>(QStringLiteral("tbRows"));
        ASSERT_TRUE(table);
        shownRows = table->rowCount();
        shownColumns = table->columnCount();
    };
    dlg.btnRows->click();
    EXPECT_EQ(shownRows, qMin(50, rows));
    EXPECT_EQ(shownColumns, fields);
    // what does not open says why; the report's data set is left as it was
    dlg.memoSQL->setPlainText(QStringLiteral("select nothing from nowhere"));
    messages.clear();
    shownRows = -1;
    dlg.btnRows->click();
    EXPECT_EQ(shownRows, -1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(GetString(0, 13030).section(QLatin1Char('%'), 0, 0))) << messages[0].toStdString();
    EXPECT_TRUE(lines->Active());
    EXPECT_EQ(lines->RecordCount(), rows);
    TfrmEditDS::PreviewRowsHook() = nullptr;
}
