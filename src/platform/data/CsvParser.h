#pragma once
// Splitting CSV text into records: fields separated by a delimiter, quoted fields with doubled
// quotes, embedded delimiters and line breaks, CR LF or LF line ends, blank lines skipped.

#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace Bxr {

struct BXR_EXPORT TCsvRecord {
    int line = 0;   // 1-based line on which the record starts
    QStringList fields;
    QList<bool> quoted;   // whether each field was quoted (an unquoted empty field is Null)
};

// Raises EDatabaseError naming sourceName and the line for a quote that is not closed or a
// character between a closing quote and the next delimiter.
BXR_EXPORT QList<TCsvRecord> ParseCsv(const QString& text, QChar delimiter, const QString& sourceName);

// As ParseCsv, handing each record to Each as it is read (the one record object is reused).
BXR_EXPORT void ForEachCsvRecord(const QString& text, QChar delimiter, const QString& sourceName,
                                 const std::function<void(const TCsvRecord&)>& Each);

}   // namespace Bxr
