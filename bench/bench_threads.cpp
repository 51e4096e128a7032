// Renders per second of one process at 1, 2, 4 and all hardware threads: each thread prepares
// the invoice sample from its file and exports it to PDF, again and again, on its own report.
// Usage: bench_threads [seconds per step]   (default 5)
#include "output/ExportFilters.h"
#include "report/Report.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace Bxr;

namespace {

void RenderOnce(const QString& report, const QString& out)
{
    TComponent owner;
    auto* r = new TBxReport(&owner);
    r->LoadReport(report);
    r->Prepare();
    QStringList pages;
    for (int p = 1; p <= r->GetNumPages(); ++p) pages << QString::number(p);
    // One job per render: the threads measured are the program's own.
    ExportTo(r, out, false, pages, &TBxrExportToPDF::staticMetaObject, 1);
}

}   // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const QString report = QStringLiteral(BXR_SAMPLE_REPORT);
    QTemporaryDir dir;
    RenderOnce(report, dir.filePath(QStringLiteral("warm.pdf")));   // fonts and caches warm

    const int all = int(std::thread::hardware_concurrency());
    std::vector<int> counts = {1, 2, 4};
    if (all > 4) counts.push_back(all);
    std::printf("invoice sample to PDF, %.0f s per step, %d hardware threads\n", seconds, all);
    std::printf("%8s %12s %12s %10s\n", "threads", "renders", "renders/s", "speed-up");
    double single = 0;
    for (int n : counts) {
        std::atomic<bool> stop{false};
        std::atomic<long> done{0};
        std::vector<std::thread> workers;
        QElapsedTimer timer;
        timer.start();
        for (int t = 0; t < n; ++t) {
            workers.emplace_back([&, t] {
                const QString out = dir.filePath(QStringLiteral("t%1.pdf").arg(t));
                while (!stop.load()) {
                    RenderOnce(report, out);
                    ++done;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(qint64(seconds * 1000)));
        stop = true;
        for (std::thread& w : workers) w.join();
        const double rate = double(done.load()) / (timer.nsecsElapsed() / 1e9);
        if (n == 1) single = rate;
        std::printf("%8d %12ld %12.1f %9.2fx\n", n, done.load(), rate, single > 0 ? rate / single : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
