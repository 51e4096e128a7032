/*
 * Draws the elements placed in a report band and works out the height each one takes. While a
 * report is prepared, UpdateCurValue first puts the value into m_curValue; Draw then either
 * measures (BXR_MEASURE set) or paints. Derived Draw methods call the base one first, because it
 * paints background and frame and shrinks the caller's rectangle to the inside of the frame.
 * Painting a label copies m_curValue to m_prevValue, and the comparison of the two later decides
 * whether a repeated value is left out. Outside preparing, labels show their display name, so the
 * same code serves the designer.
 */
#include "report/Controls.h"

#include "expr/ExprParser.h"
#include "expr/FormatCodes.h"
#include "expr/TextHelpers.h"
#include "platform/core/ClampedValues.h"
#include "platform/core/SetIfChanged.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CellComment.h"
#include "platform/graphics/Metafile.h"
#include "report/Band.h"
#include "report/Report.h"
#include "report/ReportTexts.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace Bxr {

// Empty until a handler is installed; EditProperties answers false as long as it is.
std::function<bool(TBxrControl*, bool)> TBxrControl::EditPropertiesHook;

namespace {

// An element can exist without a report, so a null report gives shift 0 instead of being followed.
int languageShift(const TBxReport* report)
{
    return report ? report->GetLanguageShift() : 0;
}

}   // namespace

// ---- TBxrControl ----------------------------------------------------------------------------

TBxrControl::TBxrControl(TComponent* owner)
    : TComponent(owner), m_frame(new TBxrFrame(this)), m_comments(new TStringList(this)), m_font(new TFont(this))
{
    m_frame->SetParent(this);
    // Edits made directly in the list repaint as well, which is why SetComments has no Repaint of
    // its own.
    m_comments->OnChange = [this] { Repaint(); };
    // Only a band as owner supplies the report, its font and a name. The font is copied, so later
    // changes to the element's font leave the report's alone. Constructors of the concrete kinds
    // replace this name with their own.
    if (auto* band = qobject_cast<TBxrBand*>(owner)) {
        m_report = band->Report();
        m_displayName = GetString(languageShift(m_report), sBxrNewControlName);
        if (m_report) {
            m_font->Assign(m_report->Font());
        }
    }
}

// The band drops its pointer here, while this object is still a TBxrControl; in the base
// destructor the element's own part would already be gone.
TBxrControl::~TBxrControl()
{
    Destroying();
    if (TBxrBand* band = Band()) {
        band->RemoveElement(this);
    }
}

// Null when there is no owner or the owner is not a band. The derived constructors use that as
// their test before they set a name.
TBxrBand* TBxrControl::Band() const
{
    return qobject_cast<TBxrBand*>(Owner());
}

// Far beyond any paper, and small enough that sums of a few positions never overflow.
static int coordinate(const QObject* element, const char* property, int v)
{
    // The range is symmetric, so negative positions are kept. The element and property name go
    // along for the log.
    return TClampedValueLog::Clamp(element, property, v, -TBxrControl::MaxCoordinate, TBxrControl::MaxCoordinate);
}

void TBxrControl::SetLeft(int v)
{
    // Clamped before the comparison, so setting the same out-of-range value twice repaints only
    // once.
    v = coordinate(this, "Left", v);
    if (v != m_left) {
        m_left = v;
        Repaint();
    }
}
void TBxrControl::SetTop(int v)
{
    v = coordinate(this, "Top", v);
    if (v != m_top) {
        m_top = v;
        Repaint();
    }
}
void TBxrControl::SetWidth(int v)
{
    v = coordinate(this, "Width", v);
    if (v != m_width) {
        m_width = v;
        Repaint();
    }
}
void TBxrControl::SetHeight(int v)
{
    v = coordinate(this, "Height", v);
    if (v != m_height) {
        m_height = v;
        Repaint();
    }
}

// Moves all four sides with a single repaint, which is sent even when nothing changed; the single
// setters would send up to four.
void TBxrControl::SetBounds(int left, int top, int width, int height)
{
    m_left = coordinate(this, "Left", left);
    m_top = coordinate(this, "Top", top);
    m_width = coordinate(this, "Width", width);
    m_height = coordinate(this, "Height", height);
    Repaint();
}

void TBxrControl::SetDisplayName(const QString& v)
{
    if (SetIfChanged(m_displayName, v)) Repaint();
}

// The frame object stays the same for the element's whole life: v is copied into it and remains
// the caller's. Null and the own frame are ignored. SetComments and SetFont work the same way.
void TBxrControl::SetFrame(TBxrFrame* v)
{
    if (v && v != m_frame) {
        m_frame->Assign(v);
    }
}
void TBxrControl::SetAlignment(TAlignment v)
{
    if (SetIfChanged(m_alignment, v)) Repaint();
}
void TBxrControl::SetTransparent(bool v)
{
    if (SetIfChanged(m_transparent, v)) Repaint();
}
void TBxrControl::SetBrushStyle(TBrushStyle v)
{
    if (SetIfChanged(m_brushStyle, v)) Repaint();
}
void TBxrControl::SetComments(TStrings* v)
{
    if (v && v != m_comments) {
        m_comments->Assign(v);
    }
}
void TBxrControl::SetObjectPosition(TBxrObjectPosition v)
{
    if (SetIfChanged(m_objectPosition, v)) Repaint();
}
void TBxrControl::SetBackColor(TColor v)
{
    if (SetIfChanged(m_backColor, v)) Repaint();
}
void TBxrControl::SetFont(TFont* v)
{
    if (v && v != m_font) {
        m_font->Assign(v);
        Repaint();
    }
}

