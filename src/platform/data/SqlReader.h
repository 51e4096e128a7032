#pragma once

#include <functional>
// Reading the rows of an SQL statement into a row store, typing the columns by their declared
// types (inferring from the values where none is declared). Both raise EDatabaseError for a
// value that does not fit its column's type, naming the source, field and record.

#include "platform/core/BxrGlobal.h"

#include "platform/core/Variant.h"

#include <QHash>
#include <QString>

class QSqlQuery;
struct sqlite3;

namespace Bxr {

class TRowStore;

// Any driver: every row of an executed query.
// FetchMore, when given, runs the query's next batch (a server-side cursor's FETCH) into the
// same QSqlQuery: the rows of every batch are read until one comes back empty.
BXR_EXPORT void ReadQueryIntoStore(QSqlQuery& query, TRowStore& store, const QString& source,
                                   const std::function<void(QSqlQuery&)>& FetchMore = {});
// SQLite: runs one statement on the connection's handle and reads it without the per-value
// QVariant round trip. A text holding more than one statement is refused. Params (keys upper
// case, without the ':'): the values bound to the statement's named placeholders, each of
// which then needs one; null binds nothing.
BXR_EXPORT void ReadSqliteIntoStore(sqlite3* db, const QString& sql, TRowStore& store, const QString& source,
                                    const QHash<QString, Variant>* params = nullptr);

}   // namespace Bxr
