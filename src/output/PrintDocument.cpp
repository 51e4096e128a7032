#include "output/PrintDocument.h"

#include "expr/TextHelpers.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "platform/printer/Printer.h"
#include "print/Progress.h"
#include "print/PrintTexts.h"
#include "print/PrintComponent.h"

#include <QSet>

#include <algorithm>

namespace Bxr {

QList<int> SelectedPages(const TBxPrintOptions& Options, int NumPages, int CurPage)
{
    if (Options.Range == prPages) {
        return GetValidPageNumbers(Options.PageList);
    }
    if (Options.Range == prCurrentPage) {
        return {CurPage + 1};
    }
    QList<int> pages;
    for (int p = 1; p <= NumPages; ++p) {
        const bool even = p % 2 == 0;
        if (Options.Range == prAllPages || (Options.Range == prEvenPages && even) ||
            (Options.Range == prOddPages && !even)) {
            pages.append(p);
        }
    }
    return pages;
}

namespace {

// Selecting a printer gives it its default settings, so the printer selected now is kept as
// it is set up.
void SelectPrinter(TPrinter& printer, const TBxPrintOptions& o)
{
    int index = o.PrinterIndex;
    if (!o.PrinterName.isEmpty()) {
        index = printer.Printers().indexOf(o.PrinterName);
        if (index < 0) {
            throw EPrinter(QStringLiteral("There is no printer named \"%1\"").arg(o.PrinterName));
        }
    }
    if (index >= 0 && index != printer.PrinterIndex()) {
        printer.SetPrinterIndex(index);
    }
}

// One print run: the loops over copies, pages and bars onto the open printer document.
class TPrintRun {
public:
    TPrintRun(TBxPrintBaseComponent* c, const TBxPrintOptions& o, const QList<int>& pages)
        : m_c(c), m_o(o), m_selected(pages.cbegin(), pages.cend()), m_pages(c->GetNumPages()), m_bars(c->GetNumBars()),
          m_shift(c->GetLanguageShift())
    {}

    void Run()
    {
        if (m_o.Collate) {
            for (int k = 1; k <= m_o.Copies; ++k)
                for (int n = 1; n <= m_pages; ++n) PrintBars(n, k);
        } else {
            for (int n = 1; n <= m_pages; ++n)
                for (int k = 1; k <= m_o.Copies; ++k) PrintBars(n, k);
        }
    }

    int Sheets() const { return m_sheets; }

private:
    void PrintBars(int n, int k)
    {
        for (int b = 0; b < m_bars; ++b) {
            PrintOnePage(n, b, k);
        }
    }

    void PrintOnePage(int n, int b, int k)
    {
        if (m_c->AnimatedStatus()) {
            UpdateProgressDlg(FormatInts(GetString(m_shift, sBxrPrintingPage), {n, b + 1, k}), m_bars * n + b);
        }
        if (!m_selected.contains(n)) {
            return;
        }
        TPrinter& printer = *Printer();
        // A new sheet before every page but the first: none is left empty at the end.
        if (m_sheets > 0) {
            printer.NewPage();
        }
        const TPageInfo* page = m_c->GetPage(n - 1, b);
        printer.Canvas()->PlayMetafile(TRect(0, 0, printer.PageWidth(), printer.PageHeight()), *page->Metafile);
        ++m_sheets;
    }

    TBxPrintBaseComponent* m_c;
    const TBxPrintOptions& m_o;
    QSet<int> m_selected;
    int m_pages;
    int m_bars;
    int m_shift;
    int m_sheets = 0;
};

bool AnyExisting(const QList<int>& pages, int numPages)
{
    return std::any_of(pages.cbegin(), pages.cend(), [numPages](int p) { return p >= 1 && p <= numPages; });
}

// Ends the printer's document after a printer error; what was drawn so far is kept.
void EndAfterError(TPrinter& printer)
{
    if (!printer.Printing()) {
        return;
    }
    try {
        printer.EndDoc();
    } catch (const EPrinter&) {
        if (printer.Printing()) {
            printer.Abort();
        }
    }
}

// The part of a run that happens in every case: copies put back, printer settings restored,
// the progress dialog closed.
void FinishRun(TPrinter& printer, TBxPrintBaseComponent* c, int savedCopies, TBxPrintResult& result)
{
    try {
        if (!printer.Printing()) {
            printer.SetCopies(savedCopies);
        }
        c->PrintEnd();
    } catch (const EPrinter& e) {
        if (result.PrinterError.isEmpty()) {
            result.PrinterError = e.message();
        }
    }
}

}   // namespace

TBxPrintResult PrintDocument(TBxPrintBaseComponent* Component, const TBxPrintOptions& Options)
{
    if (Options.Copies < 1) {
        throw EPrinter(QStringLiteral("The number of copies must be at least 1"));
    }
    TBxPrintResult result;
    TPrinter& printer = *Printer();
    if (printer.Printing()) {
        // Another document is open on the printer: leave it alone.
        result.PrinterError = QStringLiteral("Printing in progress");
        return result;
    }
    // Selected first, so that a document still to be laid out is measured on this printer.
    SelectPrinter(printer, Options);
    if (!Component->DocumentReady()) {
        Component->Prepare();
    }
    if (!Component->DocumentReady()) {
        return result;
    }
    const QList<int> pages = SelectedPages(Options, Component->GetNumPages(), Component->CurPage());
    if (!AnyExisting(pages, Component->GetNumPages())) {
        return result;
    }

    const int savedCopies = printer.Copies();
    TPrintRun run(Component, Options, pages);
    try {
        printer.SetCopies(1);   // the loops make the copies
        Component->PrintStart();
        printer.SetTitle(Component->BxProperty()->Title());
        printer.BeginDoc();
        run.Run();
        printer.EndDoc();
    } catch (const EPrinter& e) {
        result.PrinterError = e.message();
        EndAfterError(printer);
    } catch (...) {
        // Not the printer's fault: nothing of this job is sent.
        if (printer.Printing()) {
            printer.Abort();
        }
        FinishRun(printer, Component, savedCopies, result);
        throw;
    }
    result.SheetsPrinted = run.Sheets();
    FinishRun(printer, Component, savedCopies, result);
    return result;
}

}   // namespace Bxr