void TBxrControl::SetSelected(bool v)
{
    if (v == m_selected) {
        return;
    }
    // Losing the selection also ends whatever mouse action was recorded for the element.
    if (!v) {
        MouseState = scsNothing;
    }
    // A band is itself a TBxrControl. This call comes before m_selected is set, so the band being
    // selected still counts as unselected while it runs.
    if (v && qobject_cast<TBxrBand*>(this) && m_report) {
        m_report->SelectElements(4);
    }
    m_selected = v;
    Repaint();
    // Told last, so that a handler which asks for the selection sees the new state.
    if (m_report && m_report->OnSelectionChanged) {
        m_report->OnSelectionChanged(this);
    }
}

void TBxrControl::Repaint()
{
    if (OnRepaint) {
        OnRepaint(this);
    }
}

// Tells whether the value differs from the one last painted. If either side is empty there is
// nothing to compare, and the answer is true so that the element prints.
bool TBxrControl::ValueChanged() const
{
    if (m_curValue.isEmpty() || m_prevValue.isEmpty()) {
        return true;
    }
    try {
        return m_curValue != m_prevValue;
    } catch (const EVariantError&) {
        return true;   // values that cannot be compared count as changed
    }
}

// Elements without a value, such as shapes and images, leave m_curValue alone; the classes that
// print one override this.
void TBxrControl::UpdateCurValue() {}

// Both preparing and printing count. Without a report the answer is false, and the element draws
// as it does in the designer.
bool TBxrControl::ReportPreparing() const
{
    return m_report && (m_report->State() == rsPrepare || m_report->State() == rsPrint);
}

// Returns the height the element takes, frame included, and leaves Rect as the area for the
// content. With BXR_MEASURE nothing is painted, but Rect is shrunk all the same.
int TBxrControl::Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int /*MaxHeight*/)
{
    // A suppressed repeat takes no height and gets neither background nor frame. Rect is left
    // unshrunk in this case.
    if (!m_printWhen.PrintRepeatedValues && !ValueChanged() && ReportPreparing()) {
        return 0;
    }
    if (!(Flags & BXR_MEASURE)) {
        Canvas.SetFont(m_font);
        if (!m_transparent) {
            Canvas.Brush()->SetColor(m_backColor);
            Canvas.Brush()->SetStyle(m_brushStyle);
            Canvas.FillRect(Rect);
        }
        // Cleared so that the frame and later output do not fill the area again; TBxrShape sets a
        // solid brush itself when it needs one.
        Canvas.Brush()->SetStyle(bsClear);
        m_frame->PaintIt(Canvas, Rect);
    }
    // Measuring uses the rectangle the content is painted in, inside the frame, so that
    // wrapped text breaks the same way in both.
    const auto* shape = qobject_cast<const TBxrShape*>(this);
    // A line runs along the element's outer bounds, so its rectangle is not inset. For the others
    // a frame of 2 turns 10..110 into 12..108.
    if (!shape || shape->ShapeType() != stLine) {
        const int fw = m_frame->Width();
        Rect = TRect(Rect.Left + fw, Rect.Top + fw, Rect.Right - fw, Rect.Bottom - fw);
    }
    // The frame is added on both sides: a height of 40 with a frame of 2 gives 44.
    return 2 * m_frame->Width() + m_height;
}

void TBxrControl::Paint(TCanvas& Canvas)
{
    TRect r = BoundsRect();
    try {
        Draw(Canvas, r, 0, 0);
    } catch (...) {
        // painting errors are dropped: the designer must keep working
    }
    if (!m_selected) {
        return;
    }
    Canvas.Pen()->SetColor(clWindowFrame);
    Canvas.Pen()->SetWidth(5);
    Canvas.Pen()->SetStyle(psSolid);
    // Asked again because Draw has shrunk r to the inside of the frame, while the marks belong on
    // the outer bounds.
    const TRect b = BoundsRect();
    const int cx = (b.Left + b.Right) / 2;
    const int cy = (b.Top + b.Bottom) / 2;
    // The four corners and the middles of the four sides.
    const QPoint marks[] = {{b.Left, b.Top}, {cx, b.Top},        {b.Right, b.Top}, {b.Left, cy},
                            {b.Right, cy},   {b.Left, b.Bottom}, {cx, b.Bottom},   {b.Right, b.Bottom}};
    for (const QPoint& p : marks) {
        // A line one unit long under the pen of width 5 shows as a small dot.
        Canvas.MoveTo(p.x(), p.y());
        Canvas.LineTo(p.x() + 1, p.y());
    }
}

