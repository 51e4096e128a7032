#pragma once
// A report in either of its forms: the binary report file (.bxr) or its text form (.txt).

#include <QByteArray>
#include <QString>

// The component stream of a report file's bytes, parsed from the text form when it is one
// (errors name the file, line and column).
QByteArray ReportStream(const QString& fileName, const QByteArray& data);
// The binary text (as `bxr dump` prints it) of a report file in either form, read capped;
// every error names the file.
QString ReportText(const QString& fileName);

class TBxReport;
#include "expr/ExprTypes.h"

// The checks of `bxr check`, run before a report is prepared: warnings go to stderr; errors too,
// and then the command fails (nothing is rendered or printed from a report that would go wrong).
void CheckBeforePreparing(TBxReport* report, const TDataSetList* dataSets);
