// End to end through the windows a user sees: the invoice opens in the preview window; from
// there its print dialog sends pages 2-3 twice, collated, to a cups-pdf queue of a private
// spooler, and its export dialog saves pages 1-2 as PNG files. The tests answer every dialog.
#include "CupsFixture.h"
#include "PdfCheck.h"
#include "PreviewTestDoc.h"

#include "controls/NumberEdit.h"
#include "output/ExportFilters.h"
#include "output/PrintDocument.h"
#include "output/gui/PrintExportDialog.h"
#include "output/gui/PageView.h"
#include "output/gui/OutputHooks.h"
#include "output/gui/Preview.h"
#include "platform/data/DataSource.h"
#include "platform/printer/Printer.h"
#include "report/Report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Runs printing and exporting through the real windows. Hooks stand in for the user: the preview's
// hook clicks a button, the dialog that opens runs its own hook, which fills in the fields and
// clicks OK or Cancel, and control then returns to the preview's hook, which closes the window.
// The hooks must therefore be set before the call that opens the first window. The suite shares
// one spooler with this queue, and the results are judged by the PDF, the PNG files or the
// selected printer.
const QString kQueue = QStringLiteral("bxrpreview");

// The invoice sample over the sample database, prepared.
struct Invoice {
    // Both the data source and the report are created with this owner; the report pointer is only
    // a way to reach one of them.
    TComponent owner;
    TBxReport* report = nullptr;

    // Failure is thrown because a constructor cannot use the ASSERT macros, which return from
    // their function with a value of type void. The query text goes into the connection string
    // after "sql=", and the data source exists before the report is loaded.
    Invoice()
    {
        QFile sql(QStringLiteral(BXR_SOURCE_DIR "/examples/reports/invoice.sql"));
        if (!sql.open(QIODevice::ReadOnly)) throw std::runtime_error("invoice.sql missing");
        CreateDataSource(QStringLiteral("sqlite:" BXR_BINARY_DIR "/examples/data/sales.db?sql=") +
                             QString::fromUtf8(sql.readAll()),
                         QStringLiteral("Lines"), &owner);
        report = new TBxReport(&owner);
        report->LoadReport(QStringLiteral(BXR_BINARY_DIR "/examples/reports/invoice.bxr"));
        report->SetAnimatedStatus(false);
    }
};

// The texts of the sheets of a printed PDF. The spooler's conversion may scramble the glyphs,
// but the same page comes out the same way each time.
QStringList SheetTexts(const QString& pdf)
{
    QStringList texts;
    for (int sheet = 1; sheet <= PdfPageCount(pdf); ++sheet) texts.append(PdfPageText(pdf, sheet));
    return texts;
}

class PreviewCupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Created even when the suite is going to skip, so the tear-down has the same object to
        // delete in both cases. An empty skip text means that the queue is ready; otherwise it
        // holds the reason.
        cups = new CupsFixture;
        if (!HavePoppler())
            skip = QStringLiteral("poppler-utils not installed");
        else
            skip = cups->StartWithPdfQueue(kQueue);
    }
    static void TearDownTestSuite()
    {
        delete cups;
        cups = nullptr;
    }
    void TearDown() override
    {
        // The hooks are static and capture locals of the test by reference, so they must not
        // outlive it: a window opened by a later test would call into variables that are gone.
        TfrmBxPreview::SetShownHook({});
        TfrmPrintSetup::SetShownHook({});
    }

    static CupsFixture* cups;
    static QString skip;
};

CupsFixture* PreviewCupsTest::cups = nullptr;
QString PreviewCupsTest::skip;