bool TBxrControl::EditProperties(bool Show)
{
    return EditPropertiesHook ? EditPropertiesHook(this, Show) : false;
}

// Angle only chooses the way of drawing; the rotation itself must already be set in the canvas
// font, as DoDrawText does.
int TBxrControl::DrawWrapText(TCanvas& Canvas, QString Text, TRect& Rect, unsigned Flags, int Angle)
{
    // An empty text would measure as no height. The blank keeps one line's height unless
    // RemoveBlankLine asks for the line to vanish.
    if (Text.isEmpty() && !m_printWhen.RemoveBlankLine) {
        Text = QStringLiteral(" ");
    }
    if (Angle == 0) {
        return Canvas.DrawText(Text, Rect, Flags);
    }
    // Rotated text goes out as one piece, without wrapping or clipping by Flags. The height
    // returned below is the text's own, not that of its rotated extent.
    if (!(Flags & BXR_MEASURE)) {
        Canvas.TextOut(Rect.Left, Rect.Top, Text);
    }
    return Canvas.TextHeight(Text);
}

TComponent* TBxrControl::GetParentComponent() const
{
    return Owner();
}

// The report is set before the band attaches the element, so that it is in place when
// AttachElement runs. A parent that is not a band changes nothing.
void TBxrControl::SetParentComponent(TComponent* parent)
{
    if (auto* band = qobject_cast<TBxrBand*>(parent)) {
        m_report = band->Report();
        band->AttachElement(this);
    }
}

// ---- TBxrLabel ------------------------------------------------------------------------------

TBxrLabel::TBxrLabel(TComponent* owner) : TBxrControl(owner)
{
    // The base constructor may have copied the report's font; only the face name is replaced here,
    // so its size stays.
    Font()->SetName(QStringLiteral("Arial"));
    if (Band()) {
        SetDisplayName(GetString(languageShift(Report()), sBxrLabelName));
    }
}

void TBxrLabel::SetAngle(int v)
{
    // Angles outside 0..359 become 0 and are not wrapped round: 370 gives 0, not 10, and -90 gives
    // 0, not 270.
    if (v < 0 || v > 359) {
        v = 0;
    }
    if (v != m_angle) {
        m_angle = v;
        Repaint();
    }
}

void TBxrLabel::SetWordWrap(bool v)
{
    if (SetIfChanged(m_wordWrap, v)) Repaint();
}
void TBxrLabel::SetStretch(bool v)
{
    if (SetIfChanged(m_stretch, v)) Repaint();
}

// A plain label prints its display name, so that is its value for every record.
void TBxrLabel::UpdateCurValue()
{
    m_curValue = Variant(DisplayName());
}

QString TBxrLabel::GetValueForShow(const Variant& Value) const
{
    return GetValueStr(Value, QString());
}

// A plain label adds no format or typed value; its comment then holds just the box, alignment and
// fill.
void TBxrLabel::DescribeValue(TCellComment&) const {}

void TBxrLabel::WriteCellComment(TCanvas& Canvas, const TRect& Box) const
{
    // The comment is data for a recorded page, so other canvases get none.
    if (!dynamic_cast<TMetafileCanvas*>(&Canvas)) {
        return;
    }
    TCellComment c;
    c.Box = Box;
    c.Align = Alignment() == taRightJustify ? TCellComment::caRight
        : Alignment() == taCenter           ? TCellComment::caCenter
                                            : TCellComment::caLeft;
    if (!Transparent()) {
        // ColorToRGB has red in the lowest byte, while Fill wants it in the highest; the outer
        // bytes change places and green stays: 0x332211 becomes 0x112233.
        const quint32 ref = quint32(ColorToRGB(BackColor()));
        c.Fill = ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
    }
    // Virtual: expressions and system data add their format and raw value here, before the comment
    // is encoded.
    DescribeValue(c);
    Canvas.Comment(c.Encode());
}

int TBxrLabel::Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight)
{
    // The answer if drawing fails before the base Draw has returned; it equals the unsuppressed
    // height.
    int r0 = 2 * FrameWidth() + Height();
    // Kept before the base Draw shrinks Rect, so that the cell comment covers the whole element
    // with its frame.
    const TRect box = Rect;
    try {
        r0 = TBxrControl::Draw(Canvas, Rect, Flags, MaxHeight);
        Flags |= DT_EXPANDTABS;
        // Without DT_NOPREFIX an ampersand in the text would be taken as the mark for an
        // underlined letter.
        if (!ShowsPrefixes()) {
            Flags |= DT_NOPREFIX;
        }
        if (m_wordWrap) {
            Flags |= DT_WORDBREAK;
        }
        const bool preparing = ReportPreparing();
        const Variant v = preparing ? m_curValue : Variant(DisplayName());
        int h;
        if (PrintWhen().PrintRepeatedValues || ValueChanged() || !preparing) {
            // Written once per painting and not while measuring, and ahead of the text it
            // describes.
            if (preparing && !(Flags & BXR_MEASURE)) {
                WriteCellComment(Canvas, box);
            }
            h = DoDrawText(Canvas, Rect, Flags, GetValueForShow(v));
        } else {
            // Cancels the frame added below: with a frame of 3, h is -6 and a stretched label
            // returns -6 + 6 = 0, as the base Draw does for a suppressed value.
            h = -2 * FrameWidth();
        }
        // A stretched label takes the height of its text plus the frame, 50 + 2 * 2 = 54 for
        // instance; otherwise the fixed height counts.
        const int result = m_stretch ? h + 2 * FrameWidth() : r0;
        // Only painting may move the value on. If measuring did, the painting that follows would
        // find both values equal and suppress itself.
        if (!(Flags & BXR_MEASURE)) {
            m_prevValue = m_curValue;
        }
        return result;
    } catch (...) {
        // A failure is not passed on: the label keeps its space, and m_prevValue stays as it was.
        return r0;
    }
}

