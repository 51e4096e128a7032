// Hostile sizes that once took minutes or gigabytes: 100,000 elements loaded into one band and
// freed, a report asking for 100,000 bars, and one element holding a 10 MB text. Prints seconds
// and the peak memory. Usage: bench_bad_input [elements]
#include "platform/component/Filer.h"
#include "platform/component/ObjectText.h"
#include "platform/data/MemDataSet.h"
#include "report/Band.h"
#include "report/Controls.h"
#include "report/Report.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

using namespace Bxr;

namespace {

long PeakMiB()
{
    // On Linux ru_maxrss is in KiB and is the highest value so far: it never falls, even after
    // memory is freed.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

QByteArray OneBandOf(int elements)
{
    QString text = QStringLiteral("object Report1: TBxReport\n  object TBxrBand\n    BandType = btDetail\n");
    for (int i = 0; i < elements; ++i) {
        // Left runs from 0 to 699 and starts over, so element 700 is at 0 again and the elements
        // overlap in great numbers.
        text +=
            QStringLiteral("    object TBxrLabel\n      Left = %1\n      DisplayName = 'L'\n    end\n").arg(i % 700);
    }
    text += QStringLiteral("  end\nend\n");
    return ObjectTextToBinary(text);
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Text that is not a number makes atoi return 0, which is raised to 1, so the band has at
    // least one element.
    const int elements = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;

    // The stream is built before the clock starts, so the load time covers reading it and not
    // generating or converting the text.
    const QByteArray stream = OneBandOf(elements);
    QElapsedTimer t;
    t.start();
    {
        TBxReport report;
        StreamToComponent(stream, &report);
        const double load = t.nsecsElapsed() / 1e9;
        t.restart();
        // Bands are deleted explicitly so that freeing them is timed by itself, apart from the
        // report's destructor at the end of the block.
        report.DeleteAllBands();
        std::printf("%d elements in one band: loaded in %.3f s, freed in %.3f s\n", elements, load,
                    t.nsecsElapsed() / 1e9);
    }

    TComponent owner;
    auto* data = new TMemDataSet(&owner);
    data->AddFieldDef(QStringLiteral("Name"), ftString, 20);
    data->AppendRecord({Variant(QStringLiteral("one"))});
    data->Open();
    auto* report = new TBxReport(&owner);
    report->SetAnimatedStatus(false);
    report->SetDataSet(data);
    report->AddBand(btDetail, false);
    TBxrBand* detail = report->GetBand(report->GetIndexBand(btDetail));
    auto* label = detail->AddElement<TBxrLabel>();
    label->SetBounds(10, 0, 700, 1000);
    label->SetWordWrap(true);
    t.restart();
    try {
        // A refusal arrives as an exception and is timed up to the catch; if the number were
        // accepted, nothing would be printed here.
        report->SetBarNumber(100000);
    } catch (const std::exception& e) {
        std::printf("BarNumber 100000 refused in %.6f s: %s\n", t.nsecsElapsed() / 1e9, e.what());
    }
    // The largest number the class allows is then really prepared, to show the cost at the limit.
    // The line printed counts pages times bars.
    report->SetBarNumber(TBxReport::MaxBarNumber);
    t.restart();
    report->Prepare();
    std::printf("BarNumber %d: %d pages prepared in %.3f s\n", TBxReport::MaxBarNumber,
                report->GetNumPages() * report->GetNumBars(), t.nsecsElapsed() / 1e9);
    // Back to one bar, so that the long caption is measured without being multiplied by the bars.
    report->SetBarNumber(1);

    // Since the peak never falls, this already includes the parts above; only growth beyond it can
    // be put down to the caption.
    const long before = PeakMiB();
    // Each run of eight x becomes seven and a space, which keeps the length at 10,485,760
    // characters and gives 1,310,720 words, so word wrap has places to break. QString stores two
    // bytes a character, so the text alone takes about 20 MB.
    label->SetDisplayName(
        QString(10 * 1024 * 1024, QLatin1Char('x')).replace(QLatin1String("xxxxxxxx"), QLatin1String("xxxxxxx ")));
    t.restart();
    report->Prepare();
    std::printf("a 10 MB caption: prepared in %.3f s, peak memory %ld MiB (%ld MiB before)\n", t.nsecsElapsed() / 1e9,
                PeakMiB(), before);
    return 0;
}
