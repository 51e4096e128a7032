// Zoom: the page drawn at 25 % to 400 %, from the View menu, the status bar's zoom box and
// Ctrl+wheel. Only the drawing scales; the report keeps its pixels, so a saved report is the
// same at every zoom. The zoom is kept in the user's settings.
#include "designer/DesignerWindow.h"

#include "designer/DesignSurface.h"
#include "designer/DesignerOptions.h"
#include "designer/DesignerTexts.h"
#include "platform/component/Resource.h"

#include <QComboBox>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <cmath>

namespace Bxr {

namespace T = BxDesignerText;

namespace {

const QString zoomKey = QStringLiteral("Designer/Zoom");

QSettings userSettings()
{
    return QSettings(QSettings::UserScope, QLatin1String(kBxSettingsOrganization),
                     QLatin1String(kBxSettingsApplication));
}

int percentOf(double zoom)
{
    return int(std::lround(zoom * 100));
}

}   // namespace

const QList<int>& TfrmReportDesigner::ZoomSteps()
{
    static const QList<int> steps = {25, 50, 75, 100, 150, 200, 300, 400};
    return steps;
}

void TfrmReportDesigner::BuildZoom()
{
    cbZoom->setEditable(false);
    cbZoom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int step : ZoomSteps()) {
        cbZoom->addItem(QStringLiteral("%1 %").arg(step), step);
    }
    cbZoom->setCurrentIndex(int(ZoomSteps().indexOf(100)));
    ScrollBox->viewport()->installEventFilter(this);
    connect(cbZoom, &QComboBox::activated, this, [this](int index) {
        const int percent = cbZoom->itemData(index).toInt();
        if (percent > 0) {
            SetZoom(percent / 100.0);
        }
    });
    bool ok = false;
    const double kept = userSettings().value(zoomKey).toDouble(&ok);
    if (ok) {
        SetZoom(kept);
    }
}

void TfrmReportDesigner::FillZoomTexts()
{
    cbZoom->setToolTip(GetString(LanguageShift(), T::ZoomHint));
}

void TfrmReportDesigner::SetZoom(double zoom, const QPoint* anchor)
{
    zoom = qBound(MinZoom, zoom, MaxZoom);
    // the page point under the anchor, to put back under it after the page has grown or shrunk
    QPoint inView;
    QPointF onPage;
    if (anchor) {
        inView = ScrollBox->viewport()->mapFromGlobal(*anchor);
        onPage = QPointF(pnlPage->mapFromGlobal(*anchor));
    }
    const double ratio = zoom / m_zoom;
    m_zoom = zoom;
    // the box shows the zoom; one off the steps (fit width) is listed as it is
    const int percent = percentOf(zoom);
    int index = cbZoom->findData(percent);
    if (index < 0) {
        for (int i = cbZoom->count() - 1; i >= 0; --i) {
            if (!ZoomSteps().contains(cbZoom->itemData(i).toInt())) {
                cbZoom->removeItem(i);
            }
        }
        index = 0;
        while (index < cbZoom->count() && cbZoom->itemData(index).toInt() < percent) {
            ++index;
        }
        cbZoom->insertItem(index, QStringLiteral("%1 %").arg(percent), percent);
    }
    cbZoom->setCurrentIndex(index);
    userSettings().setValue(zoomKey, zoom);
    LayOutPage();
    if (anchor) {
        // horizontally the page scales from the band views' left edge; vertically the title
        // strips keep their height, so the scale is close enough to keep the spot in sight
        const int left = BxRulerUp->OffsetStart();
        const double x = left + (onPage.x() - left) * ratio;
        const double y = onPage.y() * ratio;
        ScrollBox->horizontalScrollBar()->setValue(int(std::lround(x - inView.x())));
        ScrollBox->verticalScrollBar()->setValue(int(std::lround(y - inView.y())));
    }
}

void TfrmReportDesigner::ZoomIn()
{
    const int percent = percentOf(m_zoom);
    for (int step : ZoomSteps()) {
        if (step > percent) {
            SetZoom(step / 100.0);
            return;
        }
    }
}

void TfrmReportDesigner::ZoomOut()
{
    const int percent = percentOf(m_zoom);
    for (int i = int(ZoomSteps().size()) - 1; i >= 0; --i) {
        if (ZoomSteps()[i] < percent) {
            SetZoom(ZoomSteps()[i] / 100.0);
            return;
        }
    }
}

void TfrmReportDesigner::FitWidth()
{
    if (m_pageWidth <= 0) {
        return;
    }
    // the room beside the vertical rulers, less a little so no horizontal scroll bar appears
    const int room = ScrollBox->viewport()->width() - BxRulerUp->OffsetStart() - 4;
    if (room > 0) {
        // whole per cent, rounded down, so the page fits
        SetZoom(std::floor(100.0 * room / m_pageWidth) / 100.0);
    }
}

void TfrmReportDesigner::WheelZoom(int angleDelta, const QPoint& globalPos)
{
    if (angleDelta == 0) {
        return;
    }
    const int percent = percentOf(m_zoom);
    int target = percent;
    if (angleDelta > 0) {
        for (int step : ZoomSteps()) {
            if (step > percent) {
                target = step;
                break;
            }
        }
    } else {
        for (int i = int(ZoomSteps().size()) - 1; i >= 0; --i) {
            if (ZoomSteps()[i] < percent) {
                target = ZoomSteps()[i];
                break;
            }
        }
    }
    if (target != percent) {
        SetZoom(target / 100.0, &globalPos);
    }
}

void TfrmReportDesigner::LayOutPage()
{
    const int width = int(std::lround(m_pageWidth * m_zoom));
    const int left = BxRulerUp->OffsetStart();
    BxRulerUp->SetScale(m_zoom);
    BxRulerUp->setFixedWidth(left + width);
    for (TBxBandSection* s : m_sections) {
        s->setFixedWidth(width + left);
        if (s->Splitter()) {
            s->Splitter()->setFixedWidth(width + left);
        }
        s->SyncHeight();
    }
    FitPage();
}

void TfrmReportDesigner::FitPage()
{
    pnlContainer->layout()->activate();
    pnlContainer->adjustSize();
    pnlPage->layout()->activate();
    pnlPage->adjustSize();
}

}   // namespace Bxr
