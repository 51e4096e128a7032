// Preview speed: pages of the 100,000-row table report (the render benchmark's) painted by the
// preview control onto an offscreen widget: one page at zoom 100, the visible part of a page at
// zoom 500, and Page Down through 200 pages of the preview window. Prints milliseconds per
// paint (median and worst) and pages per second.
//
//     bench_preview [ROWS]     (default 100000; QT_SCALE_FACTOR=2 measures a high-density screen)
//     bench_preview --first [ROWS]  Preview() of a one-pass table and of the two-pass grouped
//                              report (bench_scale's) at ROWS (default 1000000): when the window
//                              opened, when page 1 showed, and how soon closing it stopped the layout
#include "output/gui/PageView.h"
#include "output/gui/Preview.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Bxr;

namespace {

struct Figures {
    double median = 0;
    double worst = 0;
};

Figures Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// Paints the page area now, as a window system's expose would, and times it.
double TimedRepaint(QWidget* area)
{
    QElapsedTimer t;
    t.start();
    area->repaint();
    return t.nsecsElapsed() / 1e6;
}

// Preview() of Report: the window is watched on every turn of the event loop (the layout hands
// events on at each page) and closed a second after page 1 showed.
void FirstPage(const char* what, TBxReport* report)
{
    QElapsedTimer t;
    double opened = -1, shown = -1, closed = -1;
    int pagesAtClose = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TfrmBxPreview* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmBxPreview*>(w); f && f->isVisible()) form = f;
        if (!form) return;
        const double now = t.nsecsElapsed() / 1e9;
        if (opened < 0) opened = now;
        if (shown < 0 && form->BxrPreview->ShownPage()) {
            form->BxrPreview->GetPaintCanvas()->repaint();
            shown = t.nsecsElapsed() / 1e9;
        }
        if (shown >= 0 && now - shown > 1.0 && closed < 0) {
            closed = now;
            pagesAtClose = int(report->Pages().size());
            form->close();
        }
    });
    watch.start(0);
    t.start();
    report->Preview();
    const double end = t.nsecsElapsed() / 1e9;
    std::printf("%s: window %.3f s, page 1 %.3f s after Preview() (%.3f s after the window), "
                "closed at %d pages: Preview() returned %.3f s later, %d pages made\n",
                what, opened, shown, shown - opened, pagesAtClose, end - closed, int(report->Pages().size()));
}

