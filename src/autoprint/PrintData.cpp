/*
 * Prints the records of a data set as a table, cut into bars when the columns are wider than the
 * paper. PrepareReport goes through the data once per bar: for each record it updates the totals,
 * reads the texts, measures the row, breaks the page if needed and draws, then moves on and
 * compares group values to see whether a total row is due. The column lists share one index, and
 * m_bar holds the indexes printed on the current bar. The selected font and the gathered lines
 * belong to one page, so NewPage forgets the one and draws the other.
 */
#include "autoprint/PrintData.h"

#include "autoprint/CellValues.h"
#include "expr/ExprParser.h"
#include "expr/FormatCodes.h"
#include "platform/component/ClassRegistry.h"
#include "platform/component/Filer.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/DataSet.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "platform/grids/DBGrid.h"
#include "platform/grids/GridDataSource.h"
#include "print/Progress.h"

#include <cmath>

namespace Bxr {

TBxPrintData::TBxPrintData(TComponent* owner) : TBxAutoPrint(owner), m_calculations(new TBxrACalculations(this)) {}

TBxPrintData::~TBxPrintData()
{
    Destroying();
}

// The free notification is what lets Notification drop the pointer when the data set goes away
// first. The old data set is released from it before the switch; null is accepted and leaves the
// component without one.
void TBxPrintData::SetDataSet(TDataSet* dataSet)
{
    if (m_dataSet) {
        m_dataSet->RemoveFreeNotification(this);
    }
    m_dataSet = dataSet;
    if (m_dataSet) {
        m_dataSet->FreeNotification(this);
    }
}

void TBxPrintData::Notification(TComponent* component, TOperation operation)
{
    TBxAutoPrint::Notification(component, operation);
    if (operation == TOperation::opRemove && component == m_dataSet) {
        m_dataSet = nullptr;
    }
}

// The totals are stored only when there are some.
void TBxPrintData::DefineProperties(TFiler& filer)
{
    TBxAutoPrint::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("Calculations"),
        [this](TReader& r) {
            // The type of the stored value is read first, and anything but a collection ends the
            // loading with EReadError before m_calculations is touched.
            if (r.ReadValue() != TValueType::vaCollection) {
                throw EReadError(QStringLiteral("Invalid property value"));
            }
            r.ReadCollection(m_calculations);
        },
        [this](TWriter& w) { w.WriteCollection(m_calculations); }, m_calculations->Count() > 0);
}

// Without a grid, a data set given to the component is printed whatever the column source
// says: csDBGrid is the default, and a program that only calls SetDataSet means that data set.
TColumnSource TBxPrintData::Source() const
{
    return m_columnSource == csDBGrid && !m_dbGrid && m_dataSet ? csDataSet : m_columnSource;
}

// Follows Source() rather than m_columnSource, so that the records and the columns come from the
// same place. The result may be null, which PrepareReport turns into an empty document.
TDataSet* TBxPrintData::WorkDataSet() const
{
    if (Source() == csDataSet) {
        return m_dataSet;
    }
    return m_dbGrid ? m_dbGrid->DataSet() : nullptr;
}

// A grid column may have no field, hence the null test. Binary and memo types are left out for
// both sources, while Visible() counts only for a data set: grid columns have a flag of their own,
// tested in FillColumnInfo.
bool TBxPrintData::PrintableField(const TField* Field) const
{
    if (!Field) {
        return false;
    }
    switch (Field->DataType()) {
    case ftUnknown:
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary: return false;
    default: break;
    }
    return Source() != csDataSet || Field->Visible();
}

QString TBxPrintData::GetFieldStr(const TField* Field) const
{
    const TFieldType t = Field->DataType();
    if (m_blankIfZero && (IsNumericFieldType(t) || IsDateTimeFieldType(t))) {
        const Variant v = Field->Value();
        // The value is tested and not the text, so 0.004 shown as 0.00 still prints. A null value
        // does not count as zero and gets whatever Text() returns.
        if (!v.isNullOrEmpty() && v.toDouble() == 0) {
            return QString();
        }
    }
    return Field->Text();
}

