/*
 * Shows the bands of a report on the designer's page and lets the user place, select, move,
 * stretch and drop elements on them. A section joins a title strip, a ruler and a band view, and a
 * splitter drags the section's height. The view turns widget positions into report pixels, which
 * the bands and elements are measured in, and scales its painter by the same zoom. A left press
 * records the start bounds, moves work from those bounds, and the release ends the drag and tells
 * the designer window. Elements report changes through the OnRepaint callback that Attach sets, so
 * an element added to a band has to be attached to that band's view.
 */
#include "designer/DesignSurface.h"

#include "controls/Ruler.h"
#include "designer/DesignerHooks.h"
#include "designer/DesignerOptions.h"
#include "designer/DesignerWindow.h"
#include "expr/TextHelpers.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"
#include "report/Registry.h"
#include "report/Report.h"

#include <QDate>
#include <QGridLayout>
#include <QLocale>
#include <QMetaEnum>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace Bxr {

namespace {

QColor qc(TColor c)
{
    return ColorToQColor(c);
}

// Raised (or, with the colours swapped, sunken) border of the classic look.
void drawBorder(QPainter& p, const QRect& r, const QColor& first, const QColor& second)
{
    // The second colour is drawn last and so wins at the two corners both lines share, top right
    // and bottom left.
    p.setPen(first);
    p.drawPolyline(QPolygon({QPoint(r.left(), r.bottom()), r.topLeft(), r.topRight()}));
    p.setPen(second);
    p.drawPolyline(QPolygon({r.topRight(), r.bottomRight(), QPoint(r.left(), r.bottom())}));
}

Qt::CursorShape handleCursor(TBxrControlResize h)
{
    switch (h) {
    case scrLeftTop:
    case scrRightBottom: return Qt::SizeFDiagCursor;
    case scrTop:
    case scrBottom: return Qt::SizeVerCursor;
    case scrRightTop:
    case scrLeftBottom: return Qt::SizeBDiagCursor;
    case scrLeft:
    case scrRight: return Qt::SizeHorCursor;
    case scrNone: break;
    }
    return Qt::ArrowCursor;
}

// A rubber band is live only while all four corners are at least 1.
bool rubberActive(const TRect& r)
{
    // The idle rectangle is all -1, which fails this test. A press in row or column 0 fails it too
    // and so starts no live band.
    return r.Left >= 1 && r.Top >= 1 && r.Right >= 1 && r.Bottom >= 1;
}

}   // namespace

// ---- TBandTitle -------------------------------------------------------------------------------

TBandTitle::TBandTitle(TBxrBand* band, TfrmReportDesigner* window, QWidget* parent)
    : QWidget(parent), m_band(band), m_window(window)
{
    setObjectName(QStringLiteral("BandTitle"));
    setFixedHeight(StripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Builds the caption from the band name, then the expression, then for sub-detail types the data
// set and its master link, as in "name / expression / data set (link)". Empty parts are left out
// along with their separators. The leading blanks make room for the triangle that paintEvent draws
// at the left.
QString TBandTitle::TitleText() const
{
    QString t = QStringLiteral("         ") + m_band->GetBandName();
    if (!m_band->Expression().isEmpty()) {
        t += QStringLiteral(" / ") + m_band->Expression();
    }
    if (IsSubDetailType(m_band->BandType()) && !m_band->DataSetName().isEmpty()) {
        t += QStringLiteral(" / ") + m_band->DataSetName();
        if (!m_band->MasterLink().isEmpty()) {
            t += QStringLiteral(" (") + m_band->MasterLink() + QLatin1Char(')');
        }
    }
    return t;
}

void TBandTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, m_pressed ? qc(clGray) : palette().color(QPalette::Button));
    r.adjust(0, 1, 0, -1);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(m_pressed ? qc(clYellow) : qc(clBlack));
    const QFontMetrics fm(f);
    const int top = r.top() + (r.height() - fm.height()) / 2;
    // Drawing text at a point puts its baseline there, so the font's ascent is added to the top of
    // the centred line.
    p.drawText(QPoint(r.left(), top + fm.ascent()), TitleText());
    const QColor hi = qc(clBtnHighlight);
    const QColor sh = qc(clBtnShadow);
    // Swapping the two colours turns the raised border into a sunken one while the strip is
    // pressed.
    drawBorder(p, r.adjusted(0, 0, -1, -1), m_pressed ? sh : hi, m_pressed ? hi : sh);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(qc(clWindowFrame));
    p.setBrush(m_pressed ? qc(clBlue) : qc(clNavy));
    p.drawPolygon(QPolygonF({QPointF(r.left() + 3.5, r.top() + 6.5), QPointF(r.left() + 19.5, r.top() + 6.5),
                             QPointF(r.left() + 11.5, r.bottom() - 5.5)}));
}

void TBandTitle::mousePressEvent(QMouseEvent* event)
{
    // With a tool active the press is meant for placing an element, so the strip does not show
    // itself pressed.
    if (event->button() == Qt::LeftButton && DesignerOptions().ActiveTool == 0) {
        m_pressed = true;
        update();
    }
}

void TBandTitle::mouseReleaseEvent(QMouseEvent*)
{
    if (m_pressed) {
        m_pressed = false;
        update();
    }
}

// ---- TBxBandView --------------------------------------------------------------------------------

