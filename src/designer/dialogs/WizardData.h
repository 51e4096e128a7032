#pragma once
// Where the wizard finds data for a report that has none: the connections of the settings,
// the data files used lately, and a file the user picks. The chosen source becomes a data set
// of the report (a table of a database, a CSV file, or the rows of a JSON or XML file).

#include "platform/core/BxrGlobal.h"

#include <QString>
#include <QStringList>

namespace Bxr {

class TBxReport;
class TDataSet;

// What a source is: a database (a named connection or an SQLite file), or a document.
enum class TWizardSourceKind { Database, Csv, Json, Xml };

// The kind of a connection name or a file, told by the connection list and the file's suffix
// (.csv/.txt CSV, .json JSON, .xml XML, anything else an SQLite database).
BXR_EXPORT TWizardSourceKind WizardSourceKind(const QString& source);

// The connections of the settings, then the data files used lately that still exist (SQLite
// files the session knows, files of RecentDataFiles), each once.
BXR_EXPORT QStringList WizardSources();

// The data files (any kind) used lately, newest first, from the settings; at most eight kept.
BXR_EXPORT QStringList RecentDataFiles();
BXR_EXPORT void AddRecentDataFile(const QString& fileName);

// The rows path to offer for a JSON file: the first member of the root object that holds an
// array of objects ("$.orders[*]"); empty (the root) otherwise, and for XML (the children of
// the root element).
BXR_EXPORT QString SuggestedRowPath(const QString& fileName);

// A name no component or data set of the report has, made of Base's letters and digits
// ("order lines.csv" -> "order_lines"; "2024" -> "Data2024"; taken -> "order_lines2").
BXR_EXPORT QString UniqueDataSetName(const TBxReport* report, const QString& base);

// A data set of the report over Source (Table for a database, RowPath for a document), named
// after the table or the file and opened. Raises the data set's error when it does not open;
// nothing is left in the report then.
BXR_EXPORT TDataSet* CreateWizardDataSet(TBxReport* report, const QString& source, const QString& table,
                                         const QString& rowPath);

}   // namespace Bxr
