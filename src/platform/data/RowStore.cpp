/*
 * Keeps the rows of a table by column in chunks of 4096, holding recently used chunks in memory
 * and the rest in a spill file. Appends go through Tail to the last chunk; reads and SetValue
 * reach a chunk through Activate, which loads it if needed, brings it in line with the current
 * columns and lets Trim evict others. The hot chunk is a shortcut past that path, so code that
 * drops or evicts a chunk must reset it too. Column::filled must follow each change between Null
 * and a value, since SetColumnType relies on it instead of scanning the cells.
 */
#include "platform/data/RowStore.h"

#include "platform/core/SpillFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Bxr {

// Currency and BCD count as integers because their cells hold the scaled whole number. Memo blobs
// are text, the other blobs bytes, and a type no test matches ends up as text.
TRowStore::Storage TRowStore::StorageOf(TFieldType type)
{
    if (IsIntegerFieldType(type) || type == ftBoolean || type == ftCurrency || type == ftBCD) {
        return stInteger;
    }
    if (type == ftFloat || IsDateTimeFieldType(type)) {
        return stDouble;
    }
    if (type == ftBytes || type == ftVarBytes || (IsBlobFieldType(type) && !IsMemoFieldType(type))) {
        return stBytes;
    }
    return stText;
}

// Copies the bits without converting: 1.0 is held as 0x3FF0000000000000, not as 1. Reading such a
// slot as an integer, or the reverse, gives a meaningless number.
static double slotDouble(qint64 slot)
{
    double d;
    std::memcpy(&d, &slot, sizeof d);
    return d;
}

static qint64 doubleSlot(double d)
{
    qint64 slot;
    std::memcpy(&slot, &d, sizeof d);
    return slot;
}

static bool pooled(TRowStore::Storage s)
{
    return s == TRowStore::stText || s == TRowStore::stBytes;
}

static std::atomic<qint64> s_defaultCacheBytes{TRowStore::DefaultCacheBytes};

void TRowStore::SetDefaultCacheBytes(qint64 bytes)
{
    // Clamped to 0 because a negative size means "use the default" to the constructor. Stores that
    // exist already keep the size they took.
    s_defaultCacheBytes = qMax<qint64>(0, bytes);
}

qint64 TRowStore::DefaultCache()
{
    return s_defaultCacheBytes;
}

TRowStore::TRowStore(qint64 cacheBytes) : m_cacheBytes(cacheBytes < 0 ? qint64(s_defaultCacheBytes) : cacheBytes) {}
// Defined here and not in the header, where TSpillFile is incomplete and unique_ptr could not
// delete it.
TRowStore::~TRowStore() = default;
TRowStore::TRowStore(TRowStore&&) noexcept = default;
TRowStore& TRowStore::operator=(TRowStore&&) noexcept = default;

// Rows already there read as Null in the new column. Chunks in memory get their cells now, spilled
// ones when Activate loads them.
int TRowStore::AddColumn(const QString& name, TFieldType type, int size)
{
    m_columns.push_back(Column{name, type, size, StorageOf(type)});
    for (int k = 0; k < int(m_slots.size()); ++k) {
        if (m_slots[size_t(k)].chunk) {
            Conform(k, *m_slots[size_t(k)].chunk);
        }
    }
    return int(m_columns.size()) - 1;
}

void TRowStore::SetColumnType(int c, TFieldType type)
{
    Column& col = Col(c);
    const Storage target = StorageOf(type);
    if (target == col.storage) {
        col.type = type;
        return;
    }
    // With values present only whole-number types may become floating point. Booleans, Currency
    // and BCD share stInteger but are refused: their slots hold a flag or a scaled number, which
    // double() would take at face value.
    if (col.filled != 0 && !(col.storage == stInteger && target == stDouble && IsIntegerFieldType(col.type))) {
        throw EDatabaseError(QStringLiteral("Field '%1' cannot change from %2 to %3")
                                 .arg(col.name, FieldTypeName(col.type), FieldTypeName(type)));
    }
    col.storage = target;
    col.type = type;
    // Spilled chunks follow when they are read back.
    for (int k = 0; k < int(m_slots.size()); ++k) {
        if (m_slots[size_t(k)].chunk) {
            Conform(k, *m_slots[size_t(k)].chunk);
        }
    }
}