TBxBandView::TBxBandView(TBxrBand* band, TfrmReportDesigner* window, QWidget* parent)
    : QWidget(parent), m_band(band), m_window(window)
{
    setObjectName(QStringLiteral("BandView"));
    // Without tracking, Qt sends moves only while a button is down, and both the cursor shape and
    // the window's SurfaceMouseMoved call depend on plain moves.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    // This tells Qt not to clear the background first, which works because PaintBand fills the
    // whole exposed area before it draws anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Attach(band);
    for (TBxrControl* c : band->Elements()) {
        Attach(c);
    }
}

// The callbacks set by Attach hold a pointer to this view. They are cleared here because the band
// and its elements can outlive the view, and their next repaint would otherwise call into a
// destroyed object.
TBxBandView::~TBxBandView()
{
    if (m_band) {
        m_band->OnRepaint = nullptr;
        for (TBxrControl* c : m_band->Elements()) {
            c->OnRepaint = nullptr;
        }
    }
}

// Routes the element's repaint requests to ElementChanged and notes the area it covers now, so
// that its first move can erase the old place. The band itself has no entry, since a change to it
// repaints the whole view.
void TBxBandView::Attach(TBxrControl* c)
{
    c->OnRepaint = [this](TBxrControl* changed) { ElementChanged(changed); };
    if (c != m_band) {
        m_painted[c] = PaintedRect(c);
    }
}

// The area an element may paint on, in report pixels: its bounds plus the frame width and 3 more
// for the handles, with one extra pixel at the right and bottom. An element at 10,20 sized 100 by
// 30 with a frame of 1 grows by 4 and covers x 6 to 114 and y 16 to 54.
QRect TBxBandView::PaintedRect(const TBxrControl* c)
{
    const int grow = c->Frame()->Width() + 3;
    return QRect(c->Left(), c->Top(), c->Width(), c->Height()).adjusted(-grow, -grow, grow + 1, grow + 1);
}

double TBxBandView::Zoom() const
{
    return m_window ? m_window->Zoom() : 1.0;
}

QPoint TBxBandView::ToReport(const QPointF& widgetPos) const
{
    const double z = Zoom();
    // floor keeps positions left of or above the view negative: at zoom 1, -0.5 becomes -1, where
    // a plain cast would give 0 and count as inside.
    return QPoint(int(std::floor(widgetPos.x() / z)), int(std::floor(widgetPos.y() / z)));
}

// Rounds outward and adds a pixel on each side, so a repaint at a fractional zoom leaves no
// remains. At zoom 1.5 a 5 by 5 rectangle at 3,3 scales to 4.5 to 12, aligns to 4,4 sized 8 by 8,
// and ends as 3,3 sized 10 by 10.
QRect TBxBandView::ToWidget(const QRect& reportRect) const
{
    const double z = Zoom();
    return QRectF(reportRect.x() * z, reportRect.y() * z, reportRect.width() * z, reportRect.height() * z)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void TBxBandView::FitToBand()
{
    if (m_band) {
        const double z = Zoom();
        // The size is fixed to the band's scaled size, and a negative band height counts as 0.
        setFixedSize(int(std::lround(m_band->Width() * z)), int(std::lround(qMax(0, m_band->Height()) * z)));
    }
}

void TBxBandView::ElementChanged(TBxrControl* c)
{
    if (c == m_band.data()) {
        update();
        return;
    }
    const QRect now = PaintedRect(c);
    // An element with no recorded area falls back to its present one, so it is repainted once
    // where it stands.
    const QRect old = m_painted.value(c, now);
    m_painted[c] = now;
    // The old area is repainted even when nothing moved, because the element's look may have
    // changed; the new area is added when it differs.
    update(ToWidget(old));
    if (now != old) {
        update(ToWidget(now));
    }
}

namespace {

constexpr int kHandleOut = 3;   // how far a selected element's handles reach beyond its edges

}   // namespace

// Searches from the end of the list, because PaintBand draws in list order and the last element
// lies on top. The right and bottom edges count as hits: at Left 10 and Width 100 an unselected
// element is hit for x 10 to 110, a selected one for 7 to 113. Returns null over the bare band.
TBxrControl* TBxBandView::ElementAt(const QPoint& p) const
{
    const QList<TBxrControl*>& list = m_band->Elements();
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        TBxrControl* c = list[i];
        // the handles of a selected element stick out of it a little
        const int grow = c->Selected() ? kHandleOut : 0;
        if (QRect(c->Left(), c->Top(), c->Width() + 1, c->Height() + 1)
                .adjusted(-grow, -grow, grow, grow)
                .contains(p)) {
            return c;
        }
    }
    return nullptr;
}

// Finds the resize handle under a point given relative to the element's top left corner. For an
// element 100 by 40 the left zone is x -3 to 5, the middle 45 to 55 and the right 95 to 103, so
// the point 98,21 lies in the right zone and in the vertical middle and gives scrRight. On small
// elements the zones overlap, and the order of the tests lets left win over middle and middle over
// right, and top win over the others in height.
TBxrControlResize TBxBandView::HandleAt(const TBxrControl* c, const QPoint& local)
{
    const int x = local.x();
    const int y = local.y();
    const int w = c->Width();
    const int h = c->Height();
    const int hw = w / 2;
    const int hh = h / 2;
    // A handle is a 5-pixel square on the element's edge, half of it outside: all of it counts,
    // and the inner strip of the edge as before.
    const bool nearLeft = x >= -kHandleOut && x <= 5;
    const bool nearTop = y >= -kHandleOut && y <= 5;
    const bool right = x >= w - 5 && x <= w + kHandleOut;
    const bool bottom = y >= h - 5 && y <= h + kHandleOut;
    const bool hmid = x >= hw - 5 && x <= hw + 5;
    const bool vmid = y >= hh - 5 && y <= hh + 5;
    if (nearLeft) {
        // A point in the left zone but at no handle's height ends the search here with scrNone;
        // the other zones are not tried.
        return nearTop ? scrLeftTop : vmid ? scrLeft : bottom ? scrLeftBottom : scrNone;
    }
    if (hmid) {
        return nearTop ? scrTop : bottom ? scrBottom : scrNone;
    }
    if (right) {
        return nearTop ? scrRightTop : vmid ? scrRight : bottom ? scrRightBottom : scrNone;
    }
    return scrNone;
}

