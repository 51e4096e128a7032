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

namespace Bxr {
class TBxReport;
class TBxrLanguage;
}   // namespace Bxr

using namespace Bxr;

#include "expr/ExprTypes.h"

// The checks of `bxr check`, run before a report is prepared: warnings go to stderr; errors too,
// and then the command fails (nothing is rendered or printed from a report that would go wrong).
void CheckBeforePreparing(TBxReport* report, const TDataSetList* dataSets);
// Writes "warning: TEXT" to stderr unless the checks before preparing already wrote it (a
// barcode field that names nothing is found by both).
void WarnOnce(const QString& text);

#include "platform/core/Variant.h"
#include "platform/data/DataSet.h"

// A report parameter from `--param NAME[:type]=VALUE`: a value that expressions read by name.
struct TReportParam {
    QString Name;
    TFieldType Type = ftString;
    Variant Value;
    QString Text;   // the value as given
    QString GivenType;   // the TYPE of NAME:TYPE=VALUE; empty when inferred
};
// Parses "NAME=VALUE" (typed from the value's form: whole number, decimal number, ISO date
// yyyy-mm-dd, else text) or "NAME:TYPE=VALUE" (int, float, date, datetime, bool, text);
// EUsageError for a malformed one.
TReportParam ParseReportParam(const QString& text);
// Lets the report's expressions read the parameters. A report that declares parameters gets
// the values into its declarations (read in the declared types; a name it does not declare is
// an EUsageError naming the ones it does); one that declares none reads them through its
// variable handler, typed as given.
void InstallReportParams(TBxReport* report, const QList<TReportParam>& params);
// EUsageError naming the first declared parameter that has neither a value nor a default.
void RequireReportParams(TBxReport* report);
// Asks in the parameter dialog for the declared parameters not given (their defaults filled
// in); false when the person cancels. Needs a widgets application (bxr preview).
bool AskForReportParams(TBxReport* report);

// --data NAME=SOURCE as (name, source); EUsageError when the name is missing.
QPair<QString, QString> ParseDataArg(const QString& value);
// The data sets of the --data arguments, owned by owner, in the order given. They are made
// before the report is read, so that its stored references find them by name.
TDataSetList CreateDataSources(const QList<QPair<QString, QString>>& sources, TComponent* owner);
// Takes arg as the command's one report file; EUsageError for an unknown option or a second file.
void TakeReportFile(QString& report, const QString& arg);

// --lang: en, ru, uk, de, fr as the TBxrLangID ordinal; EUsageError otherwise.
int ParseLanguage(const QString& code);
// The texts of a component in the --lang language (a ParseLanguage ordinal) instead of the
// detected one; a negative language leaves the detection on.
void UseLanguage(TBxrLanguage* texts, int language);
// --locale: number and date formats of that locale for this run; EUsageError when unknown.
void UseLocaleNamed(const QString& name);

// A --data source replaces the report's stored data set of the same name.
void ReplaceStoredDataSets(TBxReport* report, const TDataSetList& given);
// The report's main dataset: the one it names (resolved while loading; an error when it is not
// given), else the first --data, else its first stored data set; an error when there is none.
void BindMainDataSet(TBxReport* report, const TDataSetList& dataSets);

// For a report one did not write: --only-data (every data set the report stores is dropped; only
// --data sets are read) and --data-root DIR (a file the report names outside DIR is refused).
struct TDataLimits {
    bool OnlyGiven = false;
    QString Root;
};
// Reads --only-data or --data-root DIR at args[i] (moving i past a value); false for another
// argument. EUsageError for a missing value or a root that is no folder.
bool ReadDataLimitOption(const QStringList& args, int& i, TDataLimits& limits);
// The limits as the report's settings; before the report is loaded.
void ApplyDataLimits(TBxReport* report, const TDataLimits& limits);

// The report file read, owned by owner, beside the --data sets made from sources (made first,
// so that its stored references resolve by name; they replace its stored ones of their names and
// give its main data set), with the --param values, and checked before it is prepared.
// RequireParams: a declared parameter without a value is an error here (else the caller asks).
TBxReport* LoadReportWithData(const QString& file, const QList<QPair<QString, QString>>& sources,
                              const QList<TReportParam>& params, TComponent* owner,
                              const TDataLimits& limits = TDataLimits(), bool requireParams = true);

// Warns on stderr, once per font and script, of text that no installed font can draw.
void WarnOfMissingGlyphs();
