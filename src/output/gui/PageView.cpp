/*
 * Shows one page of a print component in a scroll area, as nested widgets: the scrolled client
 * holds the sheet panel, which holds two shadow strips and the paint area. ShownPage picks the
 * page for layout, drawing and link lookup, or null if there is none. The zoom, page and bar
 * setters store the value, lay out or repaint, then call the handler and send the signal.
 * PreviewResize turns zoom and viewport size into geometry, and PaintPage fills it with the
 * drawing. Mouse events on the sheet return through PaintAreaMouse, which tells listeners first,
 * then on a press follows a link or zooms.
 */
#include "output/gui/PageView.h"

#include "output/gui/PreviewGlyphs.h"
#include "platform/graphics/LinkComment.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Screen.h"
#include "print/PrintComponent.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace Bxr {

// The page area: draws the page and hands its mouse events to the view.
class TBxrPaintArea : public QWidget {
public:
    TBxrPaintArea(TBxrPreview* view, QWidget* parent) : QWidget(parent), m_view(view)
    {
        setObjectName(QStringLiteral("PaintBox"));
        // Qt no longer clears the background before a paint, so paintEvent has to fill the exposed
        // region itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, moves would arrive only while a button is held.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // A zoomed page is mostly outside the view: the clip tells the player what to skip.
        const QRegion region = event->region() & visibleRegion();
        QPainter p(this);
        p.setClipRegion(region);
        p.fillRect(region.boundingRect(), Qt::white);
        // The full size of the area goes in, not that of the clipped region: PaintPage derives its
        // scale from it.
        m_view->PaintPage(p, width(), height());
    }
    // The base handlers are not called, so the event stays accepted and does not travel up to the
    // view, which would report it a second time. A double click also lands here, as QWidget passes
    // it on to mousePressEvent.
    void mousePressEvent(QMouseEvent* e) override { m_view->PaintAreaMouse(e); }
    void mouseMoveEvent(QMouseEvent* e) override { m_view->PaintAreaMouse(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { m_view->PaintAreaMouse(e); }

private:
    TBxrPreview* m_view;
};

namespace {

// The palette colour shows only because autoFillBackground is on. With a null parent the caller
// must find an owner for the widget; the constructor does so through setWidget.
QWidget* MakeSolid(QWidget* parent, const QColor& colour, const QString& name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    return w;
}

// The first number of the screen's cursor table that still holds the default cursor.
int RegisterCursor(const QCursor& cursor)
{
    for (int n = 1; n <= 32767; ++n) {
        // A cursor made from a pixmap reports Qt::BitmapCursor, so such a number counts as taken;
        // one with any other shape is overwritten.
        if (Screen()->Cursors(n).shape() != Qt::BitmapCursor) {
            Screen()->SetCursors(n, cursor);
            return n;
        }
    }
    // All numbers are taken: nothing is stored and the caller gets the default cursor.
    return crDefault;
}

// Registered once for the process: every view shares them, so no view's end can take them
// from another.
struct ZoomCursors {
    int zoomIn;
    int zoomOut;
};

const ZoomCursors& zoomCursors()
{
    // The static initialiser runs on the first call only, so later calls take no further numbers
    // from the table.
    static const ZoomCursors cursors = [] {
        ZoomCursors c;
        c.zoomIn = RegisterCursor(ZoomCursor(true));
        c.zoomOut = RegisterCursor(ZoomCursor(false));
        return c;
    }();
    return cursors;
}

}   // namespace

TBxrPreview::TBxrPreview(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("BxrPreview"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // PreviewResize sizes the client itself; a resizable widget would be stretched by the scroll
    // area instead.
    setWidgetResizable(false);
    // The application-workspace grey around the sheet.
    m_client = MakeSolid(nullptr, QColor(171, 171, 171), QStringLiteral("PreviewClient"));
    m_pagePanel = MakeSolid(m_client, Qt::white, QStringLiteral("PagePanel"));
    // Provisional: with no report yet, the PreviewResize call below hides the panel, and the first
    // page shown sets its real place.
    m_pagePanel->setGeometry(30, 5, 50, 100);
    m_rightShadow = MakeSolid(m_pagePanel, Qt::black, QStringLiteral("RightShadow"));
    m_bottomShadow = MakeSolid(m_pagePanel, Qt::black, QStringLiteral("BottomShadow"));
    m_paintArea = new TBxrPaintArea(this, m_pagePanel);
    // From here on the scroll area owns the client, and with it the panel, shadows and paint area
    // below it.
    setWidget(m_client);
    viewport()->setMouseTracking(true);
    m_client->setMouseTracking(true);
    resize(250, 250);
    zoomCursors();
    PreviewResize();
}

TBxrPreview::~TBxrPreview() = default;

int TBxrPreview::crZoomIn()
{
    return zoomCursors().zoomIn;
}
int TBxrPreview::crZoomOut()
{
    return zoomCursors().zoomOut;
}

int TBxrPreview::ClientWidth() const
{
    return viewport()->width();
}
int TBxrPreview::ClientHeight() const
{
    return viewport()->height();
}

QWidget* TBxrPreview::GetPaintCanvas() const
{
    return m_paintArea;
}

int TBxrPreview::AvailablePages() const
{
    // m_report is a QPointer: it turns null when the component is destroyed, and the view then
    // counts as empty.
    if (!m_report) return 0;
    if (!m_report->Preparing()) return m_report->Pages().isEmpty() ? 0 : m_report->GetNumPages();
    // Bar 1's pages come first in the store.
    int n = 0;
    const QList<TPageInfo*>& pages = m_report->Pages();
    // Counts the leading run of finished pages with BarNo 0. If three pages are finished with
    // BarNo 0, 0 and 1, the loop stops at the third and the result is 2.
    for (int i = 0, finished = m_report->FinishedPageCount(); i < finished && i < pages.size(); ++i) {
        if (pages[i]->BarNo != 0) break;
        ++n;
    }
    return n;
}

int TBxrPreview::AvailableBars() const
{
    if (!m_report || m_report->Pages().isEmpty()) return 0;
    return m_report->Preparing() ? (AvailablePages() > 0 ? 1 : 0) : m_report->GetNumBars();
}

const TPageInfo* TBxrPreview::ShownPage() const
{
    if (!m_report) return nullptr;
    if (m_report->Preparing()) {
        // During preparation the view's own indices choose the page, since the component's current
        // page belongs to the layout; afterwards the component's current page decides.
        return m_pageIndex < AvailablePages() && m_barIndex == 0 ? m_report->GetPage(m_pageIndex, 0) : nullptr;
    }
    return m_report->Pages().isEmpty() ? nullptr : m_report->CurrentPage();
}

void TBxrPreview::PreparationEnded()
{
    if (!m_report) return;
    // Both indices must be handed over before PreviewResize, because ShownPage now reads the
    // component's current page instead of the view's indices.
    m_report->SetCurPage(m_pageIndex);
    m_report->SetCurBar(m_barIndex);
    PreviewResize();
    m_paintArea->update();
}

void TBxrPreview::SetReport(TBxPrintBaseComponent* Value)
{
    // Setting the same component again still goes back to the first page, but sends no signal.
    const bool changed = Value != m_report;
    m_report = Value;
    m_pageIndex = 0;
    m_barIndex = 0;
    if (m_report && !m_report->Preparing()) {
        // After preparing, the component stands on its last page; show what the numbers say.
        m_report->SetCurPage(0);
        m_report->SetCurBar(0);
    }
    PreviewResize();
    // A page of the same size leaves the geometry as it was, which causes no repaint, so one is
    // asked for here.
    m_paintArea->update();
    if (changed) emit reportChanged(Value);
}

void TBxrPreview::SetPageNumber(int Value)
{
    if (Value == PageNumber() || Value < 1 || !m_report || Value > AvailablePages()) return;
    m_pageIndex = Value - 1;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // While the component prepares, only the view's index moves; PreparationEnded passes it on
    // later.
    if (!m_report->Preparing()) m_report->SetCurPage(m_pageIndex);
    m_paintArea->update();
    if (PageNumberChangeEvent) PageNumberChangeEvent(this);
    // The number is read again after the handler has run, so if the handler moved to yet another
    // page, the signal carries that one.
    emit pageNumberChanged(PageNumber());
}

void TBxrPreview::SetBarNumber(int Value)
{
    if (Value == BarNumber() || Value < 1 || !m_report || Value > AvailableBars()) return;
    m_barIndex = Value - 1;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    if (!m_report->Preparing()) m_report->SetCurBar(m_barIndex);
    m_paintArea->update();
    if (BarNumberChangeEvent) BarNumberChangeEvent(this);
    emit barNumberChanged(BarNumber());
}

void TBxrPreview::SetZoom(int Value)
{
    if (Value == m_zoom) return;
    m_zoom = Value;
    // m_zoom must already hold the new value, as the layout reads it; resizing the paint area
    // brings the repaint.
    PreviewResize();
    if (ZoomChangeEvent) ZoomChangeEvent(this);
    emit zoomChanged(m_zoom);
}

void TBxrPreview::SetShowMargins(bool Value)
{
    if (Value == m_showMargins) return;
    m_showMargins = Value;
    m_paintArea->update();
    emit showMarginsChanged(Value);
}

void TBxrPreview::SetShowGrid(bool Value)
{
    if (Value == m_showGrid) return;
    m_showGrid = Value;
    m_paintArea->update();
    emit showGridChanged(Value);
}

void TBxrPreview::SetZoomByClick(TZoomByClick Value)
{
    // The cursor is set again even for an unchanged mode; only the signal depends on a real
    // change.
    const bool changed = Value != m_zoomByClick;
    m_zoomByClick = Value;
    switch (Value) {
    case zcInc: m_paintArea->setCursor(Screen()->Cursors(crZoomIn())); break;
    case zcDec: m_paintArea->setCursor(Screen()->Cursors(crZoomOut())); break;
    default: m_paintArea->setCursor(Qt::ArrowCursor);
    }
    if (changed) emit zoomByClickChanged(Value);
}

// The division rounds down, so the sheet never comes out wider than the space. With a viewport of
// 620 and a page width of 800, 600 * 100 / 800 gives 75; the sheet is then 600 wide and, with the
// 10 pixel gaps of PreviewResize, fills 620 exactly. Without a page the present zoom is returned.
int TBxrPreview::GetZoomFitToWidth() const
{
    const TPageInfo* page = ShownPage();
    return page && page->Width > 0 ? (ClientWidth() - 20) * 100 / page->Width : m_zoom;
}

int TBxrPreview::GetZoomFitToPage() const
{
    const TPageInfo* page = ShownPage();
    return page && page->Height > 0 ? (ClientHeight() - 20) * 100 / page->Height : m_zoom;
}

void TBxrPreview::PreviewResize()
{
    const TPageInfo* page = ShownPage();
    // No sheet before the first page is made.
    m_pagePanel->setVisible(page != nullptr);
    if (!page) {
        // The client just fills the viewport, so no scroll bars remain from an earlier page.
        m_client->resize(viewport()->size());
        return;
    }
    // The zoom has no bounds, so the size is held at one pixel or more.
    const int h = qMax(1, m_zoom * page->Height / 100);
    const int w = qMax(1, m_zoom * page->Width / 100);
    const int ch = ClientHeight();
    const int cw = ClientWidth();
    const int top = ch > h + 25 ? (ch - h - 25) / 2 : 10;
    // Centred when there is room to spare, otherwise a fixed gap of 10. A viewport of 1000 and a
    // sheet of 600 give (1000 - 600 - 25) / 2 = 187; a viewport of 620 is not above 625 and gives
    // 10.
    const int left = cw > w + 25 ? (cw - w - 25) / 2 : 10;
    m_pagePanel->setGeometry(left, top, w, h);
    m_rightShadow->setGeometry(w - 3, 0, 3, h);
    // Stops 3 pixels short of the right edge, where the other strip already covers the corner.
    m_bottomShadow->setGeometry(0, h - 3, qMax(0, w - 3), 3);
    // The drawing gets what the strips leave over; a sheet under 3 pixels would otherwise give a
    // negative size.
    m_paintArea->setGeometry(0, 0, qMax(0, w - 3), qMax(0, h - 3));
    // The scrolled range follows the sheet, with the same gap after it as before it.
    m_client->resize(qMax(cw, left + w + 10), qMax(ch, top + h + 10));
}

void TBxrPreview::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The scroll area also delivers its viewport's resizes here, so a scroll bar that appears or
    // goes leads to a new layout too.
    PreviewResize();
}

void TBxrPreview::PaintPage(QPainter& p, int width, int height) const
{
    const TPageInfo* page = ShownPage();
    // The page size is a divisor in the scale below, so an empty page ends here.
    if (!page || page->Width <= 0 || page->Height <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's size, hence the - 1 to keep
    // the right and bottom lines inside.
    p.drawRect(QRectF(0, 0, width - 1, height - 1));
    page->Metafile->Play(p, QRectF(0, 0, width, height));
    p.restore();

    if (!m_showMargins && !m_showGrid) return;
    p.save();
    // From here on coordinates are in page units. The true pixel size is used rather than m_zoom,
    // because the paint area is 3 pixels smaller than the sheet.
    p.scale(double(width) / page->Width, double(height) / page->Height);
    if (m_showMargins) {
        // Width 0 is a cosmetic pen: the line stays one pixel thick whatever the scale.
        QPen pen(QColor(0, 128, 0), 0, Qt::DotLine);
        p.setPen(pen);
        // OffsetRight and OffsetBottom count inwards from the far edges: a width of 800 with an
        // offset of 40 puts the line at 760.
        const int right = page->Width - page->OffsetRight;
        const int bottom = page->Height - page->OffsetBottom;
        p.drawLine(page->OffsetLeft, 0, page->OffsetLeft, page->Height);
        p.drawLine(right, 0, right, page->Height);
        p.drawLine(0, page->OffsetTop, page->Width, page->OffsetTop);
        p.drawLine(0, bottom, page->Width, bottom);
    }
    if (m_showGrid) {
        p.setPen(QPen(QColor(192, 192, 192), 0));
        const int ppi = Screen()->PixelsPerInch();
        // Lines start one inch in, none on the edge at 0. At 96 pixels per inch a page 800 wide
        // gets 800 / 96 = 8 lines, the last at 768.
        for (int k = 1; k <= page->Width / ppi; ++k) p.drawLine(ppi * k, 0, ppi * k, page->Height);
        for (int k = 1; k <= page->Height / ppi; ++k) p.drawLine(0, ppi * k, page->Width, ppi * k);
    }
    p.restore();
}

void TBxrPreview::PaintAreaMouse(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a double click comes as its own type: it may zoom, but it never follows
    // a link.
    case QEvent::MouseButtonDblClick:
        if (OnMouseDown) OnMouseDown(this, e->button(), e->buttons(), e->modifiers(), pt.x(), pt.y());
        emit mouseDown(e->button(), e->buttons(), e->modifiers(), pt.x(), pt.y());
        // The handler and signal have already run, so the link is looked up on whatever page they
        // left on display.
        if (e->button() == Qt::LeftButton && e->type() == QEvent::MouseButtonPress && FollowLink(pt.x(), pt.y())) {
            break;
        }
        ClickZoom(e->buttons(), pt.x(), pt.y());
        break;
    case QEvent::MouseMove:
        if (OnMouseMove) OnMouseMove(this, Qt::NoButton, e->buttons(), e->modifiers(), pt.x(), pt.y());
        emit mouseMove(Qt::NoButton, e->buttons(), e->modifiers(), pt.x(), pt.y());
        break;
    case QEvent::MouseButtonRelease:
        if (OnMouseUp) OnMouseUp(this, e->button(), e->buttons(), e->modifiers(), pt.x(), pt.y());
        emit mouseUp(e->button(), e->buttons(), e->modifiers(), pt.x(), pt.y());
        break;
    default: break;
    }
}

std::function<bool(const QUrl&)>& TBxrPreview::UrlOpener()
{
    // Shared by all views; the reference returned lets a caller put another opener in its place.
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

namespace {

// The marks of a page's drawing, in drawing order.
QList<TLinkComment> MarksOf(const TPageInfo& Page)
{
    // Declared outside the branch because drawing may point to it until the enumeration is over.
    TMetafile stored;
    const TMetafile* drawing = Page.Metafile;
    if (!Page.Resident()) {
        stored.SetStoredData(Page.EmfBytes());
        drawing = &stored;
    }
    QList<TLinkComment> marks;
    drawing->EnumerateRecords([&marks](const TMetafileRecord& r, const TMetafileHandleTable&) {
        TLinkComment m;
        if (r.Type() == EMR_GDICOMMENT && TLinkComment::Decode(r, m)) {
            marks.append(m);
        }
        return true;
    });
    return marks;
}

}   // namespace

bool TBxrPreview::FollowLink(int X, int Y)
{
    const TPageInfo* page = ShownPage();
    if (!m_report || !m_report->HasLinkMarks() || !page || m_paintArea->width() <= 0 || m_paintArea->height() <= 0) {
        return false;
    }
    // The reverse of the scaling in PaintPage, from pixels to page units. With a page width of 800
    // on an area of 397 pixels, X = 198 becomes 158400 / 397 = 398. The 64-bit product keeps large
    // zooms from overflowing.
    const QPoint at(int(qint64(X) * page->Width / m_paintArea->width()),
                    int(qint64(Y) * page->Height / m_paintArea->height()));
    const QList<TLinkComment> marks = MarksOf(*page);
    // The last one drawn lies on top.
    for (auto m = marks.crbegin(); m != marks.crend(); ++m) {
        const TRect& b = m->Box;
        // Right and bottom edges lie outside the box. A mark passed over here, be it a bookmark, a
        // miss or a target SafeTarget refuses, still lets a link beneath it answer.
        if (m->Kind != TLinkComment::lkLink || at.x() < b.Left || at.x() >= b.Right || at.y() < b.Top ||
            at.y() >= b.Bottom || !TLinkComment::SafeTarget(m->Text)) {
            continue;
        }
        if (!m->ToBookmark()) {
            // The opener's result is not used: the click counts as a link even if nothing opened.
            UrlOpener()(QUrl(m->Text));
            return true;
        }
        // Walks the pages in store order and decodes their marks one page at a time until the
        // title matches, so the earliest bookmark wins.
        for (const TPageInfo* p : m_report->Pages()) {
            for (const TLinkComment& t : MarksOf(*p)) {
                if (t.Kind == TLinkComment::lkBookmark && t.Text == m->BookmarkTarget()) {
                    // BarNo and PageNo start at 0, the setters at 1. A target already on display,
                    // or not yet available during preparation, is ignored by the setters.
                    SetBarNumber(p->BarNo + 1);
                    SetPageNumber(p->PageNo + 1);
                    return true;
                }
            }
        }
        return true;   // a link, though its bookmark is nowhere
    }
    return false;
}

void TBxrPreview::ClickZoom(Qt::MouseButtons buttons, int X, int Y)
{
    if (!m_report || m_zoomByClick == zcNone) return;
    // The click is kept as a fraction of the sheet, taken before the zoom changes the panel's
    // size.
    const double fx = double(X) / m_pagePanel->width();
    const double fy = double(Y) / m_pagePanel->height();
    const bool left = buttons & Qt::LeftButton;
    const bool right = buttons & Qt::RightButton;
    // The left button follows the mode and the right one does the opposite; with both held the
    // left one counts. Whole-number division loses a little: 100 goes to 150 and back to 100, but
    // down to 66 and then up to 99.
    if ((left && m_zoomByClick == zcInc) || (!left && right && m_zoomByClick == zcDec))
        SetZoom(m_zoom * 150 / 100);
    else if ((left && m_zoomByClick == zcDec) || (!left && right && m_zoomByClick == zcInc))
        SetZoom(m_zoom * 100 / 150);
    // Brings the clicked spot near the middle of the view. A click at 100 on a panel of 400 is
    // 0.25; at 600 wide that is 150, and a view of 200 scrolls to 50. The scroll bar limits values
    // outside its range.
    horizontalScrollBar()->setValue(int(m_pagePanel->width() * fx) - width() / 2);
    verticalScrollBar()->setValue(int(m_pagePanel->height() * fy) - height() / 2);
}

// Events outside the sheet reach the view itself, in its own coordinates.
void TBxrPreview::mousePressEvent(QMouseEvent* e)
{
    // The event came through the viewport, so its local position is not relative to the view;
    // going by the global position gives the view's coordinates.
    const QPoint pt = mapFromGlobal(e->globalPosition().toPoint());
    if (OnMouseDown) OnMouseDown(this, e->button(), e->buttons(), e->modifiers(), pt.x(), pt.y());
    emit mouseDown(e->button(), e->buttons(), e->modifiers(), pt.x(), pt.y());
    QScrollArea::mousePressEvent(e);
}

void TBxrPreview::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = mapFromGlobal(e->globalPosition().toPoint());
    if (OnMouseMove) OnMouseMove(this, Qt::NoButton, e->buttons(), e->modifiers(), pt.x(), pt.y());
    emit mouseMove(Qt::NoButton, e->buttons(), e->modifiers(), pt.x(), pt.y());
    QScrollArea::mouseMoveEvent(e);
}

void TBxrPreview::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pt = mapFromGlobal(e->globalPosition().toPoint());
    if (OnMouseUp) OnMouseUp(this, e->button(), e->buttons(), e->modifiers(), pt.x(), pt.y());
    emit mouseUp(e->button(), e->buttons(), e->modifiers(), pt.x(), pt.y());
    QScrollArea::mouseReleaseEvent(e);
}

}   // namespace Bxr