int RunFirst(int rows)
{
    QTemporaryDir dir;
    const QString benches = QCoreApplication::applicationDirPath();
    if (QProcess::execute(benches + QStringLiteral("/bench_render"),
                          {QStringLiteral("--files"), dir.filePath(QStringLiteral("one")), QString::number(rows)}) != 0 ||
        QProcess::execute(benches + QStringLiteral("/bench_scale"),
                          {QStringLiteral("--files"), dir.filePath(QStringLiteral("two")), QString::number(rows)}) != 0) {
        std::fprintf(stderr, "cannot write the benchmark's files\n");
        return 1;
    }
    {
        TComponent owner;
        TDataSet* set = CreateDataSource(QStringLiteral("csv:") + dir.filePath(QStringLiteral("one/rows.csv")),
                                         QStringLiteral("Rows"), &owner);
        auto* report = new TBxReport(&owner);
        report->LoadReport(dir.filePath(QStringLiteral("one/table.bxr")));
        if (!report->DataSet()) report->SetDataSet(set);
        FirstPage(qPrintable(QStringLiteral("one pass, %1 rows (CSV)").arg(rows)), report);
    }
    {
        TComponent owner;
        TDataSet* set = CreateDataSource(
            QStringLiteral("sqlite:%1?table=rows").arg(dir.filePath(QStringLiteral("two/rows.db"))),
            QStringLiteral("Rows"), &owner);
        auto* report = new TBxReport(&owner);
        report->LoadReport(dir.filePath(QStringLiteral("two/grouped.bxr")));
        if (!report->DataSet()) report->SetDataSet(set);
        FirstPage(qPrintable(QStringLiteral("two passes, %1 rows (SQLite)").arg(rows)), report);
    }
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc > 1 && QByteArray(argv[1]) == "--first") return RunFirst(argc > 2 ? QByteArray(argv[2]).toInt() : 1000000);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString renderBench = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_render");
    if (QProcess::execute(renderBench, {QStringLiteral("--files"), dir.path(), QString::number(rows)}) != 0) {
        std::fprintf(stderr, "cannot run %s --files\n", qPrintable(renderBench));
        return 1;
    }
    TComponent owner;
    TDataSet* rowsSet = CreateDataSource(QStringLiteral("csv:") + dir.filePath(QStringLiteral("rows.csv")),
                                         QStringLiteral("Rows"), &owner);
    auto* report = new TBxReport(&owner);
    report->LoadReport(dir.filePath(QStringLiteral("table.bxr")));
    if (!report->DataSet()) report->SetDataSet(rowsSet);
    report->SetAnimatedStatus(false);
    QElapsedTimer prep;
    prep.start();
    report->Prepare();
    std::printf("prepared %d rows: %d pages in %.1f s (device pixel ratio %.1f)\n", rows, report->GetNumPages(),
                prep.elapsed() / 1000.0, qApp->devicePixelRatio());
    const int pages = report->GetNumPages();
    if (pages < 1) return 1;

    // One page at zoom 100 in a window large enough to show all of it.
    TBxrPreview view;
    view.resize(900, 1200);
    view.show();
    view.SetReport(report);
    QApplication::processEvents();
    std::vector<double> ms;
    for (int i = 0; i < 100; ++i) {
        view.SetPageNumber(1 + (i * 37) % pages);
        ms.push_back(TimedRepaint(view.GetPaintCanvas()));
    }
    const Figures z100 = Summarise(ms);
    std::printf("zoom 100, whole page:          median %.2f ms, worst %.2f ms\n", z100.median, z100.worst);
    // The same drawing into an image of its own, as a check on what the widget paint costs.
    ms.clear();
    const QSize area = view.GetPaintCanvas()->size();
    QImage img(area * qApp->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(qApp->devicePixelRatio());
    for (int i = 0; i < 100; ++i) {
        view.SetPageNumber(1 + (i * 41) % pages);
        img.fill(Qt::white);
        QElapsedTimer t;
        t.start();
        QPainter p(&img);
        view.PaintPage(p, area.width(), area.height());
        p.end();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const Figures image = Summarise(ms);
    std::printf("zoom 100, into an image:       median %.2f ms, worst %.2f ms\n", image.median, image.worst);

    // Zoom 500 in a 1280 x 900 view scrolled into the middle of the page: only the visible part.
    view.resize(1280, 900);
    view.SetZoom(500);
    QApplication::processEvents();
    ms.clear();
    for (int i = 0; i < 100; ++i) {
        view.SetPageNumber(1 + (i * 37) % pages);
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
        ms.push_back(TimedRepaint(view.GetPaintCanvas()));
    }
    const Figures z500 = Summarise(ms);
    std::printf("zoom 500, visible part:        median %.2f ms, worst %.2f ms\n", z500.median, z500.worst);

    // Page Down through 200 pages of the window at fit-to-width, each page painted before the next key.
    TfrmBxPreview form;
    form.SetPrintComponent(report);
    form.resize(1280, 1000);
    form.show();
    QApplication::processEvents();
    QApplication::processEvents();
    ms.clear();
    QElapsedTimer all;
    all.start();
    const int steps = std::min(200, pages - 1);
    if (steps < 1) return 0;
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer t;
        t.start();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(form.BxrPreview, &down);
        form.BxrPreview->GetPaintCanvas()->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const double total = all.nsecsElapsed() / 1e9;
    const Figures pd = Summarise(ms);
    std::printf("Page Down x %d (zoom %d):       median %.2f ms, worst %.2f ms, %.0f pages/s, now on page %d\n", steps,
                form.BxrPreview->Zoom(), pd.median, pd.worst, steps / total, form.BxrPreview->PageNumber());
    return 0;
}