void TBxBandView::PaintBand(TCanvas& canvas, const QRect& exposed)
{
    // The cast is unchecked, so the canvas handed in must be a TPainterCanvas, as the one
    // paintEvent makes is.
    QPainter& p = *static_cast<TPainterCanvas&>(canvas).Painter();
    TBxrBand* band = m_band;
    // the painter is scaled: everything below is in report pixels
    const QRect all(0, 0, band->Width(), qMax(0, band->Height()));
    p.fillRect(exposed, qc(band->BackColor()));
    drawBorder(p, all.adjusted(0, 0, -1, -2), qc(clBtnHighlight), qc(clBtnShadow));
    QRect r = all;
    r.setTop(r.top() + 2);
    r.setBottom(r.bottom() - 1);

    const TBxDesignerOptions& o = DesignerOptions();
    if (o.DisplayGrid && o.GridSizeX > 0 && o.GridSizeY > 0) {
        QPolygon dots;
        // The index range is cut to the exposed area, so a small repaint does not draw the whole
        // grid. With a step of 8 and x 100 to 200 exposed, the columns run from 12 to at most 26,
        // which is x 96 to 208.
        const int x0 = qMax(0, exposed.left() / o.GridSizeX);
        const int x1 = qMin(r.width() / o.GridSizeX, exposed.right() / o.GridSizeX + 1);
        const int y0 = qMax(0, (exposed.top() - r.top()) / o.GridSizeY);
        const int y1 = qMin(r.height() / o.GridSizeY, (exposed.bottom() - r.top()) / o.GridSizeY + 1);
        for (int i = x0; i <= x1; ++i) {
            for (int j = y0; j <= y1; ++j) {
                dots << QPoint(o.GridSizeX * i, r.top() + o.GridSizeY * j);
            }
        }
        p.setPen(qc(clGray));
        p.drawPoints(dots);
    }

    TBxReport* report = band->Report();
    const int bars = report ? qMax(1, report->BarNumber()) : 1;
    const int sheetWidth = r.width() / bars;
    // columns: every column after the first of each sheet is hatched, the gaps are bars
    const int n = report ? report->ColumnNumber() : 1;
    const TBandType t = band->BandType();
    // n exceeds 1 only when there is a report, so the pointer is used below without a further
    // test. Bands of other types span the sheet and get no column marks.
    if (n > 1 &&
        (t == btColumnHeader || t == btGroupHeader || t == btDetail || t == btGroupFooter || t == btColumnFooter ||
         IsSubDetailType(t))) {
        const int space = report->ColumnSpace();
        const int cw = (r.width() - (n - 1) * space) / (n * bars);
        int x0 = r.left();
        for (int s = 0; s < bars; ++s) {
            p.fillRect(QRect(x0 + cw, r.top(), (n - 1) * cw, r.height()), QBrush(qc(clBtnShadow), Qt::BDiagPattern));
            for (int j = 0; j <= n - 2; ++j) {
                p.fillRect(QRect(x0 + cw + j * cw, r.top(), space + 1, r.height()), qc(clBtnShadow));
            }
            x0 += n * cw;
        }
    }

    // List order is also stacking order, which ElementAt relies on. Saving and restoring the
    // canvas state around each element keeps its pens, clipping and the like from reaching the
    // next one.
    for (TBxrControl* c : band->Elements()) {
        if (PaintedRect(c).intersects(exposed)) {
            canvas.SaveDC();
            c->Paint(canvas);
            canvas.RestoreDC();
        }
    }

    p.setPen(QPen(qc(clBtnShadow), 1));
    // Draws a line at each border between sheets; with a single sheet the loop does not run.
    for (int k = 2; k <= bars; ++k) {
        const int x = r.left() + (k - 1) * sheetWidth;
        p.drawLine(x, r.top(), x, r.bottom());
    }

    if (band->Selected()) {
        // Points drawn with a square-capped pen 5 wide come out as 5-pixel squares, the selection
        // marks at the corners and edge middles.
        p.setPen(QPen(qc(clWindowFrame), 5, Qt::SolidLine, Qt::SquareCap));
        const int cx = all.width() / 2;
        const int cy = all.height() / 2;
        const int rr = all.width() - 1;
        const int bb = all.height() - 1;
        p.drawPoints(QPolygon({QPoint(0, 0), QPoint(cx, 0), QPoint(rr, 0), QPoint(0, cy), QPoint(rr, cy), QPoint(0, bb),
                               QPoint(cx, bb), QPoint(rr, bb)}));
    }
    const TRect& sr = band->SelectionRect;
    if (rubberActive(sr)) {
        p.setPen(QPen(qc(clBlack), 1, Qt::DotLine));
        // Both lines start at the corner where the mouse went down and meet at the opposite one,
        // so the dots on the sides leaving the fixed corner stay put while the band is dragged.
        p.drawPolyline(QPolygon({QPoint(sr.Left, sr.Top), QPoint(sr.Right, sr.Top), QPoint(sr.Right, sr.Bottom)}));
        p.drawPolyline(QPolygon({QPoint(sr.Left, sr.Top), QPoint(sr.Left, sr.Bottom), QPoint(sr.Right, sr.Bottom)}));
    }
}

