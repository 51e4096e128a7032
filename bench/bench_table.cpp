// Quick table speed: `bxr table csv:rows.csv` against `bxr render table.bxr --data Rows=...`
// on the render benchmark's rows and report (A4, 10 mm margins, five columns). Prints the wall
// time and peak memory of each (the best of three runs) and their ratios.
//
//     bench_table [ROWS]      default 100000 rows
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include "BenchRun.h"

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString rows = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("100000");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    if (Run({QStringLiteral(BENCH_RENDER), QStringLiteral("--files"), dir.path(), rows}).status != 0) {
        std::fprintf(stderr, "bench_render --files failed\n");
        return 1;
    }
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    const RunResult render =
        Best({QStringLiteral(BXR_TOOL), QStringLiteral("render"), dir.filePath(QStringLiteral("table.bxr")),
              QStringLiteral("-o"), dir.filePath(QStringLiteral("render.pdf")), QStringLiteral("--data"),
              QStringLiteral("Rows=csv:") + csv},
             3);
    const RunResult table =
        Best({QStringLiteral(BXR_TOOL), QStringLiteral("table"), QStringLiteral("csv:") + csv, QStringLiteral("-o"),
              dir.filePath(QStringLiteral("table.pdf")), QStringLiteral("--autofit")},
             3);
    if (render.status != 0 || table.status != 0) {
        std::fprintf(stderr, "a run failed: render %d, table %d\n", render.status, table.status);
        return 1;
    }
    std::printf("rows %s\n", qPrintable(rows));
    std::printf("bxr render  %8.2f s  %8ld KiB peak\n", render.seconds, render.peakKb);
    std::printf("bxr table   %8.2f s  %8ld KiB peak\n", table.seconds, table.peakKb);
    std::printf("table/render time %.2f, memory %.2f\n", table.seconds / render.seconds,
                double(table.peakKb) / double(render.peakKb));
    return 0;
}
