/*
 * Moves the rows of a running SQL statement into a TRowStore, turning each value into the form its
 * column stores. Rows come either from a QSqlQuery, batch by batch through TSqlRowFeed, or
 * straight from SQLite's C interface in ReadSqliteIntoStore; both paths feed the same RowReader.
 * Columns are added before the first row, and a row's cells are appended between StartRow and
 * EndRow. A column's type starts from its declaration, may be inferred or widened by the values
 * that arrive, and is settled by Finish once the rows that should decide it are in. Failures leave
 * as EDatabaseError, with the rows read so far still in the store.
 */
#include "platform/data/SqlReader.h"

#include "platform/data/RowStore.h"
#include "platform/data/SqlTypes.h"
#include "platform/data/ValueText.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringDecoder>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <functional>

namespace Bxr {

namespace {

// TEXT columns without a size are strings unless a value is longer than this (then memos).
constexpr int maxStringLength = 255;

// Currency::fromDouble rounds through the decimal digits, which costs a text conversion; the
// product with 10000 rounds the same wherever it is not close to a half.
qint64 currencyScaled(double d)
{
    // Below 1e11 the product stays under 1e15, where a double still resolves eighths, so the
    // distance to a half can be judged. 12.34 gives 123400 and returns here; 0.00005 gives 0.5, a
    // tie, and goes to the slower exact path.
    if (std::fabs(d) < 1e11) {
        const double r = d * 10000.0;
        const double n = std::nearbyint(r);
        if (std::fabs(std::fabs(r - n) - 0.5) > 1e-3) {
            return qint64(n);
        }
    }
    return Currency::fromDouble(d).scaled;
}

// Whether a whole number lies in the range of an integer field type. Types without a case accept
// any value, so Whole widens just the ones listed here.
bool fitsType(TFieldType t, qint64 i)
{
    switch (t) {
    case ftSmallint: return i >= SHRT_MIN && i <= SHRT_MAX;
    case ftWord: return i >= 0 && i <= USHRT_MAX;
    case ftInteger:
    case ftAutoInc: return i >= INT_MIN && i <= INT_MAX;
    default: return true;
    }
}

// Converts one value at a time to its column's storage. The storage decides the branch and the
// field type decides the scaling within it, so a value of another kind than declared is converted,
// changes the column's type, or fails through Bad.
class RowReader {
public:
    RowReader(TRowStore& store, const QString& source) : m_store(store), m_source(source) {}

    void AddColumn(const QString& name, const QString& declared)
    {
        const TSqlColumnType t = FieldTypeFromDeclared(declared);
        m_store.AddColumn(name, t.type, t.size);
        // Remembers the columns whose text size must be measured from the data; Finish gives them
        // a size or makes them memos.
        m_unsized.push_back(t.unsizedText || (t.type == ftString && t.size == 0));
        m_maxLength.push_back(0);
    }
    int ColumnCount() const { return int(m_unsized.size()); }
    void StartRow() { ++m_record; }
    void EndRow() { m_store.EndRow(); }

    // A null leaves an undeclared column's type open, so the first real value can still decide it.
    void Null(int c) { m_store.AppendNull(c); }

    void Whole(int c, qint64 i, TFieldType inferAs = ftInteger)
    {
        const TFieldType t = TypeOf(c, inferAs);
        switch (m_store.ColumnStorage(c)) {
        case TRowStore::stInteger:
            if (t == ftBoolean) {
                m_store.AppendInteger(c, i != 0);
            } else if (t == ftCurrency || t == ftBCD) {
                // Currency and BCD cells hold ten-thousandths: 12 is stored as 120000.
                m_store.AppendInteger(c, i * 10000);
            } else {
                // A value outside the declared range widens the column instead of failing: 40000
                // turns a ftSmallint column into ftInteger, 3000000000 turns it into ftLargeint.
                // The type must change before the value is appended.
                if (!fitsType(t, i)) {
                    m_store.SetColumnType(c, fitsType(ftInteger, i) ? ftInteger : ftLargeint);
                }
                m_store.AppendInteger(c, i);
            }
            return;
        // Day numbers count from 30 December 1899, and 25569 is 1 January 1970 on that scale. So
        // 86400 seconds in a date column become 25570, while a ftFloat column takes the number
        // unchanged.
        case TRowStore::stDouble:
            // SQLite keeps dates as ISO text, Julian day numbers (real) or Unix seconds (integer).
            m_store.AppendDouble(c, t == ftFloat ? double(i) : double(i) / 86400.0 + 25569.0);
            return;
        case TRowStore::stText: Text(c, QString::number(i)); return;
        case TRowStore::stBytes: m_store.AppendBytes(c, QByteArray::number(i)); return;
        }
    }