void TBxBandView::paintEvent(QPaintEvent* event)
{
    if (!m_band) {
        return;
    }
    QPainter p(this);
    p.setClipRegion(event->region());
    const double z = Zoom();
    p.scale(z, z);
    // The exposed area is widened by a pixel before it is divided by the zoom and aligned outward,
    // so rounding cannot leave an unfilled seam. The clip region set above cuts off the excess.
    const QRectF exposed = QRectF(event->rect()).adjusted(-1, -1, 1, 1);
    TPainterCanvas canvas(&p);
    PaintBand(canvas, QRectF(exposed.topLeft() / z, exposed.size() / z).toAlignedRect());
}

// Takes a position in report pixels. An active tool shows the cross everywhere; otherwise the
// handle shape appears over a selected element that is not being dragged, and the handle found is
// stored in it as well.
void TBxBandView::UpdateCursor(const QPoint& pos)
{
    if (DesignerOptions().ActiveTool > 0) {
        setCursor(Qt::CrossCursor);
        return;
    }
    TBxrControl* c = ElementAt(pos);
    TBxrControlResize h = scrNone;
    if (c && c->Selected() && c->MouseState == scsNothing) {
        h = HandleAt(c, pos - QPoint(c->Left(), c->Top()));
        c->ResizeHandle = h;
    }
    setCursor(handleCursor(h));
}