// Brings a chunk up to date with m_columns: first the storage of the columns it has, then the
// columns it lacks. Columns are only ever added at the end or cleared together with the chunks, so
// index i means the same column in both.
void TRowStore::Conform(int k, Chunk& chunk) const
{
    bool changed = false;
    for (size_t i = 0; i < chunk.columns.size(); ++i) {
        Cells& cells = chunk.columns[i];
        const Storage target = m_columns[i].storage;
        if (cells.storage == target) {
            continue;
        }
        if (cells.storage == stInteger && target == stDouble) {
            for (qint64& s : cells.values) {
                s = doubleSlot(double(s));
            }
        } else {
            // Only a column of Nulls changes storage otherwise: its values don't matter.
            cells.lengths.assign(pooled(target) ? cells.values.size() : 0, 0);
            cells.text.clear();
            cells.bytes.clear();
        }
        cells.storage = target;
        changed = true;
    }
    // The last chunk may be partly filled: with 5000 rows, chunk 0 gets 4096 cells and chunk 1
    // gets 5000 - 4096 = 904.
    const int rows = int(std::min<qint64>(ChunkRows, qint64(m_rows) - qint64(k) * ChunkRows));
    while (chunk.columns.size() < m_columns.size()) {
        Cells cells;
        cells.storage = m_columns[chunk.columns.size()].storage;
        cells.values.assign(size_t(rows), 0);
        cells.lengths.assign(pooled(cells.storage) ? size_t(rows) : 0, 0);
        cells.nulls.fill(~quint64(0));
        chunk.columns.push_back(std::move(cells));
        changed = true;
    }
    // The copy in the spill file, if there is one, now has the old layout, so the next eviction
    // must write the chunk again.
    if (changed) {
        m_slots[size_t(k)].dirty = true;
    }
}

void TRowStore::ResetChunks()
{
    m_slots.clear();
    m_spill.reset();
    m_spare.reset();
    m_readBuffer = QByteArray();
    m_hotIndex = -1;
    m_hot = nullptr;
}

void TRowStore::Clear()
{
    m_columns.clear();
    m_rows = 0;
    m_reserve = 0;
    ResetChunks();
}

// With filled back at 0, the kept columns can change to any type again.
void TRowStore::ClearRows()
{
    for (Column& col : m_columns) {
        col.filled = 0;
    }
    m_rows = 0;
    m_reserve = 0;
    ResetChunks();
}

// Rows is the total expected, not the number to add. With 5000 rows stored, Reserve(10000) makes
// room in chunk 1 for min(10000 - 4096, 4096) = 4096 cells; Tail later gives chunk 2 room for
// 10000 - 8192 = 1808. The chunk being filled is incomplete and so is never evicted, which is why
// it can be used here without a check.
void TRowStore::Reserve(int rows)
{
    m_reserve = rows;
    const int k = m_rows / ChunkRows;
    if (k < int(m_slots.size())) {
        const size_t n = size_t(std::clamp(rows - k * ChunkRows, 0, ChunkRows));
        for (Cells& cells : m_slots[size_t(k)].chunk->columns) {
            cells.values.reserve(n);
            if (pooled(cells.storage)) {
                cells.lengths.reserve(n);
            }
        }
    }
}

qint64 TRowStore::SpilledBytes() const
{
    return m_spill ? m_spill->Size() : 0;
}

// Capacities count rather than sizes, since reserved room takes memory as well. A full chunk has
// at least 4096 * 8 = 32768 bytes of slots per column.
qint64 TRowStore::Footprint(const Chunk& chunk)
{
    qint64 bytes = sizeof(Chunk);
    for (const Cells& cells : chunk.columns) {
        bytes += qint64(sizeof(Cells)) + qint64(cells.values.capacity()) * 8 + qint64(cells.lengths.capacity()) * 4 +
            cells.text.capacity() * 2 + cells.bytes.capacity();
    }
    return bytes;
}

// The cache: the chunks in memory take at most m_cacheBytes, besides the one in use and the
// one being appended to; the least recently used complete chunk goes first.
void TRowStore::Trim(int keep) const
{
    qint64 total = 0;
    for (const Slot& s : m_slots) {
        total += s.chunk ? Footprint(*s.chunk) : 0;
    }
    while (total > m_cacheBytes) {
        int victim = -1;
        for (int k = 0; k < int(m_slots.size()); ++k) {
            const Slot& s = m_slots[size_t(k)];
            // Incomplete chunks stay because Tail hands out their cells without loading anything.
            // The hot chunk is not exempt unless it is also keep.
            if (s.chunk && k != keep && Complete(k) && (victim < 0 || s.lastUse < m_slots[size_t(victim)].lastUse)) {
                victim = k;
            }
        }
        // Only keep and incomplete chunks are left, so the total may stay above the limit.
        if (victim < 0) {
            return;
        }
        total -= Footprint(*m_slots[size_t(victim)].chunk);
        Evict(victim);
    }
}

