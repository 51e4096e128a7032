#pragma once
// The global printer: the list of printers (the CUPS queues and a built-in "PDF file" printer),
// the selected printer's device mode and device values, and the document being printed.
//
// Every page is drawn through QPrinter into a PDF. The "PDF file" printer writes it to the file
// named by BXR_PDF_PRINTER_FILE, else by the "Printer/PdfFile" setting, else "bxr-print.pdf"
// in the working folder. For a CUPS queue the PDF goes to a private temporary file that EndDoc
// hands to the spooler as one job (Abort discards it, so nothing of an aborted job prints).
// Copies, collation, duplex, paper and tray travel with the job as CUPS options.
//
// Device values are those of the selected printer as set up now: its resolution, the paper
// (with orientation applied) and the printable area inside the printer's margins, in device
// pixels. The canvas draws in device pixels with (0, 0) at the top-left of the printable area.

#include "platform/core/BxrGlobal.h"
#include "platform/printer/DevMode.h"
#include "platform/printer/PrinterError.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace Bxr {

class TCanvas;

// GetDeviceCaps indexes.
enum : int {
    HORZRES = 8,
    VERTRES = 10,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};

enum TPrinterOrientation { poPortrait, poLandscape };

class BXR_EXPORT TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    static QString PdfPrinterName();   // "PDF file"
    // The file the "PDF file" printer writes; SetPdfFileName stores it in the setting.
    static QString PdfFileName();
    static void SetPdfFileName(const QString& fileName);

    // The CUPS queues, then "PDF file". Read once; Refresh reads the queues again and keeps
    // the selected printer when it is still there (else the default printer is selected).
    QStringList Printers();
    void Refresh();
    // The index of the selected printer in Printers(); -1 selects the default printer (the
    // CUPS default queue, else "PDF file"). Another index selects that printer with its own
    // default settings. Raises "Printer index out of range" and, while printing,
    // "Printing in progress".
    int PrinterIndex();
    void SetPrinterIndex(int index);
    QString PrinterName();
    bool IsPdfPrinter();

    // device = printer name; driver = its make and model ("PDF file" for the file printer);
    // port = the output file of the file printer, "cups:" + queue name for a queue.
    void GetPrinter(QString& device, QString& driver, QString& port, TDevMode& devMode);
    // Selects the printer named device and applies devMode. Raises when there is no such
    // printer; driver and port are not used to find it.
    void SetPrinter(const QString& device, const QString& driver, const QString& port, const TDevMode& devMode);
    // The selected printer's settings. dmFields lists what the printer can take: orientation,
    // paper size, copies and collation always; paper width and length when it takes custom
    // sizes; the paper source when it has trays; duplex when it prints on both sides.
    TDevMode DevMode();
    // Applies every member whose flag is set, and only those. Paper: a dmPaperSize that
    // differs from the current one selects that paper; otherwise width and length (both flags
    // set, both positive) that differ from the current sheet, or come with DMPAPER_USER,
    // select a custom sheet. Values the printer cannot take are skipped, as are unknown codes.
    void SetDevMode(const TDevMode& devMode);

    int GetDeviceCaps(int index);   // raises for an index not listed above
    int PageWidth() { return GetDeviceCaps(HORZRES); }
    int PageHeight() { return GetDeviceCaps(VERTRES); }

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    int Copies();
    void SetCopies(int copies);   // below 1 raises
    TPrinterOrientation Orientation();
    void SetOrientation(TPrinterOrientation orientation);

    // BeginDoc starts page 1; NewPage the next one; EndDoc completes the document (and
    // spools it); Abort discards it. Raises "Printing in progress" / "Printer is not
    // currently printing" when called in the wrong state.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const;
    bool Aborted() const { return m_aborted; }
    int PageNumber() const { return m_pageNumber; }
    // The canvas of the current page; only while printing.
    TCanvas* Canvas();

    // The file written by the last EndDoc on the "PDF file" printer, and the spooler's id of the
    // last job handed to a queue (0 when none).
    QString LastOutputFile() const { return m_lastOutputFile; }
    int LastJobId() const { return m_lastJobId; }

private:
    class Impl;
    void EnsureList();
    void Select(int index);
    void CheckNotPrinting() const;
    void CheckPrinting() const;
    void FinishDoc();

    std::unique_ptr<Impl> m_impl;
    QString m_title;
    bool m_aborted = false;
    int m_pageNumber = 0;
    QString m_lastOutputFile;
    int m_lastJobId = 0;
};

// The printer of this thread, created at first use: in the GUI thread (the application
// object's) the process's printer, which the print dialog sets up; in any other thread one of
// that thread's own, so that reports preparing at the same time in several threads never
// share one. A TPrinter itself is for one thread at a time.
BXR_EXPORT TPrinter* Printer();

}   // namespace Bxr
