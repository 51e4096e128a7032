// Prepares documents of framed pages through the file printer and prints pages per second
// and the peak memory. Usage: bench_print [pages]
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "platform/printer/Printer.h"
#include "print/PrintComponent.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <sys/resource.h>

using namespace Bxr;

namespace {

// Times the printing layer with no bands or data behind it. main picks the PDF printer, sets the
// frame and the paper once, and hands the same report to Run twice, first for one pass and then
// for two. Prepare() leads to PrepareReport, which opens the document, writes one line of text on
// each page and closes it.
class TBenchReport : public TBxPrintComponent {
public:
    int PageCount = 1000;
    void PrepareReport() override
    {
        TBxPrintComponent::PrepareReport();
        BeginDoc();
        for (int i = 0; i < PageCount; ++i) {
            NewPage(false);
            PageCanvas()->TextOut(100, 100, QStringLiteral("Page %1").arg(i + 1));
        }
        EndDoc();
    }
};

double Run(TBenchReport& report, bool twoPass)
{
    report.SetTwoPass(twoPass);
    QElapsedTimer timer;
    timer.start();
    report.Prepare();
    // Counts a page once per pass: 5000 pages in two passes are 10,000 pages of work, so the two
    // rates compare directly.
    return report.PageCount * (twoPass ? 2 : 1) / (timer.nsecsElapsed() / 1e9);
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set before Printer() is first used, so that CUPS looks for its server at this path and not
    // at the machine's own.
    qputenv("CUPS_SERVER", "/nonexistent/bxr-bench.sock");
    QGuiApplication app(argc, argv);
    Printer()->SetPrinterIndex(int(Printer()->Printers().indexOf(TPrinter::PdfPrinterName())));
    TBenchReport report;
    report.SetAnimatedStatus(false);
    report.PageCount = argc > 1 ? std::atoi(argv[1]) : 5000;
    report.Frame()->SetFrameType(ftTop | ftBottom | ftLeft | ftRight);
    report.PrinterSetting()->SetPaperSize(psA4);
    const double onePass = Run(report, false);
    const double twoPass = Run(report, true);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("framed pages: %d\none pass: %.0f pages/s\ntwo passes: %.0f pages/s\npeak memory: %ld MB\n",
                report.PageCount, onePass, twoPass, usage.ru_maxrss / 1024);
    return 0;
}
