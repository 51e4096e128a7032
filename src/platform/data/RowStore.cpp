#include "platform/data/RowStore.h"

#include <cstring>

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

int TRowStore::AddColumn(const QString& name, TFieldType type, int size)
{
    Column col{name, type, size, StorageOf(type), {}, {}, {}, {}, {}};
    col.cells.resize(size_t(m_rows), 0);
    col.nulls.resize(size_t(m_rows), true);
    if (col.storage == stText || col.storage == stBytes) {
        col.lengths.resize(size_t(m_rows), 0);
    }
    m_columns.push_back(std::move(col));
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
    bool allNull = true;
    for (bool n : col.nulls) {
        allNull = allNull && n;
    }
    if (allNull) {
        col.storage = target;
        col.lengths.assign((target == stText || target == stBytes) ? col.cells.size() : 0, 0);
    } else if (col.storage == stInteger && target == stDouble && (IsIntegerFieldType(col.type))) {
        for (qint64& s : col.cells) {
            s = doubleSlot(double(s));
        }
        col.storage = stDouble;
    } else {
        throw EDatabaseError(QStringLiteral("Field '%1' cannot change from %2 to %3")
                                 .arg(col.name, FieldTypeName(col.type), FieldTypeName(type)));
    }
    col.type = type;
}

void TRowStore::Clear()
{
    m_columns.clear();
    m_rows = 0;
}

void TRowStore::Reserve(int rows)
{
    for (Column& col : m_columns) {
        col.cells.reserve(size_t(rows));
        col.nulls.reserve(size_t(rows));
        if (col.storage == stText || col.storage == stBytes) {
            col.lengths.reserve(size_t(rows));
        }
    }
}

void TRowStore::AppendNull(int c)
{
    Column& col = Col(c);
    col.cells.push_back(0);
    col.nulls.push_back(true);
    if (col.storage == stText || col.storage == stBytes) {
        col.lengths.push_back(0);
    }
}

void TRowStore::AppendInteger(int c, qint64 v)
{
    Column& col = Col(c);
    col.cells.push_back(col.storage == stDouble ? doubleSlot(double(v)) : v);
    col.nulls.push_back(false);
}

void TRowStore::AppendDouble(int c, double v)
{
    Column& col = Col(c);
    col.cells.push_back(doubleSlot(v));
    col.nulls.push_back(false);
}

void TRowStore::AppendText(int c, QStringView v)
{
    Column& col = Col(c);
    col.cells.push_back(col.text.size());
    col.lengths.push_back(qint32(v.size()));
    col.nulls.push_back(false);
    col.text.append(v);
}

void TRowStore::AppendBytes(int c, const QByteArray& v)
{
    Column& col = Col(c);
    col.cells.push_back(col.bytes.size());
    col.lengths.push_back(qint32(v.size()));
    col.nulls.push_back(false);
    col.bytes.append(v);
}

void TRowStore::AppendValue(int c, const Variant& v)
{
    AppendNull(c);
    Store(Col(c), Col(c).cells.size() - 1, v);
}

void TRowStore::RemoveLastRow()
{
    if (m_rows == 0) {
        return;
    }
    --m_rows;
    for (Column& col : m_columns) {
        col.cells.resize(size_t(m_rows));
        col.nulls.resize(size_t(m_rows));
        if (!col.lengths.empty()) {
            col.lengths.resize(size_t(m_rows));
        }
    }
}

void TRowStore::ClearRows()
{
    for (Column& col : m_columns) {
        col.cells.clear();
        col.lengths.clear();
        col.nulls.clear();
        col.text.clear();
        col.bytes.clear();
    }
    m_rows = 0;
}

void TRowStore::SetValue(int c, int row, const Variant& v) { Store(Col(c), size_t(row), v); }

void TRowStore::Store(Column& col, size_t row, const Variant& v)
{
    if (v.isNullOrEmpty()) {
        col.nulls[row] = true;
        return;
    }
    switch (col.storage) {
    case stInteger:
        if (col.type == ftBoolean) {
            col.cells[row] = v.toBool() ? 1 : 0;
        } else if (col.type == ftCurrency || col.type == ftBCD) {
            col.cells[row] = v.toCurrency().scaled;
        } else {
            col.cells[row] = v.toInt64();
        }
        break;
    case stDouble:
        col.cells[row] = doubleSlot(IsDateTimeFieldType(col.type) ? v.toDateTime() : v.toDouble());
        break;
    case stText: {
        const QString s = v.toString();
        col.cells[row] = col.text.size();
        col.lengths[row] = qint32(s.size());
        col.text.append(s);
        break;
    }
    case stBytes: {
        const QByteArray b = v.isString() ? v.rawString().toLatin1() : v.toString().toUtf8();
        col.cells[row] = col.bytes.size();
        col.lengths[row] = qint32(b.size());
        col.bytes.append(b);
        break;
    }
    }
    col.nulls[row] = false;
}

Variant TRowStore::Value(int c, int row) const
{
    const Column& col = m_columns[size_t(c)];
    const size_t r = size_t(row);
    if (col.nulls[r]) {
        return Variant::null();
    }
    const qint64 slot = col.cells[r];
    switch (col.type) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: return Variant(int(slot));
    case ftLargeint: return Variant(slot);
    case ftBoolean: return Variant(slot != 0);
    case ftCurrency: case ftBCD: return Variant(Currency{slot});
    case ftFloat: return Variant(slotDouble(slot));
    case ftDate: case ftTime: case ftDateTime: return Variant::fromDateTime(slotDouble(slot));
    default: break;
    }
    if (col.storage == stBytes) {
        return Variant(QString::fromLatin1(col.bytes.constData() + slot, col.lengths[r]));
    }
    return Variant(QString(col.text.constData() + slot, col.lengths[r]));
}

QByteArray TRowStore::Bytes(int c, int row) const
{
    const Column& col = m_columns[size_t(c)];
    const size_t r = size_t(row);
    if (col.nulls[r]) {
        return QByteArray();
    }
    if (col.storage == stBytes) {
        return col.bytes.mid(col.cells[r], col.lengths[r]);
    }
    return Value(c, row).toString().toUtf8();
}
