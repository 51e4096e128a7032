#include "DesignerFixture.h"

#include "platform/data/MemDataSet.h"

#include "report/Chart.h"
#include "report/Registry.h"

#include <QAction>
#include <QMenu>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QMimeData>
#include <QUndoStack>

using namespace Bxr;

TEST_F(DesignerWindow, EveryHandleResizesItsOwnEdges)
{
    struct Case {
        const char* name;
        QPoint grab;   // in the element's own coordinates
        QRect expected;
    };
    // an element at (100, 40), 60 x 30, grabbed on its edges; every drag moves the mouse by
    // (+10, +6)
    const QList<Case> cases = {
        {"left top", {0, 0}, {110, 46, 50, 24}},
        {"top", {30, 0}, {100, 46, 60, 24}},
        {"right top", {60, 0}, {100, 46, 70, 24}},
        {"left", {0, 15}, {110, 40, 50, 30}},
        {"right", {60, 15}, {100, 40, 70, 30}},
        {"left bottom", {0, 30}, {110, 40, 50, 36}},
        {"bottom", {30, 30}, {100, 40, 60, 36}},
        {"right bottom", {60, 30}, {100, 40, 70, 36}},
        // the outer half of a handle, drawn beyond the edge, grabs as well
        {"left top, outside", {-2, -2}, {108, 44, 52, 26}},   // the edge goes to the mouse
        {"right bottom, outside", {62, 32}, {100, 40, 72, 38}},
        {"right, outside", {62, 15}, {100, 40, 72, 30}},
    };
    for (const Case& c : cases) {
        TBxrControl* e = add(btDetail, 100, 40, 60, 30);
        select(e);
        const QPoint from = QPoint(100, 40) + c.grab;
        QTest::mouseMove(view(btDetail), from);   // the handle under the mouse shows its cursor
        EXPECT_EQ(w->pnlMousePos->text(), QStringLiteral("X:%1,Y:%2").arg(from.x()).arg(from.y()));
        EXPECT_NE(view(btDetail)->cursor().shape(), Qt::ArrowCursor) << c.name;
        drag(view(btDetail), from, from + QPoint(10, 6));
        EXPECT_EQ(QRect(e->Left(), e->Top(), e->Width(), e->Height()), c.expected) << c.name;
        QTest::keyClick(view(btDetail), Qt::Key_Delete);
    }
}

TEST_F(DesignerWindow, ResizingPastTheOppositeEdgeLeavesTheElement)
{
    TBxrControl* e = add(btDetail, 100, 40, 60, 30);
    select(e);
    // The travel is 90 - 159 = -69, which would make the width 60 - 69 = -9. The resize is dropped
    // as a whole, not cut off at a smallest width.
    drag(view(btDetail), QPoint(159, 55), QPoint(90, 55));   // right handle dragged left of the element
    EXPECT_EQ(QRect(e->Left(), e->Top(), e->Width(), e->Height()), QRect(100, 40, 60, 30));
}

TEST_F(DesignerWindow, MovesSnapToTheGridWhenSnappingIsOn)
{
    struct Case {
        bool snap;
        int gx, gy;
        QPoint expected;
    };
    const QList<Case> cases = {{true, 8, 8, {8, 16}}, {false, 8, 8, {13, 21}}, {true, 10, 5, {10, 20}}};
    for (const Case& c : cases) {
        DesignerOptions().SnapToGrid = c.snap;
        DesignerOptions().GridSizeX = c.gx;
        DesignerOptions().GridSizeY = c.gy;
        TBxrControl* e = add(btDetail, 40, 40, 30, 20);
        select(e);
        // the element's top left goes from (40, 40) to (13, 21)
        drag(view(btDetail), QPoint(50, 50), QPoint(23, 31));
        EXPECT_EQ(QPoint(e->Left(), e->Top()), c.expected) << c.snap << " " << c.gx;
        QTest::keyClick(view(btDetail), Qt::Key_Delete);
    }
    DesignerOptions().SnapToGrid = false;
    // a move past any edge of the band ends at that edge: the element stays inside its band
    TBxrControl* e = add(btDetail, 20, 10, 30, 20);
    select(e);
    drag(view(btDetail), QPoint(30, 20), QPoint(5, 2));
    EXPECT_EQ(QPoint(e->Left(), e->Top()), QPoint(0, 0));
    TBxrBand* detail = band(btDetail);
    drag(view(btDetail), QPoint(10, 10), QPoint(detail->Width() + 40, detail->Height() + 40));
    EXPECT_EQ(QPoint(e->Left(), e->Top()), QPoint(detail->Width() - 30, detail->Height() - 20));
}

