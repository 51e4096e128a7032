/*
 * Moves one chunk of rows between memory and the spill file. WriteOut flattens a chunk with Encode
 * and writes it at a place it keeps in the slot; ReadBack reads that place again and lets Decode
 * rebuild the chunk. The bytes carry no tags, so Encode and Decode must handle the same items in
 * the same order and widths. WriteOut leaves the chunk in memory; Evict takes it out afterwards.
 */
#include "platform/data/RowStore.h"

#include "platform/core/SpillFile.h"

#include <QDir>
#include <cstring>

namespace Bxr {

// A chunk in the spill file, self-contained: the column count, then for each column its
// storage, cell count and null bits, and either the values (numbers) or the lengths and the
// live texts or bytes one after another, so a rewrite drops what SetValue left behind.
namespace {

class ChunkWriter {
public:
    explicit ChunkWriter(QByteArray& out) : m_out(out) {}
    void Put(const void* data, qint64 size) { m_out.append(static_cast<const char*>(data), size); }
    void Int(qint32 v) { Put(&v, sizeof v); }

private:
    QByteArray& m_out;
};

// Get compares the size asked for with the bytes left before it copies, so data cut short raises
// EDatabaseError. The reader holds bare pointers into the QByteArray, which must stay alive and
// unchanged meanwhile.
class ChunkReader {
public:
    explicit ChunkReader(const QByteArray& in) : m_at(in.constData()), m_end(in.constData() + in.size()) {}
    void Get(void* data, qint64 size)
    {
        if (size < 0 || size > m_end - m_at) {
            throw EDatabaseError(QStringLiteral("Stored rows read back are damaged"));
        }
        std::memcpy(data, m_at, size_t(size));
        m_at += size;
    }
    qint32 Int()
    {
        qint32 v = 0;
        Get(&v, sizeof v);
        return v;
    }

private:
    const char* m_at;
    const char* m_end;
};

}   // namespace

QByteArray TRowStore::Encode(const Chunk& chunk)
{
    QByteArray out;
    // Footprint counts whole capacities plus sizeof(Cells), which includes the null bits, so the
    // appends below fit without reallocating.
    out.reserve(Footprint(chunk));
    ChunkWriter w(out);
    w.Int(qint32(chunk.columns.size()));
    for (const Cells& cells : chunk.columns) {
        const qint32 count = qint32(cells.values.size());
        w.Int(cells.storage);
        w.Int(count);
        // The null bits go as whole 64-bit words: 100 cells take (100 + 63) / 64 = 2 words, 16
        // bytes.
        w.Put(cells.nulls.data(), (count + 63) / 64 * 8);
        if (cells.storage == stInteger || cells.storage == stDouble) {
            w.Put(cells.values.data(), qint64(count) * 8);
            continue;
        }
        // Setting a cell to Null leaves its old length in place, so the copy gets 0 there;
        // otherwise the dead text would be written too.
        std::vector<qint32> lengths(cells.lengths);
        for (qint32 r = 0; r < count; ++r) {
            lengths[size_t(r)] = cells.IsNull(r) ? 0 : lengths[size_t(r)];
        }
        w.Put(lengths.data(), qint64(count) * 4);
        for (qint32 r = 0; r < count; ++r) {
            if (cells.storage == stText) {
                w.Put(cells.text.constData() + cells.values[size_t(r)], qint64(lengths[size_t(r)]) * 2);
            } else {
                w.Put(cells.bytes.constData() + cells.values[size_t(r)], lengths[size_t(r)]);
            }
        }
    }
    return out;
}

// Into Chunk, reusing its memory: walking a spilled store then allocates nothing.
void TRowStore::Decode(const QByteArray& data, Chunk& chunk)
{
    ChunkReader r(data);
    const qint32 columns = r.Int();
    chunk.columns.resize(size_t(qMax(columns, 0)));
    for (Cells& cells : chunk.columns) {
        cells.storage = Storage(r.Int());
        const qint32 count = r.Int();
        // Get checks only the source, so the count is checked here: nulls has room for ChunkRows
        // bits and no more.
        if (count < 0 || count > ChunkRows) {
            throw EDatabaseError(QStringLiteral("Stored rows read back are damaged"));
        }
        r.Get(cells.nulls.data(), (count + 63) / 64 * 8);
        cells.values.resize(size_t(count));
        if (cells.storage == stInteger || cells.storage == stDouble) {
            r.Get(cells.values.data(), qint64(count) * 8);
            cells.lengths.clear();
            continue;
        }
        cells.lengths.resize(size_t(count));
        r.Get(cells.lengths.data(), qint64(count) * 4);
        // Offsets aren't stored but summed up from the lengths: 3, 0, 5 give the offsets 0, 3, 3
        // and a pool of 8.
        qint64 pool = 0;
        for (qint32 i = 0; i < count; ++i) {
            cells.values[size_t(i)] = pool;
            pool += cells.lengths[size_t(i)];
        }
        if (cells.storage == stText) {
            cells.bytes.clear();
            cells.text.resize(pool);
            r.Get(cells.text.data(), pool * 2);
        } else {
            cells.text.clear();
            cells.bytes.resize(pool);
            r.Get(cells.bytes.data(), pool);
        }
    }
}

void TRowStore::WriteOut(Slot& s) const
{
    const QByteArray data = Encode(*s.chunk);
    if (!m_spill) {
        m_spill = std::make_unique<TSpillFile>();
    }
    // A rewrite that fits takes the chunk's old place; one that grew goes to the end.
    const qint64 at = s.offset >= 0 && data.size() <= s.extent ? s.offset : m_spill->Size();
    // A failure throws before the slot changes, so the chunk stays in memory and dirty.
    if (const int error = m_spill->Write(data.constData(), data.size(), at)) {
        throw EDatabaseError(
            QStringLiteral("Cannot keep the rows in \"%1\": %2").arg(QDir::tempPath(), qt_error_string(error)));
    }
    // A smaller rewrite keeps the extent: with room for 1000, one of 900 bytes leaves 1000, so a
    // later one of 980 still fits. One of 1200 moves and gets an extent of 1200.
    if (at != s.offset) {
        s.offset = at;
        s.extent = data.size();
    }
    s.size = data.size();
    s.dirty = false;
}

// The slot must have been written before, or there is no file and no offset. It takes the chunk
// only once Decode has succeeded. The chunk has the columns and storages of the time it was
// written; Activate calls Conform to update it.
void TRowStore::ReadBack(Slot& s) const
{
    m_readBuffer.resize(s.size);
    if (const int error = m_spill->Read(m_readBuffer.data(), s.size, s.offset)) {
        throw EDatabaseError(QStringLiteral("Cannot read stored rows back: %1").arg(qt_error_string(error)));
    }
    std::unique_ptr<Chunk> chunk = m_spare ? std::move(m_spare) : std::make_unique<Chunk>();
    Decode(m_readBuffer, *chunk);
    s.chunk = std::move(chunk);
    s.dirty = false;
}

}   // namespace Bxr
