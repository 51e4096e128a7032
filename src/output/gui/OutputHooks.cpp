/*
 * Connects a print component's preview, print and save operations to real windows. Each function
 * first makes sure that widgets can be shown, then runs its window or dialog and turns the outcome
 * into a result code. Printing and exporting themselves are passed on to PrintDocument and
 * ExportTo with the choices read from the dialog. The functions are registered as hooks while the
 * library loads.
 */
#include "output/gui/OutputHooks.h"

#include "output/ExportFilters.h"
#include "output/PrintDocument.h"
#include "output/gui/PrintExportDialog.h"
#include "output/gui/Preview.h"
#include "output/gui/PreviewTexts.h"
#include "platform/printer/Printer.h"
#include "print/PrintComponent.h"
#include "resources/TextTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>

namespace Bxr {

namespace {

// Headless processes (the command line, servers) have no windows to show.
void NeedWidgets(TBxPrintBaseComponent* Component)
{
    // The cast gives null both when there is no application object and when it is one without
    // widgets, so either case raises before a window is created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EBxPrintError(GetString(Component->GetLanguageShift(), sPrvNoDisplay));
}

}   // namespace

TBxOutputResult ShowPreviewWindow(TBxPrintBaseComponent* Component)
{
    NeedWidgets(Component);
    return TfrmBxPreview::PrepareAndExecute(Component);
}

TBxOutputResult PrintWithDialog(TBxPrintBaseComponent* Component)
{
    NeedWidgets(Component);
    if (!Component->DocumentReady()) {
        Component->Prepare();
        // Prepare can return without a finished document, and the dialog is then not shown.
        if (!Component->DocumentReady()) return orNoPages;
    }
    if (Component->Pages().isEmpty()) return orNoPages;   // nothing to ask about
    TfrmPrintSetup dialog(QApplication::activeWindow());
    dialog.LanguageShift = Component->GetLanguageShift();
    dialog.SetPrinterMode(true);
    dialog.FillStringsFromRes();
    if (dialog.exec() != QDialog::Accepted) return orCancelled;
    // Only printer errors come back in the result; anything PrintDocument throws passes through to
    // the caller.
    const TBxPrintResult result = PrintDocument(Component, dialog.PrintOptions());
    // Printing does not raise for a printer error; the user is still told what went wrong.
    if (!result.Ok()) {
        QMessageBox::warning(QApplication::activeWindow(), dialog.windowTitle(), result.PrinterError);
        return orFailed;
    }
    // The "PDF file" printer writes a file nobody named here: say where it is.
    const QString written = Printer()->LastOutputFile();
    if (Printer()->IsPdfPrinter() && !written.isEmpty())
        QMessageBox::information(QApplication::activeWindow(), dialog.windowTitle(),
                                 GetString(Component->GetLanguageShift(), sPrvPrintedToFile).arg(written));
    return orDone;
}

TBxOutputResult SavePageToFileWithDialog(TBxPrintBaseComponent* Component)
{
    NeedWidgets(Component);
    TfrmPrintSetup dialog(QApplication::activeWindow());
    dialog.LanguageShift = Component->GetLanguageShift();
    dialog.SetPrinterMode(false);
    dialog.FillStringsFromRes();
    dialog.FillExportTypes();
    if (dialog.exec() != QDialog::Accepted) return orCancelled;
    const QStringList pages = dialog.SelectedPageList(Component->GetNumPages(), Component->CurPage());
    const QMetaObject* filter = dialog.SelectedExportClass();
    // An accepted dialog without an export class counts as cancelled, and nothing is written.
    if (!filter) return orCancelled;
    ExportTo(Component, dialog.edFileName->text(), dialog.cbSeparateFile->isChecked(), pages, filter, 0,
             dialog.ExportProperties());
    return orDone;
}

void InstallOutputDialogs()
{
    SetPreviewWindowProc(&ShowPreviewWindow, true);
    SetPrintProc(&PrintWithDialog);
    SetSavePageToFileProc(&SavePageToFileWithDialog);
}

// The variable exists for its initialiser, which registers the hooks at load. That needs no
// application object, because NeedWidgets checks for one at each call.
static const bool installed = [] {
    InstallOutputDialogs();
    return true;
}();

}   // namespace Bxr