TEST_F(DesignerWindow, DraggingMovesEverySelectedElementAndGrowsTheBand)
{
    TBxrControl* a = add(btDetail, 10, 10);
    TBxrControl* b = add(btDetail, 100, 10);
    TBxrControl* h = add(btPageHeader, 10, 10);
    select(a);
    selectAlso(b);
    selectAlso(h);
    // The press lands on a alone, yet all three move by (10, 5), h in another band included.
    drag(view(btDetail), QPoint(20, 20), QPoint(30, 25));
    EXPECT_EQ(QPoint(a->Left(), a->Top()), QPoint(20, 15));
    EXPECT_EQ(QPoint(b->Left(), b->Top()), QPoint(110, 15));
    EXPECT_EQ(QPoint(h->Left(), h->Top()), QPoint(20, 15));
    const int height = band(btDetail)->Height();
    // Moves a's top from 15 to height - 5 and so its bottom to height + 15, past the lower edge;
    // the band has to grow to hold it.
    drag(view(btDetail), QPoint(30, 25), QPoint(30, height + 5));
    EXPECT_EQ(band(btDetail)->Height(), a->Top() + a->Height());
    EXPECT_EQ(w->SectionOf(band(btDetail))->height(), band(btDetail)->Height() + 21);
}

TEST_F(DesignerWindow, ArrowKeysResizeAndWithShiftMove)
{
    // Only 2 by 2, so a few key presses are enough to reach the smallest size.
    TBxrControl* e = add(btDetail, 30, 30, 2, 2);
    select(e);
    TBxBandView* v = view(btDetail);
    QTest::keyClick(v, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(QPoint(e->Left(), e->Top()), QPoint(29, 31));
    QTest::keyClick(v, Qt::Key_Right);
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(QSize(e->Width(), e->Height()), QSize(3, 3));
    // Five steps down from 3 by 3 would end at -2; the size stops at 1.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(v, Qt::Key_Left);
        QTest::keyClick(v, Qt::Key_Up);
    }
    EXPECT_EQ(QSize(e->Width(), e->Height()), QSize(1, 1));
    // With Ctrl added, Shift and an arrow no longer move the element.
    QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(QPoint(e->Left(), e->Top()), QPoint(29, 31));
    EXPECT_EQ(w->pnlControl->text(), QStringLiteral("(L:29,T:31),(W:1,H:1)"));
}

TEST_F(DesignerWindow, RubberBandSelectsWhatItTouchesInItsBand)
{
    TBxrControl* in = add(btDetail, 40, 20, 20, 10);   // touches (10,10)-(50,30)
    TBxrControl* out = add(btDetail, 60, 40, 20, 10);
    TBxrControl* other = add(btPageHeader, 5, 5);
    select(other);
    // The rubber band ends at x = 50, in the middle of the first element, which spans 40 to 60:
    // touching is enough, it need not be enclosed.
    drag(view(btDetail), QPoint(10, 10), QPoint(50, 30));
    EXPECT_TRUE(in->Selected());
    EXPECT_FALSE(out->Selected());
    EXPECT_TRUE(other->Selected());   // other bands keep their state
    EXPECT_EQ(band(btDetail)->SelectionRect.Left, -1);
    drag(view(btDetail), QPoint(55, 35), QPoint(10, 10));   // drawn backwards: empty
    // An empty rubber band still replaces the selection in its band, so the element picked before
    // is dropped.
    EXPECT_FALSE(in->Selected());
    select(out);
    drag(view(btDetail), QPoint(0, 10), QPoint(90, 60));   // from X = 0: never a rubber band
    // The rectangle would have covered both elements; the press only clears the selection, out
    // included.
    EXPECT_FALSE(in->Selected());
    EXPECT_FALSE(out->Selected());
}