    void Real(int c, double d)
    {
        const TFieldType t = TypeOf(c, ftFloat);
        switch (m_store.ColumnStorage(c)) {
        case TRowStore::stInteger:
            if (t == ftBoolean) {
                m_store.AppendInteger(c, d != 0);
            } else if (t == ftCurrency || t == ftBCD) {
                // A real with no fraction stays an integer, so 5.0 does not turn the column into
                // floating point. The limit lies below 2^53, up to which a double holds whole
                // numbers exactly.
                m_store.AppendInteger(c, currencyScaled(d));
            } else if (d == std::trunc(d) && std::fabs(d) < 9.0e15) {
                Whole(c, qint64(d));
            } else {
                // SQLite lets a real into an integer column: the column becomes floating point.
                m_store.SetColumnType(c, ftFloat);
                m_store.AppendDouble(c, d);
            }
            return;
        // Julian days are shifted to the same day scale as above: 2440587.5 becomes 25569, 1
        // January 1970.
        case TRowStore::stDouble: m_store.AppendDouble(c, t == ftFloat ? d : d - 2415018.5); return;
        case TRowStore::stText: Text(c, QString::number(d, 'g', 15)); return;
        case TRowStore::stBytes: m_store.AppendBytes(c, QByteArray::number(d, 'g', 15)); return;
        }
    }

    void Text(int c, QStringView s)
    {
        const TFieldType t = TypeOf(c, ftString);
        switch (m_store.ColumnStorage(c)) {
        case TRowStore::stText:
            // The longest value is counted in UTF-16 units, as QString sizes are; Finish reads it.
            m_maxLength[size_t(c)] = qMax(m_maxLength[size_t(c)], int(s.size()));
            m_store.AppendText(c, s);
            return;
        case TRowStore::stBytes: m_store.AppendBytes(c, s.toUtf8()); return;
        case TRowStore::stDouble: m_store.AppendDouble(c, TextToDouble(c, t, s.trimmed())); return;
        case TRowStore::stInteger: TextToInteger(c, t, s.trimmed()); return;
        }
    }

    // Bytes bound for a text column are decoded as UTF-8. A numeric or date column has no reading
    // for them, so the error gives their count rather than their content.
    void Blob(int c, const QByteArray& b)
    {
        const TFieldType t = TypeOf(c, ftBlob);
        const TRowStore::Storage st = TRowStore::StorageOf(t);
        if (st == TRowStore::stBytes) {
            m_store.AppendBytes(c, b);
        } else if (st == TRowStore::stText) {
            Text(c, QString::fromUtf8(b));
        } else {
            Bad(c, QStringLiteral("(%1 bytes)").arg(b.size()), t);
        }
    }

    // A date, time or date-time that the driver delivered as such.
    void Days(int c, double days, TFieldType inferAs)
    {
        const TFieldType t = TypeOf(c, inferAs);
        // The value is already a day number, so no epoch shift is applied, unlike in Real. A
        // column declared as text, integer or plain float refuses it.
        if (TRowStore::StorageOf(t) != TRowStore::stDouble || t == ftFloat) {
            Bad(c, QString::number(days), t);
        }
        m_store.AppendDouble(c, days);
    }

    // Settles the column types from what has been read. When it runs after a first batch, later
    // rows meet the settled types: a column that held nothing but nulls is a string by then, and
    // an integer arriving later no longer makes it an integer column.
    void Finish()
    {
        for (int c = 0; c < ColumnCount(); ++c) {
            if (m_store.ColumnType(c) == ftUnknown) {
                m_store.SetColumnType(c, ftString);
            }
            if (m_store.ColumnType(c) == ftString && m_unsized[size_t(c)]) {
                // A longest value of 255 gives a string of size 255, one of 256 a memo. With
                // nothing but empty texts or nulls the size is 1, not 0.
                const int len = m_maxLength[size_t(c)];
                if (len > maxStringLength) {
                    m_store.SetColumnType(c, ftMemo);
                } else {
                    m_store.SetColumnSize(c, qMax(1, len));
                }
            }
        }
    }

private:
    // The column's type, fixed by the first non-null value when the declaration gave none. A later
    // value that does not fit is handled by the caller, as when 0.5 follows 1 and Real makes the
    // column floating point.
    TFieldType TypeOf(int c, TFieldType inferAs)
    {
        const TFieldType t = m_store.ColumnType(c);
        if (t != ftUnknown) {
            return t;
        }
        m_store.SetColumnType(c, inferAs);
        // Text inferred from a value has no declared size either, so Finish must measure it.
        if (inferAs == ftString) {
            m_unsized[size_t(c)] = true;
        }
        return inferAs;
    }