// -- columns --

void TBxPrintData::FillColumnInfo()
{
    // m_fields, m_cellFonts, m_titleFonts and m_notes run parallel to m_layout.Columns, so a
    // column added to one must be added to all, in the same order. Texts are measured on the
    // page's canvas, so a page has to exist by now.
    m_layout = TColumnLayout();
    m_layout.GapHorizontal = m_gapHorizontal;
    m_fields.clear();
    m_cellFonts.clear();
    m_titleFonts.clear();
    TCanvas* canvas = PageCanvas();
    if (m_printRecNo != rnNone) {
        SelectFont(Font());
        TColumnInfo c;
        c.Width = canvas->TextWidth(QStringLiteral("WWWW"));
        c.Alignment = taRightJustify;
        c.TitleAlignment = taCenter;
        c.RepeatOnBar = m_printRecNo == rnFirstColOnEachBar;
        m_layout.Columns.append(c);
        // The null field marks the record-number column; ReadRowTexts and PrintRecord then use
        // m_recordCounter instead of a field.
        m_fields.append(nullptr);
        m_cellFonts.append(Font());
        m_titleFonts.append(Font());
    }
    if (Source() == csDataSet) {
        SelectFont(Font());
        const int w = canvas->TextWidth(QStringLiteral("W"));
        for (TField* f : m_work->Fields()) {
            if (!PrintableField(f)) {
                continue;
            }
            TColumnInfo c;
            // With a W of 9 pixels, a DisplayWidth of 10 gives a column of 90 pixels before the
            // fit.
            c.Width = w * f->DisplayWidth();
            c.Title = f->DisplayName();
            c.FieldName = f->FieldName();
            c.Alignment = c.TitleAlignment = f->Alignment();
            c.WordWrap = WordWrap();
            m_layout.Columns.append(c);
            m_fields.append(f);
            m_cellFonts.append(Font());
            m_titleFonts.append(Font());
        }
    } else {
        TDBGridColumns* columns = m_dbGrid->Columns();
        for (int i = 0; i < columns->Count(); ++i) {
            TColumn* col = columns->Items(i);
            TField* f = col->Field();
            if (!col->Visible() || !PrintableField(f)) {
                continue;
            }
            TColumnInfo c;
            c.Width = col->Width();
            c.Title = col->Title()->Caption();
            c.FieldName = f->FieldName();
            c.Alignment = col->Alignment();
            c.TitleAlignment = col->Title()->Alignment();
            c.WordWrap = WordWrap();
            // Here i counts the grid's own columns, hidden ones included, and not those of the
            // layout. A FixedCols() of 3 repeats the grid's columns 0 and 1.
            c.RepeatOnBar = i < m_dbGrid->FixedCols() - 1;
            m_layout.Columns.append(c);
            m_fields.append(f);
            m_cellFonts.append(col->Font());
            m_titleFonts.append(col->Title()->Font());
        }
    }
    const int p = PrintableWidth();
    m_layout.Fit(m_layout.AutoFitCoef(m_autoFit, p), m_autoFit, p);
    m_notes.clear();
    for (const TField* f : m_fields) {
        m_notes.append(TFieldNote(f));
    }
}

// Fonts are compared by address, which saves setting the same one for cell after cell. Code that
// sets the canvas font in another way must put m_canvasFont back to null, or the next call may
// leave the wrong font in place.
void TBxPrintData::SelectFont(const TFont* Font)
{
    if (Font != m_canvasFont) {
        PageCanvas()->SetFont(Font);
        m_canvasFont = Font;
    }
}

// Heights are remembered by font address for one run; PrepareReport empties the list at its start.
// A font not yet in the list is also selected on the canvas, so callers that draw afterwards must
// select their own.
int TBxPrintData::LineHeight(const TFont* Font)
{
    for (const auto& e : m_lineHeights) {
        if (e.first == Font) return e.second;
    }
    SelectFont(Font);
    TRect r(0, 0, 10000, 10000);
    const int h = PageCanvas()->DrawText(QStringLiteral("Wg"), r, DT_CALCRECT | DT_NOPREFIX);
    m_lineHeights.append({Font, h});
    return h;
}

