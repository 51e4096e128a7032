/*
 * Turns replayed page records into one HTML document with inline styles. Ordinary pages become
 * fixed-size boxes with an SVG layer of shapes and absolutely placed texts over it, and their
 * markup waits in a scratch file. Pages with table printout texts go to a grid spool instead, and
 * each table becomes one HTML table at the place of its first page. NewPage opens a page,
 * ExportEMFRecord fills it, and the next NewPage or the final SaveToFile closes it through
 * FinishPage. Bookmarks met on the way form an outline, written as a table of contents before the
 * pages.
 */
#include "output/ExportTables.h"

#include "output/OutputFile.h"
#include "output/SheetFormats.h"
#include "platform/core/SpillFile.h"
#include "platform/graphics/LinkComment.h"
#include "platform/graphics/Metafile.h"
#include "print/PrinterSettings.h"
#include "print/DocumentProperties.h"
#include "print/PrintComponent.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace Bxr {

// One page being collected: its texts as markup, everything else recorded for the SVG layer.
struct TBxrExportToHTML::PageState {
    QSize Size;
    TMetafile Shapes;
    // Declared after Shapes, which it draws into through a pointer, so it is destroyed first.
    std::unique_ptr<TMetafileCanvas> Canvas;
    // Markup of texts, links and bookmark anchors in the order of their records.
    QString Texts;
    // As 0xRRGGBB; a new page starts with black again.
    quint32 TextColor = 0;
};

TBxrExportToHTML::TBxrExportToHTML(QObject* parent) : TBxrExport(parent), m_cells(std::make_unique<TGridCollector>())
{
}
// Defined here, where PageState is a complete type, because the unique_ptr to it needs that to
// delete the page.
TBxrExportToHTML::~TBxrExportToHTML() = default;

// Brings the export back to an empty state. The paper size needs no reset here: with the page
// count at 0, the next NewPage takes it anew.
void TBxrExportToHTML::StartExport()
{
    m_page.reset();
    m_pages.reset();
    m_pageCount = 0;
    m_tables.Clear();
    m_tableAt.clear();
    m_outline.clear();
    m_anchorUses.clear();
    m_outline.clear();
    m_anchorUses.clear();
}

// The same reset as at the start, so page markup that SaveToFile has not written is dropped.
void TBxrExportToHTML::EndExport()
{
    StartExport();
}

namespace {

// CSS pixels are 1/96 inch; page pixels are at the screen's resolution.
double CssScale()
{
    // At a screen resolution of 120 pixels per inch the factor is 0.8, at 96 it is 1.
    return 96.0 / TBxrPrinter::GetScreenPPI();
}

// Rounds to hundredths of a CSS pixel: 5 page pixels at 144 per inch are 3.333..., written as
// 3.33px. QString::number ignores the locale, so the decimal sign is the point CSS needs.
QString Px(double v)
{
    return QString::number(std::round(v * CssScale() * 100) / 100) + QLatin1String("px");
}

// Text for HTML: escaped, and without the control characters XML and HTML refuse.
QString HtmlText(const QString& s)
{
    // A carriage return is dropped too, which leaves a line feed of a CR LF pair. Double quotes
    // come out escaped, so the result also fits a double-quoted attribute, as the href of a link.
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c >= QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            out += c;
        }
    }
    return out.toHtmlEscaped();
}

QString CssColor(quint32 rgb)
{
    // Takes 0xRRGGBB; the mask drops the top byte and the zero fill keeps six digits, so 0x0000FF
    // gives #0000ff.
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// The face, then the generic family its pitch and family byte names.
QString FontFamily(const TMetafileFont& f)
{
    QString face = f.FaceName;
    face.remove(QLatin1Char('"')).remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char('&'));
    // The high four bits hold the family, the low two the pitch. 0x31 gives monospace, 0x12 serif,
    // and 0x22 falls through to sans-serif.
    const int family = f.PitchAndFamily & 0xF0;
    const bool fixed = (f.PitchAndFamily & 0x3) == 1 || family == 0x30;
    const char* generic = fixed ? "monospace" : family == 0x10 ? "serif" : "sans-serif";
    return face.isEmpty() ? QString::fromLatin1(generic)
                          : QStringLiteral("'%1',%2").arg(face, QString::fromLatin1(generic));
}

