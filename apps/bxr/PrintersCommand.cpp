// bxr printers: the print queues the system knows and the "PDF file" printer, one per line, the
// one `bxr print` uses without --printer marked with "*".
#include "Command.h"

#include "platform/printer/Printer.h"

using namespace Bxr;

namespace {

int runPrinters(const QStringList& args)
{
    if (!args.isEmpty()) throw EUsageError(QStringLiteral("no arguments expected"));
    TPrinter& printer = *Printer();
    printer.SetPrinterIndex(-1);   // the default: the CUPS default queue, else "PDF file"
    const int chosen = printer.PrinterIndex();
    const QStringList names = printer.Printers();
    for (int i = 0; i < names.size(); ++i) {
        Out() << (i == chosen ? "* " : "  ") << names[i];
        if (names[i] == TPrinter::PdfPrinterName()) Out() << "  (writes " << TPrinter::PdfFileName() << ")";
        Out() << '\n';
    }
    Out().flush();
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("printers"), QStringLiteral("printers"),
                         QStringLiteral("the print queues and the \"PDF file\" printer, the default marked with *"),
                         BxrAppKind::Gui, false, &runPrinters});

}   // namespace
