#include "platform/data/SqlDataSet.h"

#include "platform/data/Database.h"
#include "platform/data/SqlCatalog.h"
#include "platform/data/SqlTypes.h"
#include "platform/data/ValueText.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

#include <climits>
#include <cmath>

// ---- reading rows ---------------------------------------------------------------------------

namespace {

// TEXT columns without a size are strings unless a value is longer than this (then memos).
constexpr int maxStringLength = 255;

struct ColumnState {
    bool unsizedText = false;
    int maxLength = 0;
};

TFieldType typeOfValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftInteger;   // widened to ftLargeint by the first value that needs it
    case QMetaType::Double: case QMetaType::Float: return ftFloat;
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QByteArray: return ftBlob;
    default: return ftString;
    }
}

bool isWhole(const QVariant& v)
{
    const int id = v.typeId();
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::Short ||
           id == QMetaType::UShort || id == QMetaType::ULongLong || id == QMetaType::Char || id == QMetaType::SChar ||
           id == QMetaType::UChar || id == QMetaType::Bool;
}

bool isReal(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

bool fitsType(TFieldType t, qint64 i)
{
    switch (t) {
    case ftSmallint: return i >= SHRT_MIN && i <= SHRT_MAX;
    case ftWord: return i >= 0 && i <= USHRT_MAX;
    case ftInteger: case ftAutoInc: return i >= INT_MIN && i <= INT_MAX;
    default: return true;
    }
}

class RowReader {
public:
    RowReader(TRowStore& store, const QString& source) : m_store(store), m_source(source) {}

    void Setup(QSqlQuery& q)
    {
        const QSqlRecord rec = q.record();
        sqlite3_stmt* stmt = nullptr;
        const QVariant handle = q.result() ? q.result()->handle() : QVariant();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0) {
            stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
        }
        for (int c = 0; c < rec.count(); ++c) {
            QString declared;
            if (stmt) {
                const char* d = sqlite3_column_decltype(stmt, c);
                declared = d ? QString::fromUtf8(d) : QString();
            } else {
                declared = DeclaredTypeOf(m_driverName, rec.field(c));
            }
            const TSqlColumnType t = FieldTypeFromDeclared(declared);
            m_store.AddColumn(rec.fieldName(c), t.type, t.size);
            m_columns.push_back(ColumnState{t.unsizedText || (t.type == ftString && t.size == 0), 0});
        }
    }

    void SetDriverName(const QString& name) { m_driverName = name; }

    void ReadRow(const QSqlQuery& q, int record)
    {
        m_record = record;
        for (int c = 0; c < int(m_columns.size()); ++c) {
            Append(c, q.value(c));
        }
        m_store.EndRow();
    }

    void Finish()
    {
        for (int c = 0; c < int(m_columns.size()); ++c) {
            if (m_store.ColumnType(c) == ftUnknown) {
                m_store.SetColumnType(c, ftString);
            }
            if (m_store.ColumnType(c) == ftString && m_columns[size_t(c)].unsizedText) {
                const int len = m_columns[size_t(c)].maxLength;
                if (len > maxStringLength) {
                    m_store.SetColumnType(c, ftMemo);
                } else {
                    m_store.SetColumnSize(c, qMax(1, len));
                }
            }
        }
    }

private:
    [[noreturn]] void Bad(int c, const QVariant& v, const char* what) const
    {
        throw EDatabaseError(QStringLiteral("%1: field '%2', record %3: '%4' is not a valid %5")
                                 .arg(m_source, m_store.ColumnName(c)).arg(m_record).arg(v.toString(), QLatin1String(what)));
    }

    void Append(int c, const QVariant& v)
    {
        if (v.isNull()) {
            m_store.AppendNull(c);
            return;
        }
        TFieldType t = m_store.ColumnType(c);
        if (t == ftUnknown) {
            t = typeOfValue(v);
            m_store.SetColumnType(c, t);
            if (t == ftString) {
                m_columns[size_t(c)].unsizedText = true;
            }
        }
        switch (TRowStore::StorageOf(t)) {
        case TRowStore::stText: AppendText(c, v); return;
        case TRowStore::stBytes:
            m_store.AppendBytes(c, v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray());
            return;
        case TRowStore::stDouble:
            m_store.AppendDouble(c, t == ftFloat ? ToFloat(c, v) : ToDateTime(c, v, t));
            return;
        case TRowStore::stInteger: AppendInteger(c, v, t); return;
        }
    }

    void AppendText(int c, const QVariant& v)
    {
        const QString s = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        int& maxLength = m_columns[size_t(c)].maxLength;
        maxLength = qMax(maxLength, int(s.size()));
        m_store.AppendText(c, s);
    }

    double ToFloat(int c, const QVariant& v) const
    {
        double d = 0;
        if (isWhole(v) || isReal(v)) {
            return v.toDouble();
        }
        if (!ParseNumber(v.toString().trimmed(), d)) {
            Bad(c, v, "number");
        }
        return d;
    }

    double ToDateTime(int c, const QVariant& v, TFieldType t) const
    {
        switch (v.typeId()) {
        case QMetaType::QDate: return DaysFromDate(v.toDate());
        case QMetaType::QTime: return DaysFromTime(v.toTime());
        case QMetaType::QDateTime: return DaysFromDateTime(v.toDateTime());
        default: break;
        }
        // SQLite keeps dates as ISO text, Julian day numbers (real) or Unix seconds (integer).
        if (isReal(v)) {
            return v.toDouble() - 2415018.5;
        }
        if (isWhole(v)) {
            return double(v.toLongLong()) / 86400.0 + 25569.0;
        }
        const QString s = v.toString().trimmed();
        double d = 0;
        if (t == ftTime ? (ParseIsoTime(s, d) || ParseIsoDateTime(s, d)) : ParseIsoDateTime(s, d)) {
            return d;
        }
        Bad(c, v, t == ftDate ? "date" : t == ftTime ? "time" : "date-time");
    }

    void AppendInteger(int c, const QVariant& v, TFieldType t)
    {
        if (t == ftBoolean) {
            bool b = false;
            if (isWhole(v) || isReal(v)) {
                b = v.toDouble() != 0;
            } else if (!ParseBoolean(v.toString().trimmed(), b)) {
                Bad(c, v, "Boolean");
            }
            m_store.AppendInteger(c, b ? 1 : 0);
            return;
        }
        if (t == ftCurrency || t == ftBCD) {
            if (isWhole(v)) {
                m_store.AppendInteger(c, v.toLongLong() * 10000);
            } else {
                m_store.AppendInteger(c, Currency::fromDouble(ToFloat(c, v)).scaled);
            }
            return;
        }
        qint64 i = 0;
        double d = 0;
        if (isWhole(v)) {
            i = v.toLongLong();
        } else if (!isReal(v) && ParseInteger(v.toString().trimmed(), i)) {
        } else {
            d = ToFloat(c, v);
            if (d != std::trunc(d) || std::fabs(d) > 9.0e15) {
                // SQLite lets a real into an integer column: the column becomes floating point.
                m_store.SetColumnType(c, ftFloat);
                m_store.AppendDouble(c, d);
                return;
            }
            i = qint64(d);
        }
        if (!fitsType(t, i)) {
            m_store.SetColumnType(c, fitsType(ftInteger, i) ? ftInteger : ftLargeint);
        }
        m_store.AppendInteger(c, i);
    }

    TRowStore& m_store;
    QString m_source;
    QString m_driverName;
    std::vector<ColumnState> m_columns;
    int m_record = 0;
};

}  // namespace

