#pragma once
// Data sources named on the command line:
//     sqlite:FILE?sql=SELECT ...     a query on an SQLite file
//     sqlite:FILE?table=NAME         all rows of a table
//     csv:FILE                       a CSV file with a header row
// The text after "sql=" is the statement as it stands (no percent-decoding, so that '%' in
// LIKE patterns needs no escaping); FILE runs up to the first "?sql=" or "?table=".

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

class TComponent;
class TDataSet;

/// Creates the dataset, named componentName and owned by owner, and opens it. Raises
/// EDatabaseError with the source text for a malformed source or one that cannot be opened
/// (nothing is left behind then).
BXR_EXPORT TDataSet* CreateDataSource(const QString& source, const QString& componentName, TComponent* owner);

}   // namespace Bxr
