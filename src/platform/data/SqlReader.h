#pragma once

#include <functional>
// Reading the rows of an SQL statement into a row store, typing the columns by their declared
// types (inferring from the values where none is declared). Both raise EDatabaseError for a
// value that does not fit its column's type, naming the source, field and record.

#include "platform/core/BxrGlobal.h"

#include "platform/core/Variant.h"

#include <QHash>
#include <QString>
#include <memory>

class QSqlQuery;
struct sqlite3;

namespace Bxr {

class TRowStore;

// Any driver: every row of an executed query.
// FetchMore, when given, runs the query's next batch (a server-side cursor's FETCH) into the
// same QSqlQuery: the rows of every batch are read until one comes back empty.
BXR_EXPORT void ReadQueryIntoStore(QSqlQuery& query, TRowStore& store, const QString& source,
                                   const std::function<void(QSqlQuery&)>& FetchMore = {});
// The rows of an executed query read a batch at a time, for a data set that hands rows to its
// walk as they arrive. The query and store must outlive the feed.
class BXR_EXPORT TSqlRowFeed {
public:
    // Query holds the first batch; FetchMore runs the next one into it. A batch empty, or
    // shorter than BatchRows (when given), is the last.
    TSqlRowFeed(QSqlQuery& query, TRowStore& store, const QString& source,
                std::function<void(QSqlQuery&)> FetchMore = {}, int BatchRows = 0);
    ~TSqlRowFeed();
    TSqlRowFeed(const TSqlRowFeed&) = delete;
    TSqlRowFeed& operator=(const TSqlRowFeed&) = delete;
    // Appends the next batch's rows (the next one is fetched only now, so that no result waits
    // on the connection between batches); false when it had none. Raises EDatabaseError, after
    // which the feed has ended.
    bool ReadBatch();
    bool Ended() const;
    // Fixes the columns' types and text sizes from the rows read so far (Null-only columns
    // become texts; a text column without a declared size takes its longest value's).
    void SettleColumns();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// SQLite: runs one statement on the connection's handle and reads it without the per-value
// QVariant round trip. A text holding more than one statement is refused. Params (keys upper
// case, without the ':'): the values bound to the statement's named placeholders, each of
// which then needs one; null binds nothing.
BXR_EXPORT void ReadSqliteIntoStore(sqlite3* db, const QString& sql, TRowStore& store, const QString& source,
                                    const QHash<QString, Variant>* params = nullptr);

}   // namespace Bxr
