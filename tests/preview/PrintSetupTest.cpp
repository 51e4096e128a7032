// The print and export setup dialog: the extension rule, the save dialog's entries, copies, the
// page choices, and SavePageToFile / Print answered through it.
#include "PreviewTestDoc.h"

#include "controls/NumberEdit.h"
#include "output/ExportFilters.h"
#include "output/PrintDocument.h"
#include "output/gui/PdfOptionsDialog.h"
#include "output/gui/PrintExportDialog.h"
#include "output/gui/OutputHooks.h"
#include "output/gui/Preview.h"
#include "platform/printer/Printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Works the print and export setup dialog in two ways: as a bare object filled by hand, and
// through Print() and SavePageToFile() on a document, where the shown hook answers it as a user
// would. In the bare case the mode is set first, then the texts and the export types are filled
// in. Message boxes and nested dialogs block their caller, so a timer that answers them is started
// beforehand. This helper gives the place of an export class in the registered list, whose order
// the dialog's type list shares, or -1 when there is none.
int IndexOfExport(const char* className)
{
    const auto& list = lstBxrExports();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].first == QLatin1String(className)) return i;
    return -1;
}

class PrintSetupTest : public ::testing::Test {
protected:
    // Hooks are static and outlive a test, while the lambdas set in them often refer to its local
    // variables. Clearing them here keeps a later dialog from calling into a test that has ended.
    void TearDown() override
    {
        TfrmPrintSetup::SetShownHook({});
        TfrmPrintSetup::SetSaveDialogProc({});
        InstallOutputDialogs();
    }
};

// Runs first in this program, before any test installs the hooks itself.
TEST(OutputHooksTest, PreviewPrintAndSaveOpenTheirWindowsOnceTheLibraryIsLoaded)
{
    TPreviewDoc doc(2, 1);
    QStringList seen;
    TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
        // The preview is noted by its object name, the other two by their titles, because they are
        // one dialog class in two modes.
        seen << f->objectName();
        f->close();
    });
    TfrmPrintSetup::SetShownHook([&](TfrmPrintSetup* d) {
        seen << d->windowTitle();
        d->reject();
    });
    doc.Preview();
    doc.Print();
    doc.SavePageToFile();
    // This test does not use the fixture, so it clears its own hooks before the list they refer to
    // goes out of scope.
    TfrmBxPreview::SetShownHook({});
    TfrmPrintSetup::SetShownHook({});
    EXPECT_EQ(seen, (QStringList{"frmBxPreview", "Print setup dialog", "Export setup dialog"}));
}

TEST_F(PrintSetupTest, ModesHaveTheirCaptionAndPanel)
{
    TfrmPrintSetup d;
    d.SetPrinterMode(true);
    d.FillStringsFromRes();
    EXPECT_EQ(d.windowTitle(), "Print setup dialog");
    // The dialog is never shown here, so isVisible() would be false for both panels; isHidden()
    // tells which one was switched off.
    EXPECT_FALSE(d.pnlPrinter->isHidden());
    EXPECT_TRUE(d.pnlExport->isHidden());
    EXPECT_EQ(d.cbPrinterName->count(), Printer()->Printers().size());
    // The list starts at the printer currently selected in the program, not at its first entry.
    EXPECT_EQ(d.cbPrinterName->currentIndex(), Printer()->PrinterIndex());
    EXPECT_EQ(d.cbPrinterName->itemText(d.cbPrinterName->count() - 1), "PDF file");
    EXPECT_EQ(d.lblPrompt->text(),
              "Enter page numbers and/or page ranges separated by commas. \nFor example, 1,3,5-12.");
    // The same dialog is switched over: the texts depend on both the language and the mode, so
    // they are filled in again after the two have changed.
    d.LanguageShift = 1;
    d.SetPrinterMode(false);
    d.FillStringsFromRes();
    EXPECT_EQ(d.windowTitle(), "Параметры экспорта");
    EXPECT_EQ(d.lblFileName->text(), "Файл:");
    EXPECT_EQ(d.cbPrinterName->itemText(d.cbPrinterName->count() - 1), "PDF-файл");
}

