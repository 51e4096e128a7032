#pragma once
// Printing a prepared document without the print dialog: the choices a user makes there
// (printer, page range, copies, collation) are given as TBxPrintOptions. Hosts that print
// without asking, and the command line, call PrintDocument; the component's Print() stays the
// interactive one.

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

class TBxPrintBaseComponent;

enum TBxPrintRange { prAllPages, prCurrentPage, prEvenPages, prOddPages, prPages };

struct BXR_EXPORT TBxPrintOptions {
    // The printer to use: PrinterName when not empty, else PrinterIndex into Printer()->
    // Printers() when not below 0, else the printer selected now.
    QString PrinterName;
    int PrinterIndex = -1;
    TBxPrintRange Range = prAllPages;
    QString PageList;   // for prPages, as "1,3,5-12"
    int Copies = 1;
    bool Collate = false;
};

struct BXR_EXPORT TBxPrintResult {
    int SheetsPrinted = 0;   // pages drawn into the printer's document, every copy and bar counted
    // The printer error that ended the document early, or stopped it before it started;
    // empty when the document went through.
    QString PrinterError;
    bool Ok() const { return PrinterError.isEmpty(); }
};

// The 1-based page numbers that Options select on a document of NumPages pages per bar, in
// ascending order; CurPage is the 0-based page shown in the preview. Page numbers above
// NumPages may be in a prPages list; they are never printed. Raises EConvertError for a
// malformed page list.
BXR_EXPORT QList<int> SelectedPages(const TBxPrintOptions& Options, int NumPages, int CurPage);

// Prints the stored pages of Component: prepares it first when no completed document exists;
// selects the printer; plays every bar of each selected page stretched over the printable
// area, Copies times, collated or not; sets the job title to the document title. The
// printer's own copy count is kept at 1 meanwhile and put back afterwards.
//
// Printer errors (EPrinter) end the printer's document and are not raised: they come back in
// the result. Other errors discard the printer's document and propagate. A selection with no
// existing page prints nothing. An unknown printer, or fewer than one copy, raises before
// anything is printed.
BXR_EXPORT TBxPrintResult PrintDocument(TBxPrintBaseComponent* Component, const TBxPrintOptions& Options);

}   // namespace Bxr
