#pragma once
// What a database holds: its tables, their indexes and index columns, and the quoting of
// names. Names given by users are matched against the database's own lists and quoted by
// doubling the quote character, never pasted into SQL as they are.

#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Bxr {

struct BXR_EXPORT TIndexColumn {
    QString name;
    bool descending = false;
};

// The name as a quoted identifier for the connection's driver.
BXR_EXPORT QString QuoteIdentifier(const QSqlDatabase& db, const QString& name);
// Tables and views, sorted (SQLite's own tables left out).
BXR_EXPORT QStringList TableNames(const QSqlDatabase& db);
// The database's spelling of a table name given in any case; raises EDatabaseError when the
// database has no such table.
BXR_EXPORT QString ResolveTableName(const QSqlDatabase& db, const QString& table, const QString& databaseName);
// Index names of a table, sorted; "PRIMARY" stands for a primary key without an index name.
BXR_EXPORT QStringList IndexNames(const QSqlDatabase& db, const QString& table);
// The columns of an index in key order; raises EDatabaseError for an unknown index.
BXR_EXPORT QList<TIndexColumn> IndexColumns(const QSqlDatabase& db, const QString& table, const QString& index);

}   // namespace Bxr