TEST_F(PrintSetupTest, FileNameTakesTheExtensionOfTheChosenType)
{
    TfrmPrintSetup d;
    d.SetPrinterMode(false);
    d.FillStringsFromRes();
    d.FillExportTypes();
    EXPECT_EQ(d.cbExportType->count(), lstBxrExports().size());
    EXPECT_EQ(d.cbExportType->itemText(0), "Text export filter");
    // The first type is chosen once the list is filled, and the default name already has its
    // extension.
    EXPECT_EQ(d.edFileName->text(), "REPORT.TXT");
    d.cbExportType->setCurrentIndex(IndexOfExport("TBxrExportToEMF"));
    EXPECT_EQ(d.edFileName->text(), "REPORT.EMF");
    // The dot belongs to a folder, so invoice has no extension and .PNG is added, where the step
    // before replaced .TXT by .EMF.
    d.edFileName->setText("/tmp/out.d/invoice");
    d.cbExportType->setCurrentIndex(IndexOfExport("TBxrExportToPNG"));
    EXPECT_EQ(d.edFileName->text(), "/tmp/out.d/invoice.PNG");
    EXPECT_EQ(ReplaceFileExtension("a.b/c", "PDF"), "a.b/c.PDF");
}

TEST_F(PrintSetupTest, TypeFollowsTheExtensionOfTheFileName)
{
    TfrmPrintSetup d;
    d.SetPrinterMode(false);
    d.FillStringsFromRes();
    d.FillExportTypes();
    struct Case {
        const char* typed;
        const char* type;   // the list's choice once the name is entered
    } cases[] = {
        {"/tmp/out/invoice.xlsx", "TBxrExportToXLSX"},
        {"/tmp/out/invoice.PDF", "TBxrExportToPDF"},
        {"/tmp/out.csv/invoice", "TBxrExportToPDF"},       // a folder's dot: unchanged
        {"/tmp/out/invoice.backup", "TBxrExportToPDF"},   // no such type: unchanged
        {"/tmp/out/invoice.txt", "TBxrExportToText"},
    };
    // One dialog goes through all the rows in order, so the two unchanged rows keep the PDF type
    // that the row before them set.
    for (const Case& c : cases) {
        // Selected first so that the typed name replaces the old one instead of being added to it.
        d.edFileName->selectAll();
        QTest::keyClicks(d.edFileName, c.typed);
        QTest::keyClick(d.edFileName, Qt::Key_Return);
        EXPECT_EQ(d.SelectedExportClass(), FindExportClass(c.type)) << c.typed;
        // The type follows the name but does not rewrite it: .xlsx stays in small letters,
        // although choosing a type from the list sets the extension in capitals.
        EXPECT_EQ(d.edFileName->text(), c.typed);   // the name stays as typed
    }
    // Confirmed without leaving the entry: the type follows as the dialog closes.
    d.edFileName->setText("/tmp/out/invoice.svg");
    // Setting the text from code sends neither Return nor a change of focus, so only the closing
    // itself can bring the type into line with .svg.
    d.done(QDialog::Accepted);
    EXPECT_EQ(d.SelectedExportClass(), FindExportClass("TBxrExportToSVG"));
    // "All files" in the save dialog, an HTML name.
    TfrmPrintSetup::SetSaveDialogProc([](TfrmPrintSetup*, const QString&, const QString&, const QString&,
                                         const QString&) { return QStringLiteral("/tmp/chosen.html"); });
    // A click on this panel asks for a file name. The procedure set above answers in place of the
    // real save dialog.
    QTest::mouseClick(d.pnlFileName, Qt::LeftButton);
    EXPECT_EQ(d.SelectedExportClass(), FindExportClass("TBxrExportToHTML"));
    EXPECT_EQ(d.edFileName->text(), "/tmp/chosen.html");
}

