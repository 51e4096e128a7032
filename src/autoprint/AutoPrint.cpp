/*
 * Turns header and footer lines written in the macro language into text, alignment, rules and
 * pictures on the page canvas. A line goes from PrintStrings through EvaluateMacro, which expands
 * it and tells whether it belongs to the current call, then to DrawText and PrintBevel. The same
 * routine measures and draws, so a caller can reserve a height before anything appears. NewPage
 * uses this to place the page footer and shorten the page, and PrintOnceOnlyFooter to decide on a
 * page break. The layout cursor CurY and the limit BottomY are the state these steps share, so
 * their order matters.
 */
#include "autoprint/AutoPrint.h"

#include "autoprint/AutoPrintTexts.h"
#include "platform/core/FormatSettings.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Picture.h"
#include "resources/TextTable.h"

#include <QFileInfo>
#include <atomic>

namespace Bxr {

unsigned AlignmentFlags(TAlignment alignment)
{
    // DT_NOPREFIX keeps an ampersand in the text as a plain character instead of an underline
    // mark.
    const unsigned base = DT_NOPREFIX | DT_EXPANDTABS;
    switch (alignment) {
    case taRightJustify: return base | DT_RIGHT;
    case taCenter: return base | DT_CENTER;
    case taLeftJustify: break;
    }
    return base | DT_LEFT;
}

TBxAutoPrint::TBxAutoPrint(TComponent* owner)
    : TBxPrintComponent(owner), m_header(new TStringList(this)), m_headerFont(new TFont(this)),
      m_footer(new TStringList(this)), m_footerFont(new TFont(this))
{
    m_header->SetList(DefaultHeader());
    m_footer->SetList(DefaultFooter(GetLanguageShift()));
}

QStringList TBxAutoPrint::DefaultHeader()
{
    // The first line prints on each page, left aligned, with date and time above a bottom rule.
    // The second has no %A and so counts as once-only: NewPage passes over it.
    return {QStringLiteral("%A%L%DT%FB"), QStringLiteral(" ")};
}

QStringList TBxAutoPrint::DefaultFooter(int Shift)
{
    // The N after %P and %B has no meaning of its own: any modifier but C gives the current number
    // and is consumed, so "%PN/" prints "3/" on the third page.
    return {QStringLiteral("%A%R") + GetString(Shift, sBxrPageNoLabel) + QStringLiteral("%PN/") +
            GetString(Shift, sBxrBarNoLabel) + QStringLiteral("%BN")};
}

TBxAutoPrint::~TBxAutoPrint() = default;

void TBxAutoPrint::PrepareReport()
{
    // One counter serves all components of the process, and it is atomic so that preparations on
    // several threads still draw different numbers. The first table gets 1; 0 is the value before
    // any preparation.
    static std::atomic<quint32> lastTable{0};
    TBxPrintComponent::PrepareReport();
    m_table = ++lastTable;
}

TCellComment::TAlign TBxAutoPrint::CellAlign(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify: return TCellComment::caRight;
    case taCenter: return TCellComment::caCenter;
    case taLeftJustify: break;
    }
    return TCellComment::caLeft;
}

void TBxAutoPrint::NoteCell(TCellComment& Cell)
{
    // Stamps the table number on the note and writes it to the canvas as a comment. Callers do
    // this before drawing the text the note describes. The member buffer is handed over again for
    // each cell.
    Cell.Table = m_table;
    Cell.EncodeInto(m_note);
    PageCanvas()->Comment(m_note);
}

void TBxAutoPrint::SetHeader(TStrings* v)
{
    if (v) m_header->Assign(v);
}
void TBxAutoPrint::SetHeaderFont(TFont* v)
{
    if (v) m_headerFont->Assign(v);
}
void TBxAutoPrint::SetFooter(TStrings* v)
{
    if (v) m_footer->Assign(v);
}
void TBxAutoPrint::SetFooterFont(TFont* v)
{
    if (v) m_footerFont->Assign(v);
}

// -- macro character --

