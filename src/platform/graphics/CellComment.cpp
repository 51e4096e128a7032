/*
 * Writes and reads the notes that tell what a recorded text stands for, as the data of a metafile
 * comment record. EncodeInto appends the fixed fields first, then the format text and, for a table
 * cell, the table fields and two more texts; Decode reads them back in the same order. The two
 * must change together, along with the size constants and version numbers, since the fields carry
 * no tags.
 */
#include "platform/graphics/CellComment.h"

#include "platform/graphics/Metafile.h"

#include <cstring>

namespace Bxr {

namespace {
constexpr char kIdentifier[4] = {'B', 'X', 'R', 'C'};
constexpr quint16 kElementVersion = 1;
constexpr quint16 kTableVersion = 2;
// A table cell whose one line was drawn only as far as it can show: the same layout as
// version 2, its Text the whole value.
constexpr quint16 kCutCellVersion = 3;
constexpr int kFixed = 4 + 2 + 1 + 1 + 16 + 4 + 8 + 2;   // up to the format's count
constexpr int kTableFixed = 1 + 4 + 4 + 4;   // after the format: part, table, column, row

template <typename T>
void Put(QByteArray& out, T v)
{
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T Get(const uchar* p)
{
    // Copied bytewise because the fields are packed without padding, so p may not be aligned for
    // T.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename Count>
void PutText(QByteArray& out, const QString& s)
{
    // A text longer than the count can hold is cut, so count and data still agree: with quint16 at
    // most 65535 units are written.
    const qsizetype n = std::min<qsizetype>(s.size(), std::numeric_limits<Count>::max());
    Put<Count>(out, Count(n));
    out.append(reinterpret_cast<const char*>(s.utf16()), 2 * n);
}

// Reads a counted text at p (at most end); false when it runs past the end.
template <typename Count>
bool GetText(const uchar*& p, const uchar* end, QString& out)
{
    if (end - p < qsizetype(sizeof(Count))) {
        return false;
    }
    const quint64 n = Get<Count>(p);
    p += sizeof(Count);
    // Compared in 64 bits, so doubling a large 32-bit count cannot wrap round and pass the test.
    if (quint64(end - p) < 2 * n) {
        return false;
    }
    out.resize(qsizetype(n));
    std::memcpy(out.data(), p, 2 * n);
    p += 2 * n;
    return true;
}
}   // namespace

QByteArray TCellComment::Encode() const
{
    QByteArray out;
    EncodeInto(out);
    return out;
}

void TCellComment::EncodeInto(QByteArray& out) const
{
    const bool table = InTable();
    out.resize(0);   // keeps its room
    // The 6 stands for the counts of Picture and Text, 2 + 4 bytes. A report element with the
    // format "0.00" takes 38 + 8 = 46 bytes.
    out.reserve(kFixed + 2 * int(Format.size()) +
                (table ? kTableFixed + 6 + 2 * int(Picture.size() + Text.size()) : 0));
    out.append(kIdentifier, 4);
    Put<quint16>(out, !table ? kElementVersion : Cut ? kCutCellVersion : kTableVersion);
    Put<quint8>(out, Kind);
    Put<quint8>(out, Align);
    Put<qint32>(out, Box.Left);
    Put<qint32>(out, Box.Top);
    Put<qint32>(out, Box.Right);
    Put<qint32>(out, Box.Bottom);
    Put<quint32>(out, Fill);
    Put<double>(out, Raw);
    PutText<quint16>(out, Format);
    if (table) {
        Put<quint8>(out, Part);
        Put<quint32>(out, Table);
        Put<qint32>(out, Column);
        Put<qint32>(out, Row);
        PutText<quint16>(out, Picture);
        PutText<quint32>(out, Text);
    }
}

bool TCellComment::Decode(const TMetafileRecord& record, TCellComment& out)
{
    // The note's data starts at byte 12, after its size field; shorter records are refused first
    // so that Size() - 12 below cannot go under zero.
    if (record.Type() != EMR_GDICOMMENT || record.Size() < 12) {
        return false;
    }
    const quint32 size = record.U32(8);
    if (size < quint32(kFixed) || size > record.Size() - 12) {
        return false;
    }
    const uchar* p = record.Data() + 12;
    const uchar* end = p + size;
    const quint16 version = Get<quint16>(p + 4);
    if (std::memcmp(p, kIdentifier, 4) != 0 ||
        (version != kElementVersion && version != kTableVersion && version != kCutCellVersion)) {
        return false;
    }
    const quint8 kind = p[6], align = p[7];
    if (kind > ckDateTime || align > caCenter) {
        return false;
    }
    TCellComment c;
    c.Kind = TKind(kind);
    c.Align = TAlign(align);
    c.Box = TRect(Get<qint32>(p + 8), Get<qint32>(p + 12), Get<qint32>(p + 16), Get<qint32>(p + 20));
    c.Fill = Get<quint32>(p + 24);
    c.Raw = Get<double>(p + 28);
    // Stops at the format's count, offset 36, which GetText reads itself. The test of size against
    // kFixed covers the reads up to here.
    p += kFixed - 2;
    if (!GetText<quint16>(p, end, c.Format)) {
        return false;
    }
    if (version == kTableVersion || version == kCutCellVersion) {
        c.Cut = version == kCutCellVersion;
        if (end - p < kTableFixed) {
            return false;
        }
        const quint8 part = p[0];
        // A table note must name a table part, as InTable() would otherwise be false for it.
        if (part == cpElement || part > cpTotal) {
            return false;
        }
        c.Part = TPart(part);
        c.Table = Get<quint32>(p + 1);
        c.Column = Get<qint32>(p + 5);
        c.Row = Get<qint32>(p + 9);
        p += kTableFixed;
        if (!GetText<quint16>(p, end, c.Picture) || !GetText<quint32>(p, end, c.Text)) {
            return false;
        }
    }
    // Set last, so a damaged note leaves the caller's value as it was.
    out = std::move(c);
    return true;
}

}   // namespace Bxr
