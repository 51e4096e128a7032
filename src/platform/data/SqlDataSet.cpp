#include "platform/data/SqlDataSet.h"

#include "platform/data/Database.h"
#include "platform/data/SqlCatalog.h"
#include "platform/data/SqlReader.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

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
    return TDatabase::Connect(m_databaseName);
}

void TSqlDataSet::LoadStore(TRowStore& store)
{
    QSqlDatabase db = Connection();
    const QString sql = SelectStatement(db);
    const QString source = Name().isEmpty() ? m_databaseName : Name();
    store.Clear();
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        ReadSqliteIntoStore(*static_cast<sqlite3* const*>(handle.constData()), sql, store, source);
        return;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        throw EDatabaseError(QStringLiteral("%1: %2").arg(source, q.lastError().text()));
    }
    if (!q.isSelect()) {
        throw EDatabaseError(QStringLiteral("%1: the statement returns no rows").arg(source));
    }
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
    return ::IndexNames(db, ResolveTableName(db, m_tableName, DatabaseName()));
}

QString TSqlTable::SelectStatement(const QSqlDatabase& db)
{
    if (m_tableName.isEmpty()) {
        throw DataSetError(QStringLiteral("No table name given"));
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
