#pragma once
// Compact column-wise storage of a dataset's rows: one 8-byte slot per cell (numbers in place,
// texts and bytes as offsets into one pool per column) and a null bit, so that a million rows
// cost a few tens of megabytes instead of a million Variants.

#include "platform/data/DataSet.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

class TRowStore {
public:
    enum Storage { stInteger, stDouble, stText, stBytes };
    static Storage StorageOf(TFieldType type);

    int AddColumn(const QString& name, TFieldType type, int size = 0);
    int ColumnCount() const { return int(m_columns.size()); }
    const QString& ColumnName(int c) const { return m_columns[size_t(c)].name; }
    TFieldType ColumnType(int c) const { return m_columns[size_t(c)].type; }
    Storage ColumnStorage(int c) const { return m_columns[size_t(c)].storage; }
    int ColumnSize(int c) const { return m_columns[size_t(c)].size; }
    void SetColumnSize(int c, int size) { m_columns[size_t(c)].size = size; }
    // Changes a column's type: freely while it holds only Nulls, else within its storage or
    // from whole numbers to floating point (the values are converted).
    void SetColumnType(int c, TFieldType type);

    int RowCount() const { return m_rows; }
    void Clear();
    void Reserve(int rows);

    // Appending a row: one call per column, in any order, then EndRow().
    void AppendNull(int c);
    void AppendInteger(int c, qint64 v);
    void AppendDouble(int c, double v);
    void AppendText(int c, QStringView v);
    void AppendBytes(int c, const QByteArray& v);
    void AppendValue(int c, const Variant& v);   // converted to the column's type
    void EndRow() { ++m_rows; }
    void RemoveLastRow();
    void ClearRows();   // keeps the columns

    bool IsNull(int c, int row) const { return m_columns[size_t(c)].nulls[size_t(row)]; }
    Variant Value(int c, int row) const;
    QByteArray Bytes(int c, int row) const;
    void SetValue(int c, int row, const Variant& v);

private:
    struct Column {
        QString name;
        TFieldType type;
        int size;
        Storage storage;
        std::vector<qint64> cells;     // the number, or the start in the pool
        std::vector<qint32> lengths;   // texts and bytes
        std::vector<bool> nulls;
        QString text;
        QByteArray bytes;
    };
    void Store(Column& col, size_t row, const Variant& v);
    Column& Col(int c) { return m_columns[size_t(c)]; }
    std::vector<Column> m_columns;
    int m_rows = 0;
};