QString TBxAutoPrint::RewriteMacroLine(const QString& line, QChar from, QChar to)
{
    // Walks the line in the same steps as EvaluateMacro, so both must agree on how many characters
    // a macro takes. From "%" to "#", the line "%A100#%%" becomes "#A100##%": the macro gets its
    // new start, the plain "#" is doubled and the doubled "%" becomes single.
    if (from == to) {
        return line;
    }
    QString out;
    const int n = int(line.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (c != from) {
            out += c;
            if (c == to) {
                out += to;   // a plain new character must stay plain
            }
            continue;
        }
        if (i + 1 >= n) {
            out += to;   // a macro character at the end is dropped either way
            continue;
        }
        const QChar letter = line[i + 1];
        if (letter == from) {
            out += from;   // "%%" was a literal old character, which is plain now
            ++i;
            continue;
        }
        // The macro letter and, for the three-character macros, its modifier are consumed as
        // they stand; after %I the rest of the line is the picture's file name.
        out += to;
        // An unknown letter is copied too. If it happens to be the new character, "%#" becomes
        // "##", which still prints "#".
        out += letter;
        i += 1;
        const char l = letter.toLatin1();
        // These letters take a modifier whatever it is, while D takes one only when it is T.
        // Copying it here keeps it from being read as the start of another macro.
        if (l == 'P' || l == 'B' || l == 'F' || l == 'I' ||
            (l == 'D' && i + 1 < n && line[i + 1] == QLatin1Char('T'))) {
            if (i + 1 < n) {
                out += line[i + 1];
                ++i;
            }
        }
        if (l == 'I') {
            out += line.mid(i + 1);
            break;
        }
    }
    return out;
}

void TBxAutoPrint::SetMacroChar(QChar C)
{
    if (C == m_macroChar || C.isNull()) {
        return;
    }
    // The lines are rewritten while m_macroChar still holds the old character, which is the one
    // they are written in. Setting the member first would make each rewrite a no-op.
    for (TStrings* lines : {m_header, m_footer}) {
        QStringList list = lines->List();
        for (QString& s : list) {
            s = RewriteMacroLine(s, m_macroChar, C);
        }
        lines->SetList(list);
    }
    m_macroChar = C;
}

void TBxAutoPrint::SetMacroCharText(const QString& v)
{
    if (IsLoading()) {
        // A stored component holds its lines as written for its stored character.
        if (!v.isEmpty()) m_macroChar = v[0];
        return;
    }
    // Outside loading the existing lines are converted as well. Only the first character counts,
    // and an empty text changes nothing.
    if (!v.isEmpty()) SetMacroChar(v[0]);
}

// -- macros --