// The anchor of a bookmark's title: the same for every link that names it.
QString AnchorOf(const QString& Title)
{
    // Hex digits make an id out of a title with blanks, quotes or non-Latin letters, with nothing
    // to escape in the id or in the link: "A1" becomes bm-4131.
    return QStringLiteral("bm-") + QString::fromLatin1(Title.toUtf8().toHex());
}

}   // namespace

// The previous page is finished first, since its collected texts and its count must be settled
// before the state below is replaced. Without page information from the component, the export's
// own Width and Height serve as the page size.
void TBxrExportToHTML::NewPage(int Page, int Bar)
{
    FinishPage();
    m_page = std::make_unique<PageState>();
    const TPageInfo* info = Component ? Component->FindPage(Page, Bar) : nullptr;
    m_page->Size = info ? QSize(info->Width, info->Height) : QSize(Width, Height);
    // The count covers finished pages, so 0 means the first one; its size becomes the print paper
    // size of the whole document.
    if (m_pageCount == 0) {
        m_paper = m_page->Size;
    }
    m_cells->NewPage(Page, Bar);
    m_cells->Charts.clear();   // the page markup draws the charts: the table cells need none
    m_page->Shapes.SetWidth(m_page->Size.width());
    m_page->Shapes.SetHeight(m_page->Size.height());
    m_page->Canvas = std::make_unique<TMetafileCanvas>(&m_page->Shapes);
}

