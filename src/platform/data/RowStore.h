#pragma once
// Compact column-wise storage of a dataset's rows: one 8-byte slot per cell (numbers in place,
// texts and bytes as offsets into a pool) and a null bit. Rows sit in chunks of ChunkRows;
// once the chunks outgrow the cache, the least recently used complete ones wait in a spill
// file (RowSpill.cpp) and come back on access, so memory stays bounded at any row count and
// walking forward reads each chunk once. Reads change the cache: not for several threads.

#include "platform/core/BxrGlobal.h"
#include "platform/data/DataSet.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

namespace Bxr {

class TSpillFile;

class BXR_EXPORT TRowStore {
public:
    enum Storage { stInteger, stDouble, stText, stBytes };
    static Storage StorageOf(TFieldType type);
    static constexpr int ChunkRows = 4096;
    static constexpr qint64 DefaultCacheBytes = qint64(4) << 20;

    // CacheBytes: how much of the rows stays in memory before chunks go to the spill file.
    // cacheBytes < 0: the process's default (SetDefaultCacheBytes).
    explicit TRowStore(qint64 cacheBytes = -1);
    // What stores made from now on keep in memory; a program that reads its rows once, in order,
    // can make it small.
    static void SetDefaultCacheBytes(qint64 bytes);
    static qint64 DefaultCache();
    ~TRowStore();
    TRowStore(TRowStore&&) noexcept;
    TRowStore& operator=(TRowStore&&) noexcept;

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
    // Bytes written to the spill file so far (0 while everything fits the cache).
    qint64 SpilledBytes() const;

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

    bool IsNull(int c, int row) const { return CellsAt(c, row).IsNull(row & RowMask); }
    Variant Value(int c, int row) const;
    QByteArray Bytes(int c, int row) const;
    void SetValue(int c, int row, const Variant& v);

private:
    static constexpr int RowMask = ChunkRows - 1;
    struct Column {
        QString name;
        TFieldType type;
        int size;
        Storage storage;
        qint64 filled = 0;   // non-null cells, so a type change needn't read spilled chunks
    };
    // One column of one chunk. Knows its own storage: a chunk read back from before a type
    // change is brought in line when it is loaded.
    struct Cells {
        Storage storage;
        std::vector<qint64> values;   // the number, or the start in the pool
        std::vector<qint32> lengths;   // texts and bytes
        std::array<quint64, ChunkRows / 64> nulls{};
        QString text;
        QByteArray bytes;
        bool IsNull(int r) const { return (nulls[size_t(r) >> 6] >> (r & 63)) & 1; }
        void SetNull(int r, bool n)
        {
            const quint64 bit = quint64(1) << (r & 63);
            quint64& word = nulls[size_t(r) >> 6];
            word = n ? word | bit : word & ~bit;
        }
    };
    struct Chunk {
        std::vector<Cells> columns;
    };
    struct Slot {
        std::unique_ptr<Chunk> chunk;   // null while it waits in the spill file
        qint64 offset = -1;   // its copy in the spill file
        qint64 size = 0;
        qint64 extent = 0;   // room at Offset: a rewrite that fits goes there
        bool dirty = true;   // changed since written
        quint64 lastUse = 0;
    };

    const Cells& CellsAt(int c, int row) const
    {
        const int k = row / ChunkRows;
        if (k != m_hotIndex) {
            Activate(k);
        }
        return m_hot->columns[size_t(c)];
    }
    Cells& Changing(int c, int row);
    Cells& Tail(int c);
    void Activate(int k) const;
    void Conform(int k, Chunk& chunk) const;
    void Trim(int keep) const;
    void Evict(int k) const;
    void ResetChunks();
    bool Complete(int k) const { return qint64(k + 1) * ChunkRows <= m_rows; }
    static qint64 Footprint(const Chunk& chunk);
    static QByteArray Encode(const Chunk& chunk);
    static void Decode(const QByteArray& data, Chunk& chunk);
    void WriteOut(Slot& slot) const;
    void ReadBack(Slot& slot) const;
    void Store(Column& col, Cells& cells, int r, const Variant& v);
    void Appended(Column& col, Cells& cells, bool null);
    Column& Col(int c) { return m_columns[size_t(c)]; }

    std::vector<Column> m_columns;
    int m_rows = 0;
    int m_reserve = 0;
    qint64 m_cacheBytes;
    mutable std::vector<Slot> m_slots;
    mutable std::unique_ptr<TSpillFile> m_spill;
    mutable int m_hotIndex = -1;   // the chunk read last, reached without the cache
    mutable Chunk* m_hot = nullptr;
    mutable std::unique_ptr<Chunk> m_spare;   // the last chunk evicted, its memory for the next read
    mutable QByteArray m_readBuffer;
    mutable quint64 m_clock = 0;
};

}   // namespace Bxr
