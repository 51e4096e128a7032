#include "output/ExportTables.h"

#include "output/OutputFile.h"
#include "platform/graphics/Metafile.h"
#include "print/BxPrntr.h"
#include "print/BxProperty.h"
#include "print/PrintBx.h"

#include <QBuffer>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace Bxr {

// One page being collected: its texts as markup, everything else recorded for the SVG layer.
struct TBxrExportToHTML::PageState {
    QSize Size;
    TMetafile Shapes;
    std::unique_ptr<TMetafileCanvas> Canvas;
    QString Texts;
    quint32 TextColor = 0;
};

TBxrExportToHTML::TBxrExportToHTML(QObject* parent) : TBxrExport(parent), m_cells(std::make_unique<TGridCollector>())
{
}
TBxrExportToHTML::~TBxrExportToHTML() = default;

void TBxrExportToHTML::StartExport()
{
    m_page.reset();
    m_pages.clear();
    m_pageTables.clear();
    m_cells->Clear();
}

void TBxrExportToHTML::EndExport()
{
    m_page.reset();
    m_pages.clear();
    m_pageTables.clear();
    m_cells->Clear();
}

namespace {

// CSS pixels are 1/96 inch; page pixels are at the screen's resolution.
double CssScale()
{
    return 96.0 / TBxrPrinter::GetScreenPPI();
}

QString Px(double v)
{
    return QString::number(std::round(v * CssScale() * 100) / 100) + QLatin1String("px");
}

// Text for HTML: escaped, and without the control characters XML and HTML refuse.
QString HtmlText(const QString& s)
{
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
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// The face, then the generic family its pitch and family byte names.
QString FontFamily(const TMetafileFont& f)
{
    QString face = f.FaceName;
    face.remove(QLatin1Char('"')).remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char('&'));
    const int family = f.PitchAndFamily & 0xF0;
    const bool fixed = (f.PitchAndFamily & 0x3) == 1 || family == 0x30;
    const char* generic = fixed ? "monospace" : family == 0x10 ? "serif" : "sans-serif";
    return face.isEmpty() ? QString::fromLatin1(generic)
                          : QStringLiteral("'%1',%2").arg(face, QString::fromLatin1(generic));
}

}   // namespace

void TBxrExportToHTML::NewPage(int Page, int Bar)
{
    FinishPage();
    m_page = std::make_unique<PageState>();
    const TPageInfo* info = Component ? Component->FindPage(Page, Bar) : nullptr;
    m_page->Size = info ? QSize(info->Width, info->Height) : QSize(Width, Height);
    if (m_pages.isEmpty()) {
        m_paper = m_page->Size;
    }
    m_cells->NewPage(Page, Bar);
    m_pageCells = int(m_cells->Texts().Texts.size());
    m_page->Shapes.SetWidth(m_page->Size.width());
    m_page->Shapes.SetHeight(m_page->Size.height());
    m_page->Canvas = std::make_unique<TMetafileCanvas>(&m_page->Shapes);
}

