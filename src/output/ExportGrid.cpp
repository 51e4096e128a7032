#include "output/ExportGrid.h"

#include "output/ExportFilters.h"
#include "platform/core/SpillFile.h"

#include <QDataStream>
#include <QIODevice>
#include <QMap>
#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

namespace Bxr {

bool TGridStyle::operator==(const TGridStyle& o) const
{
    return Face == o.Face && SizePt == o.SizePt && Bold == o.Bold && Italic == o.Italic && Underline == o.Underline &&
        Color == o.Color && Align == o.Align && Fill == o.Fill;
}

size_t qHash(const TGridStyle& s, size_t seed)
{
    return qHashMulti(seed, s.Face, s.SizePt, s.Bold, s.Italic, s.Underline, s.Color, int(s.Align), s.Fill);
}

int TGridTexts::StyleIndex(const TGridStyle& style)
{
    const auto it = m_styles.constFind(style);
    if (it != m_styles.constEnd()) {
        return it.value();
    }
    Styles.append(style);
    m_styles.insert(style, int(Styles.size()) - 1);
    return int(Styles.size()) - 1;
}

int TGridTexts::FormatIndex(const QString& codes)
{
    if (codes.isEmpty()) {
        return -1;
    }
    const auto it = m_formats.constFind(codes);
    if (it != m_formats.constEnd()) {
        return it.value();
    }
    Formats.append(codes);
    m_formats.insert(codes, int(Formats.size()) - 1);
    return int(Formats.size()) - 1;
}

int TGridTexts::PictureIndex(const QString& picture)
{
    if (picture.isEmpty()) {
        return -1;
    }
    const auto it = m_pictures.constFind(picture);
    if (it != m_pictures.constEnd()) {
        return it.value();
    }
    Pictures.append(picture);
    m_pictures.insert(picture, int(Pictures.size()) - 1);
    return int(Pictures.size()) - 1;
}

void TGridTexts::Clear()
{
    Texts.clear();
    Styles.clear();
    Formats.clear();
    Pictures.clear();
    m_styles.clear();
    m_formats.clear();
    m_pictures.clear();
}

namespace {

// The sorted values in groups: a value at most Tolerance past its group's first one joins it.
// Returns the first value of each group.
QList<int> Edges(QList<int> values)
{
    std::sort(values.begin(), values.end());
    QList<int> edges;
    for (int v : values) {
        if (edges.isEmpty() || v - edges.last() > TExportGrid::Tolerance) {
            edges.append(v);
        }
    }
    return edges;
}

// The group of v: the last edge at or before it.
int EdgeIndex(const QList<int>& edges, int v)
{
    const auto it = std::upper_bound(edges.begin(), edges.end(), v);
    return std::max(0, int(it - edges.begin()) - 1);
}

// Where a text stands in its column: the edge it is aligned to, or its middle.
int Anchor(const TGridText& t, const TCellComment::TAlign align)
{
    switch (align) {
    case TCellComment::caRight: return t.Box.Right;
    case TCellComment::caCenter: return (t.Box.Left + t.Box.Right) / 2;
    default: return t.Box.Left;
    }
}

// Where a text of a table printout goes: the lines printed once above the table, the column
// titles, the records and totals, the lines printed once below it; -1 for the page header and
// footer lines.
int TableSection(TCellComment::TPart part)
{
    switch (part) {
    case TCellComment::cpHeader: return 0;
    case TCellComment::cpTitle: return 1;
    case TCellComment::cpBody:
    case TCellComment::cpTotal: return 2;
    case TCellComment::cpFooter: return 3;
    default: return -1;
    }
}

}   // namespace

void TGridAnchors::Add(const TGridText& t, TCellComment::TAlign align)
{
    if (t.Part != TCellComment::cpElement) {
        const int section = TableSection(t.Part);
        const int column = std::max(0, t.Column);   // the lines around the table: the first
        if (section >= 0 && TableWidths.size() <= column) {
            TableWidths.resize(column + 1, 0);
        }
        if (t.Column >= 0 && (section == 1 || section == 2)) {
            TableWidths[column] = std::max(TableWidths[column], t.Box.Right - t.Box.Left);
        }
        return;
    }
    if (t.Bar >= Bars.size()) {
        Bars.resize(t.Bar + 1);
    }
    int& widest = Bars[t.Bar][align][Anchor(t, align)];
    widest = std::max(widest, t.Box.Right - t.Box.Left);
}

// ---- the spool ------------------------------------------------------------------------------------

TGridSpool::TGridSpool() = default;
TGridSpool::~TGridSpool() = default;

namespace {

[[noreturn]] void SpoolFailed(int error)
{
    throw EInOutError(QStringLiteral("Cannot keep the texts of the pages in a temporary file: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(error))));
}

void WriteText(QDataStream& s, const TGridText& t)
{
    s << qint32(t.Page) << qint32(t.Bar) << qint32(t.Box.Left) << qint32(t.Box.Top) << qint32(t.Box.Right)
      << qint32(t.Box.Bottom) << t.Text << qint32(t.Style) << qint32(t.Kind) << t.Raw << qint32(t.Format)
      << quint8(t.Part) << t.Link;
    if (t.Part != TCellComment::cpElement) {
        s << qint32(t.Picture) << t.Table << qint32(t.Column) << qint32(t.Row);
    }
}

TGridText ReadText(QDataStream& s)
{
    qint32 page, bar, left, top, right, bottom, style, kind, format;
    quint8 part;
    TGridText t;
    s >> page >> bar >> left >> top >> right >> bottom >> t.Text >> style >> kind >> t.Raw >> format >> part >> t.Link;
    t.Page = page;
    t.Bar = bar;
    t.Box = TRect(left, top, right, bottom);
    t.Style = style;
    t.Kind = TCellComment::TKind(kind);
    t.Format = format;
    t.Part = TCellComment::TPart(part);
    if (t.Part != TCellComment::cpElement) {
        qint32 picture, column, row;
        s >> picture >> t.Table >> column >> row;
        t.Picture = picture;
        t.Column = column;
        t.Row = row;
    }
    return t;
}

}   // namespace

void TGridSpool::EndPage()
{
    if (Current.Texts.isEmpty()) {
        return;
    }
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s << qint32(Current.Texts.size());
        for (const TGridText& t : Current.Texts) {
            WriteText(s, t);
            m_anchors.Add(t, Current.Styles.at(t.Style).Align);
        }
    }
    if (!m_file) {
        m_file = std::make_unique<TSpillFile>();
    }
    const qint64 at = m_file->Size();
    if (const int error = m_file->Write(bytes.constData(), bytes.size(), at)) {
        SpoolFailed(error);
    }
    m_pages[Current.Texts.first().Page].append({at, bytes.size()});
    Current.Texts.clear();
}

void TGridSpool::Clear()
{
    Current.Clear();
    m_file.reset();
    m_pages.clear();
    m_anchors = TGridAnchors();
}

QList<TGridText> TGridSpool::ReadPage(int Page) const
{
    QList<TGridText> texts;
    for (const Chunk& c : m_pages.value(Page)) {
        QByteArray bytes(c.Size, Qt::Uninitialized);
        if (const int error = m_file->Read(bytes.data(), c.Size, c.Offset)) {
            SpoolFailed(error);
        }
        QDataStream s(bytes);
        qint32 count = 0;
        s >> count;
        texts.reserve(texts.size() + count);
        for (qint32 i = 0; i < count; ++i) {
            texts.append(ReadText(s));
        }
    }
    return texts;
}

TGridTexts TGridSpool::ReadAll() const
{
    TGridTexts all;
    for (const TGridStyle& style : Current.Styles) {
        all.StyleIndex(style);
    }
    for (const QString& codes : Current.Formats) {
        all.FormatIndex(codes);
    }
    for (const QString& picture : Current.Pictures) {
        all.PictureIndex(picture);
    }
    for (int page : Pages()) {
        all.Texts += ReadPage(page);
    }
    all.Texts += Current.Texts;
    return all;
}

// ---- the grid -------------------------------------------------------------------------------------

int TGridBarColumns::ColumnOf(int anchor, int align) const
{
    return Column[align].value(EdgeIndex(Edges[align], anchor));
}

// The columns of each bar. The edges of each alignment are grouped apart, so that a right edge
// and the left edge of the text beside it stay two columns; at one place a right edge comes
// first, a left edge last. The last column of a bar is as wide as its widest text.
void TExportGrid::BuildColumns(const TGridAnchors& anchors)
{
    for (const auto& byAlign : anchors.Bars) {
        TGridBarColumns bar;
        struct Edge {
            int At, Order, Align, Index;
        };
        QList<Edge> all;
        for (int a = 0; a < 3; ++a) {
            bar.Edges[a] = Edges(byAlign[a].keys());
            for (int i = 0; i < bar.Edges[a].size(); ++i) {
                const int order = a == TCellComment::caRight ? 0 : a == TCellComment::caCenter ? 1 : 2;
                all.append({bar.Edges[a][i], order, a, i});
            }
            bar.Column[a] = QList<int>(bar.Edges[a].size(), 0);
        }
        std::sort(all.begin(), all.end(),
                  [](const Edge& x, const Edge& y) { return x.At != y.At ? x.At < y.At : x.Order < y.Order; });
        for (int c = 0; c < all.size(); ++c) {
            bar.Column[all[c].Align][all[c].Index] = c;
            bar.Positions.append(all[c].At);
        }
        m_barOffset.append(int(m_columnWidths.size()));
        const QList<int>& at = bar.Positions;
        for (int c = 0; c < at.size(); ++c) {
            m_columnWidths.append(c + 1 < at.size() ? at[c + 1] - at[c] : 0);
        }
        for (int a = 0; a < 3; ++a) {
            for (auto it = byAlign[a].cbegin(); it != byAlign[a].cend(); ++it) {
                if (bar.ColumnOf(it.key(), a) == at.size() - 1) {
                    int& w = m_columnWidths[m_barOffset.last() + int(at.size()) - 1];
                    w = std::max(w, it.value());
                }
            }
        }
        m_bars.append(std::move(bar));
    }
    // The table printouts' columns from the left.
    if (m_columnWidths.size() < anchors.TableWidths.size()) {
        m_columnWidths.resize(anchors.TableWidths.size(), 0);
    }
    for (int c = 0; c < anchors.TableWidths.size(); ++c) {
        m_columnWidths[c] = std::max(m_columnWidths[c], anchors.TableWidths[c]);
    }
}

// The rows of the table printouts shown so far, page after page: which tables came (in order),
// which lines and title rows were written, the last record row of each table.
struct TExportGrid::TableRows {
    struct Key {
        int Table, Section, Row;
        bool operator<(const Key& o) const
        {
            return std::tie(Table, Section, Row) < std::tie(o.Table, o.Section, o.Row);
        }
    };
    QHash<quint32, int> Order;
    std::set<Key> Written;   // header and footer lines, title rows
    QHash<int, int> LastBody;   // table -> its last record or total row written
    int Columns = 0;   // the grid's

