#include "platform/data/SqlDataSet.h"

#include "platform/data/Database.h"
#include "platform/data/Session.h"
#include "platform/data/SqlCatalog.h"
#include "platform/data/SqlReader.h"
#include "platform/data/SqlStatement.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <cmath>
#include <memory>
#include <sqlite3.h>

namespace Bxr {

// ---- TSqlDataSet ----------------------------------------------------------------------------

TSqlDataSet::TSqlDataSet(TComponent* owner) : TStoredDataSet(owner) {}

void TSqlDataSet::CheckInactive() const
{
    if (Active()) {
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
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
        throw DataSetError(QStringLiteral("No database name given"));
    }
    Session();   // the settings' connections are known before a name is taken for a file
    // The failure names the data set it is about (a report may hold several).
    try {
        if (TDatabase::IsDefined(m_databaseName) || TDatabase::IsHostConnection(m_databaseName)) {
            return TDatabase::Connect(m_databaseName);
        }
        return TDatabase::Connect(ResolvedFile(m_databaseName));
    } catch (const EDatabaseError& e) {
        throw DataSetError(e.message());
    }
}

QStringList TSqlDataSet::NamedFiles() const
{
    Session();
    if (m_databaseName.isEmpty() || TDatabase::IsDefined(m_databaseName) ||
        TDatabase::IsHostConnection(m_databaseName)) {
        return {};
    }
    return {ResolvedFile(m_databaseName)};
}

void TSqlDataSet::RebaseFiles(const QString& dir)
{
    // A name of a connection in the settings stays a name: it is no file beside the report.
    Session();
    if (!TDatabase::IsDefined(m_databaseName) && !TDatabase::IsHostConnection(m_databaseName)) {
        m_databaseName = RebasedFile(m_databaseName, dir);
    }
    TStoredDataSet::RebaseFiles(dir);
}

void TSqlDataSet::SetParamValue(const QString& name, const Variant& value)
{
    CheckInactive();
    QString key = name.toUpper();
    if (key.startsWith(QLatin1Char(':'))) key.remove(0, 1);
    m_params.insert(key, value);
}

void TSqlDataSet::ClearParams()
{
    CheckInactive();
    m_params.clear();
}

namespace {

// A value as the Qt drivers bind it: dates as QDate / QDateTime.
QVariant boundValue(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null: return QVariant();
    case VarType::Integer:
    case VarType::Int64: return QVariant(qlonglong(v.toInt64()));
    case VarType::Boolean: return QVariant(v.toBool());
    case VarType::Double:
    case VarType::Currency: return QVariant(v.toDouble());
    case VarType::DateTime: {
        const double days = v.toDateTime();
        const QDate date = QDate(1899, 12, 30).addDays(qint64(std::floor(days)));
        const qint64 ms = qRound64((days - std::floor(days)) * 86400000.0);
        if (ms == 0) return QVariant(date);
        return QVariant(QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms))));
    }
    default: return QVariant(v.toString());
    }
}

}   // namespace

QStringList StatementPlaceholders(const QString& sql)
{
    QStringList names;
    const auto nameChar = [&](int at) { return at < sql.size() && (sql[at].isLetterOrNumber() || sql[at] == u'_'); };
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const int end = int(sql.indexOf(c, i + 1));
            i = end < 0 ? int(sql.size()) : end;
        } else if (c == u':' && i + 1 < sql.size() && sql[i + 1] == u':') {
            ++i;
        } else if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            int end = i + 1;
            while (nameChar(end)) ++end;
            // A master's field: ":Orders.id".
            if (end + 1 < sql.size() && sql[end] == u'.' && (sql[end + 1].isLetter() || sql[end + 1] == u'_')) {
                ++end;
                while (nameChar(end)) ++end;
            }
            const QString name = sql.mid(i, end - i);
            if (!names.contains(name)) names << name;
            i = end - 1;
        }
    }
    return names;
}