// Finds the point where the text starts so that its rotated extent lies at the wanted side of the
// frame's inside, then draws or measures from there. The text turns counter-clockwise about that
// point, so the start moves from corner to corner with the quadrant of the angle.
int TBxrLabel::DoDrawText(TCanvas& Canvas, TRect& Rect, unsigned Flags, const QString& FullText)
{
    // A huge value (a 50 MB cell) is laid out only as far as one element can show it, so that
    // measuring and recording it cost memory in proportion to what can be printed.
    const QString Text = FullText.size() > MaxLaidOutText ? FullText.left(MaxLaidOutText) : FullText;
    const int fw = FrameWidth();
    const int iw = Width() - 2 * fw;
    const int ih = Height() - 2 * fw;
    const int a = m_angle;
    const double rad = a * M_PI / 180.0;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    auto tr = [](double v) { return int(std::trunc(v)); };

    // Set here as well because the base Draw skips the font when it only measures, and the extents
    // below depend on it.
    Canvas.SetFont(Font());
    Canvas.Brush()->SetStyle(bsClear);
    // Unrotated left-aligned text starts at the corner; only the other cases need its extent.
    const bool offsets = a > 0 || Alignment() != taLeftJustify;
    const int tw = offsets ? Canvas.TextWidth(Text) : 0;
    const int th = offsets ? Canvas.TextHeight(Text) : 0;

    int x = 0;
    switch (Alignment()) {
    case taLeftJustify:
        // The start moves right by as much as the turned text reaches left of it. With tw 100 and
        // th 20, 90 degrees gives x 0, and 180 degrees gives x 100, from where the text runs back
        // to 0.
        if (a <= 90)
            x = 0;
        else if (a <= 180)
            x = -tr(tw * c);
        else if (a <= 270)
            x = -tr(tw * c) - tr(th * s);
        else
            x = -tr(th * s);
        // Keeps the start within the inner width when the extent is larger than the element.
        x = qMin(x, iw);
        break;
    case taRightJustify:
        // Mirrors the left case from the right edge: with iw 300, tw 100 and th 20, angle 0 gives
        // x 200, and 90 degrees gives x 280, leaving room for the text's height.
        if (a <= 90)
            x = iw - tr(tw * c) - tr(th * s);
        else if (a <= 180)
            x = iw - tr(th * s);
        else if (a <= 270)
            x = iw;
        else
            x = iw - tr(tw * c);
        // Text wider than the element starts at the left edge: iw 100 and tw 150 would give -50,
        // which becomes 0.
        x = qMax(x, 0);
        break;
    case taCenter: x = iw / 2 - tr(tw / 2.0 * c) - tr(th / 2.0 * s); break;
    }
    int y;
    // The start moves down by as much as the turned text reaches above it. With tw 100 and th 20,
    // 90 degrees gives y 100, as the text climbs, and 180 degrees gives y 20.
    if (a <= 90)
        y = tr(tw * s);
    else if (a <= 180)
        y = tr(tw * s) - tr(th * c);
    else if (a <= 270)
        y = -tr(th * c);
    else
        y = 0;
    // Long climbing text starts no lower than the inner height: y 100 in a height of 60 becomes
    // 60.
    y = qMin(y, ih);

    if (a > 0) {
        // The font counts in tenths of a degree, so 90 is passed as 900.
        Canvas.Font()->SetEscapement(a * 10);
        Canvas.Font()->SetOrientation(a * 10);
    }
    TRect r(Rect.Left + x, Rect.Top + y, Rect.Right, Rect.Bottom);
    const int h = DrawWrapText(Canvas, Text, r, Flags, a);
    // Puts the unrotated font back, so that what is drawn next on this canvas is not turned as
    // well.
    Canvas.SetFont(Font());
    return h;
}

// ---- TBxrExpression -------------------------------------------------------------------------

QString TShownTextCache::Get(const QString& raw, const QString& format)
{
    // Only the raw text is compared, not the format. Whoever changes the format must clear Valid,
    // or the old text would be returned. Measuring and then painting one value formats it once.
    if (!Valid || raw != Raw) {
        Raw = raw;
        Text = GetTextByFormat(raw, format);
        Valid = true;
    }
    return Text;
}

TBxrExpression::TBxrExpression(TComponent* owner) : TBxrLabel(owner), m_calculation(new TBxrCalculation(this))
{
    if (Band()) {
        SetDisplayName(GetString(languageShift(Report()), sBxrExpressionName));
    }
    SetStretch(true);
    SetWordWrap(true);
}

