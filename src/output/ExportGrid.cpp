#include "output/ExportGrid.h"

#include "output/ExportFilters.h"
#include "platform/core/SpillFile.h"

#include <QDataStream>
#include <QIODevice>
#include <QMap>
#include <algorithm>
#include <cstring>
#include <numeric>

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

void TGridTexts::Clear()
{
    Texts.clear();
    Styles.clear();
    Formats.clear();
    m_styles.clear();
    m_formats.clear();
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

}   // namespace

void TGridAnchors::Add(const TGridText& t, TCellComment::TAlign align)
{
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
      << qint32(t.Box.Bottom) << t.Text << qint32(t.Style) << qint32(t.Kind) << t.Raw << qint32(t.Format);
}

TGridText ReadText(QDataStream& s)
{
    qint32 page, bar, left, top, right, bottom, style, kind, format;
    TGridText t;
    s >> page >> bar >> left >> top >> right >> bottom >> t.Text >> style >> kind >> t.Raw >> format;
    t.Page = page;
    t.Bar = bar;
    t.Box = TRect(left, top, right, bottom);
    t.Style = style;
    t.Kind = TCellComment::TKind(kind);
    t.Format = format;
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
}

TGridPage TExportGrid::BuildPage(int pageNo, const QList<TGridText>& all, const QList<int>& indexes) const
{
    TGridPage page;
    page.Page = pageNo;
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
    for (auto p = byPage.cbegin(); p != byPage.cend(); ++p) {
        m_pages.append(BuildPage(p.key(), all, p.value()));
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
    for (int p : m_spool->Pages()) {
        const QList<TGridText> texts = m_spool->ReadPage(p);
        QList<int> indexes(texts.size());
        std::iota(indexes.begin(), indexes.end(), 0);
        Each(BuildPage(p, texts, indexes), texts);
    }
}

}   // namespace Bxr