bool TBxAutoPrint::EvaluateMacro(QString& S, TAlignment& Alignment, TBevels& Bevels, QString& ImageName,
                                 TImageAlign& ImageAlign, bool EveryPage) const
{
    // A line is once-only until %A says otherwise. When it holds both %A and %O, the last one
    // wins.
    bool result = !EveryPage;
    Alignment = taLeftJustify;
    Bevels = bvNone;
    const QString src = S;
    const int n = int(src.size());
    QString out;
    int i = 0;
    while (i < n) {
        const QChar c = src[i];
        if (c != m_macroChar) {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= n) {
            ++i;
            continue;
        }
        const QChar letter = src[i + 1];
        // A null character stands for a missing modifier, so the comparisons below simply fail at
        // the end of the line.
        const QChar modifier = i + 2 < n ? src[i + 2] : QChar();
        if (letter == m_macroChar) {
            out += m_macroChar;
            i += 2;
            continue;
        }
        switch (letter.toLatin1()) {
        case 'A':
            result = EveryPage;
            i += 2;
            break;
        case 'O':
            result = !EveryPage;
            i += 2;
            break;
        case 'L':
            Alignment = taLeftJustify;
            i += 2;
            break;
        case 'R':
            Alignment = taRightJustify;
            i += 2;
            break;
        case 'C':
            Alignment = taCenter;
            i += 2;
            break;
        case 'D':
            if (modifier == QLatin1Char('T')) {
                out += DateTimeToStr(Now());
                i += 3;
            } else {
                out += DateToStr(Now());
                i += 2;
            }
            break;
        case 'T':
            out += TimeToStr(Now());
            i += 2;
            break;
        case 'P':
            // Reading a total is reported to the base class before the value is fetched; the
            // current page number needs no such notice.
            if (modifier == QLatin1Char('C')) {
                NotePageCountRead();
            }
            // CurPage() counts from zero, hence the added one: 0 prints as 1.
            out += QString::number(modifier == QLatin1Char('C') ? GetNumPages() : CurPage() + 1);
            i += 3;
            break;
        case 'B':
            if (modifier == QLatin1Char('C')) {
                NotePageCountRead();
            }
            out += QString::number(modifier == QLatin1Char('C') ? GetNumBars() : CurBar() + 1);
            i += 3;
            break;
        case 'F':
            switch (modifier.toLatin1()) {
            case 'T': Bevels = bvTopLine; break;
            case 'B': Bevels = bvBottomLine; break;
            case 'L': Bevels = bvLeftLine; break;
            case 'R': Bevels = bvRightLine; break;
            case 'C': Bevels = bvHCenterLine; break;
            case 'S': Bevels = bvVCenterLine; break;
            case 'F': Bevels = bvFrame; break;
            default: break;
            }
            i += 3;
            break;
        case 'I':
            // The name is taken raw to the end of the line. The scan then goes on, so the name
            // also ends up in S, but PrintStrings draws no text once a picture name is set.
            ImageName = src.mid(i + 3).trimmed();
            switch (modifier.toLatin1()) {
            case 'T': ImageAlign = iaTopPage; break;
            case 'B': ImageAlign = iaBottomPage; break;
            case 'P': ImageAlign = iaWholePage; break;
            default: break;
            }
            i += 3;
            break;
        default:
            // Not a macro: the character after the macro character is ordinary text.
            i += 1;
            break;
        }
    }
    S = out;
    return result;
}

// -- drawing --

int TBxAutoPrint::PrintStrings(const TStrings* Lines, const TFont* Font, bool CalcOnly, bool EveryPage)
{
    TCanvas* canvas = PageCanvas();
    TRect r(m_pageLeft, CurY, m_pageRight, BottomY);
    int total = 0;
    canvas->SetFont(Font);
    QString imageName;
    TImageAlign imageAlign = iaWholePage;
    for (int i = 0; i < Lines->Count(); ++i) {
        QString s = Lines->Strings(i);
        TAlignment alignment = taLeftJustify;
        TBevels bevels = bvNone;
        // Only a line that prints in this call brings its picture: an every-page picture is
        // not drawn again by the once-only lines.
        QString lineImage = imageName;
        TImageAlign lineAlign = imageAlign;
        if (!EvaluateMacro(s, alignment, bevels, lineImage, lineAlign, EveryPage)) {
            continue;
        }
        imageName = lineImage;
        imageAlign = lineAlign;
        // A line made only of macros, such as "%A%FB", expands to nothing; the space gives
        // DrawText something to measure, so the rule gets a line's height.
        if (s.isEmpty()) {
            s = QStringLiteral(" ");
        }
        if (!imageName.isEmpty()) {
            continue;   // the lines after a picture are not drawn
        }
        r = TRect(m_pageLeft, CurY + total, m_pageRight, BottomY);
        unsigned flags = AlignmentFlags(alignment);
        if (m_wordWrap) flags |= DT_WORDBREAK;
        if (CalcOnly) flags |= DT_CALCRECT;
        // Blank lines are still drawn and take up room, but leave no note.
        if (!CalcOnly && !s.trimmed().isEmpty()) {
            TRect measured = r;
            TCellComment line;
            line.Part = Lines == m_footer ? (EveryPage ? TCellComment::cpPageFooter : TCellComment::cpFooter)
                                          : (EveryPage ? TCellComment::cpPageHeader : TCellComment::cpHeader);
            line.Row = i;
            line.Align = CellAlign(alignment);
            // The text is measured into a copy of the rectangle first, because the note needs the
            // real height before the drawing call, and r must stay intact for that call.
            line.Box = TRect(r.Left, r.Top, r.Right, r.Top + canvas->DrawText(s, measured, flags | DT_CALCRECT));
            line.Text = s;
            NoteCell(line);
        }
        TRect box = r;
        const int h = canvas->DrawText(s, box, flags);
        BandHeight = h;
        if (!CalcOnly) {
            PrintBevel(bevels, r.Left, r.Top, r.Right, r.Top + h);
        }
        total += h;
    }
    if (!imageName.isEmpty() && QFileInfo::exists(imageName)) {
        TPicture picture;
        picture.LoadFromFile(imageName);
        // A top or bottom picture makes the block at least as tall as itself: text of 30 with a
        // picture of 50 gives 50. A whole-page picture lies behind the layout and takes no room.
        // This also runs when measuring, so the reserved height matches the drawn one.
        if (imageAlign != iaWholePage) {
            total = qMax(total, picture.Height());
        }
        if (!CalcOnly && picture.Graphic()) {
            TRect dest(m_pageLeft, m_pageTop, m_pageRight, BottomY);
            if (imageAlign == iaTopPage) {
                dest.Bottom = m_pageTop + total;
            } else if (imageAlign == iaBottomPage) {
                dest.Top = m_pageBottomEdge - total;
            }
            canvas->StretchDraw(dest, picture.Graphic());
        }
    }
    if (!CalcOnly) {
        CurY += total;
    }
    return total;
}

