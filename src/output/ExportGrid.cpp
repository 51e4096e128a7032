#include "output/ExportGrid.h"

#include <QMap>
#include <algorithm>
#include <map>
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

// The columns of one bar. The edges of each alignment are grouped apart, so that a right edge
// and the left edge of the text beside it stay two columns; at one place a right edge comes
// first, a left edge last.
struct BarColumns {
    QList<int> Values[3];   // by alignment: the texts' anchors, then the groups' edges
    QList<int> Column[3];   // the column of each edge
    QList<int> Positions;   // of the columns, in order

    void Build()
    {
        struct Edge {
            int At, Order, Align, Index;
        };
        QList<Edge> all;
        for (int a = 0; a < 3; ++a) {
            Values[a] = Edges(Values[a]);
            for (int i = 0; i < Values[a].size(); ++i) {
                const int order = a == TCellComment::caRight ? 0 : a == TCellComment::caCenter ? 1 : 2;
                all.append({Values[a][i], order, a, i});
            }
            Column[a] = QList<int>(Values[a].size(), 0);
        }
        std::sort(all.begin(), all.end(),
                  [](const Edge& x, const Edge& y) { return x.At != y.At ? x.At < y.At : x.Order < y.Order; });
        for (int c = 0; c < all.size(); ++c) {
            Column[all[c].Align][all[c].Index] = c;
            Positions.append(all[c].At);
        }
    }
    int ColumnOf(int anchor, int align) const { return Column[align].value(EdgeIndex(Values[align], anchor)); }
};

// The rows of the table printouts: the header lines printed once, the column titles, the
// records and totals, the footer lines, each once however many pages and bars repeat it (the
// bars' cells side by side in their rows); the page header and footer lines are left out.
struct TableRows {
    struct Key {
        int Table, Section, Row;
        bool operator<(const Key& o) const
        {
            return std::tie(Table, Section, Row) < std::tie(o.Table, o.Section, o.Row);
        }
    };
    struct Row {
        int Page = 0;   // where it first shows
        QMap<int, int> Cells;   // column -> text
    };
    std::map<Key, Row> Rows;
    QList<int> Widths;   // of the table columns

    static int Section(TCellComment::TPart part)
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

    explicit TableRows(const QList<TGridText>& all)
    {
        QHash<quint32, int> order;   // tables in the order they first show
        for (int i = 0; i < all.size(); ++i) {
            const TGridText& t = all[i];
            const int section = Section(t.Part);
            if (section < 0) {
                continue;
            }
            const int table = int(order.value(t.Table, int(order.size())));
            order.insert(t.Table, table);
            const auto [at, added] = Rows.try_emplace(Key{table, section, t.Row});
            if (added) {
                at->second.Page = t.Page;
            }
            const int column = std::max(0, t.Column);
            at->second.Cells.insert(column, at->second.Cells.value(column, i));
            if (t.Column >= 0 && section != 0 && section != 3) {
                if (Widths.size() <= column) {
                    Widths.resize(column + 1, 0);
                }
                Widths[column] = std::max(Widths[column], t.Box.Right - t.Box.Left);
            }
        }
        // A record or a line with nothing to show is still a row (an empty line of a text).
        Key last{-1, -1, -1};
        int page = 0;
        for (auto it = Rows.begin(); it != Rows.end(); ++it) {
            const Key& k = it->first;
            if (k.Section == 2 && last.Table == k.Table && last.Section == 2) {
                for (int r = last.Row + 1; r < k.Row; ++r) {
                    Rows.try_emplace(Key{k.Table, 2, r}).first->second.Page = page;
                }
            }
            last = k;
            page = it->second.Page;
        }
    }
};

}   // namespace

TExportGrid::TExportGrid(const TGridTexts& texts)
{
    const QList<TGridText>& all = texts.Texts;
    int bars = 0;
    for (const TGridText& t : all) {
        bars = std::max(bars, t.Bar + 1);
    }
    QList<BarColumns> columns(bars);
    QList<int> anchors(all.size(), 0);
    QMap<int, QList<int>> byPage;   // page -> its report texts, in drawing order
    const auto alignOf = [&](const TGridText& t) { return int(texts.Styles.at(t.Style).Align); };
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].Part != TCellComment::cpElement) {
            continue;
        }
        const int align = alignOf(all[i]);
        anchors[i] = Anchor(all[i], TCellComment::TAlign(align));
        columns[all[i].Bar].Values[align].append(anchors[i]);
        byPage[all[i].Page].append(i);
    }
    QList<int> offset(bars, 0);
    for (int b = 0; b < bars; ++b) {
        columns[b].Build();
        offset[b] = int(m_columnWidths.size());
        const QList<int>& at = columns[b].Positions;
        for (int c = 0; c < at.size(); ++c) {
            m_columnWidths.append(c + 1 < at.size() ? at[c + 1] - at[c] : 0);
        }
    }
    // The last column of a bar is as wide as its widest text.
    QList<int> column(all.size(), 0);
    for (auto p = byPage.cbegin(); p != byPage.cend(); ++p) {
        for (int i : p.value()) {
            const TGridText& t = all[i];
            const int c = columns[t.Bar].ColumnOf(anchors[i], alignOf(t));
            column[i] = offset[t.Bar] + c;
            if (c == columns[t.Bar].Positions.size() - 1) {
                int& w = m_columnWidths[column[i]];
                w = std::max(w, t.Box.Right - t.Box.Left);
            }
        }
    }

    // The table printouts keep their own columns.
    const TableRows table(all);
    if (m_columnWidths.size() < table.Widths.size()) {
        m_columnWidths.resize(table.Widths.size(), 0);
    }
    for (int c = 0; c < table.Widths.size(); ++c) {
        m_columnWidths[c] = std::max(m_columnWidths[c], table.Widths[c]);
    }
    QMap<int, QList<const TableRows::Row*>> tableRows;   // page -> the table rows first shown on it
    for (const auto& [key, row] : table.Rows) {
        tableRows[row.Page].append(&row);
        byPage[row.Page];   // the page has rows
        const int last = row.Cells.isEmpty() ? 0 : row.Cells.lastKey();
        if (m_columnWidths.size() <= last) {
            m_columnWidths.resize(last + 1, 0);
        }
    }

    for (auto p = byPage.cbegin(); p != byPage.cend(); ++p) {
        TGridPage page;
        page.Page = p.key();
        QList<int> tops;
        for (int i : p.value()) {
            tops.append(all[i].Box.Top);
        }
        page.RowTops = Edges(tops);
        page.Rows = int(page.RowTops.size());
        QHash<qint64, int> at;   // (row, column) -> cell
        for (int i : p.value()) {
            const TGridText& t = all[i];
            const int row = EdgeIndex(page.RowTops, t.Box.Top);
            const int col = column[i];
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
        // Below the page's report texts, the table rows it shows first, in the table's order.
        for (const TableRows::Row* row : tableRows.value(p.key())) {
            const int r = page.Rows++;
            page.RowTops.append(row->Cells.isEmpty() ? page.RowTops.value(r - 1) : all[row->Cells.first()].Box.Top);
            for (auto c = row->Cells.cbegin(); c != row->Cells.cend(); ++c) {
                page.Cells.append({r, c.key(), c.value(), all[c.value()].Text, false});
            }
        }
        m_pages.append(std::move(page));
    }
}

}   // namespace Bxr