namespace {

// No driver takes a dot in a placeholder's name: ":Orders.id" runs as ":bxr_field_1", bound to
// the value given for "Orders.id" (Null when none is: the statement then matches nothing).
QString RenameFieldPlaceholders(const QString& sql, QHash<QString, Variant>& bound)
{
    QString out = sql;
    int n = 0;
    for (const QString& name : StatementPlaceholders(sql)) {
        if (!name.contains(QLatin1Char('.'))) continue;
        const QString plain = QStringLiteral(":bxr_field_%1").arg(++n);
        bound.insert(plain.mid(1).toUpper(), bound.value(name.mid(1).toUpper(), Variant::null()));
        // Replaced outside quotes only, where the scan found it.
        QString next;
        for (int i = 0; i < out.size(); ++i) {
            const QChar c = out[i];
            if (c == u'\'' || c == u'"') {
                const int end = int(out.indexOf(c, i + 1));
                const int stop = end < 0 ? int(out.size()) : end + 1;
                next += out.mid(i, stop - i);
                i = stop - 1;
            } else if (out.mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
                       !(i + name.size() < out.size() &&
                         (out[i + name.size()].isLetterOrNumber() || out[i + name.size()] == u'_'))) {
                next += plain;
                i += int(name.size()) - 1;
            } else {
                next += c;
            }
        }
        out = next;
    }
    return out;
}

TSqlDialect DialectOf(const QSqlDatabase& db)
{
    switch (db.driver()->dbmsType()) {
    case QSqlDriver::PostgreSQL: return TSqlDialect::PostgreSQL;
    case QSqlDriver::MySqlServer: return TSqlDialect::MySQL;
    default: return TSqlDialect::Other;
    }
}

}   // namespace

// The read-only transaction of one connection, shared by the data sets that read through it at
// the same time: a data set streaming from a cursor keeps it open while rows are left, and the
// others (a detail walked beside its master, a query run again per master record) run within
// it. The last one to let go rolls it back.
class TSqlDataSet::TReadTransaction {
public:
    explicit TReadTransaction(QSqlDatabase& db) : m_db(db)
    {
        const QString driver = db.driverName();
        // MySQL takes a transaction's characteristics only before it starts: its session is
        // read-only already.
        if ((driver == QLatin1String("QPSQL") || driver == QLatin1String("QMYSQL")) && db.transaction()) {
            m_open = true;
            QSqlQuery set(db);
            if (driver == QLatin1String("QPSQL") && !set.exec(QStringLiteral("SET TRANSACTION READ ONLY"))) {
                throw EDatabaseError(
                    QStringLiteral("cannot start a read-only transaction: %1").arg(set.lastError().text()));
            }
        }
    }
    ~TReadTransaction()
    {
        if (m_open) {
            m_db.rollback();
        }
    }
    TReadTransaction(const TReadTransaction&) = delete;
    TReadTransaction& operator=(const TReadTransaction&) = delete;
    bool Open() const { return m_open; }

