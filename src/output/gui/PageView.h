#pragma once
// TBxrPreview: a scrolling view of one page (one bar of one page) of a prepared print component,
// at a zoom, with optional margin lines and a one-inch grid, zooming where the user clicks.
//
// The view shows the component's current page and sets the component's CurPage and CurBar; it
// never prepares the document. Its owner keeps the component alive while it is shown.

#include "platform/core/BxrGlobal.h"
#include "print/PrintComponent.h"

#include <QPointer>
#include <QUrl>
#include <QScrollArea>
#include <functional>

class QPainter;

namespace Bxr {

class TBxrPreview;

class BXR_EXPORT TBxrPreviewTypes {
    Q_GADGET
public:
    enum TZoomByClick { zcNone, zcInc, zcDec };
    Q_ENUM(TZoomByClick)
};
using TZoomByClick = TBxrPreviewTypes::TZoomByClick;
constexpr TZoomByClick zcNone = TBxrPreviewTypes::zcNone, zcInc = TBxrPreviewTypes::zcInc,
                       zcDec = TBxrPreviewTypes::zcDec;

using TPreviewNotifyEvent = std::function<void(TBxrPreview* Sender)>;
// Button is the button pressed or released (Qt::NoButton for a move); Buttons and Modifiers
// the state; X, Y in the coordinates of the page area (the pixel on the zoomed page), or the
// view's own for events outside the page.
using TPreviewMouseEvent = std::function<void(TBxrPreview* Sender, Qt::MouseButton Button, Qt::MouseButtons Buttons,
                                              Qt::KeyboardModifiers Modifiers, int X, int Y)>;

class BXR_EXPORT TBxrPreview : public QScrollArea {
    Q_OBJECT
    // Qt Designer and QML set these; each change has its signal, sent after the classic
    // handler (PageNumberChangeEvent, ...) where there is one.
    Q_PROPERTY(Bxr::TBxPrintBaseComponent* Report READ Report WRITE SetReport NOTIFY reportChanged)
    Q_PROPERTY(int PageNumber READ PageNumber WRITE SetPageNumber NOTIFY pageNumberChanged)
    Q_PROPERTY(int BarNumber READ BarNumber WRITE SetBarNumber NOTIFY barNumberChanged)
    Q_PROPERTY(int Zoom READ Zoom WRITE SetZoom NOTIFY zoomChanged)
    Q_PROPERTY(bool ShowMargins READ ShowMargins WRITE SetShowMargins NOTIFY showMarginsChanged)
    Q_PROPERTY(bool ShowGrid READ ShowGrid WRITE SetShowGrid NOTIFY showGridChanged)
    Q_PROPERTY(Bxr::TBxrPreviewTypes::TZoomByClick ZoomByClick READ ZoomByClick WRITE SetZoomByClick NOTIFY
                   zoomByClickChanged)

public:
    explicit TBxrPreview(QWidget* parent = nullptr);
    ~TBxrPreview() override;

    TBxPrintBaseComponent* Report() const { return m_report; }
    // Shows page 1, bar 1 of a prepared component (also making them its current page); fires
    // no change event.
    void SetReport(TBxPrintBaseComponent* Value);
    // The pages that can be shown: all of a prepared document; while it prepares, its finished
    // pages of bar 1 (the view then keeps its page to itself and leaves the component's current
    // page to the layout). Bars likewise: one while preparing.
    int AvailablePages() const;
    int AvailableBars() const;
    // The page on display, or null (none finished yet).
    const TPageInfo* ShownPage() const;
    // Once the document is prepared: the component's current page becomes the one on display.
    void PreparationEnded();
    // One-based; values outside 1..AvailablePages (or AvailableBars) and the current value are
    // ignored without an event.
    int PageNumber() const { return m_pageIndex + 1; }
    void SetPageNumber(int Value);
    int BarNumber() const { return m_barIndex + 1; }
    void SetBarNumber(int Value);
    // Percent; no bounds.
    int Zoom() const { return m_zoom; }
    void SetZoom(int Value);
    bool ShowMargins() const { return m_showMargins; }
    void SetShowMargins(bool Value);
    bool ShowGrid() const { return m_showGrid; }
    void SetShowGrid(bool Value);
    TZoomByClick ZoomByClick() const { return m_zoomByClick; }
    void SetZoomByClick(TZoomByClick Value);

    // The zoom at which the current page fills the width, or the height (only the height), of
    // the view less 20 pixels. Need a component with pages.
    int GetZoomFitToWidth() const;
    int GetZoomFitToPage() const;

    // The widget the page is drawn on; the lens copies from it.
    QWidget* GetPaintCanvas() const;
    QWidget* PagePanel() const { return m_pagePanel; }
    // The view's client area (without scroll bars).
    int ClientWidth() const;
    int ClientHeight() const;

    // Lays the page panel out for the zoom and the view's size.
    void PreviewResize();
    // Draws the current page with margins and grid onto a painter whose device is Width x
    // Height pixels of the zoomed page (what the page area shows).
    void PaintPage(QPainter& Painter, int Width, int Height) const;

    // Follows the link under (X, Y) of the page area, if any: a bookmark target ("#title")
    // shows the page of the first bookmark of that title, a URL goes to UrlOpener. True when
    // there was a link there. A left click on the page does this before any click zoom.
    bool FollowLink(int X, int Y);
    // Opens a URL a link of the page names; the desktop's opener by default.
    static std::function<bool(const QUrl&)>& UrlOpener();

    // The screen cursors of the two click-zoom modes (numbers in Screen()'s cursor table).
    static int crZoomIn();
    static int crZoomOut();

    TPreviewNotifyEvent PageNumberChangeEvent;
    TPreviewNotifyEvent BarNumberChangeEvent;
    TPreviewNotifyEvent ZoomChangeEvent;
    TPreviewMouseEvent OnMouseDown;
    TPreviewMouseEvent OnMouseMove;
    TPreviewMouseEvent OnMouseUp;

Q_SIGNALS:
    void reportChanged(Bxr::TBxPrintBaseComponent* report);
    void pageNumberChanged(int page);
    void barNumberChanged(int bar);
    void zoomChanged(int zoom);
    void showMarginsChanged(bool on);
    void showGridChanged(bool on);
    void zoomByClickChanged(Bxr::TBxrPreviewTypes::TZoomByClick mode);
    // As OnMouseDown, OnMouseMove and OnMouseUp, in the same coordinates.
    void mouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMove(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TBxrPaintArea;
    void PaintAreaMouse(QMouseEvent* event);
    void ClickZoom(Qt::MouseButtons Buttons, int X, int Y);

    QWidget* m_client;
    QWidget* m_pagePanel;
    QWidget* m_rightShadow;
    QWidget* m_bottomShadow;
    QWidget* m_paintArea;
    int m_zoom = 100;
    int m_pageIndex = 0;
    int m_barIndex = 0;
    QPointer<TBxPrintBaseComponent> m_report;
    bool m_showMargins = false;
    bool m_showGrid = false;
    TZoomByClick m_zoomByClick = zcNone;
};

}   // namespace Bxr
