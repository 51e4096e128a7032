#pragma once
// Datasets over QtSql: a query (SQL text on a named database) and a table (all rows of a
// table, in the order of one of its indexes). Rows are read forward once into the compact row
// store, so moving back and bookmarks work on any driver: at Open, or, from a PostgreSQL
// server's cursor, a batch at a time as the walk reaches them (the first page of a report is
// out before the last row has come).

#include "platform/core/BxrGlobal.h"
#include "platform/data/StoredDataSet.h"

#include <QHash>
#include <QSqlDatabase>
#include <memory>

class QSqlQuery;

namespace Bxr {

/// The named placeholders of a statement, as written (":Since", ":Orders.id" for a master's
/// field), outside quoted texts and names and not PostgreSQL's casts ("::int"); each once.
BXR_EXPORT QStringList StatementPlaceholders(const QString& sql);

class BXR_EXPORT TSqlDataSet : public TStoredDataSet {
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
public:
    explicit TSqlDataSet(TComponent* owner = nullptr);
    ~TSqlDataSet() override;

    // A connection defined in TDatabase, the name of a connection the host program opened
    // (QSqlDatabase::addDatabase(driver, name)), or the path of an SQLite file.
    QString DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const QString& name);
    // An SQLite file's name is kept relative to the base directory; connection names stay.
    void RebaseFiles(const QString& dir) override;
    QStringList NamedFiles() const override;
    // Rows a PostgreSQL server sends at a time: the query runs as a server-side cursor, so that
    // a result of millions of rows never sits whole in the client (the rows spill to a file
    // beyond what memory keeps). Open reads the first batch; the others are read as the walk
    // reaches them (RecordCount, Last and a filter read them all), on the thread that opened the
    // data set, within a read-only transaction that stays open until the last row has come or
    // the data set closes. A text column without a declared length then takes the longest value
    // of the first batch as its size.
    int FetchRows() const { return m_fetchRows; }
    void SetFetchRows(int rows) { m_fetchRows = qMax(1, rows); }
    // Whether rows of the open result are still to come from the server.
    bool RowsPending() const { return m_stream != nullptr; }

    // Values bound to the statement's named placeholders (:Since), never pasted into its text.
    // While any is given, every placeholder of the statement needs one (EDatabaseError names
    // the one that has none); with none given the statement runs as it stands. Names compare
    // in any case.
    void SetParamValue(const QString& name, const Variant& value);
    void ClearParams();
    const QHash<QString, Variant>& ParamValues() const { return m_params; }

protected:
    // The statement to run, with every user-given name already quoted.
    virtual QString SelectStatement(const QSqlDatabase& db) = 0;
    void LoadStore(TRowStore& store) override;
    bool InternalReadMore() override;
    void InternalClose() override;
    QSqlDatabase Connection() const;
    void CheckInactive() const;

private:
    class TReadTransaction;
    struct TStream;
    bool ReadThroughCursor(QSqlDatabase& db, const QString& sql, TRowStore& store, const QString& source,
                           const std::shared_ptr<TReadTransaction>& transaction);

    std::unique_ptr<TStream> m_stream;
    QString m_databaseName;
    int m_fetchRows = 10000;
    QHash<QString, Variant> m_params;   // keys upper case
};

/// While one of these lives, PostgreSQL queries opened in the program read all their rows at
/// Open, as a designer wants, which keeps its data sets open for a whole session: no read-only
/// transaction (and no lock on the tables read) stays open meanwhile.
class BXR_EXPORT TSqlReadWholeScope {
public:
    TSqlReadWholeScope();
    ~TSqlReadWholeScope();
    TSqlReadWholeScope(const TSqlReadWholeScope&) = delete;
    TSqlReadWholeScope& operator=(const TSqlReadWholeScope&) = delete;
    static bool Active();
};

class BXR_EXPORT TSqlQuery : public TSqlDataSet {
    Q_OBJECT
    Q_PROPERTY(QString SQL READ SQL WRITE SetSQL)
public:
    explicit TSqlQuery(TComponent* owner = nullptr);

    // The statement text is the report author's by design and runs as it stands.
    QString SQL() const { return m_sql; }
    void SetSQL(const QString& sql);
    void SetSQL(const QStringList& lines) { SetSQL(lines.join(QLatin1Char('\n'))); }

protected:
    QString SelectStatement(const QSqlDatabase& db) override;

private:
    QString m_sql;
};

class BXR_EXPORT TSqlTable : public TSqlDataSet {
    Q_OBJECT
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(QString IndexName READ IndexName WRITE SetIndexName)
public:
    explicit TSqlTable(TComponent* owner = nullptr);

    QString TableName() const { return m_tableName; }
    void SetTableName(const QString& name);
    // The index whose columns give the record order; empty for the database's order.
    QString IndexName() const { return m_indexName; }
    void SetIndexName(const QString& name);
    // The table's indexes (needs DatabaseName and TableName; the dataset may be closed).
    QStringList IndexNames() const;

protected:
    QString SelectStatement(const QSqlDatabase& db) override;

private:
    QString m_tableName;
    QString m_indexName;
};

}   // namespace Bxr