void TBxrExpression::SetExpression(const QString& v)
{
    // Preparing evaluates the display text. A display text that is empty, still the old
    // expression or what a new element shows ("Expression2") follows, so that an element made
    // in code evaluates what SetExpression says; a display text of its own (as a report file may
    // store) stays.
    const QString shown = DisplayName();
    const QString fresh = GetString(languageShift(Report()), sBxrExpressionName);
    bool numbered = shown.startsWith(fresh);
    // Only digits may follow the default name: "Expression2" passes and "Expression2b" does not.
    // The bare name passes too, as the loop finds nothing to reject.
    for (qsizetype i = fresh.size(); numbered && i < shown.size(); ++i) numbered = shown[i].isDigit();
    // Decided before SetIfChanged, since m_expression must still hold the old text for this
    // comparison.
    const bool follows = shown.isEmpty() || shown == m_expression || numbered;
    if (SetIfChanged(m_expression, v)) {
        if (follows) SetDisplayName(v);
        Repaint();
    }
}
void TBxrExpression::SetFormat(const QString& v)
{
    if (v != m_format) {
        m_format = v;
        // The cache does not compare formats, so it has to be dropped here.
        m_shown.Valid = false;
        Repaint();
    }
}
void TBxrExpression::SetCalculation(TBxrCalculation* v)
{
    if (v && v != m_calculation) {
        m_calculation->Assign(v);
    }
}

void TBxrExpression::UpdateCurValue()
{
    TBxReport* report = Report();
    if (!report) {
        return;
    }
    m_shown.Valid = false;
    QString error;
    // Cleared before the evaluation and read after it, so that the flag tells about this
    // expression alone. An evaluation in between would mix up the answer.
    report->SetLayoutCounterAsked(false);
    const auto place = [&](const QString& message) {
        return TBxrEvaluationError{PlaceName(this), PlaceName(Band()), message};
    };
    QString nullWarning;
    try {
        // The display text is evaluated, not m_expression. The previous and current values and
        // m_running go in for the calculation type; the typed result comes back in m_value for
        // DescribeValue, next to the value to show.
        m_curValue =
            GetCalculatedValue(&report->DataSources(), DisplayName(), m_format, m_calculation->CalcType(), m_prevValue,
                               m_curValue, report->VariableResolver(), &m_running, &error, &m_value, &nullWarning);
    } catch (const EDatabaseError& e) {
        // The expression itself is wrong: an error of this report, told with its place.
        throw EBxrExpressionError(place(e.message()).Text());
    }
    m_usesLayoutCounters = report->LayoutCounterAsked();
    // A Null operand blanks the record as a failure does: told the same way, never silently.
    if (!error.isEmpty() || !nullWarning.isEmpty()) {
        // If both texts are set, the failure is told and the Null warning is dropped.
        report->ReportEvaluationError(place(error.isEmpty() ? nullWarning : error));
    }
}

// Numbers and date-times are typed unless the format treats them as text.
void TBxrExpression::DescribeValue(TCellComment& Comment) const
{
    Comment.Format = m_format;
    // The format is still recorded, but the value keeps the comment's default kind.
    if (m_format.contains(QLatin1String("@C "))) {
        return;
    }
    // A plain number under a date or time code is a date-time: 45000.5 with "@D " is recorded as
    // ckDateTime with Raw 45000.5.
    const bool dateCodes = m_format.contains(QLatin1String("@D ")) || m_format.contains(QLatin1String("@T "));
    if (m_value.type() == VarType::DateTime || (dateCodes && m_value.isNumeric())) {
        Comment.Kind = TCellComment::ckDateTime;
        Comment.Raw = m_value.toDouble();
    } else if (m_value.isNumeric()) {
        Comment.Kind = TCellComment::ckNumber;
        Comment.Raw = m_value.toDouble();
    }
}

QString TBxrExpression::GetValueForShow(const Variant& Value) const
{
    // Outside preparing, Draw passes the display name, which is shown without the format.
    if (ReportPreparing()) {
        return m_shown.Get(GetValueStr(Value, QString()), m_format);
    }
    return TBxrLabel::GetValueForShow(Value);
}

// ---- TBxrSysData ----------------------------------------------------------------------------

TBxrSysData::TBxrSysData(TComponent* owner) : TBxrLabel(owner)
{
    SetSysData(sdDateTime);
    SetStretch(true);
    SetWordWrap(true);
}

void TBxrSysData::SetSysData(TBxrSysDataType v)
{
    if (v == m_sysData) {
        return;
    }
    // No longer matches a stamp taken for the former kind, so the next UpdateCurValue fetches the
    // new kind's value.
    m_countStamp = ~quint64(0);
    // Only a format that is empty or still the old kind's default follows the kind; a format set
    // by hand stays. The comparison needs the old m_sysData, so it comes before the assignment.
    if (m_format.isEmpty() || m_format == QLatin1String(arrSysDataFormat[m_sysData])) {
        m_format = QLatin1String(arrSysDataFormat[v]);
        m_shown.Valid = false;
    }
    m_sysData = v;
    // A report being read keeps the stored display name (the element is already in the band,
    // so a unique name would be made from its own).
    if (ComponentState().testFlag(csReading)) {
        return;
    }
    const QString name = GetSysDataName(languageShift(Report()), v);
    SetDisplayName(Report() ? Report()->GetUniqueName(name) : name);
}

