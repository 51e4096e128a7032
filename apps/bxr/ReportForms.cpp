/*
 * Turns command line input and report files into a loaded, checked report that can be prepared.
 * LoadReportWithData joins the steps: it creates the given data sets, loads the report, swaps
 * stored sets for given ones, binds the main set, installs the parameters and runs the checks.
 * ReportStream and ReportText stand apart from that path and convert between the binary and text
 * forms. The option parsers throw EUsageError for bad input, while faults in the report itself
 * surface as other exceptions. The warnings written by the checks and by WarnOnce share one set of
 * texts.
 */
#include "ReportForms.h"

#include "report/gui/ParameterDialog.h"

#include <QMutex>
#include <mutex>
#include "Command.h"

#include "report/ReportCheck.h"

#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/component/TextForm.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/DataSource.h"
#include "platform/graphics/GlyphCoverage.h"
#include "report/Report.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <mutex>
#include <climits>

using namespace Bxr;

// Bytes count as text when either their content or the .txt extension says so. The extension alone
// is enough, so a damaged text file goes to the parser and gets an error with a position instead
// of one about a binary stream.
QByteArray ReportStream(const QString& fileName, const QByteArray& data)
{
    if (!LooksLikeObjectText(data) && !fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) {
        try {
            return ExtractComponentStream(data);
        } catch (const EFilerError& e) {
            throw EReadError(InReportFile(fileName, e));
        }
    }
    // Declared outside the try block because the handler reads the error position from it.
    TTextSourceMap map;
    try {
        // The three bytes of a UTF-8 byte order mark are dropped before decoding, so the parser
        // starts at the first real character.
        return ObjectTextToBinary(QString::fromUtf8(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data), &map);
    } catch (const EParserError& e) {
        static const QRegularExpression linePrefix(QStringLiteral("^Line \\d+: "));
        throw EReadError(QStringLiteral("%1:%2:%3: %4")
                             .arg(fileName)
                             .arg(map.errorLine)
                             .arg(map.errorColumn)
                             .arg(e.message().remove(linePrefix)));
    }
}

// Both forms pass through the binary stream and back to text, so a text report comes out as the
// converter writes it, not as it was typed.
QString ReportText(const QString& fileName)
{
    const QByteArray stream = ReportStream(fileName, ReadReportBytes(fileName));
    try {
        return ObjectBinaryToText(stream);
    } catch (const EFilerError& e) {
        // ReportStream has already named the file in its own errors; this handler does the same
        // for a stream that was extracted but cannot be turned into text.
        throw EReadError(InReportFile(fileName, e));
    }
}

namespace {
// The texts already written, kept without their "warning: " prefix. WarnOnce and
// CheckBeforePreparing must store them in the same form, or a lookup misses and the warning
// appears twice.
QSet<QString>& Warned()
{
    static QSet<QString> warned;
    return warned;
}
}   // namespace

void WarnOnce(const QString& text)
{
    // The documents of a batch run are prepared on several threads.
    static QBasicMutex lock;
    // The guard covers the lookup, the insertion and the output, so two threads with the same text
    // cannot both find it absent, and their lines do not mix.
    const std::lock_guard<QBasicMutex> guard(lock);
    if (Warned().contains(text)) return;
    Warned().insert(text);
    Err() << "warning: " << text << '\n';
    Err().flush();
}

// Writes out the whole list of problems before failing, so one run shows them together. Two errors
// and a warning give three lines and then an exception that counts 2. With warnings alone it
// returns normally.
void CheckBeforePreparing(TBxReport* report, const TDataSetList* dataSets)
{
    int errors = 0;
    for (const TReportProblem& p : CheckReport(report, dataSets)) {
        // Cuts the nine characters of "warning: " to leave the bare text that WarnOnce looks up.
        if (!p.Error) Warned().insert(p.Text().mid(int(qstrlen("warning: "))));
        Err() << p.Text() << '\n';
        errors += p.Error ? 1 : 0;
    }
    Err().flush();
    if (errors > 0)
        throw std::runtime_error(
            QStringLiteral("%1 error(s) in the report (see above); nothing was done").arg(errors).toStdString());
}

