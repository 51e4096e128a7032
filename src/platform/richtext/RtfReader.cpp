/*
 * Reads an RTF document into a QTextDocument from the tokens of TRtfTokenizer. Braces push and pop
 * a TState on m_stack, words change its top entry or switch its destination, and text goes through
 * two buffers: m_bytes gathers bytes of one code page until FlushBytes decodes them, m_run gathers
 * characters of one format until FlushRun inserts them. Whatever changes the state must flush
 * m_bytes first, since the bytes take the format in force when they are decoded. Paragraph formats
 * are set when a paragraph ends. Lengths, group depth, tab stops and colours are capped.
 */
#include "platform/richtext/RtfReader.h"

#include "platform/core/CodePage.h"
#include "platform/richtext/RichTextError.h"
#include "platform/richtext/RtfTokenizer.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace Bxr {

namespace {
constexpr int kMaxDepth = 256;   // deeper groups are skipped whole
constexpr int kMaxTwips = 31680;   // 22 inches: indents, spacing and tab stops are clamped
constexpr int kMaxHalfPoints = 3276;   // 1638 points
constexpr int kMaxTabs = 64;
constexpr int kMaxColors = 4096;
constexpr int kMaxFontNameLength = 256;
constexpr int kMaxSkipCount = 16;   // \uc

enum class TDest { Text, FontTable, ColorTable, Skip, UnicodeAlternate };

enum class TKw {
    Par,
    Line,
    Tab,
    Cell,
    Row,
    Pard,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Font,
    ForeColor,
    BackColor,
    Highlight,
    Hidden,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    Super,
    Sub,
    NoSuperSub,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    TabStop,
    TabRight,
    TabCenter,
    TabDecimal,
    LineSpacing,
    LineMultiple,
    Unicode,
    UnicodeSkip,
    AnsiCodePage,
    Ansi,
    Mac,
    Pc,
    Pca,
    DefaultFont,
    DefaultTab,
    FontTable,
    ColorTable,
    SkipDest,
    UnicodeAlternate,
    UnicodeText,
    Red,
    Green,
    Blue,
    Charset,
    FontCodePage,
    Pitch,
    FamilyNil,
    FamilyRoman,
    FamilySwiss,
    FamilyModern,
    FamilyScript,
    FamilyDecor,
    FamilyTech,
    Char,
};

struct TKeyword {
    TKw Kw;
    char16_t Char = 0;   // TKw::Char: the character the word stands for
};

// Looked up for every control word that the parser handles. The keys are views of string literals,
// which live as long as the program. \sect and \page count as plain paragraph ends. A word mapped
// to SkipDest silences the rest of its group, so a formatting word must not be listed that way.
const std::unordered_map<std::string_view, TKeyword>& Keywords()
{
    static const std::unordered_map<std::string_view, TKeyword> table = {
        {"par", {TKw::Par}},
        {"sect", {TKw::Par}},
        {"page", {TKw::Par}},
        {"line", {TKw::Line}},
        {"tab", {TKw::Tab}},
        {"cell", {TKw::Cell}},
        {"nestcell", {TKw::Cell}},
        {"row", {TKw::Row}},
        {"nestrow", {TKw::Row}},
        {"pard", {TKw::Pard}},
        {"plain", {TKw::Plain}},
        {"b", {TKw::Bold}},
        {"i", {TKw::Italic}},
        {"ul", {TKw::Underline}},
        {"uld", {TKw::Underline}},
        {"uldb", {TKw::Underline}},
        {"ulw", {TKw::Underline}},
        {"uldash", {TKw::Underline}},
        {"uldashd", {TKw::Underline}},
        {"uldashdd", {TKw::Underline}},
        {"ulwave", {TKw::Underline}},
        {"ulth", {TKw::Underline}},
        {"ulnone", {TKw::UnderlineNone}},
        {"strike", {TKw::Strike}},
        {"striked", {TKw::Strike}},
        {"fs", {TKw::FontSize}},
        {"f", {TKw::Font}},
        {"cf", {TKw::ForeColor}},
        {"cb", {TKw::BackColor}},
        {"highlight", {TKw::Highlight}},
        {"v", {TKw::Hidden}},
        {"super", {TKw::Super}},
        {"sub", {TKw::Sub}},
        {"nosupersub", {TKw::NoSuperSub}},
        {"ql", {TKw::AlignLeft}},
        {"qc", {TKw::AlignCenter}},
        {"qr", {TKw::AlignRight}},
        {"qj", {TKw::AlignJustify}},
        {"li", {TKw::LeftIndent}},
        {"lin", {TKw::LeftIndent}},
        {"ri", {TKw::RightIndent}},
        {"rin", {TKw::RightIndent}},
        {"fi", {TKw::FirstIndent}},
        {"sb", {TKw::SpaceBefore}},
        {"sa", {TKw::SpaceAfter}},
        {"tx", {TKw::TabStop}},
        {"sl", {TKw::LineSpacing}},
        {"slmult", {TKw::LineMultiple}},
        {"tqr", {TKw::TabRight}},
        {"tqc", {TKw::TabCenter}},
        {"tqdec", {TKw::TabDecimal}},
        {"u", {TKw::Unicode}},
        {"uc", {TKw::UnicodeSkip}},
        {"ansicpg", {TKw::AnsiCodePage}},
        {"ansi", {TKw::Ansi}},
        {"mac", {TKw::Mac}},
        {"pc", {TKw::Pc}},
        {"pca", {TKw::Pca}},
        {"deff", {TKw::DefaultFont}},
        {"deftab", {TKw::DefaultTab}},
        {"fonttbl", {TKw::FontTable}},
        {"colortbl", {TKw::ColorTable}},
        {"upr", {TKw::UnicodeAlternate}},
        {"ud", {TKw::UnicodeText}},
        {"red", {TKw::Red}},
        {"green", {TKw::Green}},
        {"blue", {TKw::Blue}},
        {"fcharset", {TKw::Charset}},
        {"cpg", {TKw::FontCodePage}},
        {"fprq", {TKw::Pitch}},
        {"fnil", {TKw::FamilyNil}},
        {"froman", {TKw::FamilyRoman}},
        {"fswiss", {TKw::FamilySwiss}},
        {"fmodern", {TKw::FamilyModern}},
        {"fscript", {TKw::FamilyScript}},
        {"fdecor", {TKw::FamilyDecor}},
        {"ftech", {TKw::FamilyTech}},
        {"fbidi", {TKw::FamilyNil}},
        {"emdash", {TKw::Char, 0x2014}},
        {"endash", {TKw::Char, 0x2013}},
        {"emspace", {TKw::Char, 0x2003}},
        {"enspace", {TKw::Char, 0x2002}},
        {"qmspace", {TKw::Char, 0x2005}},
        {"bullet", {TKw::Char, 0x2022}},
        {"lquote", {TKw::Char, 0x2018}},
        {"rquote", {TKw::Char, 0x2019}},
        {"ldblquote", {TKw::Char, 0x201C}},
        {"rdblquote", {TKw::Char, 0x201D}},
        {"zwj", {TKw::Char, 0x200D}},
        {"zwnj", {TKw::Char, 0x200C}},
        {"ltrmark", {TKw::Char, 0x200E}},
        {"rtlmark", {TKw::Char, 0x200F}},
        // Destinations whose content is not document text.
        {"stylesheet", {TKw::SkipDest}},
        {"info", {TKw::SkipDest}},
        {"pict", {TKw::SkipDest}},
        {"header", {TKw::SkipDest}},
        {"headerl", {TKw::SkipDest}},
        {"headerr", {TKw::SkipDest}},
        {"headerf", {TKw::SkipDest}},
        {"footer", {TKw::SkipDest}},
        {"footerl", {TKw::SkipDest}},
        {"footerr", {TKw::SkipDest}},
        {"footerf", {TKw::SkipDest}},
        {"footnote", {TKw::SkipDest}},
        {"fldinst", {TKw::SkipDest}},
        {"object", {TKw::SkipDest}},
        {"objdata", {TKw::SkipDest}},
        {"xe", {TKw::SkipDest}},
        {"tc", {TKw::SkipDest}},
        {"txe", {TKw::SkipDest}},
        {"rxe", {TKw::SkipDest}},
        {"bkmkstart", {TKw::SkipDest}},
        {"bkmkend", {TKw::SkipDest}},
        {"listtable", {TKw::SkipDest}},
        {"listoverridetable", {TKw::SkipDest}},
        {"revtbl", {TKw::SkipDest}},
        {"rsidtbl", {TKw::SkipDest}},
        {"filetbl", {TKw::SkipDest}},
        {"author", {TKw::SkipDest}},
        {"operator", {TKw::SkipDest}},
        {"title", {TKw::SkipDest}},
        {"subject", {TKw::SkipDest}},
        {"keywords", {TKw::SkipDest}},
        {"comment", {TKw::SkipDest}},
        {"doccomm", {TKw::SkipDest}},
        {"generator", {TKw::SkipDest}},
        {"themedata", {TKw::SkipDest}},
        {"colorschememapping", {TKw::SkipDest}},
        {"latentstyles", {TKw::SkipDest}},
        {"datastore", {TKw::SkipDest}},
        {"xmlnstbl", {TKw::SkipDest}},
        {"shp", {TKw::SkipDest}},
        {"shpinst", {TKw::SkipDest}},
        {"nonshppict", {TKw::SkipDest}},
        {"atnid", {TKw::SkipDest}},
        {"atnauthor", {TKw::SkipDest}},
        {"annotation", {TKw::SkipDest}},
        {"pgdsctbl", {TKw::SkipDest}},
        {"userprops", {TKw::SkipDest}},
        {"docvar", {TKw::SkipDest}},
        {"private", {TKw::SkipDest}},
        {"pntxta", {TKw::SkipDest}},
        {"pntxtb", {TKw::SkipDest}},
    };
    return table;
}

// The optional members tell three cases apart: on, off, and not mentioned. \b0 yields an explicit
// normal weight, while no \b at all leaves the weight out of the format.
struct TCharProps {
    int Font = -1;   // -1: the document's default font
    int HalfPoints = 0;   // 0: not set
    std::optional<bool> Bold, Italic, Underline, Strike;
    // Indexes into m_colors, looked up when a format is made; -1 is outside the table and so gives
    // no colour.
    int ForeColor = -1, BackColor = -1, Highlight = -1;
    QTextCharFormat::VerticalAlignment Script = QTextCharFormat::AlignNormal;
    bool Hidden = false;
};

struct TRtfTab {
    int Twips = 0;
    QTextOption::TabType Type = QTextOption::LeftTab;
};

struct TParaProps {
    std::optional<Qt::Alignment> Alignment;
    int Left = 0, Right = 0, First = 0, Before = 0, After = 0;   // twips
    int LineSpacing = 0;   // \sl: > 0 at least, < 0 exactly, in twips; 0 single
    bool LineMultiple = false;   // \slmult1: \sl is in 240ths of single spacing
    QList<TRtfTab> Tabs;
    // Set by \tqr, \tqc or \tqdec for the next \tx, which puts it back to a left tab.
    QTextOption::TabType NextTabType = QTextOption::LeftTab;
};

// What a brace saves and restores: OpenGroup pushes a copy, CloseGroup drops it. Font and colour
// tables, the document's code page and the default font are kept in the parser and outlive their
// group.
struct TState {
    TDest Dest = TDest::Text;
    TCharProps Char;
    TParaProps Para;
    int SkipCount = 1;   // \uc
};

struct TFontEntry {
    QString Name;
    QFont::StyleHint Hint = QFont::AnyStyle;
    // 1 is the default charset, which means the document's code page.
    int Charset = 1;
    int CodePage = 0;   // \cpg, 0: from the charset
    bool Fixed = false;
};

// Negative values are legal for indents and \sl, so the limit works both ways; it also keeps sums
// such as Left + First far from overflow.
int ClampTwips(int v)
{
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

// The reading of one document.
class TRtfParser {
public:
    TRtfParser(QTextDocument* doc, int ppi) : m_doc(doc), m_cursor(doc), m_ppi(ppi) {}
    // Returns false when the data ended inside an open group.
    bool Parse(QByteArrayView data, qsizetype start);

private:
    TState& State() { return m_stack.last(); }
    const TState& State() const { return m_stack.last(); }
    bool HandleToken(const TRtfToken& t);
    void OpenGroup();
    bool CloseGroup();
    void HandleWord(const TRtfToken& t);
    void HandleTextWord(const TKeyword& k, const TRtfToken& t);
    void HandleFontTableWord(const TKeyword& k, const TRtfToken& t);
    void HandleSymbol(char c);
    void HandleBytes(QByteArrayView bytes);
    void HandleFontTableBytes(QByteArrayView bytes);
    void HandleColorTableBytes(QByteArrayView bytes);
    void CommitFont();

    void AppendBytes(QByteArrayView bytes);
    void AppendText(const QString& text);
    void AppendChar(char32_t c);
    void FlushBytes();
    void FlushRun();
    void StartBlock();
    void EndParagraph();
    void FormatBlock();
    void Finish();

    int CodePage() const;
    // 1440 twips are an inch: 720 at 96 pixels per inch give 48.
    double Pixels(int twips) const { return twips * m_ppi / 1440.0; }
    std::optional<QColor> Color(int index) const;
    QTextCharFormat CharFormat() const;
    QTextBlockFormat BlockFormat() const;

    QTextDocument* m_doc;
    QTextCursor m_cursor;
    int m_ppi;
    QList<TState> m_stack;
    int m_overflow = 0;   // groups opened beyond kMaxDepth
    int m_skip = 0;   // characters still to skip after \u
    bool m_starred = false;   // \* seen: the next word opens an ignorable destination
    bool m_pendingPar = false;   // a \par whose block is made only when more text follows
    bool m_pendingCell = false;   // a \cell whose tab is written only when the row goes on
    bool m_finished = false;

    int m_docCodePage = 1252;
    int m_defaultFont = -1;
    std::map<int, TFontEntry> m_fonts;
    TFontEntry m_fontEntry;
    int m_fontIndex = -1;   // the entry being read, -1: none
    QByteArray m_fontName;
    QList<std::optional<QColor>> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    TCodePageDecoder m_decoder;
    QByteArray m_bytes;
    int m_bytesCodePage = 0;
    // Decoded text not yet in the document, all of it in the format m_runFormat.
    QString m_run;
    QTextCharFormat m_runFormat;
};

// The first TState stands for the outer group, so its opening brace is read and dropped below.
// Returning true means CloseGroup saw the matching brace and already called Finish; what follows
// that brace is not read. If the tokens run out first, Finish is called here, so the edit block is
// closed either way.
bool TRtfParser::Parse(QByteArrayView data, qsizetype start)
{
    m_stack.append(TState());
    // One edit block: outside one, every insertion would lay out its whole paragraph again.
    m_cursor.beginEditBlock();
    TRtfTokenizer tokens(data, start);
    // The data starts with the outer group's brace.
    tokens.Next();
    for (TRtfToken t = tokens.Next(); t.Kind != TRtfToken::tkEnd; t = tokens.Next()) {
        if (!HandleToken(t)) {
            return true;
        }
    }
    Finish();
    return false;
}

// Returns false once the outer group is closed.
bool TRtfParser::HandleToken(const TRtfToken& t)
{
    // Inside a group beyond the depth limit only braces count, so that the parser knows when it is
    // back at a level it can hold.
    if (m_overflow > 0) {
        if (t.Kind == TRtfToken::tkGroupOpen) {
            ++m_overflow;
        } else if (t.Kind == TRtfToken::tkGroupClose) {
            --m_overflow;
        }
        return true;
    }
    switch (t.Kind) {
    case TRtfToken::tkGroupOpen: OpenGroup(); return true;
    case TRtfToken::tkGroupClose: return CloseGroup();
    // Text goes on before the test of m_skip because HandleBytes takes the skip count off byte by
    // byte.
    case TRtfToken::tkText: HandleBytes(t.Text); return true;
    default: break;
    }
    if (m_skip > 0) {
        --m_skip;   // a word, symbol, escape or binary run stands for one skipped character
        return true;
    }
    switch (t.Kind) {
    case TRtfToken::tkHex: HandleBytes(QByteArrayView(reinterpret_cast<const char*>(&t.Byte), 1)); break;
    case TRtfToken::tkWord: HandleWord(t); break;
    case TRtfToken::tkSymbol: HandleSymbol(t.Symbol); break;
    default: break;
    }
    return true;
}

void TRtfParser::OpenGroup()
{
    FlushBytes();
    m_skip = 0;
    m_starred = false;
    if (m_stack.size() >= kMaxDepth) {
        m_overflow = 1;
        return;
    }
    m_stack.append(State());
}

// The bytes are decoded while the closing group's state is still on top, or they would get the
// outer format. m_run may stay, as it carries its own format, and text of the same format on both
// sides of the brace joins up.
bool TRtfParser::CloseGroup()
{
    FlushBytes();
    m_skip = 0;
    m_starred = false;
    // Takes in a font whose name was not ended by a semicolon.
    if (State().Dest == TDest::FontTable && m_fontIndex >= 0) {
        CommitFont();
    }
    if (m_stack.size() == 1) {
        Finish();
        return false;
    }
    TDest closed = State().Dest;
    m_stack.removeLast();
    if (closed == TDest::ColorTable && State().Dest != TDest::ColorTable &&
        (m_red >= 0 || m_green >= 0 || m_blue >= 0)) {
        HandleColorTableBytes(";");   // a last entry without its semicolon
    }
    return true;
}

void TRtfParser::HandleWord(const TRtfToken& t)
{
    FlushBytes();
    auto& table = Keywords();
    auto it = table.find(std::string_view(t.Text.data(), size_t(t.Text.size())));
    bool starred = m_starred;
    m_starred = false;
    TDest dest = State().Dest;
    if (it != table.end() && it->second.Kw == TKw::UnicodeText && dest != TDest::Skip) {
        State().Dest = TDest::Text;   // the Unicode form inside \upr
        return;
    }
    if (dest == TDest::Skip || dest == TDest::UnicodeAlternate) {
        return;
    }
    if (starred || (it != table.end() && it->second.Kw == TKw::SkipDest)) {
        State().Dest = TDest::Skip;
        return;
    }
    if (it == table.end()) {
        return;   // unknown words are ignored
    }
    if (dest == TDest::FontTable) {
        HandleFontTableWord(it->second, t);
    } else if (dest == TDest::ColorTable) {
        // A colour part out of range is clamped rather than rejected: \red300 gives 255.
        int v = std::clamp(t.Param, 0, 255);
        switch (it->second.Kw) {
        case TKw::Red: m_red = v; break;
        case TKw::Green: m_green = v; break;
        case TKw::Blue: m_blue = v; break;
        default: break;
        }
    } else {
        HandleTextWord(it->second, t);
    }
}

// \f starts a new entry; the other words fill it until CommitFont stores it, at the semicolon, the
// next \f or the closing brace.
void TRtfParser::HandleFontTableWord(const TKeyword& k, const TRtfToken& t)
{
    switch (k.Kw) {
    case TKw::Font:
        if (m_fontIndex >= 0) {
            CommitFont();
        }
        m_fontIndex = std::max(t.Param, 0);
        m_fontEntry = TFontEntry();
        m_fontName.clear();
        break;
    case TKw::Charset: m_fontEntry.Charset = t.Param; break;
    case TKw::FontCodePage: m_fontEntry.CodePage = std::max(t.Param, 0); break;
    case TKw::Pitch: m_fontEntry.Fixed = t.Param == 1; break;
    case TKw::FamilyRoman: m_fontEntry.Hint = QFont::Serif; break;
    case TKw::FamilySwiss: m_fontEntry.Hint = QFont::SansSerif; break;
    case TKw::FamilyModern: m_fontEntry.Hint = QFont::TypeWriter; break;
    case TKw::FamilyScript: m_fontEntry.Hint = QFont::Cursive; break;
    case TKw::FamilyDecor: m_fontEntry.Hint = QFont::Decorative; break;
    case TKw::FamilyNil:
    case TKw::FamilyTech: m_fontEntry.Hint = QFont::AnyStyle; break;
    default: break;
    }
}

void TRtfParser::HandleTextWord(const TKeyword& k, const TRtfToken& t)
{
    TCharProps& ch = State().Char;
    TParaProps& para = State().Para;
    // \b and \b1 switch on, \b0 switches off.
    bool on = !t.HasParam || t.Param != 0;
    switch (k.Kw) {
    case TKw::Par: EndParagraph(); break;
    case TKw::Line: AppendChar(QChar::LineSeparator); break;
    case TKw::Tab: AppendChar('\t'); break;
    case TKw::Char: AppendChar(k.Char); break;
    case TKw::Cell: m_pendingCell = true; break;
    case TKw::Row:
        // No tab is written after the last cell. The flag is cleared here too because EndParagraph
        // returns early in hidden text.
        m_pendingCell = false;
        EndParagraph();
        break;
    case TKw::Pard: para = TParaProps(); break;
    // Also ends hidden text and goes back to the default font, since both are character
    // properties.
    case TKw::Plain: ch = TCharProps(); break;
    case TKw::Bold: ch.Bold = on; break;
    case TKw::Italic: ch.Italic = on; break;
    case TKw::Underline: ch.Underline = on; break;
    case TKw::UnderlineNone: ch.Underline = false; break;
    case TKw::Strike: ch.Strike = on; break;
    case TKw::Hidden: ch.Hidden = on; break;
    case TKw::Super: ch.Script = QTextCharFormat::AlignSuperScript; break;
    case TKw::Sub: ch.Script = QTextCharFormat::AlignSubScript; break;
    case TKw::NoSuperSub: ch.Script = QTextCharFormat::AlignNormal; break;
    // Zero or a negative size means not set, which leaves the size out of the format.
    case TKw::FontSize: ch.HalfPoints = t.Param > 0 ? std::min(t.Param, kMaxHalfPoints) : 0; break;
    case TKw::Font: ch.Font = t.HasParam ? std::max(t.Param, 0) : -1; break;
    case TKw::ForeColor: ch.ForeColor = t.Param; break;
    case TKw::BackColor: ch.BackColor = t.Param; break;
    case TKw::Highlight: ch.Highlight = t.Param; break;
    case TKw::AlignLeft: para.Alignment = Qt::AlignLeft; break;
    case TKw::AlignCenter: para.Alignment = Qt::AlignHCenter; break;
    case TKw::AlignRight: para.Alignment = Qt::AlignRight; break;
    case TKw::AlignJustify: para.Alignment = Qt::AlignJustify; break;
    case TKw::LeftIndent: para.Left = ClampTwips(t.Param); break;
    case TKw::RightIndent: para.Right = ClampTwips(t.Param); break;
    case TKw::FirstIndent: para.First = ClampTwips(t.Param); break;
    case TKw::SpaceBefore: para.Before = std::clamp(t.Param, 0, kMaxTwips); break;
    case TKw::SpaceAfter: para.After = std::clamp(t.Param, 0, kMaxTwips); break;
    case TKw::LineSpacing: para.LineSpacing = ClampTwips(t.Param); break;
    case TKw::LineMultiple: para.LineMultiple = on; break;
    case TKw::TabRight: para.NextTabType = QTextOption::RightTab; break;
    case TKw::TabCenter: para.NextTabType = QTextOption::CenterTab; break;
    case TKw::TabDecimal: para.NextTabType = QTextOption::DelimiterTab; break;
    case TKw::TabStop:
        if (para.Tabs.size() < kMaxTabs) {
            para.Tabs.append({std::clamp(t.Param, 0, kMaxTwips), para.NextTabType});
        }
        para.NextTabType = QTextOption::LeftTab;
        break;
    case TKw::Unicode:
        AppendChar(char32_t(t.Param < 0 ? t.Param + 65536 : t.Param));
        m_skip = State().SkipCount;
        break;
    case TKw::UnicodeSkip: State().SkipCount = std::clamp(t.Param, 0, kMaxSkipCount); break;
    case TKw::AnsiCodePage: m_docCodePage = t.Param > 0 ? t.Param : 1252; break;
    case TKw::Ansi: m_docCodePage = 1252; break;
    case TKw::Mac: m_docCodePage = 10000; break;
    case TKw::Pc: m_docCodePage = 437; break;
    case TKw::Pca: m_docCodePage = 850; break;
    case TKw::DefaultFont: m_defaultFont = std::max(t.Param, 0); break;
    case TKw::DefaultTab:
        if (t.Param > 0) {
            QTextOption option = m_doc->defaultTextOption();
            option.setTabStopDistance(Pixels(std::min(t.Param, kMaxTwips)));
            m_doc->setDefaultTextOption(option);
        }
        break;
    case TKw::FontTable:
        State().Dest = TDest::FontTable;
        m_fontIndex = -1;
        break;
    case TKw::ColorTable: State().Dest = TDest::ColorTable; break;
    case TKw::UnicodeAlternate: State().Dest = TDest::UnicodeAlternate; break;
    default: break;
    }
}

void TRtfParser::HandleSymbol(char c)
{
    if (c == '*') {
        m_starred = true;
        return;
    }
    // Outside the text destination, only escaped braces and backslashes in a font name matter.
    if (State().Dest != TDest::Text) {
        if (State().Dest == TDest::FontTable && (c == '\\' || c == '{' || c == '}')) {
            m_fontName += c;
        }
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}': AppendChar(char32_t(c)); break;
    case '~': AppendChar(0x00A0); break;
    case '-': AppendChar(0x00AD); break;
    case '_': AppendChar(0x2011); break;
    case '\t': AppendChar('\t'); break;
    // A backslash before a line end means the same as \par.
    case '\r':
    case '\n': EndParagraph(); break;
    default: break;   // \| \: and unknown symbols
    }
}

void TRtfParser::HandleBytes(QByteArrayView bytes)
{
    if (m_skip > 0) {
        qsizetype n = std::min<qsizetype>(m_skip, bytes.size());
        m_skip -= int(n);
        bytes = bytes.sliced(n);
    }
    if (bytes.isEmpty()) {
        return;
    }
    switch (State().Dest) {
    case TDest::Text: AppendBytes(bytes); break;
    case TDest::FontTable: HandleFontTableBytes(bytes); break;
    case TDest::ColorTable: HandleColorTableBytes(bytes); break;
    default: break;
    }
}

void TRtfParser::HandleFontTableBytes(QByteArrayView bytes)
{
    for (char b : bytes) {
        if (m_fontIndex < 0) {
            continue;
        }
        if (b == ';') {
            CommitFont();
        } else if (m_fontName.size() < kMaxFontNameLength) {
            m_fontName += b;
        }
    }
}

// The name is decoded with the font's own code page, else its charset's, else the document's, so
// the document's code page has to be set before the font table is read. A number used twice keeps
// the later entry.
void TRtfParser::CommitFont()
{
    int cp = m_fontEntry.CodePage ? m_fontEntry.CodePage : CodePageOfCharset(m_fontEntry.Charset);
    m_fontEntry.Name = m_decoder.Decode(m_fontName, cp ? cp : m_docCodePage).trimmed();
    m_fonts[m_fontIndex] = m_fontEntry;
    m_fontIndex = -1;
    m_fontName.clear();
}

// Only semicolons matter: each closes an entry, and the entry's place is its index. For
// "\colortbl;\red255\green0\blue0;" the first is auto at index 0 and red sits at 1. -1 marks a
// part not given; it counts as 0 once another part is there.
void TRtfParser::HandleColorTableBytes(QByteArrayView bytes)
{
    for (char b : bytes) {
        if (b != ';') {
            continue;
        }
        if (m_colors.size() < kMaxColors) {
            if (m_red < 0 && m_green < 0 && m_blue < 0) {
                m_colors.append(std::nullopt);   // "auto": the default text colour
            } else {
                m_colors.append(QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
            }
        }
        m_red = m_green = m_blue = -1;
    }
}

// The current font decides how bytes are read, ahead of the document's code page: its \cpg first,
// then its charset. A font not in the table, or a charset without a code page, leaves the
// document's.
int TRtfParser::CodePage() const
{
    int index = State().Char.Font >= 0 ? State().Char.Font : m_defaultFont;
    auto it = m_fonts.find(index);
    if (it != m_fonts.end()) {
        if (it->second.CodePage) {
            return it->second.CodePage;
        }
        if (int cp = CodePageOfCharset(it->second.Charset)) {
            return cp;
        }
    }
    return m_docCodePage;
}

// Bytes are gathered because a character can be split over tokens: \'82\'a0 in code page 932
// arrives as two single bytes and gives one kana only when both are decoded together.
void TRtfParser::AppendBytes(QByteArrayView bytes)
{
    int cp = CodePage();
    if (!m_bytes.isEmpty() && cp != m_bytesCodePage) {
        FlushBytes();
    }
    m_bytesCodePage = cp;
    m_bytes += bytes;
}

void TRtfParser::FlushBytes()
{
    if (m_bytes.isEmpty()) {
        return;
    }
    QString text = m_decoder.Decode(m_bytes, m_bytesCodePage);
    m_bytes.clear();
    AppendText(text);
}

void TRtfParser::AppendChar(char32_t c)
{
    FlushBytes();
    if (c > 0x10FFFF) {
        c = 0xFFFD;
    }
    char32_t one[1] = {c};
    AppendText(QString::fromUcs4(one, 1));
}

// Hidden text is dropped here, so it neither opens a waiting paragraph nor writes a waiting tab. A
// new run starts only when the format differs, which keeps the number of insertions low.
void TRtfParser::AppendText(const QString& text)
{
    if (State().Char.Hidden || text.isEmpty() || m_finished) {
        return;
    }
    if (m_pendingPar) {
        StartBlock();
    }
    QTextCharFormat format = CharFormat();
    if (!m_run.isEmpty() && format != m_runFormat) {
        FlushRun();
    }
    m_runFormat = format;
    // The waiting tab takes the format of the text after it.
    if (m_pendingCell) {
        m_pendingCell = false;
        m_run += QLatin1Char('\t');
    }
    m_run += text;
}

void TRtfParser::FlushRun()
{
    if (m_run.isEmpty()) {
        return;
    }
    // Lone surrogates (a \u pair cut apart) would reach the layout as broken text.
    for (qsizetype i = 0; i < m_run.size(); ++i) {
        QChar c = m_run.at(i);
        if (c.isHighSurrogate() && i + 1 < m_run.size() && m_run.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            m_run[i] = QChar::ReplacementCharacter;
        }
    }
    m_cursor.insertText(m_run, m_runFormat);
    m_run.clear();
}

void TRtfParser::StartBlock()
{
    FlushRun();
    // The new block starts with the previous one's format, which FormatBlock replaces when the
    // paragraph ends.
    m_cursor.insertBlock();
    m_pendingPar = false;
}

// RTF fixes a paragraph's format at its end, so the state in force at \par is applied to the block
// being closed. The next block is only noted: in "a\par\par b" the first \par closes a, the second
// opens and closes an empty block, and b opens a third.
void TRtfParser::EndParagraph()
{
    FlushBytes();
    // A hidden paragraph mark does not split the text; both sides become one paragraph.
    if (State().Char.Hidden) {
        return;
    }
    if (m_pendingPar) {
        StartBlock();   // an empty paragraph
    }
    FlushRun();
    FormatBlock();
    m_pendingPar = true;
    m_pendingCell = false;
}

void TRtfParser::FormatBlock()
{
    m_cursor.setBlockFormat(BlockFormat());
    // The block's character format gives an empty paragraph its height.
    m_cursor.setBlockCharFormat(CharFormat());
}

// Reached from CloseGroup, or from Parse at the end of the data. The flag lets a second call do
// nothing and makes AppendText refuse more text, so it is set last: FlushBytes still has to get
// through AppendText.
void TRtfParser::Finish()
{
    if (m_finished) {
        return;
    }
    FlushBytes();
    FlushRun();
    // The last paragraph mark ends the document; it does not open an empty paragraph.
    if (!m_pendingPar) {
        FormatBlock();
    }
    m_finished = true;
    m_cursor.endEditBlock();
}

std::optional<QColor> TRtfParser::Color(int index) const
{
    if (index < 0 || index >= m_colors.size()) {
        return std::nullopt;
    }
    return m_colors[index];
}

QTextCharFormat TRtfParser::CharFormat() const
{
    const TCharProps& ch = State().Char;
    QTextCharFormat f;
    auto font = m_fonts.find(ch.Font >= 0 ? ch.Font : m_defaultFont);
    if (font != m_fonts.end() && !font->second.Name.isEmpty()) {
        f.setFontFamilies(QStringList{font->second.Name});
        f.setProperty(RtfReader::FontFamilyHintProperty, int(font->second.Hint));
        if (font->second.Fixed || font->second.Hint == QFont::TypeWriter) {
            f.setFontFixedPitch(true);
        }
    }
    if (ch.HalfPoints > 0) {
        // 144 half points are an inch, so \fs24 at 96 pixels per inch is 16 pixels. The lower
        // bound of 1 is there because Qt does not accept a pixel size of 0.
        f.setProperty(QTextFormat::FontPixelSize, std::max(1, int(std::lround(ch.HalfPoints * m_ppi / 144.0))));
    }
    if (ch.Bold) f.setFontWeight(*ch.Bold ? QFont::Bold : QFont::Normal);
    if (ch.Italic) f.setFontItalic(*ch.Italic);
    if (ch.Underline) f.setFontUnderline(*ch.Underline);
    if (ch.Strike) f.setFontStrikeOut(*ch.Strike);
    if (ch.Script != QTextCharFormat::AlignNormal) f.setVerticalAlignment(ch.Script);
    if (auto c = Color(ch.ForeColor)) {
        f.setForeground(*c);
    }
    // \highlight wins over \cb; \highlight0 means none and falls back to \cb.
    auto back = ch.Highlight > 0 ? Color(ch.Highlight) : Color(ch.BackColor);
    if (back) {
        f.setBackground(*back);
    }
    return f;
}

QTextBlockFormat TRtfParser::BlockFormat() const
{
    const TParaProps& p = State().Para;
    QTextBlockFormat f;
    if (p.Alignment) {
        f.setAlignment(*p.Alignment);
    }
    if (p.Left) f.setLeftMargin(Pixels(p.Left));
    if (p.Right) f.setRightMargin(Pixels(p.Right));
    if (p.First) f.setTextIndent(Pixels(p.First));
    if (p.Before) f.setTopMargin(Pixels(p.Before));
    if (p.After) f.setBottomMargin(Pixels(p.After));
    if (p.LineSpacing > 0 && p.LineMultiple) {
        // \sl360\slmult1 is 360/240, or 150 percent; the cap of 2400 is ten lines.
        f.setLineHeight(std::min(p.LineSpacing, 2400) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    } else if (p.LineSpacing > 0) {
        f.setLineHeight(Pixels(p.LineSpacing), QTextBlockFormat::MinimumHeight);
    } else if (p.LineSpacing < 0) {
        f.setLineHeight(Pixels(-p.LineSpacing), QTextBlockFormat::FixedHeight);
    }
    // The layout measures tab stops from where the first line starts, RTF from the margin.
    int origin = p.Left + p.First;
    QList<QTextOption::Tab> tabs;
    // True until the implied stop at the left indent has been dealt with. With Left 720, First
    // -360 and one tab at 1440, origin is 360: the implied stop goes to 360 and the tab to 1080,
    // or 24 and 72 pixels at 96 per inch. A tab exactly at Left takes the place of the implied
    // one.
    bool hanging = p.First < 0;
    for (const TRtfTab& tab : p.Tabs) {
        if (hanging && tab.Twips >= p.Left) {
            if (tab.Twips > p.Left) {
                tabs.append(QTextOption::Tab(Pixels(-p.First), QTextOption::LeftTab));
            }
            hanging = false;
        }
        // Stops at or before the origin would get a zero or negative position and are left out.
        if (tab.Twips > origin) {
            tabs.append(QTextOption::Tab(Pixels(tab.Twips - origin), tab.Type,
                                         tab.Type == QTextOption::DelimiterTab ? QChar('.') : QChar()));
        }
    }
    if (hanging) {
        // A hanging indent stops the first tab at the indent, as word processors do.
        tabs.append(QTextOption::Tab(Pixels(-p.First), QTextOption::LeftTab));
    }
    if (!tabs.isEmpty()) {
        // Up to here the stops keep the order of the \tx words, which need not be ascending.
        std::sort(tabs.begin(), tabs.end(),
                  [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });
        f.setTabPositions(tabs);
    }
    return f;
}
}   // namespace

// Keeps unusable resolutions out of the pixel conversions: 0 becomes 24.
RtfReader::RtfReader(int pixelsPerInch) : m_ppi(std::clamp(pixelsPerInch, 24, 1200)) {}

namespace {
// The offset of the opening brace, or -1 when the data is not RTF. A byte order mark and two
// blanks before "{\rtf" give 5.
qsizetype RtfStart(const QByteArray& data)
{
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) {
        ++i;
    }
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf") ? i : -1;
}
}   // namespace

bool RtfReader::IsRtf(const QByteArray& data)
{
    return RtfStart(data) >= 0;
}

// Throws before it touches doc, so a refused source leaves the document as it was. After that the
// old content is replaced, and a source cut off early still yields what was read, with m_truncated
// set.
void RtfReader::Read(const QByteArray& data, QTextDocument* doc)
{
    qsizetype start = RtfStart(data);
    if (start < 0) {
        throw ERichTextError(QStringLiteral("The data is not an RTF document"));
    }
    doc->setUndoRedoEnabled(false);
    doc->clear();
    TRtfParser parser(doc, m_ppi);
    m_truncated = !parser.Parse(data, start);
}

}   // namespace Bxr
