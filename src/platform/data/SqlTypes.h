#pragma once
// Field types of SQL columns, from the declared type text ("VARCHAR(40)", "DECIMAL(12,4)",
// "TIMESTAMP") or, where a driver gives no text, from what it reports of the column.

#include "platform/core/BxrGlobal.h"
#include "platform/data/DataSet.h"

#include <QSqlField>

namespace Bxr {

struct BXR_EXPORT TSqlColumnType {
    TFieldType type = ftUnknown;   // ftUnknown: nothing declared, infer from the values
    int size = 0;   // characters of a sized text, scale of a BCD
    bool unsizedText = false;   // TEXT without a size: a string or, for long values, a memo
};

BXR_EXPORT TSqlColumnType FieldTypeFromDeclared(const QString& declared);
// The declared type text of a column as a driver other than SQLite reports it.
BXR_EXPORT QString DeclaredTypeOf(const QString& driverName, const QSqlField& field);

}   // namespace Bxr
