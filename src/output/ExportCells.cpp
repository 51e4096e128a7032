/*
 * Gathers the texts of recorded pages into grid cells for the table exports. TGridCollector reads
 * each metafile record in drawing order, and comment records tell it what the texts after them
 * belong to. Finished texts go to the spool's current page, which NewPage closes before the next
 * one starts. SaveToFile closes the last page, builds the grid from the spool and hands it to
 * WriteCells of the derived class.
 */
#include "output/ExportTables.h"

#include "platform/graphics/CellComment.h"
#include "platform/graphics/DecorationComment.h"
#include "platform/graphics/LinkComment.h"
#include "platform/graphics/Metafile.h"

#include <cmath>

namespace Bxr {

// What earlier records have set for the later ones; NewPage resets all of it, so no comment,
// colour or font carries over to another page.
struct TGridCollector::State {
    int Page = 0;
    int Bar = 0;
    bool HaveComment = false;
    bool Decoration = false;   // inside a watermark: no cells
    bool Chart = false;   // inside a chart's drawing: no cells either
    TCellComment Comment;
    int CommentText = -1;   // the text made for the comment, once its first line came
    quint32 TextColor = 0;   // RGB
    // The last decoded font, by its creating record.
    const char* FontRecord = nullptr;
    TMetafileFont Font;
};

TGridCollector::TGridCollector() : m_state(std::make_unique<State>()) {}
TGridCollector::~TGridCollector() = default;

void TGridCollector::NewPage(int Page, int Bar)
{
    *m_state = State();
    m_state->Page = Page;
    m_state->Bar = Bar;
}

TBxrExportCells::TBxrExportCells(QObject* parent) : TBxrExport(parent), m_collector(std::make_unique<TGridCollector>())
{
}
TBxrExportCells::~TBxrExportCells() = default;

void TBxrExportCells::StartExport()
{
    m_collector->NewPage(0, 0);
    // Charts outlast EndExport, which clears the spool alone; they go here or at the end of
    // SaveToFile.
    m_collector->Charts.clear();
    m_spool.Clear();
}

void TBxrExportCells::EndExport()
{
    m_spool.Clear();
}

void TBxrExportCells::NewPage(int Page, int Bar)
{
    // Closes the page just collected before the collector changes its page number.
    m_spool.EndPage();
    m_collector->NewPage(Page, Bar);
}

void TBxrExportCells::ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int)
{
    m_collector->Record(Record, Handles, m_spool.Current);
}

