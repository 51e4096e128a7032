// The layout engine: walks the main dataset and lays the bands out onto pages, columns and bars.
#include "expr/ExprParser.h"
#include "platform/core/FormatSettings.h"
#include "platform/graphics/LinkComment.h"
#include "platform/graphics/Metafile.h"
#include "print/Progress.h"
#include "report/Chart.h"
#include "report/CrossTab.h"
#include "report/DetailWalk.h"
#include "report/Report.h"
#include "report/SubReport.h"

#include <QHash>
#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <utility>

namespace Bxr {

namespace {

// Restores the dataset's position and controls when a run ends normally.
struct DataSetRun {
    TDataSet* ds;
    TBookmark mark;
    explicit DataSetRun(TDataSet* d) : ds(d)
    {
        // The host's controls stay detached during the walk so they do not follow each record.
        // There is no destructor doing the undo: restore() has to be called once on both the
        // normal and the failing path.
        ds->DisableControls();
        mark = ds->GetBookmark();
    }
    void restore()
    {
        // The position is restored only while the bookmark still points somewhere, but the
        // bookmark is freed and the controls are switched back on either way.
        if (ds->BookmarkValid(mark)) {
            ds->GotoBookmark(mark);
        }
        ds->FreeBookmark(mark);
        ds->EnableControls();
    }
};

// Charts, and cross-tabs that take the walk's records, fold each record into their period.
bool foldsRecords(const TBxrControl* e)
{
    const auto* ct = qobject_cast<const TBxrCrossTab*>(e);
    return qobject_cast<const TBxrChart*>(e) != nullptr || (ct && ct->Source() == BxrCrossTabTypes::csBand);
}

// The elements that take each record's values: texts, and those that fold them.
bool isTextElement(const TBxrControl* e)
{
    return qobject_cast<const TBxrLabel*>(e) != nullptr || foldsRecords(e);
}

// Page and column footers show what their page or column holds: they take a record when it
// prints, not when the walk reads it.
bool isPageFooter(const TBxrBand* b)
{
    return b->BandType() == btPageFooter || b->BandType() == btColumnFooter;
}

bool accumulates(const TBxrControl* e)
{
    const auto* ex = qobject_cast<const TBxrExpression*>(e);
    return (ex && ex->Calculation()->CalcType() != ctNothing) || foldsRecords(e);
}

}   // namespace

void TBxReport::PrepareReport()
{
    OpenStoredDataSets();
    if (!m_dataSet || !m_dataSet->Active()) {
        return;
    }
    TBxPrintComponent::PrepareReport();
    if (PassNumber() <= 1) {
        m_evaluationErrors.clear();
    }
    m_state = rsPrepare;
    FillDSList();
    m_currentColumn = m_columnNumber + 1;
    m_pageFooterPlace = {};
    m_wholePage = false;
    m_cutAt = INT_MAX;
    m_columnFooterPlace = {};
    m_watermarkPending = false;
    TBxrWatermark::ParsePages(m_watermark->Pages());   // a wrong page list fails before any page
    TBxrDetailWalk details(*this);
    m_detailWalk = details.IsEmpty() ? nullptr : &details;
    DataSetRun run(m_dataSet);
    try {
        BuildCrossTabs();
        BeginDoc();
        // A cross-tab wider than its page goes on in the bars after its own.
        for (int b = 1; b <= std::max(m_barNumber, CrossTabBars()); ++b) {
            PrepareBar(b);
            // The bar's last page ends here, before the next bar starts its values over.
            PaintFooter(m_columnFooterPlace);
            PaintFooter(m_pageFooterPlace);
            FinishPageWatermark();
        }
        EndDoc();
        ResetPrintedValues(rtEndReport, QString());
    } catch (...) {
        // A failed run must not leave the host's grids frozen, the dataset moved or the
        // elements showing values in the designer.
        run.restore();
        m_continued = nullptr;
        m_pageFooterPlace = {};
        m_columnFooterPlace = {};
        m_state = rsNone;
        m_detailWalk = nullptr;
        throw;
    }
    m_detailWalk = nullptr;
    run.restore();
    SetCurPage(0);
    SetCurBar(0);
    m_state = rsNone;
}

void TBxReport::PrepareBar(int Bar)
{
    ResetPrintedValues(rtEndReport, QString());
    m_dataSet->First();
    if (m_detailWalk) {
        m_detailWalk->StartBar();
    }
    RefreshValues(uvAllBand);
    m_bodyHolds = m_groupFootersHold = !m_dataSet->Eof();
    m_footersHold = false;
    NewPage(Bar > 1);
    WalkRecords();
    PrintSummary();
}

void TBxReport::WalkRecords()
{
    // Without a detail band the walk still moves on, where the detail band would.
    const bool hasDetail = FindBand(btDetail) != nullptr;
    // Cancellation stops the records of this and every later bar; the summary still prints.
    while (!m_dataSet->Eof() && !ProgressCanceled()) {
        bool moved = hasDetail;
        for (int i = 0; i < m_bands.size(); ++i) {
            if (ProgressCanceled()) {
                break;
            }
            if (!moved && BandOrder(m_bands[i]->BandType()) > BandOrder(btDetail)) {
                PrintDetails();
                FoldFooterValues();
                NextRecord();
                moved = true;
            }
            PrintRecordBand(m_bands[i]);
        }
        if (!moved) {
            PrintDetails();
            FoldFooterValues();
            NextRecord();
        }
        RefreshValues(uvOnlyGroupFooter);
        m_groupFootersHold = !m_dataSet->Eof();
    }
    if (m_detailWalk) {
        m_detailWalk->FinishBar(ProgressCanceled());
    }
}

void TBxReport::PrintSummary()
{
    if (TBxrBand* summary = FindBand(btReportSummary)) {
        // A new page, not the next column; none when nothing is on this one yet.
        if (summary->NewPage() && !m_bodyEmpty) {
            m_wholePage = true;
            NewPage(false);
        }
        const int h = summary->PrintBand(CurY, BottomY, BXR_MEASURE);
        if (CurY + h > BottomY && !m_bodyEmpty) {
            NewPage(false);
        }
        PaintBand(summary, h);
    }
}

void TBxReport::PrintDetails()
{
    if (m_detailWalk) {
        m_detailWalk->PrintDetailsOf(m_dataSet);
    }
}

bool TBxReport::TakesDetailRows(const TBxrBand* band, const TBxrControl* e) const
{
    return m_detailWalk && m_detailWalk->TakesDetailRows(band, e);
}

void TBxReport::NextRecord()
{
    m_dataSet->Next();
    m_freshPage = false;
    m_bodyHolds = !m_dataSet->Eof();
    m_groupFootersHold = false;
    m_footersHold = false;
    if (m_bodyHolds) {
        RefreshValues(uvWithoutGroupFooter);
    }
}

void TBxReport::FoldFooterValues()
{
    if (m_footersHold) {
        return;
    }
    m_footersHold = true;
    for (TBxrBand* b : m_bands) {
        if (!isPageFooter(b)) {
            continue;
        }
        for (TBxrControl* e : b->Elements()) {
            if (isTextElement(e) && !TakesDetailRows(b, e)) {
                e->UpdateCurValue();
            }
        }
    }
}

void TBxReport::RefoldPageTotals()
{
    for (TBxrBand* b : m_bands) {
        const bool holds = b->BandType() == btGroupFooter ? m_groupFootersHold
            : isPageFooter(b)                             ? m_footersHold
                                                          : m_bodyHolds;
        if (!holds) {
            continue;
        }
        for (TBxrControl* e : b->Elements()) {
            auto* ex = qobject_cast<TBxrExpression*>(e);
            auto* chart = qobject_cast<TBxrChart*>(e);
            auto* ct = qobject_cast<TBxrCrossTab*>(e);
            if (((ex && ex->Calculation()->ResetType() == rtEndPage && ex->Calculation()->ResetGroup().isEmpty()) ||
                 (chart && chart->EffectiveReset() == rtEndPage) ||
                 (ct && ct->Source() == BxrCrossTabTypes::csBand && ct->EffectiveReset() == rtEndPage)) &&
                !TakesDetailRows(b, e)) {
                e->UpdateCurValue();
            }
        }
    }
}

void TBxReport::BuildCrossTabs()
{
    for (TBxrBand* b : m_bands) {
        for (TBxrControl* e : b->Elements()) {
            if (auto* ct = qobject_cast<TBxrCrossTab*>(e)) ct->BuildCube();
        }
    }
}

int TBxReport::CrossTabBars() const
{
    int bars = 0;
    for (const TBxrBand* b : m_bands) {
        for (const TBxrControl* e : b->Elements()) {
            if (const auto* ct = qobject_cast<const TBxrCrossTab*>(e)) bars = std::max(bars, ct->BarsNeeded());
        }
    }
    return std::min(bars, MaxBarNumber);
}

void TBxReport::PaintBand(TBxrBand* band, int h)
{
    const int top = CurY;
    // What this band has printed so far, kept across its pieces (see TBxrBand::PrintBand).
    struct TPieces {
        TBxReport* r;
        const TBxrBand* band;
        QSet<const TBxrControl*> printed, unfinished;
        QHash<const TBxrControl*, QPair<int, int>> places;
        TPieces(TBxReport* report, const TBxrBand* b) : r(report), band(std::exchange(report->m_pieceBand, b))
        {
            printed.swap(r->m_piecePrinted);
            unfinished.swap(r->m_pieceUnfinished);
            places.swap(r->m_piecePlaces);
        }
        ~TPieces()
        {
            r->m_pieceBand = band;
            r->m_piecePrinted.swap(printed);
            r->m_pieceUnfinished.swap(unfinished);
            r->m_piecePlaces.swap(places);
        }
    } pieces(this, band);
    bool tables = false;
    for (const TBxrControl* e : band->Elements()) {
        tables = tables || qobject_cast<const TBxrCrossTab*>(e) != nullptr;
    }
    PaintBandPiece(band, h);
    if (!tables) {
        PrintSubReports(band, top);
    }
    // A cross-tab longer than the room goes on at the top of the next pages, below the group
    // headers that repeat there, with what lies below it in the band after its last row.
    for (;;) {
        TBxrCrossTab* more = nullptr;
        for (TBxrControl* e : band->Elements()) {
            auto* ct = qobject_cast<TBxrCrossTab*>(e);
            if (ct && m_pieceUnfinished.contains(ct)) {
                if (ct->NextPiece()) {
                    more = ct;
                    break;
                }
                m_pieceUnfinished.remove(ct);
            }
        }
        if (!more || ProgressCanceled()) {
            break;
        }
        BreakPage(band);
        m_continued = more;
        try {
            PaintBandPiece(band, band->PrintBand(CurY, BottomY, BXR_MEASURE));
        } catch (...) {
            m_continued = nullptr;
            throw;
        }
        m_continued = nullptr;
    }
    if (tables) {
        // Where the pieces put them: below a cross-tab, after its last row.
        PrintSubReports(band, top);
    }
}

void TBxReport::PaintBandPiece(TBxrBand* band, int h)
{
    if (CurY + h <= BottomY) {
        BandHeight = band->PrintBand(CurY, CurY + h, 0);
        CurY += BandHeight;
    } else {
        // Taller than the room a page has for it: it fills the page and what lies below the
        // page's end is cut off.
        ReportEvaluationError({QString(), PlaceName(band),
                               QStringLiteral("taller than the room a page has for it; cut off at the page's end")});
        TCanvas* canvas = LayoutCanvas();
        canvas->SaveDC();
        canvas->IntersectClipRect(TRect(0, CurY, PageOwner()->CurrentPage()->Width, BottomY));
        m_cutAt = BottomY;   // elements wholly below are left out (text exports know no clipping)
        BandHeight = band->PrintBand(CurY, CurY + h, 0);
        m_cutAt = INT_MAX;
        canvas->RestoreDC(-1);
        CurY = BottomY;
    }
    if (BandHeight > 0) {
        m_bodyEmpty = false;
    }
}

void TBxReport::BreakPage(const TBxrBand* Band)
{
    QList<QPair<TBxrBand*, Variant>> repeated;
    const int at = int(m_bands.indexOf(const_cast<TBxrBand*>(Band)));
    for (int i = 0; i < at; ++i) {
        TBxrBand* header = m_bands[i];
        const int footer = header->LinkedBand();
        if (header->BandType() == btGroupHeader && header->ReprintHeader() && !(footer >= 0 && footer < at)) {
            repeated.append({header, header->CurValue()});
        }
    }
    NewPage(false);
    for (const auto& [header, value] : repeated) {
        const int h = header->PrintBand(CurY, BottomY, BXR_MEASURE);
        header->PrintBand(CurY, CurY + h, 0);
        CurY += h;
        m_bodyEmpty = m_bodyEmpty && h == 0;
        header->SetCurValue(value);   // printed for this value: the walk must not repeat it
        header->SetPrevValue(value);
    }
}

void TBxReport::StartPageWatermark()
{
    m_watermarkPending = false;
    if (!m_watermark->Active() || !m_watermark->OnPage(CurPage() + 1)) {
        return;
    }
    // Evaluated when the page starts, on the record that opens it ('Copy for ' + Customer).
    QString shown;
    if (!m_watermark->Text().trimmed().isEmpty()) {
        QString error;
        Variant v;
        try {
            v = GetCalculatedValue(&m_dataSources, m_watermark->Text(), QString(), ctNothing, Variant(), Variant(),
                                   m_resolver, nullptr, &error);
        } catch (const EDatabaseError& e) {
            throw EBxrExpressionError(QStringLiteral("watermark: %1").arg(e.message()));
        }
        if (!error.isEmpty()) {
            ReportEvaluationError({QString(), QStringLiteral("Watermark"), error});
            return;
        }
        shown = v.toString();
        if (shown.trimmed().isEmpty()) {
            return;
        }
    }
    if (m_watermark->Position() == wpBehind) {
        const TPageInfo* p = CurrentPage();
        m_watermark->Paint(*PageCanvas(),
                           TRect(p->OffsetLeft, p->OffsetTop, p->Width - p->OffsetRight, p->Height - p->OffsetBottom),
                           shown, Font()->Name());
    } else {
        m_watermarkPending = true;
        m_watermarkText = shown;
    }
}

void TBxReport::FinishPageWatermark()
{
    if (!std::exchange(m_watermarkPending, false) || !PageCanvas() || m_pages.isEmpty()) {
        return;
    }
    const TPageInfo* p = CurrentPage();
    m_watermark->Paint(*PageCanvas(),
                       TRect(p->OffsetLeft, p->OffsetTop, p->Width - p->OffsetRight, p->Height - p->OffsetBottom),
                       m_watermarkText, Font()->Name());
}

void TBxReport::MarkLink(const TBxrBand* Band, const TBxrControl* Element, int Kind, const QString& Expression,
                         const TRect& Box)
{
    const QString place = Element ? PlaceName(Element) : QString();
    const QString bandName = PlaceName(Band);
    const QString what = Kind == TLinkComment::lkBookmark ? QStringLiteral("bookmark") : QStringLiteral("hyperlink");
    QString error;
    Variant v;
    try {
        v = GetCalculatedValue(&m_dataSources, Expression, QString(), ctNothing, Variant(), Variant(), m_resolver,
                               nullptr, &error);
    } catch (const EDatabaseError& e) {
        const TBxrEvaluationError at{place, bandName, what + QStringLiteral(": ") + e.message()};
        throw EBxrExpressionError(at.Text());
    }
    if (!error.isEmpty()) {
        ReportEvaluationError({place, bandName, what + QStringLiteral(": ") + error});
        return;
    }
    TLinkComment c;
    c.Kind = TLinkComment::TKind(Kind);
    c.Text = v.toString().simplified();
    if (c.Text.isEmpty()) {
        return;   // this record has none
    }
    if (c.Kind == TLinkComment::lkLink && !TLinkComment::SafeTarget(c.Text)) {
        ReportEvaluationError({place, bandName,
                               QStringLiteral("hyperlink '%1' is neither http, https, mailto nor ftp, nor a "
                                              "#bookmark; left out")
                                   .arg(c.Text)});
        return;
    }
    c.Level = Band->OutlineLevel();
    c.Box = Box;
    LayoutCanvas()->Comment(c.Encode());
    PageOwner()->NoteLinkMarks();
}

QString TBxrEvaluationError::Text() const
{
    if (Element.isEmpty()) {
        return QStringLiteral("band '%1': %2").arg(Band, Message);
    }
    return QStringLiteral("element '%1' (band '%2'): %3").arg(Element, Band, Message);
}

void TBxReport::ReportEvaluationError(const TBxrEvaluationError& Error)
{
    if (m_host) {
        m_host->ReportEvaluationError(Error);   // a sub-report's faults are its host's run's
        return;
    }
    for (const TBxrEvaluationError& e : m_evaluationErrors) {
        if (e.Element == Error.Element && e.Band == Error.Band && e.Message == Error.Message) {
            return;
        }
    }
    m_evaluationErrors.append(Error);
    Q_EMIT EvaluationFailed(Error);
}

// A group's value; a failed evaluation keeps the value it had, so the group does not break.
Variant TBxReport::GroupValue(TBxrBand* band, const Variant& PrevValue, const Variant& CurValue)
{
    QString error;
    const QString name = PlaceName(band);
    Variant v;
    try {
        v = GetCalculatedValue(&m_dataSources, band->Expression(), QString(), ctNothing, PrevValue, CurValue,
                               m_resolver, nullptr, &error);
    } catch (const EDatabaseError& e) {
        throw EBxrExpressionError(QStringLiteral("band '%1': %2").arg(name, e.message()));
    }
    if (error.isEmpty()) {
        return v;
    }
    ReportEvaluationError({name, name, error});
    return CurValue;
}

void TBxReport::PrintRecordBand(TBxrBand* band)
{
    const TBandType type = band->BandType();
    if (band->IsGroup()) {
        band->SetCurValue(GroupValue(band, band->PrevValue(), band->CurValue()));
        if (type == btGroupHeader) {
            if (TBxrBand* footer = GetBand(band->LinkedBand())) {
                footer->SetPrevValue(band->CurValue());
            }
        }
    }
    const bool prints = (band->IsGroup() && band->ValueChanged()) ||
        (type == btGroupFooter && (m_dataSet->Eof() || OuterGroupEnds(band))) || type == btDetail;
    if (!prints) {
        return;
    }
    // A page break the header itself starts clears its values when it reprints on new pages;
    // it is printed for this value all the same, and must not print again for it.
    const Variant groupValue = band->CurValue();
    // A page the walk has not printed a record on yet is not broken again: the next one would
    // have no more room.
    if (type == btGroupHeader && !m_freshPage) {
        if (band->NewPage() || double(BottomY) < double(CurY) + band->LessThan()) {
            BreakPage(band);
        }
    }
    // A master record keeps its first detail rows with it as a group header does (LessThan
    // counts only in a report with sub-detail bands, where the detail band heads them).
    if (type == btDetail && m_detailWalk && !m_freshPage && !m_bodyEmpty && band->LessThan() > 0 &&
        double(BottomY) < double(CurY) + band->LessThan()) {
        BreakPage(band);
    }
    // Bands at the end of data are checked too: a footer never runs into the page footer.
    const int h = band->PrintBand(CurY, BottomY, BXR_MEASURE);
    if (CurY + h > BottomY && !m_bodyEmpty) {
        BreakPage(band);
    }
    if (type == btDetail) {
        FoldFooterValues();
    }
    PaintBand(band, h);
    if (type == btGroupFooter) {
        ResetPrintedValues(rtEndGroup, band->Expression());
    } else if (type == btGroupHeader) {
        band->SetCurValue(groupValue);
        band->SetPrevValue(groupValue);
    } else if (type == btDetail) {
        PrintDetails();
        NextRecord();
    }
}

bool TBxReport::OuterGroupEnds(const TBxrBand* footer)
{
    // An inner group ends with its outer group even when its own value stays the same (Region A
    // / March followed by Region B / March): otherwise its totals would run on into the next
    // outer group. Footers follow each other inner first, so the outer ones come later.
    for (int j = int(m_bands.indexOf(const_cast<TBxrBand*>(footer))) + 1; j < m_bands.size(); ++j) {
        TBxrBand* outer = m_bands[j];
        if (outer->BandType() != btGroupFooter) {
            continue;
        }
        // The detail band has already moved the dataset, so this is the next record's value, held
        // against the one the outer header left in its footer.
        const Variant next = GroupValue(outer, outer->PrevValue(), outer->CurValue());
        if (next.isEmpty() || outer->PrevValue().isEmpty()) {
            return true;
        }
        try {
            if (next != outer->PrevValue()) {
                return true;
            }
        } catch (const EVariantError&) {
            // Values that cannot be compared count as different, which ends the group.
            return true;
        }
    }
    return false;
}

void TBxReport::PrintPageBand(TBxrBand* band)
{
    const int h = band->PrintBand(CurY, BottomY, BXR_MEASURE);
    band->PrintBand(CurY, CurY + h, 0);
    CurY += h;
}

void TBxReport::ReserveFooter(TBxrBand* band, TFooterPlace& place)
{
    const int h = band->PrintBand(CurY, BottomY, BXR_MEASURE);
    place = {band, BottomY - h, BottomY, m_columnLeft};
    BottomY -= h;
}

void TBxReport::PaintFooter(TFooterPlace& place)
{
    if (!place.Band) {
        return;
    }
    // A page footer ends the page in the left column's place, whichever column ended last.
    const int left = std::exchange(m_columnLeft, place.Left);
    QList<TBxrCrossTab*> tables;
    for (TBxrControl* e : place.Band->Elements()) {
        if (auto* ct = qobject_cast<TBxrCrossTab*>(e)) {
            tables << ct;
        }
    }
    if (tables.isEmpty()) {
        place.Band->PrintBand(place.Top, place.Bottom, 0);
    } else {
        // Its room was set when the page started; a cross-tab of the page's records may need
        // more by now. It keeps to that room and says what it leaves out.
        const int bottom = std::exchange(BottomY, place.Bottom);
        TCanvas* canvas = LayoutCanvas();
        canvas->SaveDC();
        canvas->IntersectClipRect(TRect(0, place.Top, PageOwner()->CurrentPage()->Width, place.Bottom));
        place.Band->PrintBand(place.Top, place.Bottom, 0);
        canvas->RestoreDC(-1);
        BottomY = bottom;
        for (TBxrCrossTab* ct : tables) {
            const int rows = ct->RowsAfterPiece();
            while (ct->NextPiece()) {
            }
            if (rows > 0) {
                ReportEvaluationError(
                    {PlaceName(ct), PlaceName(place.Band),
                     QStringLiteral("%1 rows did not fit the room its band has on page %2 and are left out; make the "
                                    "band as tall as the table needs, or put the table in a group footer or the summary")
                         .arg(rows)
                         .arg(PageOwner()->Pages().size())});
            }
        }
    }
    m_columnLeft = left;
    place = {};
}

void TBxReport::NewPage(bool NewBar)
{
    if (m_host) {
        BreakHostPage();
        return;
    }
    const int n = m_columnNumber;
    int& c = m_currentColumn;
    const bool leavesPage = NewBar || c >= n - 1 || std::exchange(m_wholePage, false);
    // The footers of the column and page that end now, with the values they reached.
    PaintFooter(m_columnFooterPlace);
    if (c >= 0 && c < n && OnEndColumn) {
        OnEndColumn(this, c);
    }
    if (leavesPage) {
        PaintFooter(m_pageFooterPlace);
    }
    if (!leavesPage) {
        ++c;
    } else {
        FinishPageWatermark();
        c = 0;
        m_columnTop = 0;
        m_columnBottom = 0;
        TBxPrintComponent::NewPage(NewBar);
        StartPageWatermark();
    }
    const TPageInfo* p = CurrentPage();
    m_printableWidth = p->Width - p->OffsetLeft - p->OffsetRight;
    const qint64 columnStep = (qint64(m_printableWidth) - qint64(n - 1) * m_columnSpace) / n + m_columnSpace;
    m_columnLeft = int(std::clamp<qint64>(columnStep * c + p->OffsetLeft, INT_MIN / 4, INT_MAX / 4));
    BottomY = p->Height - p->OffsetBottom;
    CurY = p->OffsetTop;
    BandHeight = 0;
    FollowPageCounters();

    bool titleAlone = false;
    bool titleHere = false;
    TBxrBand* title = nullptr;
    int titleTop = 0;
    int titleEnd = 0;
    if (c == 0) {
        if (CurPage() == 0) {
            if ((title = FindBand(btReportTitle))) {
                titleTop = CurY;
                PrintPageBand(title);
                titleEnd = CurY;
                titleAlone = title->NewPage();
                titleHere = !titleAlone;
            }
        }
        TBxrBand* header = FindBand(btPageHeader);
        if (header && (CurPage() > 0 || header->NewPage())) {
            PrintPageBand(header);
        }
        m_columnTop = CurY;
        TBxrBand* footer = FindBand(btPageFooter);
        if (footer && (CurPage() > 0 || footer->NewPage())) {
            ReserveFooter(footer, m_pageFooterPlace);
        }
        m_columnBottom = BottomY;
    }
    if (n > 1) {
        CurY = m_columnTop;
        BottomY = m_columnBottom;
        if (TBxrBand* ch = FindBand(btColumnHeader)) {
            PrintPageBand(ch);
        }
        if (TBxrBand* cf = FindBand(btColumnFooter)) {
            ReserveFooter(cf, m_columnFooterPlace);
        }
    }
    // A title shares its page with what follows: a group header asking for a new page breaks
    // after it.
    m_freshPage = !titleHere;
    m_bodyEmpty = !titleHere;
    ResetPrintedValues(rtEndPage, QString());
    RefoldPageTotals();
    if (title && m_state == rsPrepare) {
        // The title's sub-reports print once the page is set up (its header printed, its
        // footer's room kept): in their places in the title, or below the bands that printed
        // under the title on this page.
        int firstTop = INT_MAX;
        for (const TBxrControl* e : title->Elements()) {
            if (qobject_cast<const TBxrSubReport*>(e)) {
                firstTop = std::min(firstTop, e->Top());
            }
        }
        const int pages = int(PageOwner()->Pages().size());
        const int at = CurY;
        if (firstTop != INT_MAX) {
            PrintSubReports(title, CurY > titleEnd ? CurY - firstTop : titleTop);
        }
        if (CurY != at || int(PageOwner()->Pages().size()) != pages) {
            m_freshPage = false;
            m_bodyEmpty = false;
        }
    }
    if (titleAlone) {
        NewPage(false);
    }
    if (OnBeginColumn) {
        OnBeginColumn(this, c);
    }
}

void TBxReport::FollowPageCounters()
{
    // Values that name the page, bar or column follow the new one before any band prints on
    // it (an expression keeping a running calculation keeps the value it folded in).
    for (TBxrBand* b : m_bands) {
        for (TBxrControl* e : b->Elements()) {
            if (auto* sd = qobject_cast<TBxrSysData*>(e)) {
                if (sd->SysData() == sdPageNo || sd->SysData() == sdBarNo || sd->SysData() == sdColumnNo) {
                    sd->UpdateCurValue();
                }
            } else if (auto* ex = qobject_cast<TBxrExpression*>(e)) {
                if (ex->UsesLayoutCounters() && ex->Calculation()->CalcType() == ctNothing) {
                    ex->UpdateCurValue();
                }
            }
        }
    }
}

int TBxrBand::PrintBand(int Top, int Bottom, unsigned Flags)
{
    TBxReport* report = Report();
    TCanvas* canvas = report ? report->LayoutCanvas() : nullptr;
    // A band never takes negative room: a negative height would walk the page position back
    // by up to 16 million pixels a record, past the range of a position.
    if (!canvas) {
        return qMax(0, Height());
    }
    const bool measuring = (Flags & BXR_MEASURE) != 0;
    const int pw = report->PrintableWidth();
    if (Top < 0) {
        Top = 0;
    }
    int max = 0;
    // Going on with one element on a new page: that element alone, at the band's top.
    const TBxrControl* continued = report->ContinuedElement();
    bool grows = false;
    if (!continued && !measuring && (!Bookmark().isEmpty() || !Hyperlink().isEmpty()) && Top < report->m_cutAt) {
        // A band's own marks span the column it prints in.
        const int left = report->ColumnLeft();
        const TRect box(left, Top, left + (pw > 0 ? pw : Width()), Top + Height());
        if (!Bookmark().isEmpty()) {
            report->MarkLink(this, nullptr, TLinkComment::lkBookmark, Bookmark(), box);
        }
        if (!Hyperlink().isEmpty()) {
            report->MarkLink(this, nullptr, TLinkComment::lkLink, Hyperlink(), box);
        }
    }
    // Cross-tabs grow: what lies wholly below one moves down by its growth, and waits for the
    // piece that holds its last row, so nothing prints over a table. On a continuation piece
    // the table that goes on stands at the band's top, what waited for it below.
    const bool inPieces = report->m_pieceBand == this;
    const auto printedBefore = [&](const TBxrControl* e) {
        return continued && inPieces && report->m_piecePrinted.contains(e);
    };
    QList<TBxrCrossTab*> tables;
    for (TBxrControl* e : m_elements) {
        if (auto* ct = qobject_cast<TBxrCrossTab*>(e)) {
            tables << ct;
        }
    }
    std::stable_sort(tables.begin(), tables.end(), [](auto* a, auto* b) { return a->Top() < b->Top(); });
    struct TTablePiece {
        bool prints = false;
        bool ends = true;
        int growth = 0;
        int shift = 0;
    };
    QHash<const TBxrControl*, TTablePiece> tablePieces;
    const int origin = continued ? Top - continued->Top() : Top;
    // Whether e prints in this piece, and how far down it moves.
    const auto placeBelowTables = [&](const TBxrControl* e, int& shift) {
        shift = 0;
        for (const TBxrCrossTab* ct : tables) {
            if (ct == e || e->Top() < ct->Top() + ct->Height()) {
                continue;
            }
            const auto it = tablePieces.constFind(ct);
            if (it != tablePieces.constEnd() && it->prints) {
                if (!it->ends) {
                    return false;
                }
                shift += it->growth;
            } else if (!printedBefore(ct) || report->m_pieceUnfinished.contains(ct)) {
                return false;
            }
        }
        return true;
    };
    for (TBxrCrossTab* ct : tables) {
        TTablePiece& piece = tablePieces[ct];
        piece.prints = ct == continued || (!printedBefore(ct) && placeBelowTables(ct, piece.shift));
        if (!piece.prints) {
            continue;
        }
        const bool designed = ct->ObjectPosition() == opDesigned && ct != continued;
        TRect probe = TRect::Bounds(report->ColumnLeft(), designed ? origin + piece.shift : Top, ct->Width(), ct->Height());
        const int h = ct->Draw(*canvas, probe, Flags | BXR_MEASURE, 0);
        piece.ends = ct->PieceEnds();
        piece.growth = std::max(0, h - ct->Height());
    }
    for (TBxrControl* e : m_elements) {
        int shift = 0;
        if (const auto it = tablePieces.constFind(e); it != tablePieces.constEnd()) {
            if (!it->prints) {
                continue;
            }
            shift = it->shift;
        } else if ((continued && e != continued && printedBefore(e)) || !placeBelowTables(e, shift)) {
            continue;
        }
        const bool crossTab = qobject_cast<TBxrCrossTab*>(e) != nullptr;
        grows = grows || crossTab;
        // A cross-tab is asked in every bar: it prints the columns of this one, if any, and
        // breaks its rows onto pages alike in all of them.
        if (!measuring && pw > 0 && !crossTab) {
            const int bar = report->CurBar();
            if (!(qint64(bar) * pw <= e->Left() && e->Left() < qint64(bar + 1) * pw)) {
                continue;
            }
        }
        const int x = (pw > 0 ? e->Left() % pw : e->Left()) + report->ColumnLeft();
        const bool image = qobject_cast<TBxrImage*>(e) != nullptr;
        const int height = (m_stretch && !image) ? Bottom - Top : e->Height();
        const bool designed = e->ObjectPosition() == opDesigned && e != continued;
        TRect r = TRect::Bounds(x, measuring && designed ? origin + shift : Top, e->Width(), height);
        if (!measuring) {
            int h0 = 0;
            if (m_stretch || e->ObjectPosition() == opBottomBand || e->ObjectPosition() == opCenterBand) {
                TRect probe = r;
                h0 = e->Draw(*canvas, probe, Flags | BXR_MEASURE, max);
            }
            int top = Top;
            switch (e->ObjectPosition()) {
            case opTopBand: top = Top; break;
            case opBottomBand: top = Bottom - h0; break;
            case opCenterBand: top = Top + (Bottom - Top - h0) / 2; break;
            case opDesigned: top = e == continued ? Top : origin + e->Top() + shift; break;
            }
            if (top >= report->m_cutAt) {
                continue;
            }
            r = TRect::Bounds(r.Left, top, r.Width(), r.Height());
            auto* shape = qobject_cast<TBxrShape*>(e);
            if (shape && shape->Stretch() == ssHeight) {
                r.Bottom = Bottom;
            }
        }
        const TRect placed = r;
        int h = e->Draw(*canvas, r, Flags, max);
        if (!measuring && (!e->Bookmark().isEmpty() || !e->Hyperlink().isEmpty())) {
            const TRect box(placed.Left, placed.Top, placed.Right, placed.Top + std::max(h, placed.Height()));
            if (!e->Bookmark().isEmpty()) {
                report->MarkLink(this, e, TLinkComment::lkBookmark, e->Bookmark(), box);
            }
            if (!e->Hyperlink().isEmpty()) {
                report->MarkLink(this, e, TLinkComment::lkLink, e->Hyperlink(), box);
            }
        }
        if (!measuring && inPieces) {
            report->m_piecePrinted.insert(e);
            if (!tables.isEmpty() && qobject_cast<TBxrSubReport*>(e)) {
                report->m_piecePlaces.insert(e, {int(report->PageOwner()->Pages().size()), placed.Top});
            }
            if (auto* ct = qobject_cast<TBxrCrossTab*>(e)) {
                if (ct->PieceEnds()) {
                    report->m_pieceUnfinished.remove(ct);
                } else {
                    report->m_pieceUnfinished.insert(ct);
                }
            }
        }
        if (measuring && designed) {
            h += e->Top();
        }
        const int extent = placed.Top + h - Top;
        max = qMax(max, extent);
    }
    // A cross-tab makes its band as long as it is.
    if (continued) {
        return qMax(0, max);
    }
    return qMax(0, m_stretch ? max : grows ? qMax(max, Height()) : Height());
}

void TBxReport::RefreshValues(TUpdateValue Mode)
{
    // The start of a walk over a data set with no records at all.
    const bool noRecord = Mode == uvAllBand && (!m_dataSet || !m_dataSet->Active() || m_dataSet->Eof());
    for (TBxrBand* b : m_bands) {
        const bool footer = b->BandType() == btGroupFooter;
        if ((Mode == uvWithoutGroupFooter && footer) || (Mode == uvOnlyGroupFooter && !footer)) {
            continue;
        }
        // Page and column footers fold a record in when it prints (FoldFooterValues); their
        // texts, page numbers and plain values are there from the start of the bar.
        const bool pageFooter = isPageFooter(b);
        if (pageFooter && Mode != uvAllBand) {
            continue;
        }
        for (TBxrControl* e : b->Elements()) {
            if (!isTextElement(e) || (pageFooter && accumulates(e)) || TakesDetailRows(b, e)) {
                continue;
            }
            if (noRecord && accumulates(e)) {
                // No record to take in: a count or a sum of nothing is 0, not the count of one.
                const auto* ex = qobject_cast<TBxrExpression*>(e);
                const TCalcType kind = ex ? ex->Calculation()->CalcType() : ctNothing;
                if (kind == ctCount || kind == ctSum) {
                    e->SetCurValue(Variant(QStringLiteral("0")));
                }
                continue;
            }
            if (noRecord && (b->BandType() == btDetail || b->BandType() == btGroupHeader || footer)) {
                continue;   // printed only with a record: its fields hold nothing to tell about yet
            }
            e->UpdateCurValue();
        }
    }
}

void TBxReport::UpdateCurValues(TUpdateValue Mode)
{
    for (TBxrBand* b : m_bands) {
        const bool footer = b->BandType() == btGroupFooter;
        if ((Mode == uvWithoutGroupFooter && footer) || (Mode == uvOnlyGroupFooter && !footer)) {
            continue;
        }
        for (TBxrControl* e : b->Elements()) {
            // Shapes and images are passed over; labels, expressions and system data all derive
            // from TBxrLabel.
            if (isTextElement(e)) {
                e->UpdateCurValue();
            }
        }
    }
}

void TBxReport::ResetPrintedValues(TResetType ResetType, const QString& GroupName)
{
    for (TBxrBand* b : m_bands) {
        // A page start clears the header only: clearing the footer too (it carries the same
        // ReprintHeader flag) would print it, and end the group's totals, in mid-group.
        const bool resetBand = ResetType == rtEndReport ||
            (ResetType == rtEndPage && b->BandType() == btGroupHeader && b->ReprintHeader()) ||
            (ResetType == rtEndGroup && b->Expression().compare(GroupName, Qt::CaseInsensitive) == 0);
        if (resetBand) {
            b->SetPrevValue(Variant::null());
            b->SetCurValue(Variant::null());
        }
        for (TBxrControl* e : b->Elements()) {
            if (auto* chart = qobject_cast<TBxrChart*>(e)) {
                QString group;
                const TResetType reset = chart->EffectiveReset(&group);
                if (ResetType == rtEndReport ||
                    (reset == ResetType && (reset != rtEndGroup || group.compare(GroupName, Qt::CaseInsensitive) == 0))) {
                    chart->ResetValues();
                }
                continue;
            }
            if (auto* ct = qobject_cast<TBxrCrossTab*>(e); ct && ct->Source() == BxrCrossTabTypes::csBand) {
                QString group;
                const TResetType reset = ct->EffectiveReset(&group);
                if (ResetType == rtEndReport ||
                    (reset == ResetType && (reset != rtEndGroup || group.compare(GroupName, Qt::CaseInsensitive) == 0))) {
                    ct->ResetValues();
                }
                continue;
            }
            auto* ex = qobject_cast<TBxrExpression*>(e);
            if (!ex) {
                continue;
            }
            if (ResetType == rtEndReport ||
                (ex->Calculation()->ResetType() == ResetType && ex->Calculation()->ResetGroup() == GroupName)) {
                ex->SetPrevValue(Variant::null());
                ex->SetCurValue(Variant::null());
            }
        }
    }
}

Variant TBxReport::GetSysDataValue(TBxrSysDataType Kind) const
{
    // A sub-report's page, bar and column are its host's.
    if (m_host && IsLayoutCounter(Kind)) {
        return m_host->GetSysDataValue(Kind);
    }
    switch (Kind) {
    case sdDate: return Variant::fromDateTime(std::trunc(Now()));
    case sdTime: {
        const double now = Now();
        return Variant(now - std::trunc(now));
    }
    case sdDateTime: return Variant::fromDateTime(Now());
    case sdAuthor: return Variant(BxProperty()->Author());
    case sdReportTitle: return Variant(BxProperty()->Title());
    case sdSubject: return Variant(BxProperty()->Subject());
    case sdKeywords: return Variant(BxProperty()->Keywords());
    case sdPageNo: {
        const qint64 no = qint64(CurPage() + 1) * m_pageNoCountBy + m_pageNoStartAt;
        return no >= INT_MIN && no <= INT_MAX ? Variant(int(no)) : Variant(no);
    }
    case sdPageCount: NotePageCountRead(); return Variant(GetNumPages());
    case sdBarNo: return Variant(CurBar() + 1);
    case sdBarCount: NotePageCountRead(); return Variant(GetNumBars());
    case sdColumnNo: return Variant(m_currentColumn + 1);
    case sdColumnCount: return Variant(m_columnNumber);
    }
    return Variant::null();
}

bool TBxReport::PrintsPageCount() const
{
    static const QRegularExpression countName(QStringLiteral("\\b(PAGECOUNT|BARCOUNT)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const TBxrBand* b : m_bands) {
        for (const TBxrControl* e : b->Elements()) {
            if (const auto* sd = qobject_cast<const TBxrSysData*>(e)) {
                if (sd->SysData() == sdPageCount || sd->SysData() == sdBarCount) {
                    return true;
                }
            } else if (qobject_cast<const TBxrExpression*>(e) && e->DisplayName().contains(countName)) {
                return true;
            }
        }
    }
    return false;
}

void TBxReport::BxrGetVariable(QObject*, const QString& VariableName, bool& Accept, TFieldType& VariableType,
                               Variant& Value)
{
    const QString upper = VariableName.toUpper();
    for (int k = 0; k < BxrSysDataTypeCount; ++k) {
        const auto kind = TBxrSysDataType(k);
        if (GetSysDataName(0, kind).toUpper() != upper) {
            continue;
        }
        Accept = true;
        switch (kind) {
        case sdDate: VariableType = ftDate; break;
        case sdTime: VariableType = ftTime; break;
        case sdDateTime: VariableType = ftDateTime; break;
        case sdAuthor:
        case sdReportTitle:
        case sdSubject:
        case sdKeywords: VariableType = ftString; break;
        default: VariableType = ftInteger; break;
        }
        Value = GetSysDataValue(kind);
        if (IsLayoutCounter(kind)) {
            m_layoutCounterAsked = true;
        }
        break;
    }
    // The system names come first (and cost no search of the report's components).
    if (const TBxrParameter* p = Accept ? nullptr : FindParameter(VariableName)) {
        Accept = true;
        VariableType = p->FieldType();
        Value = p->Value();
    }
    if (GetVariableEvent) {
        GetVariableEvent(this, VariableName, Accept, VariableType, Value);
    }
}

}   // namespace Bxr
