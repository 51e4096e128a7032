/*
 * Sums records into a sparse grid of running aggregates and reads the results back in sorted
 * order. Reset sets the aggregates, then Add turns a record's row and column keys into slot
 * numbers and folds its values into the matching cells, row totals, column totals and grand total.
 * Slots are numbered in order of first appearance and stay put, so Finish sorts lists of slots
 * rather than moving data. Result takes sorted positions, maps them back to slots and reads the
 * fold there, so Finish has to run between the last Add and the first Result.
 */
#include "report/CrossTabCube.h"

#include "expr/ExprParser.h"

#include <algorithm>

namespace Bxr {

namespace {

// Keys that group together have the same identity: numbers by value (1 and 1.0 are one key),
// texts as they are written.
QString identity(const QList<Variant>& key)
{
    // The type letter keeps number 1 ("n1") and text "1" ("s1") apart, while null and empty values
    // share "N".
    QString id;
    for (const Variant& v : key) {
        if (v.isNullOrEmpty()) {
            id += QLatin1String("N");
        } else if (v.isNumeric() || v.type() == VarType::DateTime) {
            // 17 significant digits are enough to tell any two different doubles apart.
            id += (v.type() == VarType::DateTime ? QLatin1String("d") : QLatin1String("n")) +
                QString::number(v.toDouble(), 'g', 17);
        } else if (v.type() == VarType::Boolean) {
            id += v.toBool() ? QLatin1String("bT") : QLatin1String("bF");
        } else {
            id += QLatin1String("s") + v.toString();
        }
        // Without the separator, the texts ("a", "b") and the single text ("asb") would both give
        // "sasb".
        id += QChar(0x1f);
    }
    return id;
}

int compareValues(const Variant& x, const Variant& y)
{
    const bool xn = x.isNullOrEmpty();
    const bool yn = y.isNullOrEmpty();
    // Empty values sort before all others.
    if (xn || yn) return xn == yn ? 0 : (xn ? -1 : 1);
    const bool xNumber = x.isNumeric() || x.type() == VarType::DateTime;
    const bool yNumber = y.isNumeric() || y.type() == VarType::DateTime;
    if (xNumber && yNumber) {
        const double a = x.toDouble();
        const double b = y.toDouble();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    const QString a = x.toString();
    const QString b = y.toString();
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // Case decides only between texts otherwise equal, so "Apple" and "apple", which are separate
    // keys, get a fixed order side by side.
    return c != 0 ? c : QString::compare(a, b);
}

std::vector<int> sortedSlots(const QList<QList<Variant>>& keys)
{
    std::vector<int> order(size_t(keys.size()));
    for (int i = 0; i < keys.size(); ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return TCrossTabCube::KeyLess(keys.at(a), keys.at(b)); });
    return order;
}

}   // namespace

bool TCrossTabCube::KeyLess(const TKey& a, const TKey& b)
{
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        const int c = compareValues(a.at(i), b.at(i));
        if (c != 0) return c < 0;
    }
    // The longer key goes first: (North, A), (North, B), then the subtotal (North).
    return a.size() > b.size();   // a subtotal follows what it totals
}

void TCrossTabCube::Reset(const QList<TCalcType>& Aggregates, bool Subtotals)
{
    *this = TCrossTabCube();
    m_aggregates = Aggregates;
    m_subtotals = Subtotals;
    m_grand.resize(size_t(Aggregates.size()));
}

int TCrossTabCube::KeyIndex(QHash<QString, int>& index, QList<TKey>& keys, const TKey& key)
{
    const QString id = identity(key);
    auto it = index.constFind(id);
    if (it != index.constEnd()) return it.value();
    keys.append(key);
    index.insert(id, int(keys.size() - 1));
    return int(keys.size() - 1);
}

