#pragma once
// What a database holds: its tables, their indexes and index columns, and the quoting of
// names. Names given by users are matched against the database's own lists and quoted by
// doubling the quote character, never pasted into SQL as they are.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct TIndexColumn {
    QString name;
    bool descending = false;
};

// The name as a quoted identifier for the connection's driver.
QString QuoteIdentifier(const QSqlDatabase& db, const QString& name);
// Tables and views, sorted (SQLite's own tables left out).
QStringList TableNames(const QSqlDatabase& db);
// The database's spelling of a table name given in any case; raises EDatabaseError when the
// database has no such table.
QString ResolveTableName(const QSqlDatabase& db, const QString& table, const QString& databaseName);
// Index names of a table, sorted; "PRIMARY" stands for a primary key without an index name.
QStringList IndexNames(const QSqlDatabase& db, const QString& table);
// The columns of an index in key order; raises EDatabaseError for an unknown index.
QList<TIndexColumn> IndexColumns(const QSqlDatabase& db, const QString& table, const QString& index);