// Reads the current record once for both RowHeight and PrintRecord, so what is measured is also
// what is drawn. m_recordCounter has to be raised before this call, as it supplies the text of the
// record-number column.
void TBxPrintData::ReadRowTexts()
{
    m_rowTexts.clear();
    for (int i = 0; i < m_layout.Count(); ++i) {
        m_rowTexts.append(m_fields[i] ? GetFieldStr(m_fields[i]) : QString::number(m_recordCounter));
    }
}

// The height of the title row or of the current record's row. A cell that cannot wrap and
// holds one line is one line high, so it needs no measuring.
int TBxPrintData::RowHeight(bool IsData)
{
    int h = IsData ? LineHeight(m_canvasFont ? m_canvasFont : Font()) : 0;
    // Columns of the other bars are measured too, so a cell wrapped to three lines on one bar
    // raises the same record on the others.
    for (int i = 0; i < m_layout.Count(); ++i) {
        const TColumnInfo& c = m_layout.Columns[i];
        const QString& text = IsData ? m_rowTexts[i] : c.Title;
        const TFont* font = IsData ? m_cellFonts[i] : m_titleFonts[i];
        const bool wrap = IsData ? c.WordWrap : m_wordWrapHeader;
        int cell;
        if (text.isEmpty()) {
            cell = 0;
        } else if (!wrap && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
            cell = LineHeight(font);
        } else {
            // The width here is the fitted one, so Fit must have run. Three wrapped lines of 13
            // pixels make 39, and with gaps of 2 the row becomes 43.
            SelectFont(font);
            TRect r(0, 0, c.Width, 0);
            unsigned flags = AlignmentFlags(IsData ? c.Alignment : c.TitleAlignment) | DT_CALCRECT;
            if (wrap) flags |= DT_WORDBREAK;
            cell = PageCanvas()->DrawText(text, r, flags);
        }
        h = qMax(h, cell);
    }
    return h + 2 * m_gapVertical;
}

// -- drawing --

// How much of a left-aligned line starting Room pixels before the paper's right edge can show:
// a start that reaches past the edge (or the whole text). A field of megabytes on one line is
// then recorded, and written to a PDF, as a page's worth of glyphs. Text with right-to-left
// characters is kept whole, as its order on the page is not its order in the string.
static qsizetype ShownLength(const TCanvas* Canvas, const QString& Text, int Room)
{
    constexpr qsizetype shortText = 1024;   // shorter lines are not worth measuring
    if (Text.size() <= shortText) return Text.size();
    for (const QChar c : Text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO || d == QChar::DirRLI)
            return Text.size();
    }
    // Doubling keeps the number of measurements small even for a huge text. If 2048 characters fit
    // into Room and 4096 do not, 4096 are kept: more than can show, but not too few.
    qsizetype n = shortText;
    while (n < Text.size() && Canvas->TextWidth(Text.left(n)) <= Room) n *= 2;
    if (n >= Text.size()) return Text.size();
    // Not between the halves of a pair, nor before the marks that sit on the last character.
    while (n < Text.size() && (Text[n].isLowSurrogate() || Text[n].isMark())) ++n;
    return n;
}