TEST_F(PrintSetupTest, SaveDialogOffersTheTypesEntryAndAllFiles)
{
    TfrmPrintSetup d;
    d.SetPrinterMode(false);
    d.FillExportTypes();
    using Entry = QPair<QString, QString>;
    EXPECT_EQ(d.SaveDialogFilter(), (QList<Entry>{{"Text file (*.txt)", "*.TXT"}, {"All files (*.*)", "*.*"}}));
    QString title, filter, suffix, initial;
    // Records what the save dialog would be given, then answers with a name as if the user had
    // picked it.
    TfrmPrintSetup::SetSaveDialogProc(
        [&](TfrmPrintSetup*, const QString& t, const QString& f, const QString& s, const QString& i) {
            title = t, filter = f, suffix = s, initial = i;
            return QStringLiteral("/tmp/chosen.txt");
        });
    QTest::mouseClick(d.pnlFileName, Qt::LeftButton);
    EXPECT_EQ(title, "Input a file name for save of then page");
    // The entry's pattern is given in small and capital letters, for file systems that tell them
    // apart, and *.* becomes a plain * so that names without a dot are listed too.
    EXPECT_EQ(filter, "Text file (*.txt *.TXT);;All files (*)");
    EXPECT_EQ(suffix, "TXT");
    EXPECT_EQ(initial, "REPORT.TXT");
    EXPECT_EQ(d.edFileName->text(), "/tmp/chosen.txt");
    // An empty answer stands for a cancelled save dialog.
    TfrmPrintSetup::SetSaveDialogProc(
        [&](TfrmPrintSetup*, const QString&, const QString&, const QString&, const QString&) { return QString(); });
    QTest::mouseClick(d.pnlFileName, Qt::LeftButton);
    EXPECT_EQ(d.edFileName->text(), "/tmp/chosen.txt");   // cancelled: kept
}

TEST_F(PrintSetupTest, CopiesStartAtOneAndRangeChoicesSelectPages)
{
    TfrmPrintSetup d;
    EXPECT_EQ(d.edCopy->text(), "1");
    EXPECT_EQ(d.edCopy->MinValue(), 1);
    EXPECT_TRUE(d.rbAll->isChecked());
    struct Case {
        QRadioButton* choice;
        QString list;
        QStringList pages;
    } cases[] = {
        {d.rbAll, "", {"1", "2", "3", "4", "5"}}, {d.rbEven, "", {"2", "4"}},
        {d.rbOdd, "", {"1", "3", "5"}},           {d.rbCurrent, "", {"3"}},
        {d.rbRange, "4,2-3", {"2", "3", "4"}},
    };
    for (const Case& c : cases) {
        c.choice->setChecked(true);
        d.edPages->setText(c.list);
        // The document has five pages and the current one is given as index 2, counted from zero,
        // so the current page choice yields 3. The list 4,2-3 comes back in page order as 2, 3, 4.
        EXPECT_EQ(d.SelectedPageList(5, 2), c.pages) << c.choice->objectName().toStdString();
    }
    // Put back to all pages first, so that the click into the page field is what selects the range
    // choice.
    d.rbAll->setChecked(true);
    QTest::mouseClick(d.edPages, Qt::LeftButton);
    EXPECT_TRUE(d.rbRange->isChecked());
}

TEST_F(PrintSetupTest, CancellingTheDialogPrintsAndExportsNothing)
{
    TPreviewDoc doc(3, 1);
    doc.Prepare();
    int shown = 0;
    TfrmPrintSetup::SetShownHook([&](TfrmPrintSetup* d) {
        ++shown;
        d->reject();
    });
    // Kept to compare with afterwards, since an earlier test in the same program may already have
    // printed something.
    const int job = Printer()->LastJobId();
    const QString lastFile = Printer()->LastOutputFile();
    // The host learns that nothing went out.
    EXPECT_EQ(doc.Print(), orCancelled);
    EXPECT_EQ(doc.SavePageToFile(), orCancelled);
    // Shows that both calls were cancelled in the dialog and did not return before it opened.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Printer()->LastJobId(), job);
    EXPECT_EQ(Printer()->LastOutputFile(), lastFile);
}