void TBxrSysData::SetFormat(const QString& v)
{
    if (v != m_format) {
        m_format = v;
        m_shown.Valid = false;
        Repaint();
    }
}

// Page, bar and column numbers are whole: a number format that names no decimals shows none.
QString TBxrSysData::ShownFormat() const
{
    // "@N " alone gets " @ND0 " appended, "@N @ND2" stays as it is, and a format with "@C " is
    // treated as text. m_format itself is not changed.
    const bool numberFamily = !m_format.contains(QLatin1String("@C ")) && m_format.contains(QLatin1String("@N "));
    if (IsLayoutCounter(m_sysData) && numberFamily && !m_format.contains(QLatin1String("@ND"))) {
        return m_format + QLatin1String(" @ND0 ");
    }
    return m_format;
}

void TBxrSysData::UpdateCurValue()
{
    TBxReport* report = Report();
    if (!report) {
        return;
    }
    // Counts are refreshed on every record: take them again only when the store has changed.
    const bool count = m_sysData == sdPageCount || m_sysData == sdBarCount;
    // A Null value is fetched even when the stamp matches.
    if (count && m_countStamp == report->PageCountStamp() && !m_curValue.isNull()) {
        return;
    }
    m_countStamp = count ? report->PageCountStamp() : ~quint64(0);
    m_shown.Valid = false;
    // A count drawn later takes the count so far without asking for a second pass.
    const Variant v = count && report->DefersCounts() && DrawsCountLater()
        ? Variant(m_sysData == sdPageCount ? report->GetNumPages() : report->GetNumBars())
        : report->GetSysDataValue(m_sysData);
    // Values are kept as text: dates as their floating-point number, counters as whole numbers.
    // The format makes them readable when they are drawn, and DescribeValue parses them back.
    switch (m_sysData) {
    case sdDate:
    case sdTime:
    case sdDateTime: m_curValue = Variant(FloatToStr(v.toDouble())); break;
    case sdPageNo:
    case sdPageCount:
    case sdBarNo:
    case sdBarCount:
    case sdColumnNo:
    case sdColumnCount: m_curValue = Variant(QString::number(v.toInt64())); break;
    default: m_curValue = v; break;
    }
}

// Leaving out repeated values needs the real value at the moment of drawing, so a count can wait
// only when repeats are printed.
bool TBxrSysData::DrawsCountLater() const
{
    return (m_sysData == sdPageCount || m_sysData == sdBarCount) && PrintWhen().PrintRepeatedValues;
}

int TBxrSysData::Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight)
{
    TBxReport* report = Report();
    if (!report || !report->DefersCounts() || !ReportPreparing() || !DrawsCountLater()) {
        return TBxrLabel::Draw(Canvas, Rect, Flags, MaxHeight);
    }
    // Names TBxrLabel::Draw outright: a virtual call would land in this method again and recurse.
    const auto draw = [this](TCanvas& c, TRect& r, unsigned f, int m) { return TBxrLabel::Draw(c, r, f, m); };
    // Lets the report have the value taken afresh when it comes to the count.
    const auto refresh = [this] { UpdateCurValue(); };
    return (Flags & BXR_MEASURE) ? report->MeasureCountLater(Canvas, this, Rect, Flags, MaxHeight, draw, refresh)
                                 : report->DrawCountLater(Canvas, this, Rect, Flags, MaxHeight, draw, refresh);
}

// Dates and times are date-times, page, bar and column numbers and counts numbers.
void TBxrSysData::DescribeValue(TCellComment& Comment) const
{
    Comment.Format = ShownFormat();
    const bool date = m_sysData == sdDate || m_sysData == sdTime || m_sysData == sdDateTime;
    double raw = 0;
    // A text that does not parse as a number leaves the comment untyped, though with its format.
    if ((date || IsLayoutCounter(m_sysData)) && TryStrToFloat(m_curValue.toString(), raw)) {
        Comment.Kind = date ? TCellComment::ckDateTime : TCellComment::ckNumber;
        Comment.Raw = raw;
    }
}

QString TBxrSysData::GetValueForShow(const Variant& Value) const
{
    if (ReportPreparing()) {
        return m_shown.Get(GetValueStr(Value, QString()), ShownFormat());
    }
    return TBxrLabel::GetValueForShow(Value);
}

// ---- Shapes ---------------------------------------------------------------------------------

TBxrShape::TBxrShape(TComponent* owner) : TBxrControl(owner) {}

void TBxrShape::SetStretch(TShapeStretch v)
{
    if (SetIfChanged(m_stretch, v)) Repaint();
}
void TBxrShape::SetLineType(TLineType v)
{
    if (SetIfChanged(m_lineType, v)) Repaint();
}
void TBxrShape::SetRectangleType(TRectangleType v)
{
    if (SetIfChanged(m_rectangleType, v)) Repaint();
}
void TBxrShape::SetEllipseType(TEllipseType v)
{
    if (SetIfChanged(m_ellipseType, v)) Repaint();
}