// Decides what the mouse does until the release. The right button opens the menu for the element
// hit, or for the band. The left button on an element deselects it with Shift or starts a move or
// resize; on the bare band it places the active tool's element or starts a rubber band.
void TBxBandView::mousePressEvent(QMouseEvent* event)
{
    TBxReport* report = m_band->Report();
    const QPoint pos = ToReport(event->position());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    TBxrControl* hit = ElementAt(pos);
    if (event->button() == Qt::RightButton) {
        m_window->ShowControlMenu(hit ? hit : m_band.data(), event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus();
    m_moved = false;
    m_startBounds.clear();
    if (hit) {
        if (hit->Selected() && shift) {
            hit->SetSelected(false);
            // Returning before m_dragged is set means no drag begins, and the release, if Shift is
            // still down, leaves the other selected elements alone.
            return;
        }
        // The handle is read before the element becomes selected, so a press on an unselected
        // element starts a move even close to its edge.
        const TBxrControlResize handle =
            hit->Selected() ? HandleAt(hit, pos - QPoint(hit->Left(), hit->Top())) : scrNone;
        if (!hit->Selected()) {
            // Shift skips this call, so the new element joins those already selected.
            if (!shift && report) {
                report->SelectElements(1);
            }
            hit->SetSelected(true);
        }
        m_dragged = hit;
        m_pressPos = pos;
        hit->ResizeHandle = handle;
        hit->MouseDownPoint = pos - QPoint(hit->Left(), hit->Top());
        if (handle == scrNone) {
            hit->MouseState = scsMove;
            // A move carries every selected element along, so the start bounds of each are kept; a
            // resize records and changes just the element that was hit.
            for (TBxrControl* c : m_window->SelectedControls()) {
                m_startBounds[c] = QRect(c->Left(), c->Top(), c->Width(), c->Height());
            }
        } else {
            hit->MouseState = scsResize;
            m_startBounds[hit] = QRect(hit->Left(), hit->Top(), hit->Width(), hit->Height());
        }
        return;
    }
    // on the band itself
    const int tool = DesignerOptions().ActiveTool;
    if (tool > 0 && tool <= lstBxrControls().size()) {
        // Tool numbers start at 1 and the list at 0: tool 3 places the element class at index 2.
        const int index = m_band->AddElement(lstBxrControls()[tool - 1].Class);
        TBxrControl* c = m_band->Elements()[index];
        c->SetLeft(pos.x());
        c->SetTop(pos.y());
        GrowBandToHold(c);
        // The tool serves for one element and then returns to 0, which is selecting.
        DesignerOptions().ActiveTool = 0;
        Attach(c);
        if (report) {
            report->SelectElements(1);
        }
        c->SetSelected(true);
        m_placed = true;   // the release keeps the new element selected
        update();
        m_window->WMInsertedControl();
        m_window->Changed();
        return;
    }
    // Both corners start at the press point. The rectangle is kept in the band, where PaintBand
    // reads it and mouseMoveEvent moves its Right and Bottom.
    m_band->SelectionRect = TRect(pos.x(), pos.y(), pos.x(), pos.y());
    m_band->SetSelected(true);
}

void TBxBandView::GrowBandToHold(TBxrControl* c)
{
    // the band grows to hold an element placed, moved or stretched below its bottom
    TBxrBand* band = TfrmReportDesigner::BandOf(c);
    // An element at Top 90 with Height 40 makes a band of 100 grow to 130. The band is not shrunk
    // here. Its height is set first, because SyncHeight derives the view and section sizes from
    // it, and FitPage follows once the section has its new size.
    if (band && c->Top() + c->Height() > band->Height()) {
        band->SetHeight(c->Top() + c->Height());
        if (TBxBandSection* s = m_window->SectionOf(band)) {
            s->SyncHeight();
        }
        m_window->FitPage();
    }
}

// Applies the drag for a position in report pixels and needs m_dragged and m_startBounds as
// mousePressEvent left them. New bounds are worked out from the start bounds on each call, not
// from the last ones, so rounding does not add up and the release can call it again with the same
// result. Only moves snap to the grid.
void TBxBandView::Drag(const QPoint& pos)
{
    const TBxDesignerOptions& o = DesignerOptions();
    TBxrControl* d = m_dragged;
    if (d->MouseState == scsMove) {
        const QPoint delta = pos - m_pressPos;
        for (auto it = m_startBounds.constBegin(); it != m_startBounds.constEnd(); ++it) {
            int l = it.value().left() + delta.x();
            int t = it.value().top() + delta.y();
            if (o.SnapToGrid && o.GridSizeX > 0 && o.GridSizeY > 0) {
                // Integer division drops the remainder: with a grid of 8, a left edge of 47
                // becomes 40.
                l = (l / o.GridSizeX) * o.GridSizeX;
                t = (t / o.GridSizeY) * o.GridSizeY;
            }
            // the element stays inside its band
            TBxrControl* c = it.key();
            if (const TBxrBand* band = c->Band()) {
                // The limit at the far edge comes first and the limit at 0 last, so an element too
                // large for its band ends at 0: 250 wide in a band of 200 gives -50, then 0.
                l = qMin(l, band->Width() - c->Width());
                t = qMin(t, band->Height() - c->Height());
            }
            l = qMax(0, l);
            t = qMax(0, t);
            if (c->Left() != l || c->Top() != t) {
                c->SetBounds(l, t, c->Width(), c->Height());
            }
        }
        return;
    }
    // resizing: the release point in the element's coordinates at the start of the drag
    const QRect b = m_startBounds.value(d);
    const int x = pos.x() - b.left();
    const int y = pos.y() - b.top();
    int l = b.left(), t = b.top(), w = b.width(), h = b.height();
    // Dragging a left or top side changes position and size together, so the opposite edge stays
    // put: from Left 50 and Width 100, a pointer at 70 gives x 20, Width 80 and Left 70, and the
    // right edge remains at 150. A point past the opposite edge fails the test, and the element
    // gets its start bounds back.
    switch (d->ResizeHandle) {
    case scrLeftTop:
        if (x < w && y < h) {
            w -= x;
            l += x;
            h -= y;
            t += y;
        }
        break;
    case scrTop:
        if (y < h) {
            h -= y;
            t += y;
        }
        break;
    case scrRightTop:
        if (x > 0 && y < h) {
            w = x;
            h -= y;
            t += y;
        }
        break;
    case scrLeft:
        if (x < w) {
            w -= x;
            l += x;
        }
        break;
    case scrRight:
        if (x > 0) {
            w = x;
        }
        break;
    case scrLeftBottom:
        if (x < w && y > 0) {
            w -= x;
            l += x;
            h = y;
        }
        break;
    case scrBottom:
        if (y > 0) {
            h = y;
        }
        break;
    case scrRightBottom:
        if (x > 0 && y > 0) {
            w = x;
            h = y;
        }
        break;
    case scrNone: break;
    }
    t = qMax(0, t);
    d->SetBounds(l, t, w, h);
}

void TBxBandView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = ToReport(event->position());
    m_window->SurfaceMouseMoved(this, pos);
    if (m_dragged && (event->buttons() & Qt::LeftButton)) {
        if (pos != m_pressPos) {
            m_moved = true;
        }
        Drag(pos);
        return;
    }
    TRect& sr = m_band->SelectionRect;
    if ((event->buttons() & Qt::LeftButton) && rubberActive(sr)) {
        // Dragging up or left puts Right before Left, so the rectangles are normalized. The old
        // and new ones are repainted together, which wipes the previous dotted lines.
        const QRect old = QRect(QPoint(sr.Left, sr.Top), QPoint(sr.Right, sr.Bottom)).normalized();
        sr.Right = pos.x();
        sr.Bottom = pos.y();
        update(ToWidget(old.united(QRect(QPoint(sr.Left, sr.Top), QPoint(sr.Right, sr.Bottom)).normalized())
                            .adjusted(-1, -1, 2, 2)));
        return;
    }
    UpdateCursor(pos);
}

// Finishes what the press began, tested in order: a drag, a placed element, a live rubber band,
// and last a plain click on the band. Each case returns, so the selection made by one is not
// undone by the next.
void TBxBandView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = ToReport(event->position());
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (m_dragged) {
        TBxrControl* d = m_dragged;
        Drag(pos);   // a release without movement still snaps
        bool changed = false;
        for (auto it = m_startBounds.constBegin(); it != m_startBounds.constEnd(); ++it) {
            TBxrControl* c = it.key();
            // The comparison with the start bounds keeps a mere click on an element from marking
            // the report as changed.
            changed = changed || QRect(c->Left(), c->Top(), c->Width(), c->Height()) != it.value();
            GrowBandToHold(c);
        }
        d->MouseState = scsNothing;
        m_dragged = nullptr;
        m_startBounds.clear();
        if (changed) {
            m_window->Changed();
        }
        m_window->WMChangeSelected();
        return;
    }
    if (m_placed) {
        m_placed = false;
        return;
    }
    TRect& sr = m_band->SelectionRect;
    if (rubberActive(sr)) {
        for (TBxrControl* c : m_band->Elements()) {
            const bool touches = c->Left() < sr.Right && c->Left() + c->Width() > sr.Left && c->Top() < sr.Bottom &&
                c->Top() + c->Height() > sr.Top;
            c->SetSelected(touches);
        }
        // Puts the rectangle back to its idle value, so rubberActive fails and the repaint shows
        // no lines.
        sr = TRect(-1, -1, -1, -1);
        update();
        return;
    }
    sr = TRect(-1, -1, -1, -1);
    if (DesignerOptions().ActiveTool == 0 && !(event->modifiers() & Qt::ShiftModifier) && m_band->Report()) {
        m_band->Report()->SelectElements(1);
    }
}

