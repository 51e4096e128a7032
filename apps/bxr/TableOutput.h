#pragma once
// What `bxr table` and `bxr text` share: the output options (file, format, paper, language,
// locale) and the export of the prepared pages.

#include <QString>
#include <QStringList>

namespace Bxr {
class TBxAutoPrint;
}

using namespace Bxr;

struct TableOutputOptions {
    QString out;
    QString format;
    QString paper;   // a paper size name such as A4 or Letter; empty keeps the default
    bool landscape = false;
    int language = -1;   // TBxrLangID; -1 detects
};

// Reads one output option at args[i] (moving i past its value); false when args[i] is none.
bool ReadTableOutputOption(const QStringList& args, int& i, TableOutputOptions& o);
// The value of the option at args[i]; raises EUsageError when it is missing.
QString NeedOptionValue(const QStringList& args, int& i);
// Checks -o and settles the format from the extension; raises EUsageError.
void FinishTableOutputOptions(TableOutputOptions& o);
// Language, paper and orientation of the component.
void ApplyTableOutputOptions(const TableOutputOptions& o, TBxAutoPrint* component);
// Prepares the component and exports all its pages; raises when it made none.
void PrepareAndExport(const TableOutputOptions& o, TBxAutoPrint* component);
