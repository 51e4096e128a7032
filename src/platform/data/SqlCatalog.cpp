/*
 * Reads table, index and column names from a database, through catalog queries for SQLite and
 * PostgreSQL and through Qt's own calls otherwise. TableNames is the list that ResolveTableName
 * matches against, and its result is what the index functions expect as a table name.
 * catalogIndexColumns feeds both IndexNames and IndexColumns, which add the primary key from the
 * driver. Failed catalog queries raise EDatabaseError through run.
 */
#include "platform/data/SqlCatalog.h"

#include "platform/data/DataSet.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Bxr {

static bool isSqlite(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QSQLITE");
}
static bool isPostgres(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

// Doubles each quote character inside the name: a"b becomes "a""b".
static QString quoted(const QString& name, QChar q)
{
    QString s = name;
    s.replace(q, QString(2, q));
    return q + s + q;
}

QString QuoteIdentifier(const QSqlDatabase& db, const QString& name)
{
    // The drivers' own escaping passes names that look already quoted through unchanged, so
    // every name is quoted here. PostgreSQL lists tables of other schemas as "schema.table".
    const QChar q = db.driverName() == QLatin1String("QMYSQL") ? QChar('`') : QChar('"');
    // Schema and table are quoted apart: sales.orders becomes "sales"."orders", as quotes around
    // the whole would name a single table with a dot in it.
    if (isPostgres(db) && name.count('.') == 1) {
        const int dot = name.indexOf('.');
        return quoted(name.left(dot), q) + '.' + quoted(name.mid(dot + 1), q);
    }
    return quoted(name, q);
}

QStringList TableNames(const QSqlDatabase& db)
{
    QStringList names = db.tables(QSql::Tables) + db.tables(QSql::Views);
    names.removeIf([](const QString& n) { return n.startsWith(QLatin1String("sqlite_")); });
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString ResolveTableName(const QSqlDatabase& db, const QString& table, const QString& databaseName)
{
    const QStringList names = TableNames(db);
    // An exact match is sought in the whole list first, so where both Orders and orders exist,
    // each can still be reached by its own spelling.
    for (const QString& n : names) {
        if (n == table) {
            return n;
        }
    }
    for (const QString& n : names) {
        if (n.compare(table, Qt::CaseInsensitive) == 0) {
            return n;
        }
    }
    throw EDatabaseError(QStringLiteral("Table '%1' does not exist in database '%2'").arg(table, databaseName));
}

// Values are bound to the question marks in list order. Results can only be walked forward, so
// callers read them with next() alone.
static QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QStringList& binds = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        throw EDatabaseError(q.lastError().text());
    }
    for (const QString& b : binds) {
        q.addBindValue(b);
    }
    if (!q.exec()) {
        throw EDatabaseError(q.lastError().text());
    }
    return q;
}

static const QString primaryName = QStringLiteral("PRIMARY");

// (index name, column, descending) rows of every index of the table, in key order.
static QList<std::pair<QString, TIndexColumn>> catalogIndexColumns(const QSqlDatabase& db, const QString& table)
{
    QList<std::pair<QString, TIndexColumn>> rows;
    if (isSqlite(db)) {
        QSqlQuery list =
            run(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"), {table});
        QStringList names;
        while (list.next()) {
            names << list.value(0).toString();
        }
        for (const QString& index : names) {
            QSqlQuery info = run(db, QStringLiteral("PRAGMA index_xinfo(%1)").arg(QuoteIdentifier(db, index)));
            while (info.next()) {
                // Field 5 is 1 for key columns and 0 for the extra ones SQLite adds, such as the
                // rowid. Field 2, the name, is null for an expression, which is skipped; field 3
                // is 1 for descending.
                if (info.value(5).toInt() == 1 && !info.value(2).isNull()) {
                    rows.append({index, TIndexColumn{info.value(2).toString(), info.value(3).toInt() == 1}});
                }
            }
        }
    } else if (isPostgres(db)) {
        // WITH ORDINALITY counts from 1 but indoption from 0, hence k.ord - 1; its lowest bit
        // marks a descending column. Expressions have attnum 0 and drop out in the join with
        // pg_attribute. to_regclass parses its text as an identifier, so the bound name is quoted
        // as well, and an unknown one gives no rows.
        QSqlQuery q =
            run(db,
                QStringLiteral("SELECT ic.relname, a.attname, (x.indoption[k.ord - 1] & 1) = 1 "
                               "FROM pg_index x JOIN pg_class ic ON ic.oid = x.indexrelid "
                               "JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) ON true "
                               "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum "
                               "WHERE x.indrelid = to_regclass(?) ORDER BY ic.relname, k.ord"),
                {QuoteIdentifier(db, table)});
        while (q.next()) {
            rows.append({q.value(0).toString(), TIndexColumn{q.value(1).toString(), q.value(2).toBool()}});
        }
    }
    return rows;
}

QStringList IndexNames(const QSqlDatabase& db, const QString& table)
{
    QStringList names;
    for (const auto& row : catalogIndexColumns(db, table)) {
        if (!names.contains(row.first)) {
            names << row.first;
        }
    }
    // A primary key may have no index in the catalog, as with SQLite's INTEGER PRIMARY KEY, so it
    // is asked for separately and added unless its name is already listed.
    const QSqlIndex primary = db.primaryIndex(table);
    if (!primary.isEmpty()) {
        const QString name = primary.name().isEmpty() ? primaryName : primary.name();
        if (!names.contains(name)) {
            names << name;
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

QList<TIndexColumn> IndexColumns(const QSqlDatabase& db, const QString& table, const QString& index)
{
    QList<TIndexColumn> columns;
    for (const auto& row : catalogIndexColumns(db, table)) {
        if (row.first.compare(index, Qt::CaseInsensitive) == 0) {
            columns.append(row.second);
        }
    }
    // The primary key is tried only when the catalog had no match, so a real index named PRIMARY
    // comes first.
    if (columns.isEmpty()) {
        const QSqlIndex primary = db.primaryIndex(table);
        const QString name = primary.name().isEmpty() ? primaryName : primary.name();
        if (!primary.isEmpty() && name.compare(index, Qt::CaseInsensitive) == 0) {
            for (int i = 0; i < primary.count(); ++i) {
                columns.append(TIndexColumn{primary.fieldName(i), primary.isDescending(i)});
            }
        }
    }
    if (columns.isEmpty()) {
        throw EDatabaseError(QStringLiteral("Index '%1' not found for table '%2'").arg(index, table));
    }
    return columns;
}

}   // namespace Bxr