// Splits at the first '=', so the value may itself contain '='. In "N:int=5" the part before it is
// "N:int", which the colon then divides into the name N and the type int. The type is lowered in
// case; the name keeps its own.
TReportParam ParseReportParam(const QString& text)
{
    const int eq = int(text.indexOf(QLatin1Char('=')));
    // Position 0 means an empty name and -1 means no '=' at all; both are refused here.
    if (eq <= 0) throw EUsageError(QStringLiteral("--param expects NAME=VALUE or NAME:TYPE=VALUE, not '%1'").arg(text));
    QString name = text.left(eq);
    const QString value = text.mid(eq + 1);
    QString type;
    const int colon = int(name.indexOf(QLatin1Char(':')));
    if (colon >= 0) {
        type = name.mid(colon + 1).toLower();
        name = name.left(colon);
    }
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw EUsageError(QStringLiteral("--param: '%1' is not a name expressions can use").arg(name));
    if (type.isEmpty()) {
        // Any number of 18 digits fits in 64 bits, while one of 19 may not. A longer run of digits
        // therefore falls through to text unless the type is given.
        static const QRegularExpression whole(QStringLiteral("^-?\\d{1,18}$"));
        static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
        static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        // Only the form is judged here. "1.50" is a float and "5." is text, but "2024-13-45" has
        // the form of a date and is later refused as invalid instead of becoming text.
        type = whole.match(value).hasMatch()  ? QStringLiteral("int")
            : decimal.match(value).hasMatch() ? QStringLiteral("float")
            : isoDate.match(value).hasMatch() ? QStringLiteral("date")
                                              : QStringLiteral("text");
    }
    TReportParam p;
    p.Name = name;
    p.Text = value;
    p.GivenType = colon >= 0 ? type : QString();
    bool ok = true;
    if (type == QLatin1String("int") || type == QLatin1String("integer")) {
        const qlonglong v = value.toLongLong(&ok);
        // The narrow type is used while the number fits: 2147483647 gives ftInteger and 2147483648
        // gives ftLargeint. Type and value repeat the same test and must change together.
        p.Type = (v >= INT_MIN && v <= INT_MAX) ? ftInteger : ftLargeint;
        p.Value = (v >= INT_MIN && v <= INT_MAX) ? Variant(int(v)) : Variant(qint64(v));
    } else if (type == QLatin1String("float") || type == QLatin1String("number")) {
        p.Type = ftFloat;
        p.Value = Variant(value.toDouble(&ok));
    } else if (type == QLatin1String("date") || type == QLatin1String("datetime")) {
        const QDateTime dt = type == QLatin1String("date")
            ? QDateTime(QDate::fromString(value, Qt::ISODate), QTime(0, 0))
            : QDateTime::fromString(value, Qt::ISODate);
        ok = dt.isValid();
        p.Type = type == QLatin1String("date") ? ftDate : ftDateTime;
        // Days since 1899-12-30, the date-time values of the expression language.
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
        p.Value = Variant::fromDateTime(double(epoch.msecsTo(dt)) / 86400000.0);
    } else if (type == QLatin1String("bool") || type == QLatin1String("boolean")) {
        const QString v = value.toLower();
        // Other words, such as "yes", are refused instead of being read as false.
        ok = v == QLatin1String("true") || v == QLatin1String("false") || v == QLatin1String("1") ||
            v == QLatin1String("0");
        p.Type = ftBoolean;
        p.Value = Variant(v == QLatin1String("true") || v == QLatin1String("1"));
    } else if (type == QLatin1String("text") || type == QLatin1String("string")) {
        p.Type = ftString;
        p.Value = Variant(value);
    } else {
        throw EUsageError(
            QStringLiteral("--param %1: unknown type '%2' (int, float, date, datetime, bool, text)").arg(name, type));
    }
    // The branches only record failure in ok. This one check keeps a value left over from a failed
    // conversion from reaching the caller.
    if (!ok) throw EUsageError(QStringLiteral("--param %1: '%2' is not a valid %3").arg(name, value, type));
    return p;
}

namespace {
// The command line's names of a type, as TBxrParameter::TypeName writes them.
QString canonicalType(const QString& type)
{
    if (type == QLatin1String("integer")) return QStringLiteral("int");
    if (type == QLatin1String("number")) return QStringLiteral("float");
    if (type == QLatin1String("boolean")) return QStringLiteral("bool");
    if (type == QLatin1String("string")) return QStringLiteral("text");
    return type;
}
}   // namespace

