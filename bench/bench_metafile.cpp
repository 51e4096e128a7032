// Records PAGES pages of 250 text records and 100 lines each into metafiles, then plays them
// all into one PDF, and prints records per second for both steps and the peak memory. Then
// lays out report cells with DrawText (short fitting cells, wrapped memos, a font change per
// row as band layouts do) and prints cells per second.
//
//     bench_metafile [PAGES] [OUT.pdf]

#include "platform/graphics/Metafile.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Bxr;

// Times three steps in turn: recording pages into metafiles, playing them into a PDF, and laying
// out text cells in fresh metafiles. The recorded pages stay in memory until the end, because
// playing needs them after recording has finished, so the first memory figure covers the whole
// set. Memory is the process's highest resident size, in kilobytes on Linux, which cannot fall;
// the figure after recording must therefore be taken before playing starts.
static long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The canvas lives only inside this call, so it is gone before main asks the metafile for its
// record count and data.
static void RecordPage(TMetafile& mf, int page)
{
    TMetafileCanvas c(&mf, TReferenceDevice::ScreenDevice(), QStringLiteral("bench"), QStringLiteral("page"));
    c.Brush()->SetStyle(bsClear);
    // Five texts make a row, so the header font falls on the first cell of every fifth row. On
    // page 0, i = 57 gives row 11, column 2, drawn at 320, 240 as "Row 11 col 2 value 2109.57".
    for (int i = 0; i < 250; ++i) {
        // A header font every 25 rows, as a band layout switches fonts.
        const bool header = i % 25 == 0;
        c.Font()->SetName(header ? QStringLiteral("Arial") : QStringLiteral("Times New Roman"));
        c.Font()->SetSize(header ? 11 : 9);
        c.Font()->SetStyle(header ? TFontStyles(fsBold) : TFontStyles());
        const int row = i / 5, col = i % 5;
        c.TextOut(20 + col * 150, 20 + row * 20,
                  QStringLiteral("Row %1 col %2 value %3.%4")
                      .arg(page * 50 + row)
                      .arg(col)
                      .arg(i * 37)
                      .arg(i % 100, 2, 10, QLatin1Char('0')));
    }
    c.Pen()->SetColor(clGray);
    // The lines run from y = 18 to y = 1008, inside the 794 by 1123 page set in main.
    for (int i = 0; i < 100; ++i) {
        c.MoveTo(10, 18 + i * 10);
        c.LineTo(780, 18 + i * 10);
    }
}

// One page of report cells: mostly short values that fit their cell, every tenth a wrapped memo.
static int DrawTextPage(TMetafile& mf, int page)
{
    TMetafileCanvas c(&mf, TReferenceDevice::ScreenDevice(), QStringLiteral("bench"), QStringLiteral("page"));
    c.Brush()->SetStyle(bsClear);
    int cells = 0;
    for (int row = 0; row < 50; ++row) {
        for (int col = 0; col < 5; ++col, ++cells) {
            // The first column has its own font, so the font changes twice in a row: on entering
            // column 0 and on leaving it.
            c.Font()->SetName(col == 0 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman"));
            c.Font()->SetSize(col == 0 ? 10 : 9);
            c.Font()->SetStyle(col == 0 ? TFontStyles(fsBold) : TFontStyles());
            TRect r = TRect::Bounds(20 + col * 150, 20 + row * 20, 140, 18);
            // Rows ending in 0, 6, 7, 8 or 9 hold one memo each, which makes 25 of the 250 cells
            // on a page. In row 7 it is column 3.
            const bool memo = (row + col) % 10 == 0;
            const QString text = memo
                ? QStringLiteral("Memo %1: delivered in two parts, the second one week later than agreed")
                      .arg(page * 50 + row)
                : QStringLiteral("Item %1 %2.%3")
                      .arg(page * 50 + row)
                      .arg(col * 37)
                      .arg(row % 100, 2, 10, QLatin1Char('0'));
            // DT_WORDBREAK lets the memos wrap at the cell's 140 units of width, the last column
            // is right-aligned, and DT_NOPREFIX keeps an ampersand from being read as an underline
            // mark.
            c.DrawText(text, r, DT_WORDBREAK | (col == 4 ? DT_RIGHT : 0u) | DT_NOPREFIX);
        }
    }
    return cells;
}

int main(int argc, char** argv)
{
    // Must come before QGuiApplication is constructed, since Qt chooses its platform plugin there.
    // A value already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // Zero, a negative number or text that is not a number becomes one page, so the per-page
    // figures do not divide by zero.
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    // The directory is deleted with this object, so the PDF outlives the run only when a path is
    // given.
    QTemporaryDir tmp;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.filePath(QStringLiteral("bench.pdf"));

    std::vector<std::unique_ptr<TMetafile>> store;
    store.reserve(size_t(pages));
    QElapsedTimer t;
    t.start();
    qint64 records = 0, bytes = 0;
    for (int p = 0; p < pages; ++p) {
        auto mf = std::make_unique<TMetafile>();
        mf->SetWidth(794);
        mf->SetHeight(1123);
        RecordPage(*mf, p);
        records += mf->RecordCount();
        bytes += mf->Data().size();
        store.push_back(std::move(mf));
    }
    const double recordSecs = t.nsecsElapsed() / 1e9;
    const long afterRecordKb = PeakKb();

    t.restart();
    {
        QPdfWriter writer(pdf);
        // A4 at 96 dots per inch is about 794 by 1123, the size given to the metafiles, so pages
        // play at nearly their recorded scale.
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Declared after the writer and so destroyed before it. Both end with this block, which
        // puts finishing the PDF inside the measured time.
        QPainter painter(&writer);
        const QRectF target(0, 0, writer.width(), writer.height());
        for (int p = 0; p < pages; ++p) {
            // Starting to paint already opens the first page; a newPage for page 0 would leave a
            // blank sheet in front.
            if (p > 0) {
                writer.newPage();
            }
            store[size_t(p)]->Play(painter, target);
        }
    }
    const double playSecs = t.nsecsElapsed() / 1e9;

    t.restart();
    qint64 cells = 0;
    for (int p = 0; p < pages; ++p) {
        // Dropped at the end of each pass, unlike the recorded pages, so these metafiles do not
        // pile up in memory.
        TMetafile mf;
        mf.SetWidth(794);
        mf.SetHeight(1123);
        cells += DrawTextPage(mf, p);
    }
    const double drawTextSecs = t.nsecsElapsed() / 1e9;

    std::printf("pages                %d\n", pages);
    std::printf("records              %lld (text 250, lines 100 per page)\n", static_cast<long long>(records));
    std::printf("metafile bytes       %.1f MB (%.1f KB per page)\n", bytes / 1e6, bytes / 1024.0 / pages);
    std::printf("record               %.3f s, %.0f records/s, %.0f pages/s\n", recordSecs, records / recordSecs,
                pages / recordSecs);
    std::printf("play into PDF        %.3f s, %.0f records/s, %.1f pages/s\n", playSecs, records / playSecs,
                pages / playSecs);
    std::printf("DrawText cells       %.3f s, %.0f cells/s (250 per page, 1 in 10 wrapped)\n", drawTextSecs,
                cells / drawTextSecs);
    std::printf("peak memory          %.1f MB after recording, %.1f MB at the end\n", afterRecordKb / 1024.0,
                PeakKb() / 1024.0);
    return 0;
}
