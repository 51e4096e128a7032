// Prepares a grouped report over an in-memory dataset and prints records per second, pages,
// seconds and the peak memory. Usage: bench_report [records]
#include "platform/data/MemDataSet.h"
#include "platform/printer/Printer.h"
#include "report/Report.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <sys/resource.h>

using namespace Bxr;

namespace {

// Builds a report wholly in code and times its preparation from memory, with no file or database
// in the way. main makes the dataset, hands it to the report, lets Build lay out the bands, and
// starts the clock when all that is done. The expressions name their fields as Sales.X, so the
// dataset and field names set here must match the texts in Build. Neighbouring records share a
// region, which is what gives the grouping its runs.
TMemDataSet* MakeData(TComponent* owner, int records)
{
    auto* ds = new TMemDataSet(owner);
    ds->SetName(QStringLiteral("Sales"));
    ds->AddFieldDef(QStringLiteral("Region"), ftString, 20);
    ds->AddFieldDef(QStringLiteral("Item"), ftString, 30);
    ds->AddFieldDef(QStringLiteral("Qty"), ftInteger);
    ds->AddFieldDef(QStringLiteral("Price"), ftFloat);
    ds->AddFieldDef(QStringLiteral("Sold"), ftDateTime);
    for (int i = 0; i < records; ++i) {
        // i / 50 puts 50 neighbouring records in one region: 0 to 49 are Region 0, 50 starts
        // Region 1, and 100,000 records make 2000 groups. Qty runs from 1 to 17 and Price from 0
        // to 125 in steps of 1.25.
        ds->AppendRecord({Variant(QStringLiteral("Region %1").arg(i / 50)), Variant(QStringLiteral("Item %1").arg(i)),
                          Variant(i % 17 + 1), Variant(1.25 * (i % 101)), Variant::fromDateTime(45000 + i % 365)});
    }
    ds->Open();
    return ds;
}

// An empty text leaves the display name the element was created with, as the system data elements
// below need no text of their own.
template <typename T>
T* Add(TBxrBand* band, const QString& text, int left, int width)
{
    T* e = band->AddElement<T>();
    if (!text.isEmpty()) {
        e->SetDisplayName(text);
    }
    e->SetBounds(left, 0, width, 16);
    return e;
}

TBxrExpression* AddExpression(TBxrBand* band, const QString& text, const QString& format, int left, int width)
{
    auto* e = Add<TBxrExpression>(band, text, left, width);
    e->SetExpression(text);
    e->SetFormat(format);
    return e;
}

// Adds just the title band and the group. The page header, detail and page footer are looked up by
// type, so the report must already have them.
void Build(TBxReport& report)
{
    auto band = [&report](TBandType t) { return report.GetBand(report.GetIndexBand(t)); };
    report.AddBand(btReportTitle, true);
    report.BxProperty()->SetTitle(QStringLiteral("Sales by region"));
    band(btReportTitle)->SetHeight(30);
    Add<TBxrSysData>(band(btReportTitle), "", 10, 300)->SetSysData(sdReportTitle);

    TBxrBand* header = band(btPageHeader);
    header->SetHeight(20);
    Add<TBxrSysData>(header, "", 10, 300)->SetSysData(sdReportTitle);
    Add<TBxrSysData>(header, "", 400, 200)->SetSysData(sdDate);

    int h, f;
    // AddGroup hands back the indexes of the new header and footer bands in h and f.
    report.AddGroup(h, f, false, false, 0, QStringLiteral("Sales.Region"));
    report.GetBand(h)->SetHeight(20);
    AddExpression(report.GetBand(h), "Sales.Region", "", 10, 300);
    report.GetBand(f)->SetHeight(20);
    // Sums over one region and starts again at its end: record 1 adds 2 * 1.25 = 2.50, record 2
    // adds 3 * 2.50 = 7.50.
    auto* sum = AddExpression(report.GetBand(f), "Sales.Qty * Sales.Price", "@N2 ", 300, 120);
    sum->Calculation()->SetCalcType(ctSum);
    sum->Calculation()->SetResetType(rtEndGroup);
    sum->Calculation()->SetResetGroup(QStringLiteral("Sales.Region"));
    // Resets with the sum, so a full region counts 50.
    auto* count = AddExpression(report.GetBand(f), "Sales.Item", "", 450, 80);
    count->Calculation()->SetCalcType(ctCount);
    count->Calculation()->SetResetType(rtEndGroup);
    count->Calculation()->SetResetGroup(QStringLiteral("Sales.Region"));

    TBxrBand* detail = band(btDetail);
    detail->SetHeight(18);
    AddExpression(detail, "Sales.Item", "", 10, 120);
    AddExpression(detail, "Sales.Qty", "@N0 ", 140, 50);
    AddExpression(detail, "Sales.Price", "@N2 ", 200, 70);
    AddExpression(detail, "Sales.Qty * Sales.Price", "@N2 ", 280, 90);
    AddExpression(detail, "Sales.Sold", "@D @DS ", 380, 90);
    AddExpression(detail, "Upper(Sales.Region)", "", 480, 120);

    TBxrBand* footer = band(btPageFooter);
    footer->SetHeight(20);
    Add<TBxrSysData>(footer, "", 10, 100)->SetSysData(sdPageNo);
    // A label, not the page count: a report printing its page count prepares twice, and this
    // one measures a single pass.
    Add<TBxrLabel>(footer, "Sales by region", 200, 100);
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CUPS_SERVER", "/nonexistent/bxr-bench.sock");
    QGuiApplication app(argc, argv);
    Printer()->SetPrinterIndex(int(Printer()->Printers().indexOf(TPrinter::PdfPrinterName())));
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    TComponent owner;
    TMemDataSet* data = MakeData(&owner, records);
    TBxReport report(&owner);
    report.SetAnimatedStatus(false);
    report.SetTwoPass(false);
    report.PrinterSetting()->SetPaperSize(psA4);
    report.SetDataSet(data);
    Build(report);

    QElapsedTimer timer;
    timer.start();
    report.Prepare();
    const double seconds = timer.nsecsElapsed() / 1e9;
    rusage usage{};
    // The peak is the whole process's, the in-memory records included, while the seconds cover
    // Prepare() alone. Linux gives ru_maxrss in kilobytes.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("records: %d\npages: %d\npasses: %d\nseconds: %.2f\nrecords/s: %.0f\npeak memory: %ld MB\n", records,
                int(report.Pages().size()), report.RunsTwoPasses() ? 2 : 1, seconds, records / seconds,
                usage.ru_maxrss / 1024);
    return report.DocumentReady() ? 0 : 1;
}