TEST_F(PreviewCupsTest, FromThePreviewTheInvoicePrintsPagesTwoAndThreeTwiceCollated)
{
    if (!skip.isEmpty()) GTEST_SKIP() << "no private CUPS spooler: " << skip.toStdString();
    Printer()->Refresh();
    ASSERT_GE(Printer()->Printers().indexOf(kQueue), 0);
    Invoice inv;
    // The process id keeps the job title, by which the PDF is looked up, apart from those of other
    // runs.
    const QString token = QStringLiteral("bxrpreview%1").arg(QCoreApplication::applicationPid());
    inv.report->BxProperty()->SetTitle(token);
    // Remembered so that a new job can be told from one spooled earlier.
    const int lastJob = Printer()->LastJobId();
    TfrmPrintSetup::SetShownHook([&](TfrmPrintSetup* d) {
        const int queue = d->cbPrinterName->findText(kQueue);
        d->cbPrinterName->setCurrentIndex(queue);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to make the dialog react.
        emit d->cbPrinterName->activated(queue);
        d->rbRange->setChecked(true);
        d->edPages->setText(QStringLiteral("2-3"));
        d->edCopy->setText(QStringLiteral("2"));
        d->cbCollate->setChecked(true);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
        QTest::mouseClick(f->btnPrint, Qt::LeftButton);
        f->close();
    });
    inv.report->Preview();
    ASSERT_GE(inv.report->GetNumPages(), 3);
    ASSERT_NE(Printer()->LastJobId(), lastJob) << "no job was spooled";
    EXPECT_EQ(Printer()->PrinterName(), kQueue);   // confirmed with OK: the choice stays
    const QString pdf = cups->WaitForPdf(Printer()->LastJobId(), token);
    ASSERT_FALSE(pdf.isEmpty()) << cups->LogTail().toStdString();
    const QStringList sheets = SheetTexts(pdf);
    QFile::remove(pdf);

    // The reference: pages 2 and 3 once, printed without the dialogs on the same queue.
    TBxPrintOptions o;
    o.PrinterName = kQueue;
    o.Range = prPages;
    o.PageList = QStringLiteral("2,3");
    // A title of its own lets the wait below ask for the reference PDF and not the first one.
    inv.report->BxProperty()->SetTitle(token + QStringLiteral("ref"));
    ASSERT_TRUE(PrintDocument(inv.report, o).Ok());
    const QString refPdf = cups->WaitForPdf(Printer()->LastJobId(), token + QStringLiteral("ref"));
    ASSERT_FALSE(refPdf.isEmpty()) << cups->LogTail().toStdString();
    const QStringList ref = SheetTexts(refPdf);
    QFile::remove(refPdf);
    ASSERT_EQ(ref.size(), 2);
    // If both pages had the same text, the order of the sheets could not be told from it.
    ASSERT_NE(ref[0], ref[1]);
    // Turns each sheet into its page number, with 0 for a sheet that matches neither page.
    // Collated copies give 2, 3, 2, 3, while uncollated ones would give 2, 2, 3, 3.
    QList<int> order;
    for (const QString& t : sheets) order.append(t == ref[0] ? 2 : t == ref[1] ? 3 : 0);
    EXPECT_EQ(order, (QList<int>{2, 3, 2, 3}));
}

TEST_F(PreviewCupsTest, ACancelledDialogPutsThePreviousPrinterBack)
{
    if (!skip.isEmpty()) GTEST_SKIP() << "no private CUPS spooler: " << skip.toStdString();
    Printer()->Refresh();
    const int pdfFile = Printer()->Printers().indexOf(TPrinter::PdfPrinterName());
    // Starts from a printer other than the queue, so that the dialog really changes the selection
    // and Cancel has something to restore.
    Printer()->SetPrinterIndex(pdfFile);
    TPreviewDoc doc(2);
    doc.Prepare();
    // Counts the dialogs, because without one the printer would stay the same and the last check
    // would pass for nothing.
    int shown = 0;
    TfrmPrintSetup::SetShownHook([&](TfrmPrintSetup* d) {
        ++shown;
        const int queue = d->cbPrinterName->findText(kQueue);
        ASSERT_GE(queue, 0);
        d->cbPrinterName->setCurrentIndex(queue);
        emit d->cbPrinterName->activated(queue);
        EXPECT_EQ(Printer()->PrinterName(), kQueue);   // chosen: the global printer follows
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    doc.Print();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Printer()->PrinterIndex(), pdfFile);
}

TEST_F(PreviewCupsTest, FromThePreviewTheInvoiceSavesPagesOneAndTwoAsPngFiles)
{
    // Exporting to files needs no spooler, so this test does not look at the skip text.
    Invoice inv;
    QTemporaryDir dir;
    TfrmPrintSetup::SetShownHook([&](TfrmPrintSetup* d) {
        // Finds the format by the class name kept as item data, which does not depend on the text
        // shown in the list.
        for (int i = 0; i < d->cbExportType->count(); ++i)
            if (d->cbExportType->itemData(i).toString() == QLatin1String("TBxrExportToPNG"))
                d->cbExportType->setCurrentIndex(i);
        // The suggested file name already carries the extension of the format just selected.
        EXPECT_EQ(d->edFileName->text(), "REPORT.PNG");
        d->edFileName->setText(dir.filePath(QStringLiteral("invoice.png")));
        d->rbRange->setChecked(true);
        d->edPages->setText(QStringLiteral("1-2"));
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    int pageShown = 0;
    TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
        // Leaves page 1 first, so that the return to it after the export can be seen.
        f->BxrPreview->SetPageNumber(2);
        QTest::mouseClick(f->btnSaveToFile, Qt::LeftButton);
        pageShown = f->BxrPreview->PageNumber();
        f->close();
    });
    inv.report->Preview();
    EXPECT_EQ(pageShown, 1);   // back from the dialog the view starts afresh
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // The exporter puts page and bar, both counted from 0, before the extension: pages 1 and 2 of
    // invoice.png become invoice0_0 and invoice1_0. Comparing the whole list also rules out extra
    // files.
    ASSERT_EQ(files, (QStringList{"invoice0_0.png", "invoice1_0.png"}));
    for (const QString& f : files) {
        const QImage img(dir.filePath(f));
        ASSERT_FALSE(img.isNull()) << f.toStdString();
        // Compares proportions, not pixel sizes, so the check holds at whatever resolution the
        // export uses.
        EXPECT_NEAR(double(img.height()) / img.width(),
                    double(inv.report->GetPage(0, 0)->Height) / inv.report->GetPage(0, 0)->Width, 0.01);
        // More than half a percent of dark pixels shows that the page is not blank.
        EXPECT_GT(DarkShare(img.convertToFormat(QImage::Format_Grayscale8)), 0.005);
    }
}

}   // namespace