    // The transaction open on Db, or a new one; Joined tells which.
    static std::shared_ptr<TReadTransaction> Join(QSqlDatabase& db, bool& Joined)
    {
        thread_local QHash<QString, std::weak_ptr<TReadTransaction>> open;
        if (const std::shared_ptr<TReadTransaction> held = open.value(db.connectionName()).lock()) {
            Joined = true;
            return held;
        }
        Joined = false;
        auto made = std::make_shared<TReadTransaction>(db);
        if (made->Open()) {
            open.insert(db.connectionName(), made);
        }
        return made;
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

namespace {

// A statement run within another data set's transaction runs in a savepoint: its failure ends
// neither that transaction nor the other's cursor.
struct TJoinedStatement {
    TJoinedStatement(QSqlDatabase& db, bool Joined) : m_db(db), m_on(Joined)
    {
        if (m_on) {
            QSqlQuery(m_db).exec(QStringLiteral("SAVEPOINT bxr_read"));
        }
    }
    ~TJoinedStatement()
    {
        if (m_on) {
            QSqlQuery(m_db).exec(m_done ? QStringLiteral("RELEASE SAVEPOINT bxr_read")
                                        : QStringLiteral("ROLLBACK TO SAVEPOINT bxr_read"));
        }
    }
    TJoinedStatement(const TJoinedStatement&) = delete;
    TJoinedStatement& operator=(const TJoinedStatement&) = delete;
    void Done() { m_done = true; }
    QSqlDatabase& m_db;
    bool m_on;
    bool m_done = false;
};

}   // namespace

void TSqlDataSet::LoadStore(TRowStore& store)
{
    QSqlDatabase db = Connection();
    QHash<QString, Variant> params = m_params;
    const QString sql = RenameFieldPlaceholders(SelectStatement(db), params);
    const QString source = Name().isEmpty() ? m_databaseName : Name();
    store.Clear();
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        ReadSqliteIntoStore(*static_cast<sqlite3* const*>(handle.constData()), sql, store, source,
                            params.isEmpty() ? nullptr : &params);
        return;
    }
    // Reading never changes the database: SQLite files are opened read-only, servers that know
    // read-only sessions and transactions run the statement in one, and the statement is one
    // that reads, alone (a second one after a COMMIT would run outside the transaction).
    const QString why = WhyNotOneReadingStatement(sql, DialectOf(db));
    if (!why.isEmpty()) {
        throw EDatabaseError(QStringLiteral("%1: %2").arg(source, why));
    }
    bool joined = false;
    const std::shared_ptr<TReadTransaction> readOnly = TReadTransaction::Join(db, joined);
    TJoinedStatement statement(db, joined);
    // Bound values need a prepared statement, which a cursor declaration does not take.
    if (readOnly->Open() && params.isEmpty() && db.driverName() == QLatin1String("QPSQL") &&
        ReadThroughCursor(db, sql, store, source, readOnly)) {
        statement.Done();
        return;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ran = false;
    if (params.isEmpty()) {
        ran = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QString& name : StatementPlaceholders(sql)) {
            const QString key = name.mid(1).toUpper();
            if (!params.contains(key)) {
                throw EDatabaseError(QStringLiteral("%1: the statement's parameter %2 has no value").arg(source, name));
            }
            q.bindValue(name, boundValue(params.value(key)));
        }
        ran = q.exec();
    }
    if (!ran) {
        throw EDatabaseError(QStringLiteral("%1: %2").arg(source, q.lastError().text()));
    }
    if (!q.isSelect()) {
        throw EDatabaseError(QStringLiteral("%1: the statement returns no rows").arg(source));
    }
    ReadQueryIntoStore(q, store, source);
    statement.Done();
}

// What a data set streaming from a cursor holds while rows are left: the transaction, the query
// the batches arrive in and the feed that reads them into the store.
struct TSqlDataSet::TStream {
    std::shared_ptr<TReadTransaction> Transaction;
    QString Cursor;
    QSqlQuery Query;
    std::unique_ptr<TSqlRowFeed> Feed;
    Qt::HANDLE Thread = QThread::currentThreadId();

