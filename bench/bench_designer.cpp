// Opens reports of 20 bands on the designer's surface and drags 50 selected elements across
// it, printing the time to show the surface and the time per mouse move (event and repaint);
// edits a property of an element in the property grid and undoes it, printing the time per step
// (the edit recorded and shown, or the report read back and shown); opens the invoice sample
// from its file, its data included.
// Usage: bench_designer [elements per band ...]   (default: 25, that is 500 elements, and 500)
#include "designer/DesignSurface.h"
#include "designer/DesignerWindow.h"
#include "designer/PropertyGrid.h"
#include "report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>

using namespace Bxr;

namespace {

void Build(TBxReport* r, int perBand)
{
    r->AddBand(btReportTitle, true);
    for (int g = 0; g < 8; ++g) {
        int h = 0, f = 0;
        r->AddGroup(h, f, false, false, 0, QStringLiteral("Data.g%1").arg(g));
    }
    for (TBxrBand* b : r->Bands()) {
        b->SetHeight(120);
        for (int i = 0; i < perBand; ++i) {
            TBxrControl* c =
                (i % 3 == 0) ? static_cast<TBxrControl*>(b->AddElement<TBxrExpression>()) : b->AddElement<TBxrLabel>();
            c->SetBounds(8 + (i % 10) * 66, 6 + (i / 10) * 22 % 100, 60, 18);
        }
    }
}

void SendMouse(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Run(int perBand)
{
    TComponent owner;
    auto* report = new TBxReport(&owner);
    Build(report, perBand);
    const int bands = report->BandCount();
    TfrmReportDesigner w;
    w.resize(1400, 1000);
    QElapsedTimer t;
    t.start();
    w.SetReport(report);
    w.show();
    w.repaint();
    QApplication::processEvents();
    const double openMs = t.nsecsElapsed() / 1e6;

    // 50 elements from the detail band on (the topmost one under the grip among them), then a
    // drag by 120 moves of 2 pixels
    TBxrBand* band = report->GetBand(report->GetIndexBand(btDetail));
    TBxBandView* view = w.SectionOf(band)->View();
    QPoint p(18, 15);
    TBxrControl* grip = view->ElementAt(p);
    grip->SetSelected(true);
    int selected = 1;
    for (int b = report->Bands().indexOf(band); b < bands && selected < 50; ++b) {
        for (TBxrControl* c : report->GetBand(b)->Elements()) {
            if (selected < 50 && !c->Selected()) {
                c->SetSelected(true);
                ++selected;
            }
        }
    }
    const int startLeft = grip->Left();
    QApplication::processEvents();
    w.ScrollBox->ensureWidgetVisible(view);
    QApplication::processEvents();
    long painted = 0;
    for (TBxrControl* c : band->Elements()) {
        c->OnRepaint = [&painted, old = c->OnRepaint](TBxrControl* x) {
            ++painted;
            old(x);
        };
    }
    SendMouse(view, QEvent::MouseButtonPress, p, Qt::LeftButton);
    QList<double> moves;
    for (int i = 0; i < 120; ++i) {
        p += QPoint(i < 60 ? 2 : -2, i % 2);
        t.restart();
        SendMouse(view, QEvent::MouseMove, p, Qt::LeftButton);
        view->repaint();   // the dirty region, painted now
        QApplication::processEvents();
        moves.append(t.nsecsElapsed() / 1e6);
        if (i == 59 && grip->Left() != startLeft + 120) {
            std::printf("the drag did not move the elements\n");
        }
    }
    SendMouse(view, QEvent::MouseButtonRelease, p, Qt::NoButton);

    // The property grid on one element: an edit, then its undo, 40 times.
    report->SelectElements(1);
    grip->SetSelected(true);
    w.WMChangeSelected();
    QList<double> edits, undos;
    for (int i = 0; i < 40; ++i) {
        auto* subject = qobject_cast<TBxrControl*>(w.PropertyGrid->Subjects().value(0));
        t.restart();
        w.PropertyGrid->SetValue(QStringLiteral("Left"), subject->Left() + 8);
        QApplication::processEvents();
        edits.append(t.nsecsElapsed() / 1e6);
        t.restart();
        w.UndoStack()->undo();
        QApplication::processEvents();
        undos.append(t.nsecsElapsed() / 1e6);
    }
    std::sort(edits.begin(), edits.end());
    std::sort(undos.begin(), undos.end());
    double editSum = 0, undoSum = 0;
    for (int i = 0; i < edits.size(); ++i) {
        editSum += edits[i];
        undoSum += undos[i];
    }
    std::printf("%d elements: property grid edit %.2f ms on average (%.2f ms at most), its undo %.2f ms on average "
                "(%.2f ms at most)\n",
                bands * perBand, editSum / edits.size(), edits.last(), undoSum / undos.size(), undos.last());
    std::sort(moves.begin(), moves.end());
    double sum = 0;
    for (double m : moves) {
        sum += m;
    }
    std::printf("%d bands, %d elements: surface shown in %.1f ms; drag of 50 selected: %.2f ms a move on average, "
                "%.2f ms at the 95th percentile, %.2f ms at most (%ld element repaints)\n",
                bands, bands * perBand, openMs, sum / moves.size(), moves[int(moves.size() * 0.95)], moves.last(),
                painted);
    w.SetReport(nullptr);
}

}   // namespace

// The invoice sample from its file: read, its data opened, shown.
void OpenInvoice()
{
    const QString file = QStringLiteral(BXR_BINARY_DIR "/examples/reports/invoice.bxr");
    QList<double> times;
    for (int i = 0; i < 5; ++i) {
        TComponent owner;
        auto* report = new TBxReport(&owner);
        TfrmReportDesigner w;
        w.resize(1400, 1000);
        w.SetReport(report);
        w.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        if (!w.OpenReportFile(file)) {
            std::printf("cannot open %s\n", qPrintable(file));
            return;
        }
        w.repaint();
        QApplication::processEvents();
        times.append(t.nsecsElapsed() / 1e6);
        w.SetReport(nullptr);
    }
    std::sort(times.begin(), times.end());
    std::printf("invoice opened in %.1f ms (median of 5, %.1f ms at most)\n", times[2], times.last());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    OpenInvoice();
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.append(std::max(50, atoi(argv[i])));
    }
    if (sizes.isEmpty()) {
        sizes = {25, 500};
    }
    for (int perBand : sizes) {
        Run(perBand);
    }
    return 0;
}