    // Adds to the page the rows of its table texts that no page before showed.
    void AddTo(TGridPage& page, const QList<TGridText>& all, const QList<int>& indexes)
    {
        std::map<Key, QMap<int, int>> rows;   // the page's rows: column -> text
        for (int i : indexes) {
            const TGridText& t = all[i];
            const int section = TableSection(t.Part);
            if (section < 0) {
                continue;   // the page header and footer lines
            }
            const int table = Order.value(t.Table, int(Order.size()));
            Order.insert(t.Table, table);
            const Key key{table, section, t.Row};
            if (section == 2 ? t.Row <= LastBody.value(table, -1) : Written.count(key) > 0) {
                continue;   // shown on a page before
            }
            QMap<int, int>& cells = rows[key];
            const int column = std::clamp(t.Column, 0, std::max(0, Columns - 1));
            if (!cells.contains(column)) {
                cells.insert(column, i);   // the first of the bars that repeat a column
            }
        }
        for (const auto& [key, cells] : rows) {
            if (key.Section == 2) {
                // A record with nothing to show (an empty line of a text file) is still a row.
                for (int r = LastBody.value(key.Table, -1) + 1; r < key.Row; ++r) {
                    page.RowTops.append(page.RowTops.value(page.Rows - 1));
                    ++page.Rows;
                }
                LastBody.insert(key.Table, key.Row);
            } else {
                Written.insert(key);
            }
            const int r = page.Rows++;
            page.RowTops.append(all[cells.first()].Box.Top);
            for (auto c = cells.cbegin(); c != cells.cend(); ++c) {
                page.Cells.append({r, c.key(), c.value(), all[c.value()].Text, false});
            }
        }
    }
};

TGridPage TExportGrid::BuildPage(int pageNo, const QList<TGridText>& all, const QList<int>& texts,
                                 TableRows& tables) const
{
    TGridPage page;
    page.Page = pageNo;
    QList<int> indexes, tableTexts;   // the report's texts, the table printouts'
    for (int i : texts) {
        (all[i].Part == TCellComment::cpElement ? indexes : tableTexts).append(i);
    }
    QList<int> tops;
    for (int i : indexes) {
        tops.append(all[i].Box.Top);
    }
    page.RowTops = Edges(tops);
    page.Rows = int(page.RowTops.size());
    QHash<qint64, int> at;   // (row, column) -> cell
    for (int i : indexes) {
        const TGridText& t = all[i];
        const int align = int(m_looks->Styles.at(t.Style).Align);
        const int row = EdgeIndex(page.RowTops, t.Box.Top);
        const int col = m_barOffset[t.Bar] + m_bars[t.Bar].ColumnOf(Anchor(t, TCellComment::TAlign(align)), align);
        const qint64 key = (qint64(row) << 32) | quint32(col);
        const auto found = at.constFind(key);
        if (found == at.constEnd()) {
            at.insert(key, int(page.Cells.size()));
            page.Cells.append({row, col, i, t.Text, false});
        } else {
            TGridCell& cell = page.Cells[found.value()];
            cell.Shown += QLatin1Char(' ') + t.Text;
            cell.Joined = true;
        }
    }
    std::sort(page.Cells.begin(), page.Cells.end(), [](const TGridCell& a, const TGridCell& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col;
    });
    tables.Columns = Columns();
    tables.AddTo(page, all, tableTexts);
    return page;
}

TExportGrid::TExportGrid(const TGridTexts& texts) : m_looks(&texts), m_texts(&texts)
{
    const QList<TGridText>& all = texts.Texts;
    TGridAnchors anchors;
    QMap<int, QList<int>> byPage;   // page -> its texts, in drawing order
    for (int i = 0; i < all.size(); ++i) {
        anchors.Add(all[i], texts.Styles.at(all[i].Style).Align);
        byPage[all[i].Page].append(i);
    }
    BuildColumns(anchors);
    TableRows tables;
    for (auto p = byPage.cbegin(); p != byPage.cend(); ++p) {
        m_pages.append(BuildPage(p.key(), all, p.value(), tables));
    }
}

TExportGrid::TExportGrid(const TGridSpool& spool) : m_looks(&spool.Current), m_spool(&spool)
{
    BuildColumns(spool.Anchors());
}

void TExportGrid::ForEachPage(const TPageVisitor& Each) const
{
    if (!m_spool) {
        for (const TGridPage& page : m_pages) {
            Each(page, m_texts->Texts);
        }
        return;
    }
    TableRows tables;
    for (int p : m_spool->Pages()) {
        const QList<TGridText> texts = m_spool->ReadPage(p);
        QList<int> indexes(texts.size());
        std::iota(indexes.begin(), indexes.end(), 0);
        Each(BuildPage(p, texts, indexes, tables), texts);
    }
}

}   // namespace Bxr