    // Does not return, which lets callers go on as if the value were valid. Records count from 1,
    // and the count runs on across batches because the reader outlives them.
    [[noreturn]] void Bad(int c, const QString& value, TFieldType t) const
    {
        throw EDatabaseError(QStringLiteral("%1: field '%2', record %3: '%4' is not a valid %5 value")
                                 .arg(m_source, m_store.ColumnName(c))
                                 .arg(m_record)
                                 .arg(value, FieldTypeName(t).mid(2)));
    }

    double TextToDouble(int c, TFieldType t, QStringView s) const
    {
        double d = 0;
        // A time column takes a bare time first, then a full date-time. Date columns take ISO
        // date-time text, and ftFloat takes a plain number.
        const bool ok = t == ftFloat ? ParseNumber(s, d)
            : t == ftTime            ? (ParseIsoTime(s, d) || ParseIsoDateTime(s, d))
                                     : ParseIsoDateTime(s, d);
        if (!ok) {
            Bad(c, s.toString(), t);
        }
        return d;
    }

    void TextToInteger(int c, TFieldType t, QStringView s)
    {
        qint64 i = 0;
        double d = 0;
        bool b = false;
        if (t == ftBoolean) {
            if (!ParseBoolean(s, b)) {
                Bad(c, s.toString(), t);
            }
            // Text that is no whole number gets a second chance as a real: "12.5" in an integer
            // column goes through Real, which makes the column floating point. Currency skips the
            // integer parse so that its scaling happens in one place.
            m_store.AppendInteger(c, b);
        } else if (t == ftCurrency || t == ftBCD || !ParseInteger(s, i)) {
            if (!ParseNumber(s, d)) {
                Bad(c, s.toString(), t);
            }
            Real(c, d);
        } else {
            Whole(c, i);
        }
    }

