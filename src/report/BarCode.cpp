/*
 * Turns a barcode element's text into filled rectangles on a canvas, in one of two ways. The
 * classic kinds become a bar pattern laid out from the narrow and wide widths; the libzint kinds
 * become an encoded symbol fitted into the rectangle. Both take their text from GetBarCode and
 * share the canvas brush, which Draw makes solid in the pen's colour beforehand and clears again
 * after drawing. While a report is prepared, a field reference that leads nowhere is told in place
 * of any problem with the code itself.
 */
#include "report/BarCode.h"

#include "barcode/BarCodeProblems.h"
#include "barcode/ZintSymbols.h"
#include "platform/core/SetIfChanged.h"

#include "expr/TextHelpers.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "report/Report.h"
#include "report/ReportTexts.h"

namespace Bxr {

TBxBarCode::TBxBarCode(TComponent* owner) : TBxrControl(owner)
{
    // A virtual call inside a constructor reaches this class's own override, so the caption is
    // filled too. Without a report the language shift is 0.
    SetDisplayName(GetString(Report() ? Report()->GetLanguageShift() : 0, sBxrBarCodeName));
}

void TBxBarCode::SetDisplayName(const QString& v)
{
    m_caption = v;
    TBxrControl::SetDisplayName(v);
}

void TBxBarCode::SetBarCodeType(TBarCodeType v)
{
    if (SetIfChanged(m_type, v)) Repaint();
}
void TBxBarCode::SetValue(const QString& v)
{
    if (SetIfChanged(m_value, v)) Repaint();
}
void TBxBarCode::SetExpression(const QString& v)
{
    if (SetIfChanged(m_expression, v)) Repaint();
}
void TBxBarCode::SetVertical(bool v)
{
    if (SetIfChanged(m_vertical, v)) Repaint();
}
// A bar wider than any page is no bar: the widths are kept to what a page can hold, so that
// laying out a symbol of them never overflows.
static int barWidth(int v)
{
    // For example, -5 becomes 0 and 20000 becomes 10000.
    return qBound(0, v, 10000);
}
void TBxBarCode::SetNarrowWidth(int v)
{
    // Bounded before the comparison, so setting 20000 on a width already at 10000 does not
    // repaint.
    v = barWidth(v);
    if (v != m_narrow) {
        m_narrow = v;
        Repaint();
    }
}
void TBxBarCode::SetWideWidth(int v)
{
    v = barWidth(v);
    if (v != m_wide) {
        m_wide = v;
        Repaint();
    }
}
void TBxBarCode::SetErrorLevel(TBarCodeErrorLevel v)
{
    if (SetIfChanged(m_errorLevel, v)) Repaint();
}
void TBxBarCode::SetQuietZone(bool v)
{
    if (SetIfChanged(m_quietZone, v)) Repaint();
}
void TBxBarCode::SetShowText(bool v)
{
    if (SetIfChanged(m_showText, v)) Repaint();
}

QString TBxBarCode::ReferenceProblem(const TDataSetList* DataSets) const
{
    if (m_expression.isEmpty() || !DataSets) {
        return QString();
    }
    // The lookup goes by the display name, as in GetBarCode; the expression's own text only
    // decides whether a field is read at all.
    const QString reference = DisplayName();
    const QString dataSet = GetDSName(reference);
    TDataSet* ds = GetDSByName(DataSets, dataSet);
    if (!ds) {
        return QStringLiteral("'%1' names no data set of the report (a field is written DataSet.Field)").arg(reference);
    }
    if (!ds->FindField(GetFieldName(reference))) {
        return QStringLiteral("'%1' names no field of data set '%2'").arg(reference, ds->Name());
    }
    return QString();
}

void TBxBarCode::TellProblem(const QString& problem)
{
    TBxReport* report = Report();
    // An empty problem means there is nothing to tell, and drawing outside preparation stays
    // silent.
    if (!problem.isEmpty() && report && ReportPreparing()) {
        report->ReportEvaluationError({PlaceName(this), PlaceName(Band()), problem});
    }
}

// Once an expression is set, Value is no longer used: with no report, data set or field the text
// stays empty rather than falling back to it.
QString TBxBarCode::GetBarCode() const
{
    QString text;
    if (m_expression.isEmpty()) {
        text = m_value;
    } else if (Report()) {
        TDataSet* ds = GetDSByName(&Report()->DataSources(), GetDSName(DisplayName()));
        if (ds) {
            TField* f = ds->FindField(GetFieldName(DisplayName()));
            text = f ? f->Text() : QString();
        }
    }
    if (IsZintBarCode(m_type)) {
        return text;   // QR Code and its kin hold any text; case matters there
    }
    // Only a to z are changed, whatever the locale: "ab-1é" becomes "AB-1é".
    for (QChar& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return text;
}

int TBxBarCode::Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight)
{
    // The base class draws first, so the bars lie on top. Rect goes in by reference and is read
    // again below, so a change made to it there carries over to the bars.
    const int result = TBxrControl::Draw(Canvas, Rect, Flags, MaxHeight);
    if (Flags & BXR_MEASURE) {
        return result;
    }
    try {
        TBarGeometry g;
        g.NarrowWidth = m_narrow;
        g.WideWidth = m_wide;
        g.Vertical = m_vertical;
        // Bars are as long as the side they do not advance along: in a rectangle 100 wide and 40
        // high that is 40, or 100 when vertical.
        g.Length = m_vertical ? Rect.Right - Rect.Left : Rect.Bottom - Rect.Top;
        Canvas.Brush()->SetColor(Canvas.Pen()->Color());
        Canvas.Brush()->SetStyle(bsSolid);
        const QString reference = ReportPreparing() && Report() ? ReferenceProblem(&Report()->DataSources()) : QString();
        const QString text = GetBarCode();
        if (IsZintBarCode(m_type)) {
            if (!DrawZint(Canvas, Rect, text)) {
                // A libzint symbol is drawn whole or not at all, so a problem is told only when
                // encoding failed.
                TellProblem(reference.isEmpty() ? BarCodeProblem(m_type, text) : reference);
            }
            Canvas.Brush()->SetStyle(bsClear);
            m_prevValue = m_curValue;
            return result;
        }
        const TBarPattern pattern = BarCodePattern(m_type, text);
        if (ReportPreparing()) {
            // Asked even when a pattern came out, because a classic code can draw less than its
            // text.
            TellProblem(reference.isEmpty() ? BarCodeProblem(m_type, text) : reference);
        }
        // On the designer's canvas bars that would reach the element's edges are not painted.
        const bool clip = ClipToBounds || dynamic_cast<TMetafileCanvas*>(&Canvas) == nullptr;
        const int right = Left() + Width();
        const int bottom = Top() + Height();
        LayOutBars(pattern, g, Rect.Left, Rect.Top, [&](int x, int y, int w, int h) {
            // Touching the edge already counts: with the right edge at 110, a bar 2 wide at x 108
            // is left out and one at 107 is drawn.
            if (clip && (x + w >= right || y + h >= bottom)) {
                return;
            }
            Canvas.FillRect(TRect::Bounds(x, y, w, h));
        });
        Canvas.Brush()->SetStyle(bsClear);
        m_prevValue = m_curValue;
    } catch (...) {
        // a barcode that cannot be drawn leaves what was drawn; the report goes on
    }
    return result;
}

bool TBxBarCode::DrawZint(TCanvas& Canvas, const TRect& Rect, const QString& text)
{
    const TZintSymbol symbol = EncodeZintSymbol(m_type, text, {m_errorLevel, m_quietZone, m_showText});
    if (!symbol.Valid()) {
        return false;
    }
    TZintPlacement place;
    place.Left = Rect.Left;
    place.Top = Rect.Top;
    place.Width = Rect.Right - Rect.Left;
    place.Height = Rect.Bottom - Rect.Top;
    // A narrow width of 0 is allowed by the setter, but a module needs at least one pixel here.
    place.MinModule = std::max(1, m_narrow);
    place.Vertical = m_vertical;
    // The font must be set before the height is measured, since the measure depends on it.
    Canvas.SetFont(Font());
    place.TextHeight = symbol.Texts.isEmpty() ? 0 : Canvas.TextHeight(QStringLiteral("0")) + 1;
    const bool clip = ClipToBounds || dynamic_cast<TMetafileCanvas*>(&Canvas) == nullptr;
    const int right = Left() + Width();
    const int bottom = Top() + Height();
    LayOutZint(
        symbol, place,
        [&](int x, int y, int w, int h) {
            if (clip && (x + w >= right || y + h >= bottom)) {
                return;
            }
            Canvas.FillRect(TRect::Bounds(x, y, w, h));
        },
        [&](int x, int top, int align, const QString& text) {
            const int w = Canvas.TextWidth(text);
            // Align 1 starts the text at x, 2 ends it there, and other values centre it. With x
            // 100 and a width of 30, left is 100, 70 or 85.
            const int left = align == 1 ? x : align == 2 ? x - w : x - w / 2;
            // A clear brush keeps the text from filling its background; solid is put back because
            // later bars are filled with the same brush.
            Canvas.Brush()->SetStyle(bsClear);
            Canvas.TextOut(left, top, text);
            Canvas.Brush()->SetStyle(bsSolid);
        });
    return true;
}

}   // namespace Bxr