void TRowStore::Evict(int k) const
{
    Slot& s = m_slots[size_t(k)];
    // A chunk unchanged since it was written is dropped without writing. WriteOut comes before the
    // move below, so if it throws, the chunk is still in its slot.
    if (s.dirty || s.offset < 0) {
        WriteOut(s);
    }
    m_spare = std::move(s.chunk);
    // Without this, the next access would go to the chunk just handed to m_spare, which ReadBack
    // fills with other rows.
    if (m_hotIndex == k) {
        m_hotIndex = -1;
        m_hot = nullptr;
    }
}

void TRowStore::Activate(int k) const
{
    Slot& s = m_slots[size_t(k)];
    // Set when the store switches to a chunk, not on each cell read: repeated reads of the hot
    // chunk don't come through here.
    s.lastUse = ++m_clock;
    if (s.chunk) {
        m_hotIndex = k;
        m_hot = s.chunk.get();
        return;
    }
    ReadBack(s);
    // Must run before the chunk is used: columns added since it was written are missing from it,
    // and indexing them would run past its end.
    Conform(k, *s.chunk);
    m_hotIndex = k;
    m_hot = s.chunk.get();
    Trim(k);
}

// Gives the cells of the chunk that takes row m_rows, creating it at the first cell of its first
// row. Until EndRow raises m_rows, further calls return the same chunk, so a row's columns can be
// appended in any order.
TRowStore::Cells& TRowStore::Tail(int c)
{
    const int k = m_rows / ChunkRows;
    if (k == int(m_slots.size())) {
        auto chunk = std::make_unique<Chunk>();
        const size_t n = size_t(std::clamp(m_reserve - m_rows, 0, ChunkRows));
        for (const Column& col : m_columns) {
            Cells cells;
            cells.storage = col.storage;
            cells.values.reserve(n);
            if (pooled(col.storage)) {
                cells.lengths.reserve(n);
            }
            chunk->columns.push_back(std::move(cells));
        }
        m_slots.push_back(Slot{std::move(chunk)});
        m_slots.back().lastUse = ++m_clock;
        // The chunk before the new one has just become complete and can be evicted now.
        Trim(k);
    }
    Slot& s = m_slots[size_t(k)];
    s.dirty = true;
    return s.chunk->columns[size_t(c)];
}

TRowStore::Cells& TRowStore::Changing(int c, int row)
{
    const int k = row / ChunkRows;
    if (k != m_hotIndex) {
        Activate(k);
    }
    // Marked after Activate, because ReadBack clears the flag. Without the mark, Evict would drop
    // the change.
    m_slots[size_t(k)].dirty = true;
    return m_hot->columns[size_t(c)];
}

// Takes the last value as the new cell, so it must be called after the push. The null bit is set
// either way, since the bit there may be left over from a removed row.
void TRowStore::Appended(Column& col, Cells& cells, bool null)
{
    cells.SetNull(int(cells.values.size()) - 1, null);
    col.filled += null ? 0 : 1;
}

void TRowStore::AppendNull(int c)
{
    Cells& cells = Tail(c);
    cells.values.push_back(0);
    if (pooled(cells.storage)) {
        cells.lengths.push_back(0);
    }
    Appended(Col(c), cells, true);
}

void TRowStore::AppendInteger(int c, qint64 v)
{
    Cells& cells = Tail(c);
    // A column changed from integer to floating point still accepts integers; they are converted
    // here.
    cells.values.push_back(cells.storage == stDouble ? doubleSlot(double(v)) : v);
    Appended(Col(c), cells, false);
}

void TRowStore::AppendDouble(int c, double v)
{
    Cells& cells = Tail(c);
    cells.values.push_back(doubleSlot(v));
    Appended(Col(c), cells, false);
}

// The column must have text storage. An empty text is kept as a value of length 0, not as Null.
void TRowStore::AppendText(int c, QStringView v)
{
    Cells& cells = Tail(c);
    cells.values.push_back(cells.text.size());
    cells.lengths.push_back(qint32(v.size()));
    cells.text.append(v);
    Appended(Col(c), cells, false);
}

void TRowStore::AppendBytes(int c, const QByteArray& v)
{
    Cells& cells = Tail(c);
    cells.values.push_back(cells.bytes.size());
    cells.lengths.push_back(qint32(v.size()));
    cells.bytes.append(v);
    Appended(Col(c), cells, false);
}

void TRowStore::AppendValue(int c, const Variant& v)
{
    // Adds a Null cell and then overwrites it, so Store does the conversion and the count in
    // filled. A value for which isNullOrEmpty holds stays Null.
    AppendNull(c);
    Cells& cells = Tail(c);
    Store(Col(c), cells, int(cells.values.size()) - 1, v);
}