namespace {

// A COLORREF holds red in its lowest byte, so 0x112233 becomes 0x332211.
quint32 RgbOfColorRef(quint32 c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Control characters count as blank too, and so does an empty text.
bool Blank(const QString& s)
{
    for (QChar c : s) {
        if (c > QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

}   // namespace

void TGridCollector::Record(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, TGridTexts& Into)
{
    State& s = *m_state;
    switch (Record.Type()) {
    // Followed inside watermarks and charts as well, because the colour stays selected for the
    // texts after them.
    case EMR_SETTEXTCOLOR: s.TextColor = RgbOfColorRef(Record.U32(8)); return;
    case EMR_GDICOMMENT: {
        if (DecodeDecorationComment(Record, s.Decoration)) {
            return;
        }
        bool begin = false;
        TChartComment chart;
        if (TChartComment::Decode(Record, begin, &chart)) {
            // The closing comment only clears the flag; the chart was stored at its beginning.
            s.Chart = begin;
            if (begin) Charts.append({s.Page, s.Bar, std::move(chart)});
            return;
        }
        // A link comes after its element's texts: it goes to those inside its box.
        TLinkComment link;
        if (TLinkComment::Decode(Record, link)) {
            if (link.Kind == TLinkComment::lkLink && !link.ToBookmark() && TLinkComment::SafeTarget(link.Text)) {
                const TRect& b = link.Box;
                // Goes back from the newest text and stops at the first one of another page or
                // bar. A text belongs to the link when its centre is in the box, whose right and
                // bottom edges are outside: a text from 10 to 30 has centre 20 and matches a box
                // from 20 to 40, not one from 0 to 20.
                for (qsizetype i = Into.Texts.size() - 1; i >= 0; --i) {
                    TGridText& t = Into.Texts[i];
                    if (t.Page != s.Page || t.Bar != s.Bar) break;
                    const int x = (t.Box.Left + t.Box.Right) / 2, y = (t.Box.Top + t.Box.Bottom) / 2;
                    if (x >= b.Left && x < b.Right && y >= b.Top && y < b.Bottom) t.Link = link.Text;
                }
            }
            return;
        }
        if (TCellComment::Decode(Record, s.Comment)) {
            s.HaveComment = true;
            // -1 makes the next text inside the box start a new cell instead of continuing the
            // previous one.
            s.CommentText = -1;
        }
        return;
    }
    case EMR_EXTTEXTOUTW:
    case EMR_EXTTEXTOUTA: break;
    default: return;
    }
    if (s.Decoration || s.Chart) {
        return;
    }
    TMetafileText text;
    try {
        text = Record.Text();
    } catch (const std::exception&) {
        return;   // a damaged record adds nothing
    }
    if (Blank(text.Text)) {
        return;
    }
    const TMetafileHandleTable::Object* font = Handles.SelectedFont();
    const char* fontKey = font ? font->Record.constData() : nullptr;
    // The address of the font's record serves as the cache key, so a run of texts in one font
    // decodes it once. With no selected font object the font is read for each text.
    if (!fontKey || fontKey != s.FontRecord) {
        s.Font = Handles.CurrentFont();
        s.FontRecord = fontKey;
    }
    // Metafile bounds include their last pixel; the + 1 makes right and bottom exclusive.
    const TRect own(text.Reference.x(), text.Reference.y(), text.Bounds.Right + 1, text.Bounds.Bottom + 1);
    const TRect& box = s.Comment.Box;
    const int tol = TExportGrid::Tolerance;
    // Only the text's starting point is tested, so a text running past its element's edge still
    // belongs to it.
    const bool ofComment = s.HaveComment && own.Left >= box.Left - tol && own.Top >= box.Top - tol &&
        own.Left <= box.Right + tol && own.Top <= box.Bottom + tol;
    if (ofComment && s.CommentText >= 0) {
        // the next line of the same element's value; a table cell holds its whole text already
        if (!s.Comment.InTable() && s.CommentText < Into.Texts.size()) {
            Into.Texts[s.CommentText].Text += QLatin1Char('\n') + text.Text;
        }
        return;
    }
    TGridStyle style;
    style.Face = s.Font.FaceName;
    // Sizes are taken at 96 pixels per inch and rounded to half points: a height of -15 is 11.25
    // points and becomes 11.5.
    const int h = std::abs(s.Font.Height);
    // A negative height is the characters' size; a positive one their cell's.
    style.SizePt = std::round((s.Font.Height < 0 ? h : h * 0.85) * 72.0 / 96.0 * 2) / 2;
    style.Bold = s.Font.Weight >= 600;
    style.Italic = s.Font.Italic;
    style.Underline = s.Font.Underline;
    style.Color = s.TextColor;
    TGridText t;
    t.Page = s.Page;
    t.Bar = s.Bar;
    t.Text = text.Text;
    if (ofComment) {
        const TCellComment& c = s.Comment;
        // The element's box replaces the drawn extent, so cells follow the layout rather than the
        // length of their texts.
        t.Box = box;
        t.Kind = c.Kind;
        t.Raw = c.Raw;
        t.Format = Into.FormatIndex(c.Format);
        style.Align = c.Align;
        style.Fill = c.Fill;
        if (c.InTable()) {
            t.Part = c.Part;
            t.Table = c.Table;
            t.Column = c.Column;
            t.Row = c.Row;
            t.Picture = Into.PictureIndex(c.Picture);
            // The comment carries the whole cell text, while the record may hold just its first
            // line. Without it the drawn text stays.
            if (!c.Text.isEmpty()) {
                t.Text = c.Text;
            }
        }
        // The index the text gets from the append below; later lines of the element are added
        // there.
        s.CommentText = int(Into.Texts.size());
    } else {
        t.Box = own;
    }
    // Looked up last, since the comment may have set alignment and fill.
    t.Style = Into.StyleIndex(style);
    Into.Texts.append(std::move(t));
}

const QList<TGridChart>& TBxrExportCells::Charts() const
{
    return m_collector->Charts;
}

void TBxrExportCells::SaveToFile(const QString& FileName)
{
    TBxrExport::SaveToFile(FileName);
    // NewPage closes a page only when another follows, so the last one is closed here, before the
    // grid is built.
    m_spool.EndPage();
    WriteCells(FileName, TExportGrid(m_spool));
    m_spool.Clear();
    m_collector->Charts.clear();
}

}   // namespace Bxr