// Qt sends this event in place of the second press. On an element it opens the properties;
// otherwise it is handled as another press, so quick clicks on the band still count.
void TBxBandView::mouseDoubleClickEvent(QMouseEvent* event)
{
    TBxrControl* hit = ElementAt(ToReport(event->position()));
    if (event->button() == Qt::LeftButton && hit) {
        // The drag is dropped before the editor opens, so later mouse events do not move the
        // element.
        m_dragged = nullptr;
        hit->MouseState = scsNothing;
        if (hit->EditProperties(true)) {
            m_window->Changed();
            m_window->WMChangeSelected();
        }
        return;
    }
    mousePressEvent(event);
}

void TBxBandView::keyPressEvent(QKeyEvent* event)
{
    if (!m_window->HandleKey(event->key(), event->modifiers())) {
        // Keys the window does not handle go to the base class, which passes them on to the parent
        // widget.
        QWidget::keyPressEvent(event);
    }
}

// The one test shared by drag enter, drag move and drop, so the cursor shown matches what a drop
// would do. One of the three known formats is enough, and the top pixel row of the band is
// refused.
bool TBxBandView::AcceptsDrop(const QMimeData* mime, const QPoint& p) const
{
    return p.y() > 0 &&
        (mime->hasFormat(QLatin1String(kBxMimeField)) || mime->hasFormat(QLatin1String(kBxMimeSystemVar)) ||
         mime->hasFormat(QLatin1String(kBxMimeElement)));
}

void TBxBandView::dragEnterEvent(QDragEnterEvent* event)
{
    if (AcceptsDrop(event->mimeData(), ToReport(event->position()))) {
        event->acceptProposedAction();
    }
}