TEST_F(DesignerWindow, PlacingFromThePaletteReturnsToTheArrow)
{
    int rect = -1;
    // The button is found by class because PaletteButtons follows the order of lstBxrControls, so
    // one index serves both.
    for (int i = 0; i < lstBxrControls().size(); ++i) {
        if (lstBxrControls()[i].Class == &TBxrRectangle::staticMetaObject) {
            rect = i;
        }
    }
    ASSERT_GE(rect, 0);
    ASSERT_EQ(w->PaletteButtons.size(), lstBxrControls().size());
    EXPECT_EQ(w->PaletteButtons[rect]->toolTip(), QStringLiteral("Add rectangle"));
    for (int round = 0; round < 2; ++round) {
        click(w->PaletteButtons[rect]);
        // Tool 0 is the arrow, so palette entry i is tool i + 1.
        EXPECT_EQ(DesignerOptions().ActiveTool, rect + 1);
        // The second click is 100 further right, away from the first rectangle's corner.
        click(view(btDetail), QPoint(70 + 100 * round, 30));
        EXPECT_EQ(DesignerOptions().ActiveTool, 0);
        EXPECT_TRUE(w->btnArrow->isChecked());
    }
    ASSERT_EQ(band(btDetail)->Elements().size(), 2);
    TBxrControl* a = band(btDetail)->Elements()[0];
    TBxrControl* b = band(btDetail)->Elements()[1];
    EXPECT_TRUE(qobject_cast<TBxrRectangle*>(a));
    EXPECT_EQ(QPoint(a->Left(), a->Top()), QPoint(70, 30));
    EXPECT_NE(a->DisplayName(), b->DisplayName());

    // "Stretch" in the menu of a rectangle is disabled and unchecked
    w->ShowControlMenu(a, QPoint(0, 0));
    QAction* stretch = w->pmBxrControl->findChild<QAction*>(QStringLiteral("miStretch"));
    EXPECT_FALSE(stretch->isEnabled());
    EXPECT_FALSE(stretch->isChecked());
    // ShowControlMenu returns with the menu still open, so the test has to close it.
    w->pmBxrControl->hide();
}

// An element taller than the band it is placed in (a chart is 200 high) makes the band grow
// to hold it, as a move below the bottom does, and the page shows all of the band: the chart
// was cut off in the view, and the next click on it moved it to the band's top.
TEST_F(DesignerWindow, AnElementPlacedTallerThanItsBandGrowsTheBandOnThePage)
{
    int chart = -1;
    for (int i = 0; i < lstBxrControls().size(); ++i) {
        if (lstBxrControls()[i].Class == &TBxrChart::staticMetaObject) chart = i;
    }
    ASSERT_GE(chart, 0);
    TBxrBand* footer = band(btPageFooter);
    const int before = footer->Height();
    click(w->PaletteButtons[chart]);
    click(view(footer), QPoint(30, 12));
    ASSERT_EQ(footer->Elements().size(), 1);
    TBxrControl* c = footer->Elements()[0];
    ASSERT_GT(c->Height(), before);
    EXPECT_EQ(QPoint(c->Left(), c->Top()), QPoint(30, 12));
    EXPECT_EQ(footer->Height(), c->Top() + c->Height());
    QWidget* section = w->SectionOf(footer);
    EXPECT_EQ(section->height(), footer->Height() + 21);
    QApplication::processEvents();
    EXPECT_GE(w->pnlPage->height(), section->mapTo(w->pnlPage, QPoint(0, section->height())).y())
        << "the page shows the whole band";
    // a click on it leaves it where it is
    select(c);
    EXPECT_EQ(QPoint(c->Left(), c->Top()), QPoint(30, 12));
    // undone, the band has its height again
    click(w->btnUndo);
    EXPECT_EQ(band(btPageFooter)->Height(), before);
    EXPECT_TRUE(band(btPageFooter)->Elements().isEmpty());
}

TEST_F(DesignerWindow, ContextMenuTogglesFrameSidesAndTransparency)
{
    TBxrControl* e = add(btDetail, 30, 30);
    // Nothing was selected first: the right click by itself makes the element under it the one the
    // menu works on.
    QTest::mouseClick(view(btDetail), Qt::RightButton, {}, QPoint(40, 35));
    QMenu* m = w->pmBxrControl;
    ASSERT_TRUE(m->isVisible());
    QAction* transparent = m->findChild<QAction*>(QStringLiteral("miTransparent"));
    EXPECT_TRUE(transparent->isChecked());
    transparent->trigger();
    EXPECT_FALSE(e->Transparent());
    m->findChild<QAction*>(QStringLiteral("miFrameLeft"))->trigger();
    EXPECT_TRUE(e->Frame()->LeftSide());
    EXPECT_TRUE(w->Modified());
    m->hide();
    QTest::mouseClick(view(btDetail), Qt::RightButton, {}, QPoint(200, 35));   // on the band
    // The same menu serves bands and elements, and its entries are enabled afresh each time it
    // opens.
    EXPECT_FALSE(m->findChild<QAction*>(QStringLiteral("miEditProperties"))->isEnabled());
    EXPECT_TRUE(m->findChild<QAction*>(QStringLiteral("miStretch"))->isEnabled());
    m->hide();
}