// Sorts one record into the page: link comments become anchors, texts become positioned markup,
// and the rest is played into the shapes for the SVG layer. A record that comes before NewPage is
// ignored.
void TBxrExportToHTML::ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int)
{
    if (!m_page) {
        return;
    }
    // The collector gets the record before the early returns below, because FinishPage decides
    // from the collected texts whether this is a table page.
    m_cells->Record(Record, Handles, m_tables.Current);
    PageState& p = *m_page;
    TLinkComment mark;
    if (Record.Type() == EMR_GDICOMMENT && TLinkComment::Decode(Record, mark)) {
        const TRect& b = mark.Box;
        if (mark.Kind == TLinkComment::lkBookmark) {
            // The first bookmark of a title is the one links to it go to.
            const int uses = m_anchorUses[mark.Text]++;
            // The count is 0 for the first use: two bookmarks titled "A" get bm-41 and bm-41-1.
            // Hex digits contain no hyphen, so the suffix cannot clash with the anchor of another
            // title.
            const QString anchor = AnchorOf(mark.Text) + (uses ? QStringLiteral("-%1").arg(uses) : QString());
            // The outline keeps the numbered anchor, so a contents entry leads to its own bookmark
            // even when titles repeat.
            m_outline.append({mark.Level, mark.Text, anchor});
            p.Texts += QStringLiteral("<a class=\"b\" id=\"%1\" style=\"left:%2;top:%3\"></a>\n")
                           .arg(anchor, Px(b.Left), Px(b.Top));
        } else if (TLinkComment::SafeTarget(mark.Text)) {
            const QString href = mark.ToBookmark() ? QLatin1Char('#') + AnchorOf(mark.BookmarkTarget()) : mark.Text;
            p.Texts += QStringLiteral("<a class=\"l\" href=\"%1\" style=\"left:%2;top:%3;width:%4;height:%5\"></a>\n")
                           .arg(HtmlText(href), Px(b.Left), Px(b.Top), Px(b.Width()), Px(b.Height()));
        }
        // A link comment ends here even when its target was refused and it left no markup; it is
        // not played into the shapes.
        return;
    }
    // Does not return: the record is no text, so it goes on to the canvas as well.
    if (Record.Type() == EMR_SETTEXTCOLOR) {
        const quint32 c = Record.U32(8);
        // The record holds the colour with red in the lowest byte, CSS wants it in the highest:
        // 0x0000FF, pure red, becomes 0xFF0000.
        p.TextColor = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    // State records such as font and pen selection pass here too, so the shapes are drawn with the
    // state they were recorded in.
    if (!Record.IsText()) {
        p.Canvas->PlayRecord(Record, Handles, 0, 0);
        return;
    }
    TMetafileText t;
    // A text record that cannot be read costs its own text, not the page.
    try {
        t = Record.Text();
    } catch (const std::exception&) {
        return;
    }
    if (t.Text.isEmpty()) {
        return;
    }
    const TMetafileFont f = Handles.CurrentFont();
    // A height of -16 gives a size of 16 pixels, a height of 20 gives 20 * 0.85 = 17.
    const int h = std::abs(f.Height);
    // A negative height is the characters' size; a positive one their cell's.
    const double size = f.Height < 0 ? h : h * 0.85;
    // The text's own style at (x, y) of its box.
    const auto textStyle = [&](int x, int y) {
        // The values go into a single arg call, so a percent sign in a face name is not taken for
        // a placeholder. A font height of 0 still gets a size of 1px.
        QString style =
            QStringLiteral("left:%1;top:%2;font:%3%4%5 %6;color:%7")
                .arg(Px(x), Px(y), f.Italic ? QStringLiteral("italic ") : QString(),
                     f.Weight != 400 ? QString::number(std::clamp(f.Weight, 100, 900)) + QLatin1Char(' ') : QString(),
                     Px(std::max(1.0, size)), FontFamily(f), CssColor(p.TextColor));
        if (f.Underline || f.StrikeOut) {
            style += QStringLiteral(";text-decoration:%1%2")
                         .arg(f.Underline ? QStringLiteral("underline ") : QString(),
                              f.StrikeOut ? QStringLiteral("line-through") : QString());
        }
        if (f.Escapement != 0) {
            // Escapement counts tenths of a degree counter-clockwise, CSS turns clockwise: 900
            // becomes rotate(-90deg). The turn is about the element's top left corner, as the .t
            // rule in SaveToFile sets transform-origin to 0 0.
            style += QStringLiteral(";transform:rotate(%1deg)").arg(-f.Escapement / 10.0);
        }
        return style;
    };
    QString text;
    if (t.Options & ETO_CLIPPED) {
        // The inner text is placed relative to the clip box: with a clip starting at x 100 and a
        // text at x 104, the inner left is 4 page pixels.
        const TRect& c = t.Rect;
        if (c.Right <= c.Left || c.Bottom <= c.Top) {
            return;   // clipped away
        }
        // The clip as a box of its own; the text keeps its place inside it.
        text = QStringLiteral("<div class=\"c\" style=\"left:%1;top:%2;width:%3;height:%4\">"
                              "<div class=\"t\" style=\"%5\">%6</div></div>")
                   .arg(Px(c.Left), Px(c.Top), Px(c.Right - c.Left), Px(c.Bottom - c.Top),
                        textStyle(t.Reference.x() - c.Left, t.Reference.y() - c.Top), HtmlText(t.Text));
    } else {
        text = QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>")
                   .arg(textStyle(t.Reference.x(), t.Reference.y()), HtmlText(t.Text));
    }
    p.Texts += text;
    p.Texts += QLatin1Char('\n');
}

// Closes the open page, if there is one, so calling it twice does no harm. The page ends up either
// in the table spool or as markup at the end of the scratch file.
void TBxrExportToHTML::FinishPage()
{
    if (!m_page) {
        return;
    }
    PageState& p = *m_page;
    p.Canvas.reset();   // completes the shapes' metafile
    // A page of a table printout is written with its table, where the table's first page goes.
    QList<TGridText>& texts = m_tables.Current.Texts;
    // One table text is enough to make the whole page a table page; its shapes and positioned
    // markup are then dropped.
    const auto cell = std::find_if(texts.begin(), texts.end(),
                                   [](const TGridText& t) { return t.Part != TCellComment::cpElement; });
    if (cell != texts.end()) {
        const quint32 table = cell->Table;
        m_tables.EndPage();
        // The offset is the end of the page markup so far. If the ordinary pages before take 5000
        // bytes, table 7 is noted as (5000, 7), and SaveToFile inserts it there. Later pages of
        // the same table add no entry.
        const qint64 at = m_pages ? m_pages->Size() : 0;
        if (std::none_of(m_tableAt.begin(), m_tableAt.end(), [&](const auto& t) { return t.second == table; })) {
            m_tableAt.append({at, table});
        }
        ++m_pageCount;
        m_page.reset();
        return;
    }
    // An ordinary page's texts must not reach the spool with the next table page. The styles stay,
    // because the texts already spooled refer to them by index.
    texts.clear();
    QByteArray svg;
    {
        // The painter is declared last and so is destroyed first, which ends the drawing while
        // generator and buffer still exist. The block closes before the SVG bytes are used.
        QBuffer buffer(&svg);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(p.Size);
        // The view box is in page pixels while the style sheet stretches the SVG to its page box,
        // so shapes and texts get the same scale.
        generator.setViewBox(QRect(QPoint(0, 0), p.Size));
        generator.setResolution(TBxrPrinter::GetScreenPPI());
        // Not the generator's own "Qt SVG Document": a browser shows it as every page's tooltip.
        generator.setTitle(QString());
        generator.setDescription(QString());
        QPainter painter;
        if (!painter.begin(&generator)) {
            throw EInOutError(QStringLiteral("Cannot draw the shapes of a page"));
        }
        p.Shapes.Play(painter, QRectF(QPointF(0, 0), QSizeF(p.Size)));
    }
    // Inline: the document's own markup from the root element on.
    const int root = int(svg.indexOf("<svg"));
    QByteArray page = QStringLiteral("<div class=\"p\" style=\"width:%1;height:%2\">\n")
                          .arg(Px(p.Size.width()), Px(p.Size.height()))
                          .toUtf8();
    // Cuts off the XML declaration and document type before the root element, which have no place
    // inside an HTML body.
    if (root >= 0) {
        page += svg.mid(root);
    }
    // Texts follow the SVG, so they are painted over the shapes.
    page += p.Texts.toUtf8();
    page += "</div>\n";
    // Created with the first ordinary page: a document of table pages alone has no scratch file
    // here, and the code that reads m_pages allows for null.
    if (!m_pages) {
        m_pages = std::make_unique<TSpillFile>();
    }
    if (const int error = m_pages->Write(page.constData(), page.size(), m_pages->Size())) {
        throw EInOutError(QStringLiteral("Cannot keep the pages in a temporary file: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    ++m_pageCount;
    m_page.reset();
}

namespace {

// The declarations of one style class. They are used for table cells and lines; positioned texts
// carry their style inline.
QString CssStyle(const TGridStyle& s)
{
    QString face = s.Face;
    face.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    // A size of zero or less falls back to 10 points.
    QString css = QStringLiteral("font:%1%2%3pt '%4',sans-serif;color:%5;text-align:%6")
                      .arg(s.Italic ? QStringLiteral("italic ") : QString(), s.Bold ? QStringLiteral("bold ") : QString(),
                           QString::number(s.SizePt > 0 ? s.SizePt : 10), face, CssColor(s.Color),
                           s.Align == TCellComment::caRight        ? QStringLiteral("right")
                               : s.Align == TCellComment::caCenter ? QStringLiteral("center")
                                                                   : QStringLiteral("left"));
    if (s.Underline) {
        css += QStringLiteral(";text-decoration:underline");
    }
    // All bits set means no fill, so this must be tested before CssColor masks the top byte away
    // and makes it white.
    if (s.Fill != 0xFFFFFFFF) {
        css += QStringLiteral(";background:%1").arg(CssColor(s.Fill));
    }
    return css;
}

// The value of a typed cell for programs that read the page: numbers as they are, date-times
// in ISO 8601.
QString DataValue(const TGridText& t)
{
    if (t.Kind == TCellComment::ckNumber && std::isfinite(t.Raw)) {
        return RawNumberText(t.Raw);
    }
    if (t.Kind == TCellComment::ckDateTime && std::isfinite(t.Raw) && std::abs(t.Raw) < 3e6) {
        // Days count from 30 December 1899 and the fraction is the time of day: 2.25 gives
        // 1900-01-01T06:00:00, and a plain 2 gives 1900-01-01 alone. Rounding down keeps the time
        // positive before the start date: -0.25 is day -1 plus 18 hours.
        const double whole = std::floor(t.Raw);
        const qint64 ms = qint64(std::llround((t.Raw - whole) * 86400000.0));
        const QDateTime at = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addDays(qint64(whole)).addMSecs(ms);
        return ms == 0 ? at.date().toString(Qt::ISODate) : at.toString(Qt::ISODate);
    }
    // Plain text and values out of range give nothing, and TableMarkup then leaves out the
    // data-value attribute.
    return QString();
}

}   // namespace

// The table of one printout: its header lines, the column titles as the table's head, a row
// per record and total (empty cells where a row has none), its footer lines.
QByteArray TBxrExportToHTML::TableMarkup(quint32 Table, const TExportGrid& Grid) const
{
    struct Cell {
        int Col, Style;
        QString Text, Value;
    };
    struct Row {
        TCellComment::TPart Part;
        QList<Cell> Cells;
    };
    QList<Row> rows;
    int columns = 0;
    int lastBody = -1;   // the table's row number of the last record or total
    // Runs through the pages of the whole document for one table. The grid has already dropped
    // rows repeated on later pages, so the rows can simply be appended.
    Grid.ForEachPage([&](const TGridPage& page, const QList<TGridText>& texts) {
        // Row numbers start anew on a page, so the comparison must too. A page's cells come sorted
        // by row, and a changed number therefore starts a new row.
        int last = -1;
        for (const TGridCell& cell : page.Cells) {
            const TGridText& t = texts.at(cell.Text);
            if (t.Part == TCellComment::cpElement || t.Table != Table) {
                continue;
            }
            if (cell.Row != last) {
                // After row 1, a cell of row 4 first adds two empty rows for 2 and 3, then its
                // own.
                if (t.Part == TCellComment::cpBody || t.Part == TCellComment::cpTotal) {
                    // a record with nothing to show (an empty line of a text) is still a row
                    for (; lastBody + 1 < t.Row; ++lastBody) {
                        rows.append(Row{TCellComment::cpBody, {}});
                    }
                    lastBody = t.Row;
                }
                rows.append(Row{t.Part, {}});
                last = cell.Row;
            }
            rows.last().Cells.append({cell.Col, t.Style, cell.Shown, DataValue(t)});
            // Header and footer lines become paragraphs and must not widen the table.
            if (t.Part != TCellComment::cpHeader && t.Part != TCellComment::cpFooter) {
                columns = std::max(columns, cell.Col + 1);
            }
        }
    });
    QString out = QStringLiteral("<section class=\"q\">\n");
    const auto lines = [&](const Row& r) {
        for (const Cell& c : r.Cells) {
            out += QStringLiteral("<p class=\"s%1\">%2</p>\n").arg(c.Style).arg(HtmlText(c.Text));
        }
    };
    // One index runs through the three loops: leading header lines, table rows up to the first
    // footer line, then the remainder.
    int at = 0;
    for (; at < rows.size() && rows[at].Part == TCellComment::cpHeader; ++at) {
        lines(rows[at]);
    }
    out += QStringLiteral("<table>\n");
    // Without a title row the table body opens at once and no empty head is written.
    bool head = at < rows.size() && rows[at].Part == TCellComment::cpTitle;
    out += head ? QStringLiteral("<thead>\n") : QStringLiteral("<tbody>\n");
    for (; at < rows.size() && rows[at].Part != TCellComment::cpFooter; ++at) {
        const Row& r = rows[at];
        // The head closes once, at the first row that is no title. A title row that comes later
        // stays in the body, with th cells.
        if (head && r.Part != TCellComment::cpTitle) {
            out += QStringLiteral("</thead>\n<tbody>\n");
            head = false;
        }
        const QString tag = r.Part == TCellComment::cpTitle ? QStringLiteral("th") : QStringLiteral("td");
        const QString empty = QStringLiteral("<%1></%1>").arg(tag);
        out += r.Part == TCellComment::cpTotal ? QStringLiteral("<tr class=\"total\">") : QStringLiteral("<tr>");
        int col = 0;
        for (const Cell& c : r.Cells) {
            // Fills the gap before the cell. In a table of four columns, a row with cells in
            // columns 0 and 2 gets an empty cell at 1 here and one at 3 from the loop after the
            // cells.
            for (; col < c.Col; ++col) {
                out += empty;
            }
            // The cell's text is the last argument, so a %1 inside it is not replaced by a later
            // one.
            out += QStringLiteral("<%1 class=\"s%2\"%3>%4</%1>")
                       .arg(tag)
                       .arg(c.Style)
                       .arg(c.Value.isEmpty() ? QString() : QStringLiteral(" data-value=\"%1\"").arg(c.Value))
                       .arg(HtmlText(c.Text));
            ++col;
        }
        for (; col < columns; ++col) {
            out += empty;
        }
        out += QStringLiteral("</tr>\n");
    }
    // The head is still open when the table had nothing but title rows.
    out += head ? QStringLiteral("</thead>\n</table>\n") : QStringLiteral("</tbody>\n</table>\n");
    for (; at < rows.size(); ++at) {
        lines(rows[at]);
    }
    out += QStringLiteral("</section>\n");
    return out.toUtf8();
}

QByteArray TBxrExportToHTML::ContentsMarkup() const
{
    if (m_outline.isEmpty()) {
        return {};
    }
    // Nested lists by outline level: a deeper entry opens lists down to its level.
    QString out = QStringLiteral("<nav class=\"toc\">\n");
    int depth = 0;
    for (const TOutlineEntry& e : m_outline) {
        // Levels below 1 count as 1, which keeps the outer list open until the last entry is done.
        const int level = std::max(1, e.Level);
        if (level > depth) {
            for (; depth < level; ++depth) {
                out += QStringLiteral("<ul>\n");
            }
        } else {
            // An entry's li stays open until the next entry, so a deeper list can stand inside it.
            // For levels 1, 2, 1 the third entry closes the inner item with its list, then the
            // first item, and starts its own.
            for (; depth > level; --depth) {
                out += QStringLiteral("</li></ul>\n");
            }
            out += QStringLiteral("</li>\n");
        }
        out += QStringLiteral("<li><a href=\"#%1\">%2</a>").arg(e.Anchor, HtmlText(e.Title));
    }
    for (; depth > 0; --depth) {
        out += QStringLiteral("</li></ul>\n");
    }
    out += QStringLiteral("</nav>\n");
    return out.toUtf8();
}

void TBxrExportToHTML::SaveToFile(const QString& FileName)
{
    // No NewPage follows the last page, so it is finished here.
    FinishPage();
    TBxrExport::SaveToFile(FileName);
    // A page without a title shows its address in the browser's tab: fall back to the report's
    // name, else the file's own.
    QString title = Component ? Component->BxProperty()->Title() : QString();
    if (title.trimmed().isEmpty() && Component) title = Component->Name();
    if (title.trimmed().isEmpty()) title = QFileInfo(FileName).completeBaseName();
    // The paper size is invalid when no page was exported; the @page rule then gets this default.
    const QSize paper = m_paper.isValid() ? m_paper : QSize(794, 1123);
    // The style sheet passes through arg, so a percent sign in it must not be followed by a digit
    // unless it is a placeholder.
    QByteArray head =
        QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
            "body{margin:0;background:#808080}\n"
            ".p{position:relative;overflow:hidden;background:#fff;margin:16px auto;box-shadow:0 0 6px rgba(0,0,0,.5)}\n"
            ".p>svg{position:absolute;left:0;top:0;width:100%;height:100%}\n"
            ".t{position:absolute;white-space:pre;line-height:normal;transform-origin:0 0}\n"
            ".c{position:absolute;overflow:hidden}\n"
            ".b{position:absolute}\n.l{position:absolute;display:block}\n"
            ".toc{background:#fff;margin:16px auto;padding:8px 24px;width:max-content;font:10pt sans-serif}\n"
            "@media print{.toc{display:none}}\n"
            "@page{size:%2 %3;margin:0}\n"
            "@media print{body{background:none}.p{margin:0;box-shadow:none;break-after:page}}\n")
            .arg(HtmlText(title), Px(paper.width()), Px(paper.height()))
            .toUtf8();
    m_tables.EndPage();
    std::unique_ptr<TExportGrid> grid;
    if (!m_tableAt.isEmpty()) {
        // One grid serves all tables. It takes its columns from the anchors gathered by the spool
        // and reads the pages later, so the spool must stay untouched until the tables are
        // written.
        grid = std::make_unique<TExportGrid>(m_tables);
        head += ".q{background:#fff;margin:16px auto;padding:16px;width:max-content;box-shadow:0 0 6px rgba(0,0,0,.5)}\n"
                ".q table{border-collapse:collapse}\n"
                ".q td,.q th{border:1px solid #808080;padding:2px 4px;vertical-align:top;white-space:pre-wrap}\n"
                ".q p{margin:0;white-space:pre-wrap}\n"
                "@media print{.q{margin:0;padding:0;box-shadow:none}}\n";
        // The class number is the style's index, the same number TableMarkup puts into s0, s1 and
        // so on.
        for (int i = 0; i < grid->Styles().size(); ++i) {
            head += QStringLiteral(".s%1{%2}\n").arg(i).arg(CssStyle(grid->Styles()[i])).toUtf8();
        }
    }
    head += "</style>\n</head>\n<body>\n";
    TOutputFile file(FileName);
    file.Write(head);
    file.Write(ContentsMarkup());
    QByteArray chunk;
    int nextTable = 0;
    // Copies the page markup and inserts the tables at their offsets. With 5000 bytes and a table
    // at 2000, it copies 2000 bytes, writes the table, copies 3000 and stops. Offsets never
    // decrease, since the scratch file only grows, so one forward pass is enough.
    for (qint64 at = 0, size = m_pages ? m_pages->Size() : 0;; at += chunk.size()) {
        for (; nextTable < m_tableAt.size() && m_tableAt[nextTable].first <= at; ++nextTable) {
            file.Write(TableMarkup(m_tableAt[nextTable].second, *grid));
        }
        // Tested after the tables, so those standing behind the last page, or in a document
        // without ordinary pages, are still written.
        if (at >= size) {
            break;
        }
        // The tables up to this offset are done, so the next stop lies further on and a chunk is
        // never empty. A chunk holds at most 1 MiB, which keeps long documents out of memory.
        const qint64 until = nextTable < m_tableAt.size() ? m_tableAt[nextTable].first : size;
        chunk.resize(std::min<qint64>(until - at, 1 << 20));
        if (const int error = m_pages->Read(chunk.data(), chunk.size(), at)) {
            throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2")
                                  .arg(FileName, QString::fromLocal8Bit(std::strerror(error))));
        }
        file.Write(chunk);
    }
    file.Write("</body>\n</html>\n");
    file.Commit();
    // Reached after the commit alone: an exception before it leaves the collected pages, tables
    // and outline in place.
    m_pages.reset();
    m_pageCount = 0;
    m_tables.Clear();
    m_tableAt.clear();
    m_outline.clear();
    m_anchorUses.clear();
    m_paper = QSize();
}

}   // namespace Bxr