void TRowStore::RemoveLastRow()
{
    if (m_rows == 0) {
        return;
    }
    --m_rows;
    // The row removed and the cells of any row begun after it.
    const int first = m_rows / ChunkRows;
    for (int k = first; k < int(m_slots.size()); ++k) {
        Activate(k);
        m_slots[size_t(k)].dirty = true;
        // Going from 5000 rows to 4999 gives first = 1 and from = 4999 & 4095 = 903; cell 904, if
        // a next row was begun, goes too. Later chunks are emptied from cell 0.
        const size_t from = k == first ? size_t(m_rows & RowMask) : 0;
        for (size_t i = 0; i < m_hot->columns.size(); ++i) {
            Cells& cells = m_hot->columns[i];
            for (size_t r = from; r < cells.values.size(); ++r) {
                m_columns[i].filled -= cells.IsNull(int(r)) ? 0 : 1;
            }
            cells.values.resize(std::min(from, cells.values.size()));
            if (pooled(cells.storage)) {
                cells.lengths.resize(cells.values.size());
            }
        }
    }
    // Rounds up: 4999 rows keep (4999 + 4095) / 4096 = 2 slots, 4096 rows keep 1. Tail needs this,
    // as it adds a chunk only when its index equals the number of slots.
    m_slots.resize(size_t((m_rows + ChunkRows - 1) / ChunkRows));
    if (m_hotIndex >= int(m_slots.size())) {
        m_hotIndex = -1;
        m_hot = nullptr;
    }
}

void TRowStore::SetValue(int c, int row, const Variant& v)
{
    Store(Col(c), Changing(c, row), row & RowMask, v);
}

void TRowStore::Store(Column& col, Cells& cells, int r, const Variant& v)
{
    const size_t row = size_t(r);
    const bool wasNull = cells.IsNull(r);
    if (v.isNullOrEmpty()) {
        // The old value and length stay behind the null bit, so readers must test IsNull first.
        cells.SetNull(r, true);
        col.filled -= wasNull ? 0 : 1;
        return;
    }
    switch (col.storage) {
    case stInteger:
        if (col.type == ftBoolean) {
            cells.values[row] = v.toBool() ? 1 : 0;
        } else if (col.type == ftCurrency || col.type == ftBCD) {
            cells.values[row] = v.toCurrency().scaled;
        } else {
            cells.values[row] = v.toInt64();
        }
        break;
    case stDouble: cells.values[row] = doubleSlot(IsDateTimeFieldType(col.type) ? v.toDateTime() : v.toDouble()); break;
    case stText: {
        const QString s = v.toString();
        // New text goes to the end of the pool even when it is shorter than the old, which stays
        // there unused until the chunk is encoded.
        cells.values[row] = cells.text.size();
        cells.lengths[row] = qint32(s.size());
        cells.text.append(s);
        break;
    }
    case stBytes: {
        // A string stands for raw bytes, one Latin-1 character each; Value turns them back the
        // same way.
        const QByteArray b = v.isString() ? v.rawString().toLatin1() : v.toString().toUtf8();
        cells.values[row] = cells.bytes.size();
        cells.lengths[row] = qint32(b.size());
        cells.bytes.append(b);
        break;
    }
    }
    cells.SetNull(r, false);
    col.filled += wasNull ? 1 : 0;
}

Variant TRowStore::Value(int c, int row) const
{
    const Column& col = m_columns[size_t(c)];
    const Cells& cells = CellsAt(c, row);
    // Row 5000 is cell 5000 & 4095 = 904 of chunk 1. The mask works because ChunkRows is a power
    // of two.
    const size_t r = size_t(row & RowMask);
    if (cells.IsNull(int(r))) {
        return Variant::null();
    }
    const qint64 slot = cells.values[r];
    switch (col.type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return Variant(int(slot));
    case ftLargeint: return Variant(slot);
    case ftBoolean: return Variant(slot != 0);
    case ftCurrency:
    case ftBCD: return Variant(Currency{slot});
    case ftFloat: return Variant(slotDouble(slot));
    case ftDate:
    case ftTime:
    case ftDateTime: return Variant::fromDateTime(slotDouble(slot));
    default: break;
    }
    if (col.storage == stBytes) {
        return Variant(QString::fromLatin1(cells.bytes.constData() + slot, cells.lengths[r]));
    }
    return Variant(QString(cells.text.constData() + slot, cells.lengths[r]));
}

QByteArray TRowStore::Bytes(int c, int row) const
{
    const Cells& cells = CellsAt(c, row);
    const size_t r = size_t(row & RowMask);
    if (cells.IsNull(int(r))) {
        return QByteArray();
    }
    if (cells.storage == stBytes) {
        return cells.bytes.mid(cells.values[r], cells.lengths[r]);
    }
    // The other storages give the UTF-8 of the value's text. Value finds the same chunk hot, so
    // nothing is loaded twice.
    return Value(c, row).toString().toUtf8();
}

}   // namespace Bxr