int TBxrShape::Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight)
{
    const int r0 = TBxrControl::Draw(Canvas, Rect, Flags, MaxHeight);
    // Left before the pen or brush is touched.
    if (Flags & BXR_MEASURE) {
        return r0;
    }
    Canvas.Pen()->SetStyle(Frame()->Style());
    if (!Transparent()) {
        Canvas.Brush()->SetColor(BackColor());
        Canvas.Brush()->SetStyle(bsSolid);
    }
    // The pen straddles its path, so the outline is moved in by half the pen and shortened by its
    // width to lie inside the frame.
    const int p = Canvas.Pen()->Width();
    const int h = p / 2;
    const int fw = FrameWidth();
    // With Width 100, a pen of 2 and a frame of 2 this gives 100 - 2 - 4 + 1 = 95. For a pen of 0
    // the extra 1 is taken off again below.
    int dw = Width() - p - 2 * fw + 1;
    // With ssHeight the shape follows the height of the rectangle it was given, which can differ
    // from the element's own.
    int dh = (m_stretch == ssHeight ? Rect.Height() : Height()) - p - 2 * fw + 1;
    if (p == 0) {
        --dw;
        --dh;
    }
    // The shorter side is the side of a square or circle, and also the measure for rounded
    // corners.
    const int s = qMin(dw, dh);

    if (m_shapeType == stLine) {
        const int cx = (Rect.Left + Rect.Right) / 2;
        const int cy = (Rect.Top + Rect.Bottom) / 2;
        QPoint from, to;
        switch (m_lineType) {
        case ltTop:
            from = {Rect.Left, Rect.Top};
            to = {Rect.Right, Rect.Top};
            break;
        case ltBottom:
            from = {Rect.Left, Rect.Bottom};
            to = {Rect.Right, Rect.Bottom};
            break;
        case ltLeft:
            from = {Rect.Left, Rect.Top};
            to = {Rect.Left, Rect.Bottom};
            break;
        case ltRight:
            from = {Rect.Right, Rect.Top};
            to = {Rect.Right, Rect.Bottom};
            break;
        case ltLeftDiagonal:
            from = {Rect.Left, Rect.Top};
            to = {Rect.Right, Rect.Bottom};
            break;
        case ltRightDiagonal:
            from = {Rect.Left, Rect.Bottom};
            to = {Rect.Right, Rect.Top};
            break;
        // Centred horizontally, so this is the upright line; ltVCenter is the level one.
        case ltHCenter:
            from = {cx, Rect.Top};
            to = {cx, Rect.Bottom};
            break;
        case ltVCenter:
            from = {Rect.Left, cy};
            to = {Rect.Right, cy};
            break;
        }
        Canvas.MoveTo(from.x(), from.y());
        Canvas.LineTo(to.x(), to.y());
        return r0;
    }

    const bool square =
        (m_shapeType == stRectangle && (m_rectangleType == rtSquare || m_rectangleType == rtRoundSquare)) ||
        (m_shapeType == stEllipse && m_ellipseType == etCircle);
    int w = dw, ht = dh, ox = 0, oy = 0;
    if (square) {
        // Centres the square in the longer direction: 95 by 45 gives s 45, ox 25 and oy 0.
        ox = (dw - s) / 2;
        oy = (dh - s) / 2;
        w = ht = s;
    }
    const int left = Rect.Left + h + ox;
    const int top = Rect.Top + h + oy;
    const TRect d(left, top, left + w, top + ht);
    if (m_shapeType == stEllipse) {
        Canvas.Ellipse(d);
    } else if (m_rectangleType == rtRoundRect || m_rectangleType == rtRoundSquare) {
        // Corners are a quarter of the shorter side in both directions, so they stay evenly round
        // in a long rectangle; 45 gives 11.
        Canvas.RoundRect(d.Left, d.Top, d.Right, d.Bottom, s / 4, s / 4);
    } else {
        Canvas.Rectangle(d);
    }
    return r0;
}

TBxrLine::TBxrLine(TComponent* owner) : TBxrShape(owner)
{
    m_shapeType = stLine;
    if (Band()) {
        SetDisplayName(GetString(languageShift(Report()), sBxrLineName));
    }
}

TBxrRectangle::TBxrRectangle(TComponent* owner) : TBxrShape(owner)
{
    m_shapeType = stRectangle;
    if (Band()) {
        SetDisplayName(GetString(languageShift(Report()), sBxrRectangleName));
    }
}

TBxrEllipse::TBxrEllipse(TComponent* owner) : TBxrShape(owner)
{
    m_shapeType = stEllipse;
    if (Band()) {
        SetDisplayName(GetString(languageShift(Report()), sBxrEllipseName));
    }
}

// ---- TBxrImage ------------------------------------------------------------------------------

