// bxr eval EXPR: the value of an expression, once or for every record of the first dataset.
#include "Command.h"
#include "ReportForms.h"

#include "expr/ExprParser.h"
#include "expr/FormatCodes.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/DataSource.h"

#include <memory>

using namespace Bxr;

namespace {

struct EvalOptions {
    QString expression;
    // Kept apart from the text itself, so an empty string given as the expression still counts as
    // given and a second one is refused.
    bool haveExpression = false;
    // In command-line order, which matters: runEval steps through the records of the first one.
    QList<QPair<QString, QString>> sources;   // name, source
    TCalcType calc = ctNothing;
    QString format;
};

TCalcType CalcTypeByName(const QString& name)
{
    // The position in this list is cast to TCalcType, so the order must stay that of the enum:
    // "ctsum" matches index 2 in any letter case and becomes TCalcType(2).
    const char* const names[] = {"ctNothing", "ctCount", "ctSum", "ctAverage", "ctLowest", "ctHighest"};
    for (int i = 0; i < int(std::size(names)); ++i)
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return TCalcType(i);
    throw EUsageError(QStringLiteral("unknown calculation '%1'").arg(name));
}

void UseLocale(const QString& name)
{
    try {
        // Replaces the default format settings as soon as the option is read. All evaluation comes
        // after parsing, so the place of --locale among the arguments makes no difference.
        SetDefaultFormatSettings(TFormatSettings::fromName(name));
    } catch (const EConvertError& e) {
        throw EUsageError(e.message());
    }
}

EvalOptions ParseArgs(const QStringList& args)
{
    EvalOptions o;
    RefuseRepeatedOptions(args, {"--calc", "--format", "--locale"}, {"--data"});
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool option = a == QLatin1String("--data") || a == QLatin1String("--calc") ||
            a == QLatin1String("--format") || a == QLatin1String("--locale");
        // Any other word is the expression, even one with a leading minus: -5+3 needs no quoting
        // against the option parser.
        if (!option) {
            if (o.haveExpression) throw EUsageError(QStringLiteral("one expression expected"));
            o.expression = a;
            o.haveExpression = true;
            continue;
        }
        if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("%1 needs a value").arg(a));
        // Moves i onto the value, so the loop's own step goes on to the next word. The value is
        // taken as it stands, even if it looks like an option.
        const QString value = args[++i];
        if (a == QLatin1String("--data")) {
            o.sources.append(ParseDataArg(value));
        } else if (a == QLatin1String("--calc")) {
            o.calc = CalcTypeByName(value);
        } else if (a == QLatin1String("--format")) {
            o.format = value;
        } else {
            UseLocale(value);
        }
    }
    if (!o.haveExpression) throw EUsageError(QStringLiteral("an expression expected"));
    return o;
}

int runEval(const QStringList& args)
{
    const EvalOptions o = ParseArgs(args);
    TComponent owner;
    const TDataSetList dataSets = CreateDataSources(o.sources, &owner);

    // Each record's result is the next record's current and previous value, as for an element
    // painted on every record.
    Variant prev = Variant::null(), cur = Variant::null();
    // Lives outside the lambda, and the same object goes into each evaluation, so a calculation
    // such as ctSum can carry its state from record to record.
    TCalcRunning running;
    QStringList warned;   // each failure message once
    const auto evaluateOnce = [&]() {
        QString error, nullWarning;
        const Variant v = GetCalculatedValue(&dataSets, o.expression, o.format, o.calc, prev, cur, {}, &running,
                                             &error, nullptr, &nullWarning);
        // One message per evaluation: the null warning is used only when there is no error.
        if (error.isEmpty()) error = nullWarning;
        if (!error.isEmpty() && !warned.contains(error)) {
            warned.append(error);
            // Results written so far go out first, so on a shared terminal the warning stands just
            // before the line of the record it concerns.
            Out().flush();
            Err() << "warning: " << error << '\n';
            Err().flush();
        }
        // The first record sees null for both. If it gives 10, the second sees 10 as previous and
        // as current value.
        prev = cur = v;
        const QString text = v.toString();
        Out() << (o.format.isEmpty() ? text : GetTextByFormat(text, o.format)) << '\n';
    };
    if (dataSets.isEmpty()) {
        evaluateOnce();
    } else {
        TDataSet* main = dataSets.first();
        // Only the first data set is moved here; the others are there for the expression to refer
        // to. If the first has no records, nothing is printed.
        for (main->First(); !main->Eof(); main->Next()) evaluateOnce();
    }
    Out().flush();
    return 0;
}

BxrCommandRegistrar reg({QStringLiteral("eval"),
                         QStringLiteral("eval EXPR [--data NAME=SOURCE]... [--calc "
                                        "ctCount|ctSum|ctAverage|ctLowest|ctHighest] [--format CODES] [--locale NAME]"),
                         QStringLiteral("the value of an expression, one line per record"), BxrAppKind::Core, false,
                         &runEval});

}   // namespace