void TBxPrintData::DrawCell(int Column, const QString& Text, const TFont* Font, TAlignment Alignment, bool Wrap,
                            int Height, TCellComment& Cell)
{
    if (Text.isEmpty()) {
        return;
    }
    // A column's place differs from bar to bar, so it is looked up in m_bar; the callers pass only
    // columns that are listed there.
    int boxLeft = 0;
    for (const TBarColumn& b : m_bar) {
        if (b.Index == Column) {
            boxLeft = b.BoxLeft;
            break;
        }
    }
    const int left = PageLeft() + boxLeft + m_gapHorizontal;
    TRect r(left, CurY + m_gapVertical, left + m_layout.Columns[Column].Width, CurY + Height - m_gapVertical);
    SelectFont(Font);
    Cell.Box = r;
    Cell.Align = CellAlign(Alignment);
    Cell.Column = Column;
    // One line drawn as it stands needs no copy: its text record holds it. One cut at the
    // paper's edge keeps its whole value in the note.
    const bool oneLine = !Wrap && !Text.contains(QLatin1Char('\n')) && !Text.contains(QLatin1Char('\r'));
    // Only a single left-aligned line is cut, since its start is the part that shows; the place of
    // right-aligned or centred text depends on its full width. The room ends at the cell's right
    // side or the paper's, whichever comes first.
    const qsizetype shown = oneLine && Alignment == taLeftJustify
        ? ShownLength(PageCanvas(), Text, std::min(r.Right, CurrentPage()->Width) - left)
        : Text.size();
    if (!oneLine || shown < Text.size()) {
        Cell.Text = Text;
        Cell.Cut = shown < Text.size();
    }
    NoteCell(Cell);
    unsigned flags = AlignmentFlags(Alignment);
    if (Wrap) flags |= DT_WORDBREAK;
    PageCanvas()->DrawText(shown < Text.size() ? Text.left(shown) : Text, r, flags);
}

// The column lines of consecutive rows are drawn once for the whole run of rows (on the page's
// change, or when something else comes between): the same lines in far fewer records.
void TBxPrintData::DrawColumnLines(int Height)
{
    if (!m_colLines) {
        return;
    }
    // A run goes on while each row starts where the one before it ended: a row of 17 at 100 sets
    // the bottom to 117, and the next row at 117 moves it to 134. That is why this is called
    // before CurY moves.
    if (m_linesBottom != CurY) {
        FlushColumnLines();
        m_linesTop = CurY;
    }
    m_linesBottom = CurY + Height;
}

void TBxPrintData::FlushColumnLines()
{
    // Row lines at 117 and 134 become the points left 117, right 117, right 134, left 134. The
    // drawing uses m_bar and m_barWidth, so a run has to be flushed before the next bar changes
    // them.
    if (!m_rowLineYs.isEmpty() && PageCanvas()) {
        // The row lines of the run as one line that snakes along the table's edges, where the
        // column lines lie anyway.
        QList<QPoint> points;
        const int left = PageLeft();
        const int right = PageLeft() + m_barWidth;
        for (int i = 0; i < m_rowLineYs.size(); ++i) {
            const bool forward = i % 2 == 0;
            points.append(QPoint(forward ? left : right, m_rowLineYs[i]));
            points.append(QPoint(forward ? right : left, m_rowLineYs[i]));
        }
        PageCanvas()->Polyline(points);
    }
    m_rowLineYs.clear();
    if (m_linesBottom > m_linesTop && PageCanvas()) {
        TCanvas* c = PageCanvas();
        const int x = PageLeft() + m_barWidth;
        c->MoveTo(x, m_linesTop);
        c->LineTo(x, m_linesBottom);
        for (const TBarColumn& b : m_bar) {
            c->MoveTo(PageLeft() + b.BoxLeft, m_linesTop);
            c->LineTo(PageLeft() + b.BoxLeft, m_linesBottom);
        }
    }
    // The value -1 means that no run is open, so the next row starts a new one.
    m_linesTop = m_linesBottom = -1;
}

void TBxPrintData::DrawRowLine()
{
    // Just after a row CurY equals the bottom of the run, so the line can wait for the flush. A
    // line elsewhere, such as the one above the titles of a new page, is drawn at once.
    if (m_rowLines && m_colLines && m_linesBottom == CurY) {
        m_rowLineYs.append(CurY);   // drawn with the run's column lines
    } else if (m_rowLines) {
        PageCanvas()->MoveTo(PageLeft(), CurY);
        PageCanvas()->LineTo(PageLeft() + m_barWidth, CurY);
    }
}

