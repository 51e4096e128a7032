#pragma once
// The numbers behind a cross-tab: records placed by their row key and column key (the values of
// the row and column expressions), each value expression folded per cell, per row, per column
// and over everything, with the rules of the running totals (count counts every record, the
// other kinds leave Null out; a sum of Nulls only is 0, an average, lowest or highest of them
// stays empty). A cell no record falls into has no value. Keys sort as numbers where both are
// numbers (dates as dates), else as texts without case; Null sorts first. With subtotals, a key
// of two or more fields also counts into each of its shorter beginnings ("West" of "West / Spain"),
// which sort after the keys they total.
//
// Memory: one entry per key seen and one fold state per filled cell and value.

#include "expr/CalcType.h"
#include "platform/core/BxrGlobal.h"
#include "platform/core/Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace Bxr {

class BXR_EXPORT TCrossTabCube {
public:
    using TKey = QList<Variant>;

    /// Starts over with these aggregates, one per value expression; Subtotals: the beginnings of
    /// the row and column keys get rows and columns of their own.
    void Reset(const QList<TCalcType>& Aggregates, bool Subtotals = false);
    /// One record: its keys and, per value, the value's text as the running totals take it
    /// (empty for Null); a value that failed to evaluate is left out with Skip[i] set.
    void Add(const TKey& RowKey, const TKey& ColumnKey, const QStringList& Values, const QList<bool>& Skip);
    /// Sorts the keys; call once after the last Add.
    void Finish();

    int RowCount() const { return int(m_rowOrder.size()); }
    int ColumnCount() const { return int(m_colOrder.size()); }
    int ValueCount() const { return int(m_aggregates.size()); }
    const TKey& RowKey(int Row) const { return m_rowKeys.at(m_rowOrder.at(size_t(Row))); }
    const TKey& ColumnKey(int Column) const { return m_colKeys.at(m_colOrder.at(size_t(Column))); }
    /// The folded value as its text (the running totals' number text); empty where no record
    /// falls or nothing took part. Row == RowCount() is the total over the rows (the column
    /// totals), Column == ColumnCount() the total over the columns.
    QString Result(int Row, int Column, int Value) const;

    /// Fewer values than the longest key: a subtotal's row or column.
    bool IsRowSubtotal(int Row) const { return RowKey(Row).size() < m_rowKeyLength; }
    bool IsColumnSubtotal(int Column) const { return ColumnKey(Column).size() < m_colKeyLength; }

    /// Orders keys as the cube does: a key's beginning after the keys it begins.
    static bool KeyLess(const TKey& a, const TKey& b);

private:
    struct TFold {
        bool Any = false;   // a record fell here
        Variant Cur;
        TCalcRunning Running;
    };
    using TFolds = std::vector<TFold>;
    int KeyIndex(QHash<QString, int>& index, QList<TKey>& keys, const TKey& key);
    void Fold(TFolds& folds, const QStringList& values, const QList<bool>& skip);
    const TFolds* FoldsAt(int rowSlot, int colSlot) const;

    QList<TCalcType> m_aggregates;
    bool m_subtotals = false;
    qsizetype m_rowKeyLength = 0;
    qsizetype m_colKeyLength = 0;
    QHash<QString, int> m_rowIndex;
    QHash<QString, int> m_colIndex;
    QList<TKey> m_rowKeys;
    QList<TKey> m_colKeys;
    std::vector<int> m_rowOrder;   // sorted position -> slot
    std::vector<int> m_colOrder;
    QHash<quint64, TFolds> m_cells;   // (row slot, column slot)
    std::vector<TFolds> m_rowTotals;   // per row slot
    std::vector<TFolds> m_colTotals;   // per column slot
    TFolds m_grand;
};

}   // namespace Bxr
