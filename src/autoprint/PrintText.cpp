#include "autoprint/PrintText.h"

#include "platform/component/ClassRegistry.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileRead.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "print/Progress.h"

#include <QFile>
#include <QStringDecoder>

namespace Bxr {

namespace {
TTextFileDialogProc& dialogProc()
{
    static TTextFileDialogProc proc;
    return proc;
}

// Tabs become blanks up to the next multiple of eight characters, so that a line measures
// and cuts into bars as it is drawn.
QString ExpandTabs(const QString& s)
{
    if (!s.contains(QLatin1Char('\t'))) {
        return s;
    }
    QString out;
    for (QChar c : s) {
        if (c == QLatin1Char('\t')) {
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        } else {
            out += c;
        }
    }
    return out;
}
}   // namespace

void SetTextFileDialogProc(TTextFileDialogProc Proc)
{
    dialogProc() = std::move(Proc);
}

TBxPrintText::TBxPrintText(TComponent* owner) : TBxAutoPrint(owner) {}

int TBxPrintText::AnsiCodePage() const
{
    const int shift = GetLanguageShift();
    return shift == lnRussian || shift == lnUkrainian ? 1251 : 1252;
}

int TBxPrintText::OemCodePage() const
{
    switch (GetLanguageShift()) {
    case lnRussian:
    case lnUkrainian: return 866;
    case lnGerman:
    case lnFrench: return 850;
    default: return 437;
    }
}

QString TBxPrintText::DecodeText(const QByteArray& bytes) const
{
    if (m_codePage == cpANSI) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError()) {
            return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
        }
    }
    return DecodeCodePage(bytes, m_codePage == cpASCII ? OemCodePage() : AnsiCodePage());
}

int TBxPrintText::GetStartChar(const QString& S, int Offset)
{
    if (WordWrap()) {
        return 0;
    }
    const QList<int> advances = PageCanvas()->CharAdvances(S);
    int w = 0;
    for (int n = 0; n < advances.size(); ++n) {
        if (w >= Offset) {
            return n;
        }
        w += advances[n];
    }
    return int(S.size());
}

// The text's font, and a little room under the page header (its rule, if any, would touch the
// first line).
void TBxPrintText::StartPage()
{
    m_newPage = false;
    PageCanvas()->SetFont(Font());
    if (CurY > PageTop()) {
        CurY += 2;
    }
}

// The text is printed as it stands: "&" is no prefix character, tabs are expanded.
int TBxPrintText::PrintLine(const QString& S)
{
    const QString s = S.isEmpty() ? QStringLiteral(" ") : S;
    TRect r(PageLeft(), CurY, PageRight(), BottomY);
    unsigned flags = DT_NOPREFIX;
    if (WordWrap()) flags |= DT_WORDBREAK | DT_EDITCONTROL;   // no word is cut off at the margin
    const int h = PageCanvas()->DrawText(s, r, flags);
    CurY += h;
    return h;
}

void TBxPrintText::PrepareReport()
{
    TBxAutoPrint::PrepareReport();
    if (m_fileName.isEmpty()) {
        if (!dialogProc()) {
            throw EBxPrintError(
                QStringLiteral("No text file to print: FileName is empty and no file dialog is available"));
        }
        m_fileName = dialogProc()(this);
        if (m_fileName.isEmpty()) {
            FreePages();   // cancelled: no document
            return;
        }
    }
    QByteArray bytes;
    QString why;
    if (!ReadRegularFile(m_fileName, kMaxNamedFileSize, bytes, why)) {
        throw EBxPrintError(QStringLiteral("Cannot open file \"%1\". %2").arg(m_fileName, why));
    }
    QStringList lines = DecodeText(bytes).split(QLatin1Char('\n'));
    bytes.clear();
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();   // the end of the last line, not an empty line after it
    }
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        line = ExpandTabs(line);
    }

    SetCurPage(-1);
    SetCurBar(0);
    BeginDoc();
    NewPage(false);
    bool furtherBar = true;
    while (furtherBar) {
        int widest = 0;
        furtherBar = false;
        int pageTop = -1;   // the cursor below the page header; a page with nothing on it yet
        for (int row = 0; row < lines.size(); ++row) {
            const QString& line = lines[row];
            if (ProgressCanceled()) {
                break;
            }
            if (m_newPage) {
                StartPage();
                pageTop = CurY;
            }
            const int p = PrintableWidth();
            QString s = line.mid(GetStartChar(line, p * CurBar()));
            const int w = PageCanvas()->TextWidth(s);
            if (w > widest) {
                widest = w;
                if (widest > p) {
                    furtherBar = !WordWrap();
                }
            }
            // A line that does not fit above the footer goes whole to the next page, unless
            // the page holds nothing yet (a line taller than a page is cut there).
            TRect box(PageLeft(), 0, PageRight(), 0);
            unsigned flags = DT_NOPREFIX | DT_CALCRECT;
            if (WordWrap()) flags |= DT_WORDBREAK | DT_EDITCONTROL;   // no word is cut off at the margin
            const int h = PageCanvas()->DrawText(s.isEmpty() ? QStringLiteral(" ") : s, box, flags);
            if (CurY + h > BottomY && CurY > pageTop) {
                NewPage(false);
                StartPage();
                pageTop = CurY;
            }
            if (!s.trimmed().isEmpty()) {
                // The table of the text: one line to a row, whole; the text is drawn from the
                // line's left edge to its end.
                TCellComment cell;
                cell.Part = TCellComment::cpBody;
                cell.Row = row;
                cell.Box = TRect(PageLeft(), CurY, WordWrap() ? PageRight() : PageLeft() + qMax(p, w), CurY + h);
                cell.Text = line;
                NoteCell(cell);
            }
            PrintLine(s);
        }
        if (furtherBar) {
            NewPage(true);
        }
    }
    EndDoc();
    SetCurPage(0);
    SetCurBar(0);
}

namespace {
const bool registered = (RegisterClass<TBxPrintText>(), true);
}

}   // namespace Bxr