void TBxrExportToHTML::ExportEMFRecord(const TMetafileRecord& Record, const TMetafileHandleTable& Handles, int)
{
    if (!m_page) {
        return;
    }
    m_cells->Record(Record, Handles);
    PageState& p = *m_page;
    if (Record.Type() == EMR_SETTEXTCOLOR) {
        const quint32 c = Record.U32(8);
        p.TextColor = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    if (!Record.IsText()) {
        p.Canvas->PlayRecord(Record, Handles, 0, 0);
        return;
    }
    TMetafileText t;
    try {
        t = Record.Text();
    } catch (const std::exception&) {
        return;
    }
    if (t.Text.isEmpty()) {
        return;
    }
    const TMetafileFont f = Handles.CurrentFont();
    const int h = std::abs(f.Height);
    // A negative height is the characters' size; a positive one their cell's.
    const double size = f.Height < 0 ? h : h * 0.85;
    // The text's own style at (x, y) of its box.
    const auto textStyle = [&](int x, int y) {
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
            style += QStringLiteral(";transform:rotate(%1deg)").arg(-f.Escapement / 10.0);
        }
        return style;
    };
    QString text;
    if (t.Options & ETO_CLIPPED) {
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

void TBxrExportToHTML::FinishPage()
{
    if (!m_page) {
        return;
    }
    PageState& p = *m_page;
    p.Canvas.reset();   // completes the shapes' metafile
    // A page of a table printout is written with its table; the texts of other pages are not
    // needed beyond their markup.
    QList<TGridText>& texts = m_cells->Texts().Texts;
    quint32 table = 0;
    for (int i = m_pageCells; i < texts.size() && !table; ++i) {
        table = texts[i].Part != TCellComment::cpElement ? texts[i].Table : 0;
    }
    if (table) {
        m_pages.append(QByteArray());
        m_pageTables.append(table);
        m_page.reset();
        return;
    }
    texts.resize(m_pageCells);
    QByteArray svg;
    {
        QBuffer buffer(&svg);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(p.Size);
        generator.setViewBox(QRect(QPoint(0, 0), p.Size));
        generator.setResolution(TBxrPrinter::GetScreenPPI());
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
    if (root >= 0) {
        page += svg.mid(root);
    }
    page += p.Texts.toUtf8();
    page += "</div>\n";
    m_pages.append(page);
    m_pageTables.append(0);
    m_page.reset();
}

namespace {

QString CssStyle(const TGridStyle& s)
{
    QString css = QStringLiteral("font:%1%2%3pt '%4',sans-serif;color:%5;text-align:%6")
                      .arg(s.Italic ? QStringLiteral("italic ") : QString(), s.Bold ? QStringLiteral("bold ") : QString(),
                           QString::number(s.SizePt > 0 ? s.SizePt : 10),
                           QString(s.Face).remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char('<')),
                           CssColor(s.Color),
                           s.Align == TCellComment::caRight        ? QStringLiteral("right")
                               : s.Align == TCellComment::caCenter ? QStringLiteral("center")
                                                                   : QStringLiteral("left"));
    if (s.Underline) {
        css += QStringLiteral(";text-decoration:underline");
    }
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
        return QString::number(t.Raw, 'g', QLocale::FloatingPointShortest);
    }
    if (t.Kind == TCellComment::ckDateTime && std::isfinite(t.Raw) && std::abs(t.Raw) < 3e6) {
        const double whole = std::floor(t.Raw);
        const qint64 ms = qint64(std::llround((t.Raw - whole) * 86400000.0));
        const QDateTime at = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addDays(qint64(whole)).addMSecs(ms);
        return ms == 0 ? at.date().toString(Qt::ISODate) : at.toString(Qt::ISODate);
    }
    return QString();
}

}   // namespace

QByteArray TBxrExportToHTML::TableMarkup(quint32 Table, const TExportGrid& Grid, const TGridTexts& Texts) const
{
    struct Row {
        TCellComment::TPart Part;
        QList<const TGridCell*> Cells;
    };
    QList<Row> rows;
    int columns = 0;
    for (const TGridPage& page : Grid.Pages()) {
        int last = -1;
        for (const TGridCell& cell : page.Cells) {
            const TGridText& t = Texts.Texts.at(cell.Text);
            if (t.Part == TCellComment::cpElement || t.Table != Table) {
                continue;
            }
            if (cell.Row != last) {
                rows.append(Row{t.Part, {}});
                last = cell.Row;
            }
            rows.last().Cells.append(&cell);
            if (t.Part != TCellComment::cpHeader && t.Part != TCellComment::cpFooter) {
                columns = std::max(columns, cell.Col + 1);
            }
        }
    }
    QString out = QStringLiteral("<section class=\"q\">\n");
    const auto line = [&](const Row& r) {
        for (const TGridCell* c : r.Cells) {
            const TGridText& t = Texts.Texts.at(c->Text);
            out += QStringLiteral("<p class=\"s%1\">%2</p>\n").arg(t.Style).arg(HtmlText(c->Shown));
        }
    };
    int at = 0;
    for (; at < rows.size() && rows[at].Part == TCellComment::cpHeader; ++at) {
        line(rows[at]);
    }
    out += QStringLiteral("<table>\n");
    bool head = at < rows.size() && rows[at].Part == TCellComment::cpTitle;
    out += head ? QStringLiteral("<thead>\n") : QStringLiteral("<tbody>\n");
    for (; at < rows.size() && rows[at].Part != TCellComment::cpFooter; ++at) {
        const Row& r = rows[at];
        if (head && r.Part != TCellComment::cpTitle) {
            out += QStringLiteral("</thead>\n<tbody>\n");
            head = false;
        }
        const QString cellTag = r.Part == TCellComment::cpTitle ? QStringLiteral("th") : QStringLiteral("td");
        out += r.Part == TCellComment::cpTotal ? QStringLiteral("<tr class=\"total\">") : QStringLiteral("<tr>");
        int col = 0;
        for (const TGridCell* c : r.Cells) {
            for (; col < c->Col; ++col) {
                out += QStringLiteral("<%1></%1>").arg(cellTag);
            }
            const TGridText& t = Texts.Texts.at(c->Text);
            const QString value = DataValue(t);
            out += QStringLiteral("<%1 class=\"s%2\"%3>%4</%1>")
                       .arg(cellTag)
                       .arg(t.Style)
                       .arg(value.isEmpty() ? QString() : QStringLiteral(" data-value=\"%1\"").arg(value))
                       .arg(HtmlText(c->Shown));
            ++col;
        }
        for (; col < columns; ++col) {
            out += QStringLiteral("<%1></%1>").arg(cellTag);
        }
        out += QStringLiteral("</tr>\n");
    }
    out += head ? QStringLiteral("</thead>\n</table>\n") : QStringLiteral("</tbody>\n</table>\n");
    for (; at < rows.size(); ++at) {
        line(rows[at]);
    }
    out += QStringLiteral("</section>\n");
    return out.toUtf8();
}

void TBxrExportToHTML::SaveToFile(const QString& FileName)
{
    FinishPage();
    TBxrExport::SaveToFile(FileName);
    const QString title = Component ? Component->BxProperty()->Title() : QString();
    const QSize paper = m_paper.isValid() ? m_paper : QSize(794, 1123);
    QByteArray head =
        QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
            "body{margin:0;background:#808080}\n"
            ".p{position:relative;overflow:hidden;background:#fff;margin:16px auto;box-shadow:0 0 6px rgba(0,0,0,.5)}\n"
            ".p>svg{position:absolute;left:0;top:0;width:100%;height:100%}\n"
            ".t{position:absolute;white-space:pre;line-height:normal;transform-origin:0 0}\n"
            ".c{position:absolute;overflow:hidden}\n"
            "@page{size:%2 %3;margin:0}\n"
            "@media print{body{background:none}.p{margin:0;box-shadow:none;break-after:page}}\n"
            ".q{background:#fff;margin:16px auto;padding:16px;width:max-content;max-width:none;"
            "box-shadow:0 0 6px rgba(0,0,0,.5)}\n"
            ".q table{border-collapse:collapse}\n"
            ".q td,.q th{border:1px solid #808080;padding:2px 4px;vertical-align:top;white-space:pre-wrap}\n"
            ".q p{margin:0;white-space:pre-wrap}\n"
            "@media print{.q{margin:0;padding:0;box-shadow:none}.q thead{display:table-header-group}}\n")
            .arg(HtmlText(title), Px(paper.width()), Px(paper.height()))
            .toUtf8();
    const TGridTexts& texts = m_cells->Texts();
    const bool tables = std::any_of(m_pageTables.begin(), m_pageTables.end(), [](quint32 t) { return t != 0; });
    std::unique_ptr<TExportGrid> grid;
    if (tables) {
        grid = std::make_unique<TExportGrid>(texts);
        for (int i = 0; i < texts.Styles.size(); ++i) {
            head += QStringLiteral(".s%1{%2}\n").arg(i).arg(CssStyle(texts.Styles[i])).toUtf8();
        }
    }
    head += "</style>\n</head>\n<body>\n";
    TOutputFile file(FileName);
    file.Write(head);
    QList<quint32> written;
    for (int i = 0; i < m_pages.size(); ++i) {
        const quint32 table = m_pageTables.value(i);
        if (!table) {
            file.Write(m_pages[i]);
        } else if (!written.contains(table)) {
            written.append(table);
            file.Write(TableMarkup(table, *grid, texts));
        }
    }
    file.Write("</body>\n</html>\n");
    file.Commit();
    m_pages.clear();
    m_pageTables.clear();
    m_cells->Texts().Clear();
    m_paper = QSize();
}

}   // namespace Bxr
