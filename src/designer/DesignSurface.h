#pragma once
// The design surface: one section per band (a vertical ruler, the band's title strip and the
// band view) with a splitter below it that sets the band's height. The band view paints the
// band and its elements as they will print, at the window's zoom, and turns mouse input into selection, moving,
// resizing, rubber-band selection, placing from the palette and drops from the explorer.

#include "platform/core/BxrGlobal.h"
#include "report/Band.h"

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QMimeData;

namespace Bxr {

class TBxRuler;
class TfrmReportDesigner;

class BXR_EXPORT TBandTitle : public QWidget {
    Q_OBJECT
public:
    TBandTitle(TBxrBand* band, TfrmReportDesigner* window, QWidget* parent);
    TBxrBand* Band() const { return m_band; }
    bool Pressed() const { return m_pressed; }
    QString TitleText() const;
    static constexpr int StripHeight = 21;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TBxrBand* m_band;
    TfrmReportDesigner* m_window;
    bool m_pressed = false;
};

class BXR_EXPORT TBxBandView : public QWidget {
    Q_OBJECT
public:
    TBxBandView(TBxrBand* band, TfrmReportDesigner* window, QWidget* parent);
    ~TBxBandView() override;
    TBxrBand* Band() const { return m_band.data(); }
    // The topmost element under a point, or null.
    TBxrControl* ElementAt(const QPoint& p) const;
    // The handle of a selected element under a point of the element's own coordinates.
    static TBxrControlResize HandleAt(const TBxrControl* c, const QPoint& local);
    // Hooks the band's and its elements' repaint requests to this view.
    void Attach(TBxrControl* c);
    // The screen area an element covers, with its frame and selection handles, in report pixels.
    static QRect PaintedRect(const TBxrControl* c);
    // Widget pixels to report pixels at the window's zoom (and the area of report pixels back).
    QPoint ToReport(const QPointF& widgetPos) const;
    QRect ToWidget(const QRect& reportRect) const;
    // Sized to its band at the window's zoom.
    void FitToBand();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double Zoom() const;
    void PaintBand(class TCanvas& canvas, const QRect& exposed);
    void ElementChanged(TBxrControl* c);
    void UpdateCursor(const QPoint& p);
    void Drag(const QPoint& p);
    void GrowBandToHold(TBxrControl* c);
    bool AcceptsDrop(const QMimeData* mime, const QPoint& p) const;

    QPointer<TBxrBand> m_band;
    TfrmReportDesigner* m_window;
    QHash<TBxrControl*, QRect> m_painted;
    // The element pressed for a move or resize, and where the mouse went down.
    TBxrControl* m_dragged = nullptr;
    QPoint m_pressPos;
    bool m_moved = false;
    bool m_placed = false;
    QHash<TBxrControl*, QRect> m_startBounds;
};

// The 3-pixel bar below a band section; dragging it sets the band's height.
class BXR_EXPORT TBxBandSplitter : public QWidget {
    Q_OBJECT
public:
    TBxBandSplitter(class TBxBandSection* section, QWidget* parent);
    static constexpr int MinSize = 21;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class TBxBandSection* m_section;
    int m_pressY = 0;
    int m_startHeight = 0;
    bool m_dragging = false;
};

class BXR_EXPORT TBxBandSection : public QWidget {
    Q_OBJECT
public:
    TBxBandSection(TBxrBand* band, TfrmReportDesigner* window, QWidget* parent);
    TBxrBand* Band() const { return m_band; }
    TBxRuler* Ruler() const { return m_ruler; }
    TBandTitle* Title() const { return m_title; }
    TBxBandView* View() const { return m_view; }
    TBxBandSplitter* Splitter() const { return m_splitter; }
    // The section height in widget pixels: the band's height at the zoom plus the title strip;
    // never below the strip. Sets the band's height.
    void SetSectionHeight(int h);
    // Sized from the band again (after the band's height or the zoom changed); the band is
    // only read, so a zoom never changes the report.
    void SyncHeight();
    void SetSplitter(TBxBandSplitter* s) { m_splitter = s; }

private:
    TBxrBand* m_band;
    TfrmReportDesigner* m_window;
    TBxRuler* m_ruler;
    TBandTitle* m_title;
    TBxBandView* m_view;
    TBxBandSplitter* m_splitter = nullptr;
};

// The display format a field dropped on the page gets from its type: money with two decimals
// and thousands apart, other decimals with two, dates and times in the short form; empty else.
BXR_EXPORT QString FieldDisplayFormat(const TBxReport* report, const QString& source, const QString& field);
// The width a field dropped on the page gets in Font: its display width in characters, a
// digit's width each, with a little room; 0 when the report has no such field.
BXR_EXPORT int FieldDisplayWidth(const TBxReport* report, const QString& source, const QString& field,
                                 const QFont& font);
// Where the caption of a field dropped on Band goes: for a detail band the column header, else
// the page header; for a sub-detail band the sub-detail header of its data set (the caption
// heads the value's column); null elsewhere (beside the value).
BXR_EXPORT TBxrBand* CaptionBandFor(const TBxrBand* band);
// The width system data dropped on the page needs in Font for what it prints: the longest short
// date and time, the report's title, author or subject; 0 for numbers and empty texts (the
// element keeps its width).
BXR_EXPORT int SystemDataWidth(const TBxReport* report, TBxrSysDataType kind, const QFont& font);

}   // namespace Bxr