TEST_F(PrintSetupTest, PrintAndPreviewSayWhatHappened)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("printed.pdf");
    // Names the output file of the PDF printer through the environment; it is removed again below
    // so that it does not reach later tests.
    qputenv("BXR_PDF_PRINTER_FILE", pdf.toLocal8Bit());
    // The dialog starts with the current printer, so selecting it here lets the hook simply press
    // OK.
    Printer()->SetPrinterIndex(Printer()->Printers().indexOf(TPrinter::PdfPrinterName()));
    TPreviewDoc doc(2, 1);
    doc.Prepare();
    TfrmPrintSetup::SetShownHook([&](TfrmPrintSetup* d) { QTest::mouseClick(d->btnOk, Qt::LeftButton); });
    // The note saying where the file went.
    QString told;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The setup dialog can be the active modal window as well; the cast lets only the message
        // box be read and closed.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->close();
        }
    });
    closer.start(20);
    EXPECT_EQ(doc.Print(), orDone);
    closer.stop();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(told.contains(pdf)) << told.toStdString();
    qunsetenv("BXR_PDF_PRINTER_FILE");
    // No pages: the loop in PrepareReport() adds none, so this is a document that is prepared and
    // still empty.
    TPreviewDoc empty(0, 1);
    int windows = 0;
    TfrmBxPreview::SetShownHook([&](TfrmBxPreview* f) {
        ++windows;
        f->close();
    });
    EXPECT_EQ(empty.Preview(), orNoPages);
    EXPECT_EQ(empty.Print(), orNoPages);
    EXPECT_EQ(doc.Preview(), orDone);
    // One window for the empty document and one for the full one. Preview() reports orNoPages for
    // the former, yet shows it.
    EXPECT_EQ(windows, 2) << "an empty document is shown too";
    TfrmBxPreview::SetShownHook({});
}

TEST_F(PrintSetupTest, SavePageToFileExportsTheChosenPagesThroughTheDialog)
{
    TPreviewDoc doc(3, 1);
    doc.Prepare();
    QTemporaryDir dir;
    QString caption;
    TfrmPrintSetup::SetShownHook([&](TfrmPrintSetup* d) {
        caption = d->windowTitle();
        d->cbExportType->setCurrentIndex(IndexOfExport("TBxrExportToText"));
        // Set after the type, because choosing a type changes the extension of the name already
        // there.
        d->edFileName->setText(dir.filePath("pages.txt"));
        d->rbRange->setChecked(true);
        d->edPages->setText("2-3");
        d->cbSeparateFile->setChecked(true);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    EXPECT_EQ(doc.SavePageToFile(), orDone);
    EXPECT_EQ(caption, "Export setup dialog");
    // The files are numbered by their place in the export, not by page: pages 2 and 3 become
    // pages1_0 and pages2_0, which is why the second one is read for the text of page 3.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"pages1_0.txt", "pages2_0.txt"}));
    QFile f(dir.filePath("pages2_0.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Page 3 bar 1"));
}

TEST_F(PrintSetupTest, APageListThatCannotBeReadKeepsTheDialogOpen)
{
    // more pages than a list may name, and a page number beyond any integer; told in the
    // dialog's language
    for (const char* list : {"1-200000", "99999999999999999999"}) {
        TfrmPrintSetup d;
        d.LanguageShift = 1;
        d.rbRange->setChecked(true);
        d.edPages->setText(list);
        QString told;
        // Queued before done() is called: the message box opens inside that call and runs its own
        // event loop, where the timer fires and closes it.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                box->close();
            }
        });
        // Shown first, so that isVisible() afterwards tells whether the dialog stayed open.
        d.show();
        d.done(QDialog::Accepted);
        QApplication::processEvents();
        // The result is still 0, not Accepted: done() refused to close, and the reader can mend
        // the list.
        EXPECT_EQ(d.result(), 0) << list;
        EXPECT_TRUE(d.isVisible()) << list;
        EXPECT_EQ(told, "Список страниц требует больше страниц, чем можно напечатать.") << list;
    }
}