void TBxPrintData::PrintHeaderGrid()
{
    // The first DrawRowLine makes the table's top line at the old CurY, the second the line under
    // the titles at the new one. Clearing m_newPage tells PrepareReport that this page has its
    // titles.
    const int h = RowHeight(false);
    DrawRowLine();
    DrawColumnLines(h);
    if (m_titles) {
        for (const TBarColumn& b : m_bar) {
            const TColumnInfo& c = m_layout.Columns[b.Index];
            TCellComment cell;
            cell.Part = TCellComment::cpTitle;
            DrawCell(b.Index, c.Title, m_titleFonts[b.Index], c.TitleAlignment, m_wordWrapHeader, h, cell);
        }
    }
    CurY += h;
    DrawRowLine();
    m_newPage = false;
}

void TBxPrintData::PrintRecord(int RowHeight)
{
    // The data set must still stand on the record whose texts were read: the drawn text comes from
    // m_rowTexts, but the note takes its value straight from the field.
    DrawColumnLines(RowHeight);
    for (const TBarColumn& b : m_bar) {
        const TColumnInfo& c = m_layout.Columns[b.Index];
        const QString& text = m_rowTexts[b.Index];
        if (text.isEmpty()) {
            continue;
        }
        TCellComment cell;
        cell.Part = TCellComment::cpBody;
        cell.Row = m_tableRow;
        if (const TField* f = m_fields[b.Index]) {
            m_notes[b.Index].Describe(f->Value(), cell);
        } else {
            cell.Kind = TCellComment::ckNumber;
            cell.Raw = m_recordCounter;
        }
        DrawCell(b.Index, text, m_cellFonts[b.Index], c.Alignment, c.WordWrap, RowHeight, cell);
    }
    // Total rows raise the same counter, so a record and a total row of one bar do not share a
    // number.
    ++m_tableRow;
    CurY += RowHeight;
    DrawRowLine();
}

void TBxPrintData::NewPage(bool NewBar)
{
    // The waiting lines belong to the page being left, so they are drawn before the base class
    // starts another.
    FlushColumnLines();
    TBxAutoPrint::NewPage(NewBar);
    m_canvasFont = nullptr;   // the header and footer chose their own fonts
    // DrawRowLine and FlushColumnLines draw with whatever pen the canvas has, so it is set here
    // for each new page.
    TPen pen;
    pen.SetColor(clBtnShadow);
    pen.SetWidth(1);
    PageCanvas()->SetPen(&pen);
    TBrush clear;
    clear.SetStyle(bsClear);
    PageCanvas()->SetBrush(&clear);
    ResetPrintedValues(rtEndPage, QString());
}

// -- groups and totals --

void TBxPrintData::FillGroups()
{
    // Totals may share a group, which is then listed once. The name is written back to the
    // calculation in upper case, so Country and COUNTRY are one group and GroupChanged can compare
    // names exactly.
    m_groups.clear();
    for (int i = 0; i < m_calculations->Count(); ++i) {
        TBxrCalculation* c = m_calculations->Calculations(i)->Calculation();
        if (c->ResetType() != rtEndGroup || c->ResetGroup().isEmpty()) {
            continue;
        }
        c->SetResetGroup(c->ResetGroup().toUpper());
        bool known = false;
        for (const TBxrAGroup& g : m_groups) {
            known = known || g.Name == c->ResetGroup();
        }
        if (!known) {
            m_groups.append({c->ResetGroup(), Variant(), Variant()});
        }
    }
}

// Called in two steps around each record. With First, before printing, it stores the record's
// group values and feeds the record to the calculations, so this must happen once per record.
// Without First, after the data set has moved, it stores the values of the following record and
// tells whether a group has ended.
bool TBxPrintData::UpdateGroupValue(bool First)
{
    bool changed = false;
    for (TBxrAGroup& g : m_groups) {
        const Variant v = m_work->FieldByName(g.Name)->Value();
        if (First) {
            g.Value = v;
        } else {
            g.NextValue = v;
            // Values are compared as text. A null or empty one on either side counts as a break,
            // so two records in a row without a value do not form one group.
            changed = changed || g.Value.isNullOrEmpty() || g.NextValue.isNullOrEmpty() ||
                g.Value.toString() != g.NextValue.toString();
        }
    }
    if (First) {
        const TDataSetList list{m_work};
        for (int i = 0; i < m_calculations->Count(); ++i) {
            TBxrACalculation* calc = m_calculations->Calculations(i);
            calc->CurValue = GetCalculatedValue(&list, calc->FieldName(), QString(), calc->Calculation()->CalcType(),
                                                calc->PrevValue, calc->CurValue, TGetVariableEvent(), &calc->Running);
        }
    }
    return changed;
}