void TCrossTabCube::Fold(TFolds& folds, const QStringList& values, const QList<bool>& skip)
{
    folds.resize(size_t(m_aggregates.size()));
    for (int i = 0; i < m_aggregates.size(); ++i) {
        // A skipped value leaves Any as it was, so a cell whose records were all skipped for this
        // value reads as empty text, not as zero.
        if (skip.value(i)) continue;
        TFold& f = folds[size_t(i)];
        f.Any = true;
        f.Cur = FoldRunningValue(m_aggregates.at(i), values.value(i), f.Cur, f.Running);
    }
}

void TCrossTabCube::Add(const TKey& RowKey, const TKey& ColumnKey, const QStringList& Values, const QList<bool>& Skip)
{
    m_rowKeyLength = std::max(m_rowKeyLength, RowKey.size());
    m_colKeyLength = std::max(m_colKeyLength, ColumnKey.size());
    // The key and, with subtotals, each of its beginnings but the empty one.
    const auto withBeginnings = [&](QHash<QString, int>& index, QList<TKey>& keys, const TKey& key) {
        std::vector<int> out{KeyIndex(index, keys, key)};
        // With subtotals, (a, b, c) also yields (a, b) and (a). The empty beginning is left out
        // because the totals already cover it.
        for (qsizetype n = key.size() - 1; m_subtotals && n >= 1; --n) out.push_back(KeyIndex(index, keys, key.first(n)));
        return out;
    };
    const std::vector<int> rows = withBeginnings(m_rowIndex, m_rowKeys, RowKey);
    const std::vector<int> cols = withBeginnings(m_colIndex, m_colKeys, ColumnKey);
    // The totals are indexed by slot, so they must grow with the keys before the folding below.
    if (size_t(m_rowKeys.size()) > m_rowTotals.size()) m_rowTotals.resize(size_t(m_rowKeys.size()));
    if (size_t(m_colKeys.size()) > m_colTotals.size()) m_colTotals.resize(size_t(m_colKeys.size()));
    for (int r : rows) {
        // Row slot in the high 32 bits, column slot in the low: row 2, column 3 gives
        // 0x0000000200000003. FoldsAt must build the same number.
        for (int c : cols) Fold(m_cells[(quint64(quint32(r)) << 32) | quint32(c)], Values, Skip);
        Fold(m_rowTotals[size_t(r)], Values, Skip);
    }
    for (int c : cols) Fold(m_colTotals[size_t(c)], Values, Skip);
    // Folded once per record, however many subtotal slots the record touched, so subtotals are not
    // counted twice.
    Fold(m_grand, Values, Skip);
}

void TCrossTabCube::Finish()
{
    m_rowOrder = sortedSlots(m_rowKeys);
    m_colOrder = sortedSlots(m_colKeys);
}

// A negative slot means the total over that axis. Null means no record had this pair of keys.
const TCrossTabCube::TFolds* TCrossTabCube::FoldsAt(int rowSlot, int colSlot) const
{
    if (rowSlot < 0 && colSlot < 0) return &m_grand;
    if (rowSlot < 0) return &m_colTotals.at(size_t(colSlot));
    if (colSlot < 0) return &m_rowTotals.at(size_t(rowSlot));
    auto it = m_cells.constFind((quint64(quint32(rowSlot)) << 32) | quint32(colSlot));
    return it == m_cells.constEnd() ? nullptr : &it.value();
}

QString TCrossTabCube::Result(int Row, int Column, int Value) const
{
    if (Row < 0 || Row > RowCount() || Column < 0 || Column > ColumnCount() || Value < 0 || Value >= ValueCount())
        return QString();
    // The position just past the last key is the total: with 3 rows, Row 3 reads the total row.
    const int rowSlot = Row == RowCount() ? -1 : m_rowOrder.at(size_t(Row));
    const int colSlot = Column == ColumnCount() ? -1 : m_colOrder.at(size_t(Column));
    const TFolds* folds = FoldsAt(rowSlot, colSlot);
    if (!folds || size_t(Value) >= folds->size() || !(*folds)[size_t(Value)].Any) return QString();
    return (*folds)[size_t(Value)].Cur.toString();
}

}   // namespace Bxr