namespace {

// Delivers a drop of mime data at a point of a widget, as a drag from the explorer would.
bool dropOn(QWidget* target, QMimeData* mime, const QPoint& p)
{
    // The enter event comes first, as in a real drag, and a view that does not accept it gets no
    // drop. Both events are sent directly and handled before the function returns, so the mime
    // data can live on the caller's stack.
    QDragEnterEvent enter(p, Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(p), Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

}   // namespace

TEST_F(DesignerWindow, DropsOfFieldsSystemDataAndElements)
{
    QMimeData field;
    field.setData(QLatin1String(kBxMimeField), "Orders.amount");
    // on the detail: the value where dropped, its caption heading the column in the page header
    ASSERT_TRUE(dropOn(view(btDetail), &field, QPoint(20, 12)));
    ASSERT_EQ(band(btDetail)->Elements().size(), 1);
    ASSERT_EQ(band(btPageHeader)->Elements().size(), 1);
    auto* label = qobject_cast<TBxrLabel*>(band(btPageHeader)->Elements()[0]);
    auto* expr = qobject_cast<TBxrExpression*>(band(btDetail)->Elements()[0]);
    ASSERT_TRUE(label && expr);
    EXPECT_EQ(label->DisplayName(), QStringLiteral("amount"));
    EXPECT_TRUE(label->Font()->Style().testFlag(TFont::fsBold));
    EXPECT_EQ(expr->Expression(), QStringLiteral("Orders.amount"));
    EXPECT_EQ(QPoint(expr->Left(), expr->Top()), QPoint(20, 12));
    EXPECT_EQ(label->Left(), expr->Left());
    EXPECT_GE(label->Width(), expr->Width());
    EXPECT_EQ(label->Top() + label->Height() + 2, band(btPageHeader)->Height());
    EXPECT_TRUE(w->Modified());
    // one undo step takes both away
    w->UndoStack()->undo();
    EXPECT_TRUE(band(btDetail)->Elements().isEmpty());
    EXPECT_TRUE(band(btPageHeader)->Elements().isEmpty());
    ASSERT_TRUE(dropOn(view(btDetail), &field, QPoint(20, 12)));
    ASSERT_TRUE(dropOn(view(btDetail), &field, QPoint(100, 12)));   // a second column

    QMimeData sys;
    sys.setData(QLatin1String(kBxMimeSystemVar), "PageNo");
    ASSERT_TRUE(dropOn(view(btPageFooter), &sys, QPoint(30, 5)));
    auto* sd = qobject_cast<TBxrSysData*>(band(btPageFooter)->Elements().value(0));
    ASSERT_TRUE(sd);
    EXPECT_EQ(sd->SysData(), sdPageNo);
    EXPECT_EQ(QPoint(sd->Left(), sd->Top()), QPoint(30, 5));
    EXPECT_FALSE(dropOn(view(btPageFooter), &sys, QPoint(30, 0)));   // refused at Y = 0
    EXPECT_EQ(sd->Width(), TBxrSysData().Width());   // a number keeps its width
    QMimeData unknown;
    unknown.setData(QLatin1String(kBxMimeSystemVar), "NoSuchThing");
    EXPECT_FALSE(dropOn(view(btPageFooter), &unknown, QPoint(30, 5)));
    EXPECT_EQ(band(btPageFooter)->Elements().size(), 1);

    // an element moves between bands by its code, keeping its position
    const int detail = report->GetIndexBand(btDetail);
    QMimeData element;
    element.setData(QLatin1String(kBxMimeElement), QByteArray::number(detail * 1000 + 1));
    ASSERT_TRUE(dropOn(view(btPageHeader), &element, QPoint(5, 5)));
    EXPECT_EQ(band(btDetail)->Elements().size(), 1);
    ASSERT_EQ(band(btPageHeader)->Elements().size(), 3);
    TBxrControl* moved = band(btPageHeader)->Elements()[2];
    EXPECT_EQ(moved->Band(), band(btPageHeader));
    EXPECT_EQ(moved->Owner(), band(btPageHeader));
    EXPECT_EQ(moved->Top(), 12);

    // on a band other than the detail the caption stands beside the value
    ASSERT_TRUE(dropOn(view(btPageFooter), &field, QPoint(120, 2)));
    const QList<TBxrControl*> footer = band(btPageFooter)->Elements();
    ASSERT_EQ(footer.size(), 3);
    EXPECT_EQ(footer[1]->DisplayName(), QStringLiteral("amount"));
    EXPECT_EQ(footer[2]->Left(), footer[1]->Left() + footer[1]->Width() + 2);
    EXPECT_EQ(footer[2]->Top(), footer[1]->Top());
}

// The rows of a detail data set have their captions in their own header: a field dropped on a
// sub-detail band heads its column in the sub-detail header of the same data set.
TEST_F(DesignerWindow, AFieldDroppedOnDetailRowsHasItsCaptionInTheirHeader)
{
    TBxrBand* header = report->AddBand(btSubDetailHeader);
    header->SetDataSetName(QStringLiteral("Lines"));
    header->SetHeight(24);
    TBxrBand* rows = report->AddBand(btSubDetail);
    rows->SetDataSetName(QStringLiteral("lines"));
    rows->SetHeight(24);
    w->ReCreateBands();
    QMimeData field;
    field.setData(QLatin1String(kBxMimeField), "Lines.product");
    ASSERT_TRUE(dropOn(view(rows), &field, QPoint(40, 2)));
    ASSERT_EQ(rows->Elements().size(), 1);
    ASSERT_EQ(header->Elements().size(), 1);
    EXPECT_EQ(header->Elements()[0]->DisplayName(), QStringLiteral("product"));
    EXPECT_EQ(header->Elements()[0]->Left(), rows->Elements()[0]->Left());
    EXPECT_TRUE(band(btPageHeader)->Elements().isEmpty());
}

// Dropped system data is as wide as what it prints: a date in the short form, the report's title.
TEST_F(DesignerWindow, ADroppedDateOrTitleIsAsWideAsItsText)
{
    report->BxProperty()->SetTitle(QStringLiteral("Quarterly sales of the northern region"));
    const struct {
        const char* kind;
        QString text;
    } cases[] = {{"Date", QLocale().toString(QDate(2000, 12, 28), QLocale::ShortFormat)},
                 {"ReportTitle", report->BxProperty()->Title()}};
    for (const auto& c : cases) {
        QMimeData sized;
        sized.setData(QLatin1String(kBxMimeSystemVar), c.kind);
        ASSERT_TRUE(dropOn(view(btDetail), &sized, QPoint(5, 2))) << c.kind;
        TBxrControl* e = band(btDetail)->Elements().last();
        EXPECT_GE(e->Width(), QFontMetrics(e->Font()->ToQFont()).horizontalAdvance(c.text)) << c.kind;
        EXPECT_GT(e->Width(), TBxrSysData().Width()) << c.kind;
        EXPECT_LE(e->Left() + e->Width(), band(btDetail)->Width()) << c.kind;
    }
}

// A dropped field's value is as wide as the field's display width in its font (a long text wider
// than a short number), never wider than the band leaves beside its caption.
TEST_F(DesignerWindow, ADroppedFieldIsAsWideAsItsField)
{
    auto* orders = new TMemDataSet(&owner);
    orders->SetName(QStringLiteral("Orders"));
    orders->AddFieldDef(QStringLiteral("customer"), ftString, 30);
    orders->AddFieldDef(QStringLiteral("qty"), ftSmallint);
    orders->AddFieldDef(QStringLiteral("shipped"), ftDate);
    orders->AddFieldDef(QStringLiteral("notes"), ftString, 400);
    orders->Open();
    report->FillDSList();
    TBxrBand* detail = band(btDetail);
    auto drop = [&](const char* name) -> TBxrExpression* {
        QMimeData field;
        field.setData(QLatin1String(kBxMimeField), name);
        EXPECT_TRUE(dropOn(view(btDetail), &field, QPoint(10, 2))) << name;
        return qobject_cast<TBxrExpression*>(detail->Elements().last());
    };
    auto expected = [](TBxrExpression* e, int chars) {
        return QFontMetrics(e->Font()->ToQFont()).horizontalAdvance(QString(chars, QLatin1Char('0'))) + 4;
    };
    TBxrExpression* customer = drop("Orders.customer");
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->Width(), expected(customer, 30));
    EXPECT_GT(customer->Width(), 50);
    TBxrExpression* qty = drop("Orders.qty");
    ASSERT_TRUE(qty);
    EXPECT_EQ(qty->Width(), expected(qty, 6));
    EXPECT_LT(qty->Width(), customer->Width());
    TBxrExpression* shipped = drop("Orders.shipped");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->Width(), expected(shipped, 10));
    // a very long field: bounded by the band, its caption over it in the page header
    TBxrExpression* notes = drop("Orders.notes");
    ASSERT_TRUE(notes);
    TBxrControl* caption = band(btPageHeader)->Elements().last();
    EXPECT_GT(notes->Width(), customer->Width());
    EXPECT_EQ(caption->Left(), notes->Left());
    EXPECT_GE(notes->Left(), 0);
    EXPECT_EQ(notes->Left() + notes->Width(), detail->Width());
    // each drop adds the caption and the value, nothing else
    EXPECT_EQ(detail->Elements().size(), 4);
    EXPECT_EQ(band(btPageHeader)->Elements().size(), 4);
}

