// Zoom: the surface drawn at a scale, mouse input mapped back to report pixels, the rulers
// following, and the report itself untouched by it.
#include "DesignerFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace {

void wheel(QWidget* target, const QPoint& at, int angle, Qt::KeyboardModifiers mods)
{
    QWheelEvent e(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, angle), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

// The position of the ruler's second long tick: one unit of its measure from its start.
int firstUnit(const TBxRuler* r)
{
    int longs = 0;
    for (const TBxRulerTick& t : r->Ticks()) {
        if (t.Long && longs++ == 1) {
            return t.Pos - r->OffsetStart();
        }
    }
    return -1;
}

}   // namespace

TEST_F(DesignerWindow, AtTwoHundredPercentClicksAndDragsWorkInReportPixels)
{
    TBxrControl* e = add(btDetail, 40, 30, 50, 20);
    TBxrBand* detail = band(btDetail);
    const int height = detail->Height();
    w->SetZoom(2.0);
    EXPECT_EQ(view(btDetail)->size(), QSize(detail->Width() * 2, height * 2));
    EXPECT_EQ(w->SectionOf(detail)->height(), height * 2 + TBandTitle::StripHeight);
    // (110, 84) is (55, 42) of the element, clear of its handles, twice over: at 100 % it
    // would miss the element
    report->SelectElements(1);
    click(view(btDetail), QPoint(110, 84));
    ASSERT_TRUE(e->Selected());
    drag(view(btDetail), QPoint(110, 84), QPoint(110 + 2 * 10, 84 + 2 * 6));
    EXPECT_EQ(QRect(e->Left(), e->Top(), e->Width(), e->Height()), QRect(50, 36, 50, 20));
    // the right handle, on the element's right edge at twice its place, resizes
    drag(view(btDetail), QPoint(2 * 100, 2 * 46), QPoint(2 * 120, 2 * 46));
    EXPECT_EQ(QRect(e->Left(), e->Top(), e->Width(), e->Height()), QRect(50, 36, 70, 20));
    // a rubber band drawn at the zoom selects what it covers in report pixels
    report->SelectElements(1);
    drag(view(btDetail), QPoint(2 * 45, 2 * 33), QPoint(2 * 60, 2 * 40));
    EXPECT_TRUE(e->Selected());
    EXPECT_EQ(detail->Height(), height);
}

TEST_F(DesignerWindow, SnappingGivesTheSameReportPositionsAtEveryZoom)
{
    DesignerOptions().SnapToGrid = true;
    DesignerOptions().GridSizeX = 8;
    DesignerOptions().GridSizeY = 8;
    for (double zoom : {0.5, 1.0, 2.0}) {
        TBxrControl* e = add(btDetail, 40, 40, 30, 20);
        w->SetZoom(zoom);
        report->SelectElements(1);
        auto at = [zoom](int x, int y) { return QPoint(int(x * zoom), int(y * zoom)); };
        click(view(btDetail), at(50, 50));
        ASSERT_TRUE(e->Selected()) << zoom;
        // by (-26, -18) report pixels: (14, 22) snaps to (8, 16)
        drag(view(btDetail), at(50, 50), at(24, 32));
        EXPECT_EQ(QPoint(e->Left(), e->Top()), QPoint(8, 16)) << zoom;
        QTest::keyClick(view(btDetail), Qt::Key_Delete);
    }
    DesignerOptions().SnapToGrid = false;
}