// Gives for one group the answer that UpdateGroupValue(false) gives for all together, from the
// same two values. It holds only between that call and ResetGroupValue, which empties the values
// of the groups that ended. An unknown name gives false.
bool TBxPrintData::GroupChanged(const QString& Name) const
{
    for (const TBxrAGroup& g : m_groups) {
        if (g.Name == Name) {
            return g.Value.isNullOrEmpty() || g.NextValue.isNullOrEmpty() ||
                g.Value.toString() != g.NextValue.toString();
        }
    }
    return false;
}

// A group total prints at every break of its group, also when it equals the total printed
// before; at the end of the data every total prints.
bool TBxPrintData::PrintsTotal(const TBxrACalculation* Calc, bool AtEnd) const
{
    // When Italy is followed by Spain, a total that resets on COUNTRY prints, while one that
    // resets at the end of the report waits for AtEnd.
    const TBxrCalculation* c = Calc->Calculation();
    return AtEnd || (c->ResetType() == rtEndGroup && !c->ResetGroup().isEmpty() && GroupChanged(c->ResetGroup()));
}

QString TBxPrintData::TotalText(const TBxrACalculation* Calc, int Column) const
{
    // Take the caption "Sum: " and the value 150. With both in column 2 that cell reads "Sum:
    // 150"; with the caption in column 1 and the value in column 2 each has its own cell. Other
    // columns get an empty text.
    if (Calc->FieldColNum() == Column) {
        const QString value = GetValueStr(Calc->CurValue, QString());
        return Calc->CaptionColNum() == Column ? Calc->Caption() + value : value;
    }
    return Calc->CaptionColNum() == Column ? Calc->Caption() : QString();
}

// Measures the row that PrintGroups is about to draw, so both need the same AtEnd and unchanged
// totals. Without calculations the result is 0 and no row is made. Otherwise the row is at least
// one line high, even on a bar that shows none of the totals.
int TBxPrintData::GetGroupsMaxSize(bool AtEnd)
{
    if (m_calculations->Count() == 0) {
        return 0;
    }
    int h = LineHeight(Font());
    for (const TBarColumn& b : m_bar) {
        for (int i = 0; i < m_calculations->Count(); ++i) {
            const TBxrACalculation* calc = m_calculations->Calculations(i);
            const QString text = TotalText(calc, b.Index);
            if (text.isEmpty() || !PrintsTotal(calc, AtEnd)) {
                continue;
            }
            SelectFont(calc->Font());
            TRect r(0, 0, m_layout.Columns[b.Index].Width, 0);
            unsigned flags = AlignmentFlags(calc->Alignment()) | DT_CALCRECT;
            if (calc->WordWrap()) flags |= DT_WORDBREAK;
            h = qMax(h, PageCanvas()->DrawText(text, r, flags));
        }
    }
    return h + 2 * m_gapVertical;
}

