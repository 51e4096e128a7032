/*
 * Collects the rows of a document in two walks and writes them into a row store. In the first, Add
 * notes for each column which kinds of value occur, how long they get as text and which types
 * still fit. StartStoring then fixes the types and creates the store's columns. In the second, Add
 * fills a buffer of one row, and EndRow converts it and sends it on. The caller must feed the same
 * rows both times and close each with EndRow.
 */
#include "platform/data/TreeRows.h"

#include "platform/data/ValueText.h"

#include <QLocale>
#include <climits>

namespace Bxr {

namespace {
constexpr int bit(TTreeCell::Kind k)
{
    return 1 << int(k);
}

QString numberText(double d)
{
    // The shortest text that reads back as the same double, so 0.1 stays '0.1'.
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString asText(const TTreeCell& cell)
{
    switch (cell.kind) {
    case TTreeCell::Integer: return QString::number(cell.integer);
    case TTreeCell::Double: return numberText(cell.number);
    case TTreeCell::Boolean: return cell.integer ? QStringLiteral("true") : QStringLiteral("false");
    default: return cell.text;
    }
}
}   // namespace

void TTreeRows::Add(const QString& name, const TTreeCell& cell)
{
    // Names that differ only in case share a column, which keeps the spelling seen first.
    const QString key = name.toUpper();
    auto it = m_index.constFind(key);
    int c = 0;
    if (it != m_index.constEnd()) {
        c = *it;
    } else if (m_store) {
        return;   // cannot happen: the storing walk sees the fields the learning one did
    } else {
        c = int(m_columns.size());
        m_index.insert(key, c);
        m_columns.emplace_back();
        m_columns.back().name = name;
    }
    Column& col = m_columns[size_t(c)];
    // The stamp is the number of the row that last gave this column. A Null counts as a value too,
    // so a later value of the same name does not replace it.
    if (col.rowStamp == m_rows) {
        return;   // the row gave this name before: the first value holds
    }
    col.rowStamp = m_rows;
    if (m_store) {
        m_row[size_t(c)] = cell;
        return;
    }
    col.kinds |= bit(cell.kind);
    switch (cell.kind) {
    case TTreeCell::Null: break;
    case TTreeCell::Integer:
        col.int32 = col.int32 && cell.integer >= INT_MIN && cell.integer <= INT_MAX;
        // Lengths are kept for numbers as well, because a column that mixes kinds is stored as
        // text and needs the width.
        col.maxLength = qMax(col.maxLength, int(QString::number(cell.integer).size()));
        break;
    case TTreeCell::Double: col.maxLength = qMax(col.maxLength, int(numberText(cell.number).size())); break;
    // The longer of the two words, 'false', has 5 characters.
    case TTreeCell::Boolean: col.maxLength = qMax(col.maxLength, 5); break;
    case TTreeCell::String: {
        double d = 0;
        col.dates = col.dates && ParseIsoDate(cell.text, d);
        col.dateTimes = col.dateTimes && ParseIsoDateTime(cell.text, d);
        col.times = col.times && ParseIsoTime(cell.text, d);
        col.maxLength = qMax(col.maxLength, int(cell.text.size()));
        break;
    }
    case TTreeCell::Text:
        col.guess.Add(cell.text);
        col.maxLength = qMax(col.maxLength, int(cell.text.size()));
        break;
    }
}

void TTreeRows::EndRow()
{
    ++m_rows;
    if (!m_store) {
        return;
    }
    for (int c = 0; c < int(m_columns.size()); ++c) {
        Store(c, m_row[size_t(c)]);
        // Cleared so that a field the next row lacks is Null instead of this row's value.
        m_row[size_t(c)] = TTreeCell();
    }
    m_store->EndRow();
}

TFieldType TTreeRows::TypeOf(const Column& c)
{
    // Nulls do not sway the type; a column with nothing else falls back to text.
    const int kinds = c.kinds & ~bit(TTreeCell::Null);
    if (kinds == 0) {
        return ftString;
    }
    if (kinds == bit(TTreeCell::Text)) {
        return c.guess.Type();
    }
    if (kinds == bit(TTreeCell::Integer)) {
        return c.int32 ? ftInteger : ftLargeint;
    }
    if ((kinds & ~(bit(TTreeCell::Integer) | bit(TTreeCell::Double))) == 0) {
        return ftFloat;
    }
    if (kinds == bit(TTreeCell::Boolean)) {
        return ftBoolean;
    }
    if (kinds == bit(TTreeCell::String)) {
        // The date test comes first because a bare date also passes as a date-time. One value with
        // a time clears dates and leaves dateTimes.
        if (c.dates) return ftDate;
        if (c.dateTimes) return ftDateTime;
        if (c.times) return ftTime;
    }
    return ftString;   // a mix: each value as its text
}

void TTreeRows::StartStoring(TRowStore& store)
{
    m_store = &store;
    store.Clear();
    for (Column& c : m_columns) {
        c.type = TypeOf(c);
        // Rows are numbered from 0 again, so old stamps must go: a column last seen in row 3 of
        // the learning walk would otherwise drop its value in row 3 of this one.
        c.rowStamp = -1;
        store.AddColumn(c.name, c.type, IsTextFieldType(c.type) ? qMax(1, c.maxLength) : 0);
    }
    // Comes before m_rows is reset, while it still holds the number of rows learnt.
    store.Reserve(m_rows);
    m_row.assign(m_columns.size(), TTreeCell());
    m_rows = 0;
}

void TTreeRows::Store(int c, const TTreeCell& cell)
{
    TRowStore& store = *m_store;
    const TFieldType type = m_columns[size_t(c)].type;
    if (cell.kind == TTreeCell::Null) {
        store.AppendNull(c);
        return;
    }
    if (IsTextFieldType(type)) {
        // Text goes in as it is, so an empty string stays an empty string here, while in the other
        // column types below it becomes Null.
        store.AppendText(c, asText(cell));
        return;
    }
    // The column's type fits every value it was learnt from; only Text needs reading.
    switch (cell.kind) {
    case TTreeCell::Integer:
        // A column with both 3 and 2.5 is floating point, so its integers are widened.
        if (type == ftFloat) {
            store.AppendDouble(c, double(cell.integer));
        } else {
            store.AppendInteger(c, cell.integer);
        }
        return;
    case TTreeCell::Double: store.AppendDouble(c, cell.number); return;
    case TTreeCell::Boolean: store.AppendInteger(c, cell.integer); return;
    default: break;
    }
    // Reached by Text cells and by String cells in a date, date-time or time column; the text is
    // parsed again since learning kept only the type.
    const QString s = cell.text.trimmed();
    qint64 i = 0;
    double d = 0;
    bool b = false;
    if (s.isEmpty()) {
        store.AppendNull(c);
    } else if (IsIntegerFieldType(type) && ParseInteger(s, i)) {
        store.AppendInteger(c, i);
    } else if (type == ftBoolean && ParseBoolean(s, b)) {
        store.AppendInteger(c, b ? 1 : 0);
    } else if ((type == ftFloat && ParseNumber(s, d)) || (type == ftDate && ParseIsoDate(s, d)) ||
               (type == ftDateTime && ParseIsoDateTime(s, d)) || (type == ftTime && ParseIsoTime(s, d))) {
        store.AppendDouble(c, d);
    } else {
        store.AppendNull(c);
    }
}

}   // namespace Bxr