// The band's ruler starts level with the band's top edge, so the line that follows the mouse
// sits at the mouse's height inside the band and the numbers read the band's own heights.
TEST_F(DesignerWindow, TheBandRulerMeasuresFromTheBandTop)
{
    TBxBandSection* section = w->SectionOf(band(btDetail));
    QTest::qWait(0);
    EXPECT_EQ(section->Ruler()->mapTo(section, QPoint(0, 0)).y(), section->View()->mapTo(section, QPoint(0, 0)).y());
    EXPECT_EQ(section->Ruler()->height(), section->View()->height());
    QTest::mouseMove(view(btDetail), QPoint(120, 17));
    EXPECT_EQ(section->Ruler()->Position(), 17);
    EXPECT_EQ(w->BxRulerUp->Position(), w->BxRulerUp->OffsetStart() + 120);
    for (TBxBandSection* other : w->Sections())
        if (other != section) EXPECT_EQ(other->Ruler()->Position(), -1);
}

// A field dropped from the explorer prints in the display form of its type, and lies inside the
// band even when dropped at its right or bottom edge.
TEST_F(DesignerWindow, ADroppedFieldGetsItsTypesFormatAndLiesInsideTheBand)
{
    auto* orders = new TMemDataSet(&owner);
    orders->SetName(QStringLiteral("Orders"));
    orders->AddFieldDef(QStringLiteral("amount"), ftCurrency);
    orders->AddFieldDef(QStringLiteral("price"), ftFloat);
    orders->AddFieldDef(QStringLiteral("shipped"), ftDate);
    orders->AddFieldDef(QStringLiteral("customer"), ftString, 30);
    orders->Open();
    report->FillDSList();
    const struct {
        const char* field;
        const char* format;
    } cases[] = {{"Orders.amount", "@N @ND2 @NT, "},
                 {"Orders.price", "@N @ND2 "},
                 {"Orders.shipped", "@D @DS "},
                 {"Orders.customer", ""}};
    TBxrBand* detail = band(btDetail);
    for (const auto& c : cases) {
        QMimeData field;
        field.setData(QLatin1String(kBxMimeField), c.field);
        const QPoint edge(detail->Width() - 3, detail->Height() - 2);
        ASSERT_TRUE(dropOn(view(btDetail), &field, edge)) << c.field;
        auto* label = band(btPageHeader)->Elements().last();   // the caption heads the column
        auto* expr = qobject_cast<TBxrExpression*>(detail->Elements().last());
        ASSERT_TRUE(expr) << c.field;
        EXPECT_EQ(expr->Format(), QLatin1String(c.format)) << c.field;
        for (TBxrControl* e : {label, static_cast<TBxrControl*>(expr)}) {
            EXPECT_GE(e->Left(), 0) << c.field;
            EXPECT_LE(e->Left() + e->Width(), e->Band()->Width()) << c.field;
            EXPECT_LE(e->Top() + e->Height(), e->Band()->Height()) << c.field;
        }
        EXPECT_EQ(expr->Left(), label->Left()) << c.field;
    }
}