void TBxPrintData::PrintGroups(bool AtEnd, int RowHeight)
{
    if (m_calculations->Count() == 0) {
        return;
    }
    DrawColumnLines(RowHeight);
    for (const TBarColumn& b : m_bar) {
        for (int i = 0; i < m_calculations->Count(); ++i) {
            TBxrACalculation* calc = m_calculations->Calculations(i);
            const QString text = TotalText(calc, b.Index);
            if ((calc->FieldColNum() != b.Index && calc->CaptionColNum() != b.Index) || !PrintsTotal(calc, AtEnd)) {
                continue;
            }
            TCellComment cell;
            cell.Part = TCellComment::cpTotal;
            cell.Row = m_tableRow;
            // A total alone in its cell is a number (the running values are kept as texts).
            const bool valueOnly = calc->FieldColNum() == b.Index && calc->CaptionColNum() != b.Index;
            // A numeric value is taken as it is, any other is parsed from its text. Where that
            // fails, or gives an infinity or NaN, the cell stays a plain text.
            double raw = 0;
            if (valueOnly && calc->CurValue.type() == VarType::DateTime) {
                cell.Kind = TCellComment::ckDateTime;
                cell.Raw = calc->CurValue.toDouble();
            } else if (valueOnly &&
                       (calc->CurValue.isNumeric() ? (raw = calc->CurValue.toDouble(), true)
                                                   : TryStrToFloat(calc->CurValue.toString(), raw)) &&
                       std::isfinite(raw)) {
                cell.Kind = TCellComment::ckNumber;
                cell.Raw = raw;
            }
            DrawCell(b.Index, text, calc->Font(), calc->Alignment(), calc->WordWrap(), RowHeight, cell);
            // The total just printed becomes the previous value handed to the next calculation,
            // unless a reset clears it first.
            if (calc->FieldColNum() == b.Index) {
                calc->PrevValue = calc->CurValue;
            }
        }
    }
    ++m_tableRow;
    CurY += RowHeight;
    DrawRowLine();
    ResetPrintedValues(rtEndGroup, QString());
}

void TBxPrintData::ResetGroupValue()
{
    // A cleared group value would count as changed, so the names are gathered while the compared
    // values still stand.
    QStringList changed;
    for (const TBxrAGroup& g : m_groups) {
        if (GroupChanged(g.Name)) {
            changed.append(g.Name);
        }
    }
    for (const QString& name : changed) {
        ResetPrintedValues(rtEndGroup, name);
    }
}

// The end of the report clears every group and every total. Otherwise only totals with this reset
// type and group are cleared: a break of COUNTRY leaves the grand total of the report running.
void TBxPrintData::ResetPrintedValues(TResetType ResetType, const QString& GroupName)
{
    for (TBxrAGroup& g : m_groups) {
        if (ResetType == rtEndReport || (ResetType == rtEndGroup && g.Name == GroupName)) {
            g.Value = Variant();
            g.NextValue = Variant();
        }
    }
    for (int i = 0; i < m_calculations->Count(); ++i) {
        TBxrACalculation* calc = m_calculations->Calculations(i);
        const TBxrCalculation* c = calc->Calculation();
        if (ResetType == rtEndReport ||
            (c->ResetType() == ResetType && c->ResetGroup().compare(GroupName, Qt::CaseInsensitive) == 0)) {
            calc->CurValue = Variant();
            calc->PrevValue = Variant();
        }
    }
}

// -- the document --