void ReadQueryIntoStore(QSqlQuery& query, TRowStore& store, const QString& source)
{
    RowReader reader(store, source);
    const bool postgres = query.driver() && query.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    reader.SetDriverName(postgres ? QStringLiteral("QPSQL") : QString());
    reader.Setup(query);
    int record = 0;
    while (query.next()) {
        reader.ReadRow(query, ++record);
    }
    if (query.lastError().isValid()) {
        throw EDatabaseError(QStringLiteral("%1: %2").arg(source, query.lastError().text()));
    }
    reader.Finish();
}

// ---- TSqlDataSet ----------------------------------------------------------------------------

TSqlDataSet::TSqlDataSet(TComponent* owner) : TStoredDataSet(owner) {}

void TSqlDataSet::CheckInactive() const
{
    if (Active()) {
        throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    }
}

void TSqlDataSet::SetDatabaseName(const QString& name)
{
    CheckInactive();
    m_databaseName = name;
}

QSqlDatabase TSqlDataSet::Connection() const
{
    if (m_databaseName.isEmpty()) {
        throw EDatabaseError(QStringLiteral("%1: No database name given").arg(Name()));
    }
    return TDatabase::Connect(m_databaseName);
}

void TSqlDataSet::LoadStore(TRowStore& store)
{
    QSqlDatabase db = Connection();
    const QString sql = SelectStatement(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString source = Name().isEmpty() ? m_databaseName : Name();
    if (!q.exec(sql)) {
        throw EDatabaseError(QStringLiteral("%1: %2").arg(source, q.lastError().text()));
    }
    if (!q.isSelect()) {
        throw EDatabaseError(QStringLiteral("%1: the statement returns no rows").arg(source));
    }
    store.Clear();
    ReadQueryIntoStore(q, store, source);
}

// ---- TSqlQuery ------------------------------------------------------------------------------

TSqlQuery::TSqlQuery(TComponent* owner) : TSqlDataSet(owner) {}

void TSqlQuery::SetSQL(const QString& sql)
{
    CheckInactive();
    m_sql = sql;
}

QString TSqlQuery::SelectStatement(const QSqlDatabase&)
{
    if (m_sql.trimmed().isEmpty()) {
        throw EDatabaseError(QStringLiteral("%1: No SQL statement given").arg(Name()));
    }
    return m_sql;
}

// ---- TSqlTable ------------------------------------------------------------------------------

TSqlTable::TSqlTable(TComponent* owner) : TSqlDataSet(owner) {}

void TSqlTable::SetTableName(const QString& name)
{
    CheckInactive();
    m_tableName = name;
}

void TSqlTable::SetIndexName(const QString& name)
{
    CheckInactive();
    m_indexName = name;
}

QStringList TSqlTable::IndexNames() const
{
    const QSqlDatabase db = Connection();
    return ::IndexNames(db, ResolveTableName(db, m_tableName, DatabaseName()));
}

QString TSqlTable::SelectStatement(const QSqlDatabase& db)
{
    if (m_tableName.isEmpty()) {
        throw EDatabaseError(QStringLiteral("%1: No table name given").arg(Name()));
    }
    const QString table = ResolveTableName(db, m_tableName, DatabaseName());
    QString sql = QStringLiteral("SELECT * FROM ") + QuoteIdentifier(db, table);
    if (!m_indexName.isEmpty()) {
        QStringList order;
        for (const TIndexColumn& col : IndexColumns(db, table, m_indexName)) {
            order << QuoteIdentifier(db, col.name) + (col.descending ? QStringLiteral(" DESC") : QString());
        }
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    return sql;
}