    TStream(QSqlDatabase& db, std::shared_ptr<TReadTransaction> transaction, const QString& cursor)
        : Transaction(std::move(transaction)), Cursor(cursor), Query(db)
    {
        Query.setForwardOnly(true);
    }
    ~TStream()
    {
        Feed.reset();
        // The cursor would close with the transaction; while another data set keeps that open,
        // its rows go now.
        Query.exec(QStringLiteral("CLOSE ") + Cursor);
    }
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
};

// A PostgreSQL query as a cursor inside the read-only transaction, fetched FetchRows at a time.
// The first batch is read here; when more follow, they are read as the walk reaches them
// (InternalReadMore), on the thread that opened the data set. False, with the transaction as it
// was, for a statement that a cursor cannot run (SHOW, EXPLAIN): it then runs plainly.
bool TSqlDataSet::ReadThroughCursor(QSqlDatabase& db, const QString& sql, TRowStore& store, const QString& source,
                                    const std::shared_ptr<TReadTransaction>& transaction)
{
    QSqlQuery cursor(db);
    if (!cursor.exec(QStringLiteral("SAVEPOINT bxr_cursor"))) {
        return false;
    }
    QString statement = sql.trimmed();
    while (statement.endsWith(QLatin1Char(';'))) {
        statement.chop(1);
    }
    // Named apart: several data sets may stream through one connection at a time.
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("bxr_rows_%1").arg(++serial);
    if (!cursor.exec(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(name) + statement)) {
        cursor.exec(QStringLiteral("ROLLBACK TO SAVEPOINT bxr_cursor"));
        return false;
    }
    auto stream = std::make_unique<TStream>(db, transaction, name);
    const QString fetch = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(m_fetchRows).arg(name);
    auto run = [fetch, source](QSqlQuery& query) {
        if (!query.exec(fetch)) {
            throw EDatabaseError(QStringLiteral("%1: %2").arg(source, query.lastError().text()));
        }
    };
    run(stream->Query);
    stream->Feed = std::make_unique<TSqlRowFeed>(stream->Query, store, source, run, m_fetchRows);
    stream->Feed->ReadBatch();
    // A host's own connection is not held in a transaction while the report runs, nor is any
    // while a designer is open: the rows are all read now.
    if (TDatabase::IsHostConnection(m_databaseName) || TSqlReadWholeScope::Active()) {
        while (stream->Feed->ReadBatch()) {
        }
    }
    const bool more = !stream->Feed->Ended();
    // The columns' types and text widths come from the first batch when more are to come.
    stream->Feed->SettleColumns();
    if (more) {
        m_stream = std::move(stream);
    }
    return true;
}

bool TSqlDataSet::InternalReadMore()
{
    if (!m_stream) {
        return false;
    }
    if (QThread::currentThreadId() != m_stream->Thread) {
        throw DataSetError(
            QStringLiteral("the rows after the first %1 are read on the thread that opened the data set")
                .arg(m_store.RowCount()));
    }
    bool read = false;
    try {
        read = m_stream->Feed->ReadBatch();
    } catch (...) {
        m_stream.reset();
        throw;
    }
    if (m_stream->Feed->Ended()) {
        m_stream.reset();
    }
    return read;
}

void TSqlDataSet::InternalClose()
{
    m_stream.reset();
    TStoredDataSet::InternalClose();
}

TSqlDataSet::~TSqlDataSet() = default;

namespace {
std::atomic<int> readWholeScopes{0};
}

TSqlReadWholeScope::TSqlReadWholeScope()
{
    ++readWholeScopes;
}

TSqlReadWholeScope::~TSqlReadWholeScope()
{
    --readWholeScopes;
}

bool TSqlReadWholeScope::Active()
{
    return readWholeScopes > 0;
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
    // Trimming serves the test only; the text is returned with its spaces and line breaks as
    // given.
    if (m_sql.trimmed().isEmpty()) {
        throw DataSetError(QStringLiteral("No SQL statement given"));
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
    return Bxr::IndexNames(db, ResolveTableName(db, m_tableName, DatabaseName()));
}

QString TSqlTable::SelectStatement(const QSqlDatabase& db)
{
    if (m_tableName.isEmpty()) {
        throw DataSetError(QStringLiteral("No table name given"));
    }
    // The resolved name, not the typed one, goes into both the FROM clause and the index lookup,
    // so the two speak of the same table.
    const QString table = ResolveTableName(db, m_tableName, DatabaseName());
    QString sql = QStringLiteral("SELECT * FROM ") + QuoteIdentifier(db, table);
    if (!m_indexName.isEmpty()) {
        QStringList order;
        // The index's column order becomes the sort order. With City ascending and No descending,
        // and double quotes as the quoting, the clause is ORDER BY "City", "No" DESC.
        for (const TIndexColumn& col : IndexColumns(db, table, m_indexName)) {
            order << QuoteIdentifier(db, col.name) + (col.descending ? QStringLiteral(" DESC") : QString());
        }
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    return sql;
}

}   // namespace Bxr