void TBxPrintData::PrepareReport()
{
    TBxAutoPrint::PrepareReport();
    m_work = WorkDataSet();
    if (!m_work || !m_work->Active()) {
        FreePages();   // no data: an empty document, not the last one
        return;
    }
    TDataSet* ds = m_work;
    const bool fromGrid = Source() == csDBGrid;
    // A data set without a grid has no options to ask, so titles and both kinds of lines are on.
    const TDBGridOptions options = fromGrid ? m_dbGrid->Options() : TDBGridOptions(dgTitles | dgColLines | dgRowLines);
    m_titles = options.testFlag(dgTitles);
    m_colLines = options.testFlag(dgColLines);
    m_rowLines = options.testFlag(dgRowLines);
    QList<TBookmark> selected;
    const bool selectedOnly = m_selectedRecord && fromGrid;
    // The bookmarks are collected once and followed again for each bar. With no row selected the
    // list is empty, atEnd is true from the start and no record is printed.
    if (selectedOnly) {
        TBookmarkList* rows = m_dbGrid->SelectedRows();
        for (int i = 0; i < rows->Count(); ++i) {
            selected.append(rows->Items(i));
        }
    }

    // The cursor runs through the data for every bar, and linked controls would follow each move.
    // Both ways out, normal and by exception, have to enable them again.
    ds->DisableControls();
    TBookmark mark;
    try {
        // A font may have changed since the last run while keeping its address, so nothing
        // remembered about fonts is carried over.
        m_lineHeights.clear();
        m_canvasFont = nullptr;
        m_linesTop = m_linesBottom = -1;
        BeginDoc();
        NewPage(false);
        FillColumnInfo();
        m_recordCounter = 0;
        m_firstColumn = 0;
        m_lastColumn = m_layout.Count() - 1;
        // Printing moves the cursor, so the record it stood on is marked here and returned to
        // after the last bar.
        mark = ds->GetBookmark();
        FillGroups();
        bool furtherBar = m_layout.Count() > 0;
        // Each bar is a pass of its own over the records, so a table of three bars reads the data
        // three times. As MaxColumn returns at least m_firstColumn, each pass gets further and the
        // loop ends.
        while (furtherBar) {
            m_recordCounter = 0;
            m_tableRow = 0;
            const int p = PrintableWidth();
            m_lastColumn = m_layout.MaxColumn(m_firstColumn, p);
            furtherBar = m_lastColumn < m_layout.Count() - 1;
            // Each repeated column counts once per bar, so the lines end at the bar's last column.
            m_barWidth = qMin(p, m_layout.TableWidth(m_firstColumn, m_lastColumn));
            m_bar = m_layout.BarColumns(m_firstColumn, m_lastColumn);
            // The pass for the bar before has left its sums behind; each bar counts them anew.
            ResetPrintedValues(rtEndReport, QString());
            ds->First();
            int nextSelected = 0;
            if (selectedOnly && !selected.isEmpty()) {
                ds->GotoBookmark(selected[nextSelected++]);
            }
            PrintStrings(Header(), HeaderFont(), false, false);
            bool atEnd = selectedOnly ? selected.isEmpty() : ds->Eof();
            while (!atEnd && !ProgressCanceled()) {
                ++m_recordCounter;
                if (m_newPage) {
                    PrintHeaderGrid();
                }
                UpdateGroupValue(true);
                ReadRowTexts();
                const int h = RowHeight(true);
                // A record that would reach BottomY goes whole to a new page, below a fresh title
                // row. The test is made once, so a record taller than a page is still printed.
                if (CurY + h >= BottomY) {
                    NewPage(false);
                    PrintHeaderGrid();
                }
                PrintRecord(h);
                if (selectedOnly) {
                    atEnd = nextSelected >= selected.size();
                    if (!atEnd) {
                        ds->GotoBookmark(selected[nextSelected++]);
                    }
                } else {
                    ds->Next();
                    atEnd = ds->Eof();
                }
                // UpdateGroupValue stands first so that it also runs at the end of the data;
                // behind atEnd it would be skipped there, and the groups would keep old next
                // values.
                if (UpdateGroupValue(false) || atEnd) {
                    const int g = GetGroupsMaxSize(atEnd);
                    if (g > 0 && CurY + g >= BottomY) {
                        NewPage(false);
                        PrintHeaderGrid();
                    }
                    PrintGroups(atEnd, g);
                    // The reset comes after the printing, because PrintsTotal and TotalText still
                    // need the values of the group that has ended.
                    ResetGroupValue();
                }
            }
            if (m_newPage && !ProgressCanceled()) {
                PrintHeaderGrid();   // a data set without records still shows its column titles
            }
            FlushColumnLines();
            PrintOnceOnlyFooter();
            if (furtherBar) {
                m_firstColumn = m_lastColumn + 1;
                NewPage(true);
            }
        }
        // The marked record may be gone by now, so the bookmark is checked before the jump.
        if (mark && ds->BookmarkValid(mark)) {
            ds->GotoBookmark(mark);
        }
        ds->FreeBookmark(mark);
        EndDoc();
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    SetCurPage(0);
    SetCurBar(0);
}

namespace {
// The comma expression turns the call into an initial value, so the class is registered during
// static initialization, before a stored form can ask for it by name.
const bool registered = (RegisterClass<TBxPrintData>(), true);
}

}   // namespace Bxr