    TRowStore& m_store;
    QString m_source;
    // Both vectors run parallel to the store's columns and grow together in AddColumn.
    std::vector<bool> m_unsized;
    std::vector<int> m_maxLength;
    int m_record = 0;
};

// Picks the RowReader call by the type the driver delivered. The null test comes first because a
// null QVariant still carries a type and would otherwise be read as 0 or an empty text.
void appendVariant(RowReader& r, int c, const QVariant& v)
{
    if (v.isNull()) {
        r.Null(c);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: r.Whole(c, v.toBool(), ftBoolean); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    // The default inference is ftInteger, even for 64-bit values: 5000000000 in an undeclared
    // column is widened to ftLargeint by Whole.
    case QMetaType::UChar: r.Whole(c, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: r.Real(c, v.toDouble()); return;
    case QMetaType::QByteArray: r.Blob(c, v.toByteArray()); return;
    case QMetaType::QDate: r.Days(c, DaysFromDate(v.toDate()), ftDate); return;
    case QMetaType::QTime: r.Days(c, DaysFromTime(v.toTime()), ftTime); return;
    case QMetaType::QDateTime: r.Days(c, DaysFromDateTime(v.toDateTime()), ftDateTime); return;
    default: r.Text(c, v.toString()); return;
    }
}

}   // namespace

// What a feed keeps between batches. The query and the store are held by reference, so both must
// outlive the feed.
struct TSqlRowFeed::Data {
    Data(QSqlQuery& Query, TRowStore& Store, const QString& Source, std::function<void(QSqlQuery&)> More,
         int BatchRows)
        : query(Query), reader(Store, Source), source(Source), fetchMore(std::move(More)), batchRows(BatchRows)
    {
    }
    QSqlQuery& query;
    RowReader reader;
    QString source;
    std::function<void(QSqlQuery&)> fetchMore;
    int batchRows;
    bool read = false;   // of the batch the query held at the start
    bool ended = false;
};

TSqlRowFeed::TSqlRowFeed(QSqlQuery& query, TRowStore& store, const QString& source,
                         std::function<void(QSqlQuery&)> FetchMore, int BatchRows)
    : d(std::make_unique<Data>(query, store, source, std::move(FetchMore), BatchRows))
{
    // The query must have run already, since the columns are taken from its record once, here, and
    // later batches are read by the same positions.
    const QSqlRecord rec = query.record();
    const QString driver =
        query.driver() && query.driver()->dbmsType() == QSqlDriver::PostgreSQL ? QStringLiteral("QPSQL") : QString();
    // Qt's SQLite driver reports a DATE column as a string: its statement knows better.
    sqlite3_stmt* sqlite = nullptr;
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // The handle's type name is checked before the cast, because another driver's result handle
    // holds a different pointer type.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0) {
        sqlite = *static_cast<sqlite3_stmt* const*>(handle.constData());
    }
    for (int c = 0; c < rec.count(); ++c) {
        // An expression such as COUNT(*) has no declared type in SQLite; the null then falls back
        // to what the driver's field says.
        const char* declared = sqlite ? sqlite3_column_decltype(sqlite, c) : nullptr;
        d->reader.AddColumn(rec.fieldName(c),
                            declared ? QString::fromUtf8(declared) : DeclaredTypeOf(driver, rec.field(c)));
    }
}

TSqlRowFeed::~TSqlRowFeed() = default;

// Reads one batch and tells whether it had rows. The first call reads what the query already
// holds; later ones fetch first. With batches of 10000, 25000 rows end on the third call, which
// still returns true; 20000 rows need a third, empty batch, which returns false.
bool TSqlRowFeed::ReadBatch()
{
    if (d->ended) {
        return false;
    }
    QSqlQuery& query = d->query;
    RowReader& reader = d->reader;
    try {
        // The next batch is asked for only now: a result left waiting on the connection would
        // be lost to the next statement another data set runs there.
        if (d->read && d->fetchMore) {
            d->fetchMore(query);
        }
        d->read = true;
        int rows = 0;
        while (query.next()) {
            reader.StartRow();
            for (int c = 0; c < reader.ColumnCount(); ++c) {
                appendVariant(reader, c, query.value(c));
            }
            reader.EndRow();
            ++rows;
        }
        // next() gives false at the end and on failure alike, so the error must be looked at
        // before the batch counts as complete.
        if (query.lastError().isValid()) {
            throw EDatabaseError(QStringLiteral("%1: %2").arg(d->source, query.lastError().text()));
        }
        // A batch short of the size asked for is the cursor's last.
        if (!d->fetchMore || rows == 0 || (d->batchRows > 0 && rows < d->batchRows)) {
            d->ended = true;
        }
        return rows > 0;
    } catch (...) {
        // After a failure the feed counts as ended, so another call returns false instead of
        // fetching from a broken statement.
        d->ended = true;
        throw;
    }
}

// Can be true right after ReadBatch returned true, when that batch was the last; a caller can let
// go of the cursor without another fetch.
bool TSqlRowFeed::Ended() const
{
    return d->ended;
}

void TSqlRowFeed::SettleColumns()
{
    d->reader.Finish();
}

// Reads everything before settling, so text sizes come from all rows and not from a first batch.
void ReadQueryIntoStore(QSqlQuery& query, TRowStore& store, const QString& source,
                        const std::function<void(QSqlQuery&)>& FetchMore)
{
    TSqlRowFeed feed(query, store, source, FetchMore);
    while (feed.ReadBatch()) {
    }
    feed.SettleColumns();
}

void ReadSqliteIntoStore(sqlite3* db, const QString& sql, TRowStore& store, const QString& source,
                         const QHash<QString, Variant>* params)
{
    auto fail = [&](const QString& why) { throw EDatabaseError(QStringLiteral("%1: %2").arg(source, why)); };
    auto sqliteError = [&] { return QString::fromUtf8(sqlite3_errmsg(db)); };
    sqlite3_stmt* raw = nullptr;
    const void* tail = nullptr;
    // Lengths are passed in bytes, two for each UTF-16 unit. The tail is left where the first
    // statement ends.
    if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &raw, &tail) != SQLITE_OK) {
        fail(sqliteError());
    }
    // Owns the statement from here on, so each failure below also finalizes it.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    const qsizetype used = static_cast<const ushort*>(tail) - sql.utf16();
    // For "SELECT 1; SELECT 2" the first statement uses 9 units and the rest is "SELECT 2", which
    // is refused below. A lone extra semicolon is let through.
    const QString rest = sql.mid(used).trimmed();
    // Blank or comment-only text prepares without an error but yields no statement, hence the null
    // test.
    if (!stmt || sqlite3_column_count(raw) == 0) {
        fail(QStringLiteral("the statement returns no rows"));
    }
    if (!rest.isEmpty() && rest != QLatin1String(";")) {
        fail(QStringLiteral("only one statement may be given"));
    }
    // A host's own connection is writable: the statement itself must only read.
    if (!sqlite3_stmt_readonly(raw)) {
        fail(QStringLiteral("the statement would change the database; a report's query only reads"));
    }
    // SQLite numbers parameters from 1. Without params the loop is skipped, and SQLite treats
    // unbound parameters as NULL.
    for (int i = 1; params && i <= sqlite3_bind_parameter_count(raw); ++i) {
        const char* given = sqlite3_bind_parameter_name(raw, i);
        const QString name = given ? QString::fromUtf8(given) : QStringLiteral("?%1").arg(i);
        // The leading sign (such as the colon) is cut and the name upper-cased to match the keys
        // of params. A bare "?" has no name to look up, so it fails.
        const auto it = params->constFind(name.mid(1).toUpper());
        if (!given || it == params->constEnd()) {
            fail(QStringLiteral("the statement's parameter %1 has no value").arg(name));
        }
        const Variant& v = *it;
        switch (v.type()) {
        case VarType::Empty:
        case VarType::Null: sqlite3_bind_null(raw, i); break;
        case VarType::Integer:
        case VarType::Int64:
        case VarType::Boolean: sqlite3_bind_int64(raw, i, v.toInt64()); break;
        case VarType::Double:
        case VarType::Currency: sqlite3_bind_double(raw, i, v.toDouble()); break;
        case VarType::DateTime: {
            // As the sample databases keep dates: ISO text, the time only when there is one.
            const double days = v.toDateTime();
            // Day 45000.5 gives 2023-03-15 and 43200000 ms, bound as "2023-03-15 12:00:00". Floor
            // keeps the fraction positive for days before the epoch: -1.25 is day -2 at 18:00.
            const QDate date = QDate(1899, 12, 30).addDays(qint64(std::floor(days)));
            const qint64 ms = qRound64((days - std::floor(days)) * 86400000.0);
            const QString text = ms == 0 ? date.toString(Qt::ISODate)
                                         : date.toString(Qt::ISODate) + QLatin1Char(' ') +
                    QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("HH:mm:ss"));
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the local
            // string is gone before the statement runs.
            sqlite3_bind_text16(raw, i, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text = v.toString();
            sqlite3_bind_text16(raw, i, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    RowReader reader(store, source);
    for (int c = 0; c < sqlite3_column_count(raw); ++c) {
        const char* declared = sqlite3_column_decltype(raw, c);
        reader.AddColumn(QString::fromUtf8(sqlite3_column_name(raw, c)),
                         declared ? QString::fromUtf8(declared) : QString());
    }
    QString scratch;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    int rc = 0;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        reader.StartRow();
        for (int c = 0; c < reader.ColumnCount(); ++c) {
            // The type is asked per value, not per column: SQLite may hold text in a column
            // declared as integer, and RowReader then parses it.
            switch (sqlite3_column_type(raw, c)) {
            case SQLITE_NULL: reader.Null(c); break;
            case SQLITE_INTEGER: reader.Whole(c, sqlite3_column_int64(raw, c)); break;
            case SQLITE_FLOAT: reader.Real(c, sqlite3_column_double(raw, c)); break;
            case SQLITE_BLOB: {
                const char* bytes = static_cast<const char*>(sqlite3_column_blob(raw, c));
                // Copies the bytes, since SQLite's pointer is valid only until the next step.
                reader.Blob(c, QByteArray(bytes, sqlite3_column_bytes(raw, c)));
                break;
            }
            default: {
                // UTF-8 is SQLite's own form; decoding it here into one reused buffer spares
                // an allocation per value.
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
                // Asked after sqlite3_column_text, so that the count is that of the UTF-8 form.
                const int bytes = sqlite3_column_bytes(raw, c);
                // A UTF-8 text decodes to at most one UTF-16 unit per byte (four bytes make two
                // units), so the byte count is room enough. The buffer grows but does not shrink,
                // hence the explicit end pointer below.
                if (scratch.size() < bytes) {
                    scratch.resize(bytes);
                }
                QChar* begin = scratch.data();
                const QChar* end = decoder.appendToBuffer(begin, QByteArrayView(text, bytes));
                reader.Text(c, QStringView(begin, end - begin));
                break;
            }
            }
        }
        reader.EndRow();
    }
    // The loop also stops on an error such as a busy or damaged database; without this test a
    // partial result would pass as complete.
    if (rc != SQLITE_DONE) {
        fail(sqliteError());
    }
    reader.Finish();
    // The rows now live in the store: the pages SQLite cached for the scan would only sit
    // beside them while the report runs.
    sqlite3_db_release_memory(db);
}

}   // namespace Bxr