// The PDF options reach the file: chosen in their dialog from the export dialog, the document is
// written encrypted with the permissions ticked. What the archive formats forbid cannot be ticked.
TEST_F(PrintSetupTest, PdfOptionsChosenInTheDialogsReachTheExportedFile)
{
    TPreviewDoc doc(2, 1);
    doc.Prepare();
    QTemporaryDir dir;
    // Each flag starts as the opposite of what is expected, so the test fails if the hook never
    // runs.
    bool buttonShownForText = true, buttonShownForPdf = false, encryptionOffForArchive = false;
    TfrmPrintSetup::SetShownHook([&](TfrmPrintSetup* d) {
        d->cbExportType->setCurrentIndex(IndexOfExport("TBxrExportToText"));
        // isVisibleTo() asks whether the button would show along with the dialog, whatever the
        // state of the dialog itself.
        buttonShownForText = d->btnPdfOptions->isVisibleTo(d);
        d->cbExportType->setCurrentIndex(IndexOfExport("TBxrExportToPDF"));
        buttonShownForPdf = d->btnPdfOptions->isVisibleTo(d);
        d->edFileName->setText(dir.filePath("locked.pdf"));
        // Has to be queued before the options button is clicked, since that click returns only
        // when the options dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* o = qobject_cast<TfrmPdfOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(o, nullptr);
            o->cbArchive->setCurrentIndex(o->cbArchive->findData("2b"));
            // With an archive format chosen, encryption and attachments are both disabled. Going
            // back to the first entry makes them available again for the steps that follow.
            encryptionOffForArchive = !o->gbEncryption->isEnabled() && !o->edAttachments->isEnabled();
            o->cbArchive->setCurrentIndex(0);
            o->gbEncryption->setChecked(true);
            o->edUserPassword->setText("pa55");
            // The only permission taken away; printing is left as it was, and the two are checked
            // separately in the file.
            o->cbCopy->setChecked(false);
            QTest::mouseClick(o->btnOk, Qt::LeftButton);
        });
        QTest::mouseClick(d->btnPdfOptions, Qt::LeftButton);
        // Pressed after the options dialog has been accepted, so the export starts with the
        // options already chosen.
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    doc.SavePageToFile();
    EXPECT_FALSE(buttonShownForText);
    EXPECT_TRUE(buttonShownForPdf);
    EXPECT_TRUE(encryptionOffForArchive);
    QProcess qpdf;
    // A separate program reads the file, so the check does not rest on this library's own idea of
    // what it wrote. It must be installed, or waitForFinished() returns false.
    qpdf.start("qpdf", {"--show-encryption", "--password=pa55", dir.filePath("locked.pdf")});
    ASSERT_TRUE(qpdf.waitForFinished(30000));
    const QString shown = QString::fromUtf8(qpdf.readAllStandardOutput());
    // Revision 6 of the PDF standard security handler, the one with 256 bit AES keys.
    EXPECT_TRUE(shown.contains("R = 6")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("extract for any purpose: not allowed")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("print high resolution: allowed")) << shown.toStdString();
}

// A signature key that cannot be read is told in the options dialog, which stays open.
TEST_F(PrintSetupTest, PdfOptionsRefuseAMissingKeyFileWhileTheyCanBeMended)
{
    TfrmPdfOptions o(0);
    o.gbSignature->setChecked(true);
    o.edKeyFile->setText("/nonexistent/key.p12");
    QString told;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->close();
        }
    });
    // Shown before accept(), which would hide the dialog if it went through; still being visible
    // means that it was refused.
    o.show();
    o.accept();
    EXPECT_TRUE(o.isVisible());
    // The message names the file, so the reader can see which entry to correct.
    EXPECT_TRUE(told.contains("/nonexistent/key.p12")) << told.toStdString();
}

}   // namespace