void InstallReportParams(TBxReport* report, const QList<TReportParam>& params)
{
    // Declarations decide the path. With them, the text as given is read again in the declared
    // type, and the type and value worked out by ParseReportParam are not used.
    const QList<TBxrParameter*> declared = report->Parameters();
    if (!declared.isEmpty()) {
        QStringList names;
        for (const TBxrParameter* p : declared) names << p->Name();
        for (const TReportParam& given : params) {
            TBxrParameter* p = report->FindParameter(given.Name);
            if (!p) {
                throw EUsageError(QStringLiteral("--param %1: the report declares no such parameter (it declares %2)")
                                      .arg(given.Name, names.join(QStringLiteral(", "))));
            }
            const QString declaredType = TBxrParameter::TypeName(p->ParamType());
            // Only a type written by the user can conflict. For "N=5" the inferred int is not
            // compared, so a parameter declared as text simply receives "5".
            if (!given.GivenType.isEmpty() && canonicalType(given.GivenType) != declaredType) {
                throw EUsageError(QStringLiteral("--param %1: the report declares it as %2, not %3")
                                      .arg(given.Name, declaredType, given.GivenType));
            }
            try {
                p->SetValue(p->FromText(given.Text));
            } catch (const EConvertError& e) {
                throw EUsageError(QStringLiteral("--param %1: %2").arg(given.Name, e.message()));
            }
        }
        // A report with declarations never gets the variable handler below.
        return;
    }
    if (params.isEmpty()) return;
    // The list is captured by value because the handler runs after this function has returned.
    // Names match without regard to case, the first match wins, and for an unknown name accept is
    // left as it came.
    report->GetVariableEvent = [params](QObject*, const QString& name, bool& accept, TFieldType& type, Variant& value) {
        for (const TReportParam& p : params) {
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0) {
                accept = true;
                type = p.Type;
                value = p.Value;
                return;
            }
        }
    };
}

void RequireReportParams(TBxReport* report)
{
    const QStringList missing = report->MissingParameters();
    if (!missing.isEmpty()) {
        // The single arg call fills both places marked %1, so the hint shows the option ready to
        // type.
        throw EUsageError(QStringLiteral("the report parameter '%1' has no value and no default: give it with "
                                         "--param %1=VALUE")
                              .arg(missing.first()));
    }
}

bool AskForReportParams(TBxReport* report)
{
    return AskReportParameters(report);
}

QPair<QString, QString> ParseDataArg(const QString& value)
{
    // Only the first '=' divides, since a source can contain more: "T=csv:a=b.csv" gives T and
    // "csv:a=b.csv".
    const int eq = int(value.indexOf(QLatin1Char('=')));
    if (eq <= 0) throw EUsageError(QStringLiteral("--data expects NAME=SOURCE"));
    return {value.left(eq), value.mid(eq + 1)};
}

TDataSetList CreateDataSources(const QList<QPair<QString, QString>>& sources, TComponent* owner)
{
    TDataSetList dataSets;
    // The pairs hold the name first, while CreateDataSource takes the source first.
    for (const auto& s : sources) dataSets.append(CreateDataSource(s.second, s.first, owner));
    return dataSets;
}

void TakeReportFile(QString& report, const QString& arg)
{
    // Tested before the count, so a mistyped option is reported as such even after the report file
    // has been taken.
    if (arg.startsWith(QLatin1Char('-'))) throw EUsageError(QStringLiteral("unknown option '%1'").arg(arg));
    if (!report.isEmpty()) throw EUsageError(QStringLiteral("one report file expected"));
    report = arg;
}

int ParseLanguage(const QString& code)
{
    // The position in this list is the result, so "uk" gives 2. A new language must be placed as
    // in the enumeration, and the message below lists the codes separately. Matching is case
    // sensitive.
    static const QStringList languages = {QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk"),
                                          QStringLiteral("de"), QStringLiteral("fr")};   // TBxrLangID order
    const int language = int(languages.indexOf(code));
    if (language < 0) throw EUsageError(QStringLiteral("unknown language '%1' (en, ru, uk, de, fr)").arg(code));
    return language;
}

void UseLanguage(TBxrLanguage* texts, int language)
{
    if (language < 0) return;
    texts->SetAutoDetect(false);
    texts->SetLanguageID(TBxrLanguage::TBxrLangID(language));
}

void UseLocaleNamed(const QString& name)
{
    try {
        SetDefaultFormatSettings(TFormatSettings::fromName(name));
    } catch (const EConvertError& e) {
        throw EUsageError(e.message());
    }
}

bool ReadDataLimitOption(const QStringList& args, int& i, TDataLimits& limits)
{
    if (args[i] == QLatin1String("--only-data")) {
        limits.OnlyGiven = true;
        return true;
    }
    if (args[i] != QLatin1String("--data-root")) return false;
    if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("--data-root needs a value"));
    // Leaves i on the value, so the caller's loop steps past it: an option at index 3 returns with
    // i at 4.
    limits.Root = args[++i];
    if (!QFileInfo(limits.Root).isDir())
        throw EUsageError(QStringLiteral("--data-root: '%1' is not a folder").arg(limits.Root));
    return true;
}