void TBxAutoPrint::PrintBevel(TBevels Bevels, int X1, int Y1, int X2, int Y2)
{
    TCanvas* c = PageCanvas();
    switch (Bevels) {
    case bvNone: break;
    case bvTopLine:
        c->MoveTo(X1, Y1);
        c->LineTo(X2, Y1);
        break;
    case bvBottomLine:
        c->MoveTo(X1, Y2);
        c->LineTo(X2, Y2);
        break;
    case bvLeftLine:
        c->MoveTo(X1, Y1);
        c->LineTo(X1, Y2);
        break;
    case bvRightLine:
        c->MoveTo(X2, Y1);
        c->LineTo(X2, Y2);
        break;
    case bvHCenterLine:
        c->MoveTo(X1, (Y1 + Y2) / 2);
        c->LineTo(X2, (Y1 + Y2) / 2);
        break;
    case bvVCenterLine:
        c->MoveTo((X1 + X2) / 2, Y1);
        c->LineTo((X1 + X2) / 2, Y2);
        break;
    case bvFrame: {
        // The frame is drawn after the text, so a filled brush would cover it.
        TBrush clear;
        clear.SetStyle(bsClear);
        c->SetBrush(&clear);
        c->Rectangle(X1, Y1, X2, Y2);
        break;
    }
    }
}

void TBxAutoPrint::NewPage(bool NewBar)
{
    // The base step comes first because the margins below are read from the page that is then
    // current.
    TBxPrintComponent::NewPage(NewBar);
    const TPageInfo* page = CurrentPage();
    m_pageLeft = page->OffsetLeft;
    m_pageRight = page->Width - page->OffsetRight;
    m_pageTop = page->OffsetTop;
    m_pageBottomEdge = page->Height - page->OffsetBottom;
    m_newPage = true;
    PrintStrings(m_header, m_headerFont, false, true);
    // The header has moved CurY to where the table starts. That position is kept while the cursor
    // goes down to draw the footer, and is restored at the end.
    const int y = CurY;
    const int h = PrintStrings(m_footer, m_footerFont, true, true);
    BandHeight = h;
    CurY = BottomY - h;
    PrintStrings(m_footer, m_footerFont, false, true);
    // Lowered only after the footer is drawn, since PrintStrings uses BottomY as the lower edge of
    // its rectangles. With BottomY at 1000 and a footer of 20, the footer starts at 980 and the
    // table must end there.
    BottomY -= h;
    CurY = y;
}

void TBxAutoPrint::PrintOnceOnlyFooter()
{
    const int h = PrintStrings(Footer(), FooterFont(), true, false);
    BandHeight = h;
    // An exact fit also breaks the page: 960 + 20 against a limit of 980 starts a new one. NewPage
    // resets CurY and BottomY, so the drawing below follows the new page.
    if (CurY + h >= BottomY) {
        NewPage(false);
    }
    PrintStrings(Footer(), FooterFont(), false, false);
}

}   // namespace Bxr