TEST_F(DesignerWindow, CtrlWheelZoomsAndTheRulersFollow)
{
    add(btDetail, 40, 40);
    TBxRuler* top = w->BxRulerUp;
    TBxRuler* side = w->SectionOf(band(btDetail))->Ruler();
    const int unit = firstUnit(top);
    ASSERT_GT(unit, 0);
    wheel(view(btDetail), QPoint(60, 20), 120, {});
    EXPECT_DOUBLE_EQ(w->Zoom(), 1.0);   // a plain wheel scrolls
    // about the cursor: the report point under it stays under it
    const QPoint cursor = view(btDetail)->mapToGlobal(QPoint(400, 20));
    wheel(view(btDetail), QPoint(400, 20), 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(w->Zoom(), 1.5);
    EXPECT_GT(w->ScrollBox->horizontalScrollBar()->value(), 0);
    EXPECT_NEAR(view(btDetail)->mapFromGlobal(cursor).x() / 1.5, 400, 2);
    EXPECT_DOUBLE_EQ(top->Scale(), 1.5);
    EXPECT_DOUBLE_EQ(side->Scale(), 1.5);
    EXPECT_NEAR(firstUnit(top), unit * 1.5, 1);
    EXPECT_NEAR(firstUnit(side), unit * 1.5, 1);
    EXPECT_EQ(top->width(), top->OffsetStart() + int(std::lround(band(btDetail)->Width() * 1.5)));
    EXPECT_EQ(w->cbZoom->currentText(), QStringLiteral("150 %"));
    for (int i = 0; i < 3; ++i) {
        wheel(view(btDetail), QPoint(60, 20), -120, Qt::ControlModifier);
    }
    EXPECT_DOUBLE_EQ(w->Zoom(), 0.5);
    for (int i = 0; i < 9; ++i) {
        wheel(view(btDetail), QPoint(10, 10), 120, Qt::ControlModifier);
    }
    EXPECT_DOUBLE_EQ(w->Zoom(), 4.0);   // the last step
    // the mouse position line stands where the mouse is, at the zoom
    QTest::mouseMove(view(btDetail), QPoint(200, 40));
    EXPECT_EQ(top->Position(), top->OffsetStart() + 200);
    EXPECT_EQ(side->Position(), 40);

    // beside the page too
    wheel(w->ScrollBox->viewport(), QPoint(w->ScrollBox->viewport()->width() - 5, 5), -120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(w->Zoom(), 3.0);
    // the keys
    QTest::keyClick(w.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(w->Zoom(), 1.0);
    QTest::keyClick(w.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(w->Zoom(), 0.75);
    QTest::keyClick(w.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(w->Zoom(), 1.0);

    // the View menu: 100 %, in, out, fit width; the zoom box lists the steps
    w->MenuAction(QStringLiteral("miViewZoom100"))->trigger();
    EXPECT_DOUBLE_EQ(w->Zoom(), 1.0);
    w->MenuAction(QStringLiteral("miViewZoomIn"))->trigger();
    EXPECT_DOUBLE_EQ(w->Zoom(), 1.5);
    w->MenuAction(QStringLiteral("miViewZoomOut"))->trigger();
    w->MenuAction(QStringLiteral("miViewZoomOut"))->trigger();
    EXPECT_DOUBLE_EQ(w->Zoom(), 0.75);
    w->MenuAction(QStringLiteral("miViewZoomFit"))->trigger();
    const int room = w->ScrollBox->viewport()->width();
    EXPECT_LE(top->width(), room);
    EXPECT_GT(top->width(), room - 20);
    EXPECT_EQ(w->cbZoom->currentText(), QStringLiteral("%1 %").arg(int(std::lround(w->Zoom() * 100))));
    w->cbZoom->setCurrentIndex(w->cbZoom->findData(200));
    emit w->cbZoom->activated(w->cbZoom->currentIndex());
    EXPECT_DOUBLE_EQ(w->Zoom(), 2.0);
    // kept for the next window
    TfrmReportDesigner next;
    EXPECT_DOUBLE_EQ(next.Zoom(), 2.0);
}

TEST_F(DesignerWindow, ASavedReportIsTheSameAtEveryZoom)
{
    add(btDetail, 13, 7, 41, 19);
    band(btDetail)->SetHeight(37);   // 37 is no whole number of pixels at 25 % or 75 %
    w->ReCreateBands();
    QTemporaryDir dir;
    QList<QByteArray> saved;
    for (double zoom : {1.0, 0.25, 0.75, 3.0}) {
        w->SetZoom(zoom);
        const QString file = dir.filePath(QStringLiteral("z%1.bxr").arg(int(zoom * 100)));
        ASSERT_TRUE(w->SaveReportTo(file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        saved.append(f.readAll());
    }
    for (int i = 1; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i], saved[0]) << i;
    }
    EXPECT_EQ(band(btDetail)->Height(), 37);
}
