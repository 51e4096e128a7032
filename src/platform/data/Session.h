#pragma once
// The database session: what databases, tables, indexes and fields there are, for the
// designer's data-source editor and for tools.

#include "platform/core/BxrGlobal.h"

#include <QString>
#include <QStringList>

namespace Bxr {

class BXR_EXPORT TSession {
public:
    // The defined connections, then the SQLite files connected to or added, each list sorted.
    QStringList GetDatabaseNames() const;
    QStringList GetTableNames(const QString& databaseName) const;
    QStringList GetIndexNames(const QString& databaseName, const QString& tableName) const;
    QStringList GetFieldNames(const QString& databaseName, const QString& tableName) const;
    // Makes an SQLite file known to the session (it need not have been opened yet).
    void AddDatabaseFile(const QString& fileName);
};

// The process's session; reads the connections of the settings store on first use.
BXR_EXPORT TSession& Session();

}   // namespace Bxr