TBxrImage::TBxrImage(TComponent* owner) : TBxrControl(owner), m_picture(new TPicture(this))
{
    if (Band()) {
        SetDisplayName(GetString(languageShift(Report()), sBxrImageName));
    }
}

void TBxrImage::SetFileName(const QString& v)
{
    if (SetIfChanged(m_fileName, v)) Repaint();
}
void TBxrImage::SetStretch(bool v)
{
    if (SetIfChanged(m_stretch, v)) Repaint();
}
void TBxrImage::SetCenter(bool v)
{
    if (SetIfChanged(m_center, v)) Repaint();
}
void TBxrImage::SetExpression(const QString& v)
{
    if (SetIfChanged(m_expression, v)) Repaint();
}

// Splits the reference into data set and field and returns the field's bytes. No report, an
// unknown data set, a missing or non-blob field and a failing read all give an empty array, so the
// caller cannot tell them from an empty blob.
QByteArray ReadBlobReference(const TBxReport* report, const QString& reference)
{
    if (!report) {
        return {};
    }
    try {
        TDataSet* ds = GetDSByName(&report->DataSources(), GetDSName(reference));
        if (!ds) {
            return {};
        }
        TField* field = ds->FindField(GetFieldName(reference));
        if (!field || !field->IsBlob()) {
            return {};
        }
        return field->AsBytes();
    } catch (...) {
        return {};
    }
}

int TBxrImage::Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight)
{
    const int r0 = TBxrControl::Draw(Canvas, Rect, Flags, MaxHeight);
    if (Flags & BXR_MEASURE) {
        return r0;
    }
    const bool preparing = ReportPreparing();
    if (!preparing) {
        Canvas.Pen()->SetStyle(psDash);
        Canvas.Brush()->SetStyle(bsClear);
        Canvas.Rectangle(Rect);
    }
    // The picture object is reused for each record; without clearing, a record with no image would
    // show the one before it.
    m_picture->Clear();
    // With no file to show, the designer gets the element's name inside the dashed outline.
    if (m_fileName.isEmpty() && !preparing) {
        DrawWrapText(Canvas, DisplayName(), Rect, 0, 0);
        return r0;
    }
    bool fromField = false;
    // A file name wins over an expression.
    if (!m_fileName.isEmpty()) {
        try {
            m_picture->LoadFromFile(m_fileName);   // a missing file is the caller's error
        } catch (const EInvalidGraphic& e) {
            // Thrown again with the element and band named. Paint drops the error, so it reaches
            // only callers that use Draw directly.
            throw EInvalidGraphic(
                QStringLiteral("element '%1' (band '%2'): %3").arg(PlaceName(this), PlaceName(Band()), e.message()));
        }
    } else if (!m_expression.isEmpty()) {
        // m_expression only decides that a field is meant; the reference itself is read from the
        // display name, as in TBxrExpression.
        const QByteArray blob = ReadBlobReference(Report(), DisplayName());
        fromField = true;
        if (!blob.isEmpty()) {
            try {
                m_picture->LoadFromData(blob);
            } catch (...) {
                // Unlike an unreadable file, a blob that is no picture is passed over and leaves
                // the element empty.
                m_picture->Clear();
            }
        }
    }
    const TGraphic* g = m_picture->Graphic();
    if (!g || m_picture->Width() <= 0 || m_picture->Height() <= 0) {
        return r0;
    }
    Canvas.Brush()->SetColor(BackColor());
    // Pictures from a field fill the rectangle whatever m_stretch says, and without keeping their
    // proportions.
    if (m_stretch || fromField) {
        Canvas.StretchDraw(Rect, g);
        return r0;
    }
    // Natural size: centred or cropped, or the top-left part; nothing beyond the picture.
    const int pw = m_picture->Width();
    const int ph = m_picture->Height();
    // Works out one axis; source and target come out equally long, so CopyRect does not scale. For
    // a rectangle 0..100, centred: a picture of 40 goes to 30..70 whole, and one of 160 shows its
    // part 30..130. Not centred, 160 shows its part 0..100 and 40 goes to 0..40.
    auto place = [this](int rectStart, int rectEnd, int picSize, int& dst0, int& dst1, int& src0, int& src1) {
        const int rectSize = rectEnd - rectStart;
        if (m_center && picSize < rectSize) {
            dst0 = (rectStart + rectEnd - picSize) / 2;
            dst1 = dst0 + picSize;
            src0 = 0;
            src1 = picSize;
        } else if (m_center) {
            dst0 = rectStart;
            dst1 = rectEnd;
            src0 = (picSize - rectSize) / 2;
            src1 = src0 + rectSize;
        } else {
            const int n = qMin(rectSize, picSize);
            dst0 = rectStart;
            dst1 = rectStart + n;
            src0 = 0;
            src1 = n;
        }
    };
    TRect dst, src;
    // The axes are independent: a wide, low picture can be cropped across and centred down.
    place(Rect.Left, Rect.Right, pw, dst.Left, dst.Right, src.Left, src.Right);
    place(Rect.Top, Rect.Bottom, ph, dst.Top, dst.Bottom, src.Top, src.Bottom);
    Canvas.CopyRect(dst, g, src);
    return r0;
}

}   // namespace Bxr