void ApplyDataLimits(TBxReport* report, const TDataLimits& limits)
{
    report->SetOnlyGivenData(limits.OnlyGiven);
    report->SetDataRoot(limits.Root);
}

TBxReport* LoadReportWithData(const QString& file, const QList<QPair<QString, QString>>& sources,
                              const QList<TReportParam>& params, TComponent* owner, const TDataLimits& limits,
                              bool requireParams)
{
    // The order matters from here on. Limits are set before loading, stored sets are replaced
    // before the main set is bound, and parameters are installed before stored sets are opened,
    // whose reading may depend on them.
    const TDataSetList dataSets = CreateDataSources(sources, owner);
    auto* report = new TBxReport(owner);
    ApplyDataLimits(report, limits);
    report->LoadReport(file);
    ReplaceStoredDataSets(report, dataSets);
    BindMainDataSet(report, dataSets);
    InstallReportParams(report, params);
    if (requireParams) RequireReportParams(report);
    // The fields are checked against everything the run reads: the given data sets and the
    // stored ones no --data replaced, opened now as preparing would open them (else an extra
    // --data set made the report's own Lines look missing). When they cannot open yet (a
    // parameter still to be asked for), the syntax is checked and preparing names the rest.
    TDataSetList all = dataSets;
    // With no given data sets the checker gets a null list, even if the report stores some of its
    // own.
    bool fieldsKnown = !dataSets.isEmpty();
    if (fieldsKnown && !report->StoredDataSets().isEmpty()) {
        // When the caller will still ask for parameters, the stored sets are not opened and the
        // checker gets null.
        fieldsKnown = requireParams;
        try {
            if (fieldsKnown) report->OpenStoredDataSets();
            all += report->StoredDataSets();
        } catch (const std::exception&) {
            // A failure to open is not reported here; it only withdraws the list from the check,
            // and preparing meets the same problem later.
            fieldsKnown = false;
        }
    }
    CheckBeforePreparing(report, fieldsKnown ? &all : nullptr);
    return report;
}

void WarnOfMissingGlyphs()
{
    // The sample is a whole code point, so characters beyond 16 bits print correctly too. Its
    // number is padded to at least four hexadecimal digits: 0x5D0 shows as U+05d0.
    SetMissingGlyphHandler([](const QString& family, QChar::Script, char32_t sample) {
        Err() << QStringLiteral(
                     "warning: no installed font can draw '%1' (U+%2) or the other letters of its script, "
                     "asked for in font '%3'; they print as empty boxes until a font that has them is installed\n")
                     .arg(QString::fromUcs4(&sample, 1))
                     .arg(uint(sample), 4, 16, QLatin1Char('0'))
                     .arg(family);
        Err().flush();
    });
}

// A --data source replaces the report's stored data set of the same name.
void ReplaceStoredDataSets(TBxReport* report, const TDataSetList& given)
{
    for (TDataSet* ds : given) {
        for (TDataSet* stored : report->StoredDataSets()) {
            if (stored->Name().compare(ds->Name(), Qt::CaseInsensitive) != 0) continue;
            // The main data set moves to the replacement before the stored one is deleted;
            // otherwise the report would be left pointing at a destroyed object.
            if (report->DataSet() == stored) report->SetDataSet(ds);
            delete stored;
        }
    }
}

void BindMainDataSet(TBxReport* report, const TDataSetList& dataSets)
{
    // Set already when loading resolved the name or ReplaceStoredDataSets moved it to a given set.
    if (report->DataSet()) return;
    // A name that was stored but not resolved is an error even if other data sets were given, so
    // the report does not run on data it did not name.
    const QString storedName = report->UnresolvedName(QStringLiteral("DataSet"));
    if (!storedName.isEmpty())
        throw std::runtime_error(QStringLiteral("the report's dataset \"%1\" is not given (--data %1=SOURCE)")
                                     .arg(storedName)
                                     .toStdString());
    if (!dataSets.isEmpty()) {
        report->SetDataSet(dataSets.first());
        return;
    }
    const TDataSetList stored = report->StoredDataSets();
    if (stored.isEmpty()) throw std::runtime_error("the report names no dataset; give one with --data NAME=SOURCE");
    report->SetDataSet(stored.first());
}
