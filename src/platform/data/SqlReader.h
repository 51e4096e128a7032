#pragma once
// Reading the rows of an SQL statement into a row store, typing the columns by their declared
// types (inferring from the values where none is declared). Both raise EDatabaseError for a
// value that does not fit its column's type, naming the source, field and record.

#include "platform/core/BxrGlobal.h"

#include <QString>

class QSqlQuery;
struct sqlite3;

namespace Bxr {

class TRowStore;

// Any driver: every row of an executed query.
BXR_EXPORT void ReadQueryIntoStore(QSqlQuery& query, TRowStore& store, const QString& source);
// SQLite: runs one statement on the connection's handle and reads it without the per-value
// QVariant round trip. A text holding more than one statement is refused.
BXR_EXPORT void ReadSqliteIntoStore(sqlite3* db, const QString& sql, TRowStore& store, const QString& source);

}   // namespace Bxr