void TBxBandView::dragMoveEvent(QDragMoveEvent* event)
{
    if (AcceptsDrop(event->mimeData(), ToReport(event->position()))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// The field a drop names (Source may be empty: the first data set holding it); null when none.
static const TField* DroppedField(const TBxReport* report, const QString& source, const QString& field)
{
    if (!report) {
        return nullptr;
    }
    for (const TDataSet* ds : report->DataSources()) {
        // An empty source skips no data set. With a name given, sets are compared regardless of
        // case, and one that lacks the field does not end the search.
        if (!source.isEmpty() && ds->Name().compare(source, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (const TField* f = ds->FindField(field)) {
            return f;
        }
    }
    return nullptr;
}

// The format given to a dropped field's expression. Other field types, and a field that is not
// found, get an empty format.
QString FieldDisplayFormat(const TBxReport* report, const QString& source, const QString& field)
{
    if (const TField* f = DroppedField(report, source, field)) {
        switch (f->DataType()) {
        case ftCurrency:
        case ftBCD: return QStringLiteral("@N @ND2 @NT, ");   // money: two decimals, thousands apart
        case ftFloat: return QStringLiteral("@N @ND2 ");
        case ftDate: return QStringLiteral("@D @DS ");
        case ftTime: return QStringLiteral("@T ");
        case ftDateTime: return QStringLiteral("@D @DS @T ");
        default: return QString();
        }
    }
    return QString();
}

// Returns 0 when the field is not found or has no display width, and dropEvent then leaves the
// element's own width alone. A display width of 10 gives the width of ten zeros plus 4.
int FieldDisplayWidth(const TBxReport* report, const QString& source, const QString& field, const QFont& font)
{
    const TField* f = DroppedField(report, source, field);
    if (!f || f->DisplayWidth() <= 0) {
        return 0;
    }
    // its display width in characters, a digit's width each, and a little room at the sides
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(QString(f->DisplayWidth(), QLatin1Char('0'))) + 4;
}

int SystemDataWidth(const TBxReport* report, TBxrSysDataType kind, const QFont& font)
{
    // the longest date and time of the year in the short forms, as the value prints them
    const QLocale locale;
    const QString date = locale.toString(QDate(2000, 12, 28), QLocale::ShortFormat);
    // The time is measured in the locale's long form, and two-digit hours, minutes and seconds
    // give it its full length.
    const QString time = locale.toString(QTime(23, 58, 58), QLocale::LongFormat);
    QString text;
    switch (kind) {
    case sdDate: text = date; break;
    case sdTime: text = time; break;
    case sdDateTime: text = date + QLatin1Char(' ') + time; break;
    case sdReportTitle: text = report ? report->BxProperty()->Title() : QString(); break;
    case sdAuthor: text = report ? report->BxProperty()->Author() : QString(); break;
    case sdSubject: text = report ? report->BxProperty()->Subject() : QString(); break;
    // Kinds without a text to measure give 0, as an empty title does below, and the caller then
    // keeps the element's width.
    default: return 0;
    }
    return text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text) + 4;
}

// Picks the band for a dropped field's caption: for a sub-detail the header with the same data
// set, for the detail the column header or else the page header. Null means that the caption goes
// beside the value.
TBxrBand* CaptionBandFor(const TBxrBand* band)
{
    TBxReport* report = band ? band->Report() : nullptr;
    if (report && band->BandType() == btSubDetail) {
        // a detail's rows: the header of the same data set's rows, where there is one
        for (TBxrBand* b : report->Bands()) {
            if (b->BandType() == btSubDetailHeader &&
                b->DataSetName().compare(band->DataSetName(), Qt::CaseInsensitive) == 0) {
                return b;
            }
        }
        return nullptr;
    }
    if (!report || band->BandType() != btDetail) {
        return nullptr;
    }
    if (TBxrBand* columns = report->FindBand(btColumnHeader)) {
        return columns;
    }
    return report->FindBand(btPageHeader);
}

// Adds what was dropped to the band. A field becomes a caption and an expression, a system
// variable becomes one element, and an element code moves an existing element here. Unusable data
// is refused before anything is added, so a refused drop leaves the report as it was.
void TBxBandView::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    const QPoint pos = ToReport(event->position());
    if (!AcceptsDrop(mime, pos)) {
        event->ignore();
        return;
    }
    TBxrBand* band = m_band;
    if (mime->hasFormat(QLatin1String(kBxMimeField))) {
        const QString ref = QString::fromUtf8(mime->data(QLatin1String(kBxMimeField))).trimmed();
        // Splits at the first dot: "Orders.Total" gives source Orders and field Total, while
        // "Total" alone has no source.
        const int dot = ref.indexOf('.');
        const QString source = dot > 0 ? ref.left(dot) : QString();
        const QString field = dot > 0 ? ref.mid(dot + 1) : ref;
        if (field.isEmpty()) {
            event->ignore();
            return;
        }
        // On the detail the caption heads its column in the header band above (the column
        // header, else the page header); elsewhere it stands beside the value.
        TBxrBand* header = CaptionBandFor(band);
        TBxBandSection* headerSection = header ? m_window->SectionOf(header) : nullptr;
        // A header that has no section on the page cannot show the caption, so the caption falls
        // back to the band dropped on.
        if (!headerSection) {
            header = nullptr;
        }
        auto* label = (header ? header : band)->AddElement<TBxrLabel>();
        label->SetDisplayName(field);
        label->SetLeft(pos.x());
        label->SetTop(pos.y());
        label->Font()->SetStyle(label->Font()->Style() | TFont::fsBold);
        auto* expr = band->AddElement<TBxrExpression>();
        expr->SetExpression(source.isEmpty() ? field : SetExpression(source, field));
        expr->SetDisplayName(expr->Expression());
        expr->SetFormat(FieldDisplayFormat(band->Report(), source, field));
        // The value starts 2 pixels after the caption when both share the band, and right at the
        // drop point when the caption goes to a header.
        const int beside = header ? 0 : label->Width() + 2;
        expr->SetLeft(pos.x() + beside);
        expr->SetTop(pos.y());
        // as wide as the field's display width, the caption and the value still inside the band
        if (const int fit = FieldDisplayWidth(band->Report(), source, field, expr->Font()->ToQFont()); fit > 0) {
            expr->SetWidth(qMax(1, qMin(fit, band->Width() - beside)));
        }
        // Both lie inside the band, near the spot: moved in from its right and bottom edges.
        const int right = expr->Left() + expr->Width();
        // Caption and value shift left by the same amount, and no further than brings the caption
        // to 0. In a band 500 wide, a drop at 450 with beside 62 puts an 80 wide value at 512,
        // ending at 592; the shift is 92, so the value starts at 420 and the caption at 358.
        const int shiftLeft = qMin(expr->Left() - beside, qMax(0, right - band->Width()));
        // The taller element sharing this band decides: with a band height of 30, a height of 20
        // and a drop at 25, both tops become 10.
        const int top = qMax(0, qMin(pos.y(), band->Height() - qMax(header ? 0 : label->Height(), expr->Height())));
        expr->SetLeft(expr->Left() - shiftLeft);
        expr->SetTop(top);
        if (header) {
            // over its column, as wide as the column or its text, at the header's foot
            const int text = QFontMetrics(label->Font()->ToQFont()).horizontalAdvance(field) + 4;
            label->SetLeft(expr->Left());
            // Wide enough for the larger of column and text, but cut at the header's right edge
            // and at least 1.
            label->SetWidth(qMin(qMax(expr->Width(), text), qMax(1, header->Width() - expr->Left())));
            label->SetTop(qMax(0, header->Height() - label->Height() - 2));
            // The caption belongs to the header band, so the header's own view has to watch and
            // repaint it, not this one.
            headerSection->View()->Attach(label);
            headerSection->View()->update();
        } else {
            label->SetLeft(label->Left() - shiftLeft);
            label->SetTop(top);
            Attach(label);
        }
        Attach(expr);
    } else if (mime->hasFormat(QLatin1String(kBxMimeSystemVar))) {
        const QString name = QString::fromUtf8(mime->data(QLatin1String(kBxMimeSystemVar))).trimmed();
        const QMetaEnum e = QMetaEnum::fromType<TBxrSysDataType>();
        int kind = -1;
        for (int i = 0; i < e.keyCount(); ++i) {
            // The names dropped lack the two-letter prefix of the enum keys: "Date" matches
            // sdDate, in upper or lower case.
            if (QString::fromLatin1(e.key(i)).mid(2).compare(name, Qt::CaseInsensitive) == 0) {
                kind = e.value(i);
            }
        }
        if (kind < 0) {
            event->ignore();
            return;
        }
        auto* sys = band->AddElement<TBxrSysData>();
        sys->SetSysData(TBxrSysDataType(kind));
        sys->SetLeft(pos.x());
        sys->SetTop(pos.y());
        // wide enough for what it prints (a date, a time, the report's title), inside the band
        if (const int fit = SystemDataWidth(band->Report(), TBxrSysDataType(kind), sys->Font()->ToQFont());
            fit > sys->Width()) {
            // The element is widened up to the band's right edge but not made narrower: at Left
            // 400 in a band of 500, a fit of 150 and a width of 80 give 100.
            sys->SetWidth(qMax(sys->Width(), qMin(fit, band->Width() - sys->Left())));
        }
        Attach(sys);
    } else {
        bool ok = false;
        const int code = QString::fromUtf8(mime->data(QLatin1String(kBxMimeElement))).trimmed().toInt(&ok);
        TBxReport* report = band->Report();
        if (!ok || !report) {
            event->ignore();
            return;
        }
        const int bandIndex = report->Bands().indexOf(band);
        event->acceptProposedAction();
        // The target packs the band index and the element position into one number: band 2 holding
        // 5 elements gives 2005, the place after its last element. The event is accepted
        // beforehand and the method returns at once, since this view does not survive the call.
        m_window->MoveControl(code, bandIndex * 1000 + int(band->Elements().size()));   // rebuilds this view
        return;
    }
    event->acceptProposedAction();
    update();
    m_window->WMInsertedControl();
    m_window->Changed();
}

void TBxBandView::wheelEvent(QWheelEvent* event)
{
    // Ctrl+wheel zooms about the cursor; a plain wheel scrolls the page
    if ((event->modifiers() & Qt::ControlModifier) && m_window) {
        m_window->WheelZoom(event->angleDelta().y(), event->globalPosition().toPoint());
        event->accept();
        return;
    }
    event->ignore();
}

// ---- TBxBandSplitter ----------------------------------------------------------------------------

TBxBandSplitter::TBxBandSplitter(TBxBandSection* section, QWidget* parent) : QWidget(parent), m_section(section)
{
    setObjectName(QStringLiteral("BandSplitter"));
    setFixedHeight(3);
    setCursor(Qt::SplitVCursor);
}

void TBxBandSplitter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), qc(clSilver));
}

void TBxBandSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The global position is used because the splitter itself moves as the section grows,
        // which would shift local coordinates during the drag. Pressed at 400 with a height of
        // 120, a move to 430 asks for 150.
        m_pressY = int(event->globalPosition().y());
        m_startHeight = m_section->height();
    }
}

void TBxBandSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_section->SetSectionHeight(m_startHeight + int(event->globalPosition().y()) - m_pressY);
    }
}

void TBxBandSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        return;
    }
    // Applies the release position before the drag ends, so the last stretch of movement counts.
    mouseMoveEvent(event);
    m_dragging = false;
    // A click that leaves the height as it was does not mark the report as changed.
    if (m_section->height() != m_startHeight) {
        if (auto* w = qobject_cast<TfrmReportDesigner*>(window())) {
            w->FitPage();   // the page shows the whole band
            w->Changed();
        }
    }
}

// ---- TBxBandSection -----------------------------------------------------------------------------

TBxBandSection::TBxBandSection(TBxrBand* band, TfrmReportDesigner* window, QWidget* parent)
    : QWidget(parent), m_band(band), m_window(window)
{
    setObjectName(QStringLiteral("BandSection"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_ruler = new TBxRuler(this);
    m_ruler->setObjectName(QStringLiteral("BandRuler"));
    m_ruler->SetDirection(bxdVerticalLeft);
    m_ruler->SetMeasure(window->Measure());
    m_ruler->setFixedWidth(25);
    m_ruler->SetPosition(-1);
    m_title = new TBandTitle(band, window, this);
    m_view = new TBxBandView(band, window, this);
    // The title strip runs across the whole section and the ruler starts under it, so the
    // ruler's zero is the band's top edge and its numbers read as the band's own heights.
    grid->addWidget(m_title, 0, 0, 1, 2);
    grid->addWidget(m_ruler, 1, 0);
    grid->addWidget(m_view, 1, 1);
    SyncHeight();
}

// Takes the height of the whole section in widget pixels, title strip included, and stores the
// rest in the band as report pixels. With a strip of 20 and zoom 1.5, a height of 140 would give a
// band of 80. SyncHeight then sizes the section from the rounded band height, so band and section
// agree.
void TBxBandSection::SetSectionHeight(int h)
{
    h = qMax(TBxBandSplitter::MinSize, h);
    m_band->SetHeight(int(std::lround((h - TBandTitle::StripHeight) / m_window->Zoom())));
    SyncHeight();
}

// Brings ruler, view and section in line with the zoom and the band's height, and has to run after
// either changes. The view is fitted first, because the section's height is read from it.
void TBxBandSection::SyncHeight()
{
    m_ruler->SetScale(m_window->Zoom());
    m_view->FitToBand();
    setFixedHeight(m_view->height() + TBandTitle::StripHeight);
}

}   // namespace Bxr
