// Table export speed: the 100,000-row, five-column table report of bench_render, rendered by
// `bxr render` (the whole command timed: prepare and export) to PDF, XLSX, CSV and HTML.
// Prints wall time, output size and peak memory of each, and XLSX against PDF (the goal: at
// most twice the PDF time).
//
//     bench_exports [ROWS]
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchRun.h"

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    if (rows < 1) {
        std::fprintf(stderr, "usage: bench_exports [ROWS]\n");
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid() ||
        Run({QStringLiteral(BENCH_RENDER), QStringLiteral("--files"), dir.path(), QString::number(rows)}).status != 0) {
        std::fprintf(stderr, "cannot write the rows and the report\n");
        return 1;
    }
    const QString report = dir.filePath(QStringLiteral("table.bxr"));
    const QString data = QStringLiteral("Rows=csv:") + dir.filePath(QStringLiteral("rows.csv"));
    constexpr int runs = 3;
    std::printf("%d rows, five columns, A4; bxr render, fastest of %d runs\n", rows, runs);
    double pdfSeconds = 0, xlsxSeconds = 0;
    for (const char* format : {"pdf", "xlsx", "csv", "html", "txt"}) {
        const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(format));
        const RunSpread s =
            Repeat({QStringLiteral(BXR_TOOL), QStringLiteral("render"), report, QStringLiteral("-o"), out,
                    QStringLiteral("--data"), data, QStringLiteral("--locale"), QStringLiteral("en_US")},
                   runs);
        if (s.best.status != 0) {
            std::fprintf(stderr, "bxr render to %s failed (%d)\n", format, s.best.status);
            return 1;
        }
        std::printf("%-6s %8.2f s (slowest %6.2f s) %9.1f MB file %8.1f MB peak\n", format, s.best.seconds, s.slowest,
                    QFileInfo(out).size() / 1048576.0, s.best.peakKb / 1024.0);
        if (QLatin1String(format) == QLatin1String("pdf")) {
            pdfSeconds = s.best.seconds;
        } else if (QLatin1String(format) == QLatin1String("xlsx")) {
            xlsxSeconds = s.best.seconds;
        }
    }
    const double ratio = pdfSeconds > 0 ? xlsxSeconds / pdfSeconds : 0;
    std::printf("xlsx / pdf %.2fx (goal at most 2x)%s\n", ratio, ratio <= 2 ? "" : "  MISSED");
    return 0;
}
