/*
 * Turns command-line words into output settings, puts them on a print component and writes the
 * finished pages to files. The caller first offers each argument to ReadTableOutputOption, which
 * fills a TableOutputOptions, then calls FinishTableOutputOptions once, because a missing format
 * can be derived only when the output name is known. ApplyTableOutputOptions must come before
 * PrepareAndExport, as language, margins, paper and orientation shape the pages that Prepare
 * makes. Bad options raise EUsageError, while failures after that point raise std::runtime_error
 * through Fail.
 */
#include "TableOutput.h"

#include "Command.h"
#include "ReportForms.h"

#include "autoprint/AutoPrint.h"
#include "output/ExportFilters.h"
#include "platform/core/FormatSettings.h"

#include <QFileInfo>
#include <QMetaEnum>

using namespace Bxr;

namespace {
const QStringList formats = ExportFormatNames();
const QStringList languages = {"en", "ru", "uk", "de", "fr"};   // in TBxrLangID order

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}
}   // namespace

QString NeedOptionValue(const QStringList& args, int& i)
{
    // The value is taken as it stands, even when it begins with a dash. On return i rests on the
    // value, so the caller's own loop increment moves on to the next option.
    if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("%1 needs a value").arg(args[i]));
    return args[++i];
}

bool ReadTableOutputOption(const QStringList& args, int& i, TableOutputOptions& o)
{
    const QString& a = args[i];
    if (a == QLatin1String("-o")) {
        o.out = NeedOptionValue(args, i);
    } else if (a == QLatin1String("--format")) {
        o.format = NeedOptionValue(args, i).toLower();
        if (!formats.contains(o.format)) throw EUsageError(QStringLiteral("unknown format '%1'").arg(o.format));
    } else if (a == QLatin1String("--landscape")) {
        o.landscape = true;
    } else if (a == QLatin1String("--paper")) {
        o.paper = NeedOptionValue(args, i);
        const QMetaEnum sizes = QMetaEnum::fromType<TBxrPrinter::TBxrPaperSize>();
        bool known = false;
        // Paper names are matched without case against the enum's keys, less their two leading
        // characters: "a4" fits a key that reads "A4" from its third character on.
        for (int k = 0; k < sizes.keyCount() && !known; ++k)
            known = QString::fromLatin1(sizes.key(k)).mid(2).compare(o.paper, Qt::CaseInsensitive) == 0;
        // "Default" is refused even though the enum may hold it; leaving --paper out is the way to
        // keep the default.
        if (!known || o.paper.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
            throw EUsageError(QStringLiteral("unknown paper '%1' (A4, A3, A5, Letter, Legal, ...)").arg(o.paper));
    } else if (a == QLatin1String("--lang")) {
        const QString lang = NeedOptionValue(args, i);
        // The list index doubles as the language number: "de" gives 3. The match is
        // case-sensitive, and indexOf returns -1 for an unknown name, which must not reach
        // o.language unreported because -1 there means detection.
        o.language = int(languages.indexOf(lang));
        if (o.language < 0) throw EUsageError(QStringLiteral("unknown language '%1'").arg(lang));
    } else if (a == QLatin1String("--locale")) {
        try {
            // Unlike the other options, the locale is not kept in o: it becomes the default format
            // settings at once, so ApplyTableOutputOptions has nothing to do for it.
            SetDefaultFormatSettings(TFormatSettings::fromName(NeedOptionValue(args, i)));
        } catch (const EConvertError& e) {
            throw EUsageError(e.message());
        }
    } else {
        return false;
    }
    return true;
}

void FinishTableOutputOptions(TableOutputOptions& o)
{
    if (o.out.isEmpty()) throw EUsageError(QStringLiteral("an output file expected (-o OUT)"));
    if (o.format.isEmpty()) {
        // Only the last extension counts: "list.v2.PDF" gives "pdf". A name without one gives an
        // empty format, which the check below refuses.
        o.format = QFileInfo(o.out).suffix().toLower();
        if (!formats.contains(o.format))
            throw EUsageError(QStringLiteral("cannot tell the format from '%1'; use --format").arg(o.out));
    }
}

void ApplyTableOutputOptions(const TableOutputOptions& o, TBxAutoPrint* component)
{
    if (o.language >= 0) {
        UseLanguage(component->Language(), o.language);
        // The footer lines depend on the language, so they are replaced only after UseLanguage has
        // run.
        component->Footer()->SetList(TBxAutoPrint::DefaultFooter(component->GetLanguageShift()));
    }
    // A printer-less PDF has no unprintable strips: keep 10 mm of paper around the table.
    TBxrPrinter* printer = component->PrinterSetting();
    TBxrPageMargins* margins = printer->Margins();
    margins->SetByDefault(false);
    // Margins are in tenths of a millimetre, so 100 is 10 mm.
    margins->SetLeft(100);
    margins->SetTop(100);
    margins->SetRight(100);
    margins->SetBottom(100);
    if (!o.paper.isEmpty()) {
        const QMetaEnum sizes = QMetaEnum::fromType<TBxrPrinter::TBxrPaperSize>();
        for (int k = 0; k < sizes.keyCount(); ++k) {
            if (QString::fromLatin1(sizes.key(k)).mid(2).compare(o.paper, Qt::CaseInsensitive) == 0)
                printer->SetPaperSize(TBxrPaperSize(sizes.value(k)));
        }
    }
    if (o.landscape) printer->SetOrientation(spoLandscape);
}

void PrepareAndExport(const TableOutputOptions& o, TBxAutoPrint* component)
{
    // Page and bar counts in a header or footer line are the final ones only after a first pass.
    const QStringList lines = component->Header()->List() + component->Footer()->List();
    for (const QString& line : lines) {
        if (line.contains(QLatin1String("%PC")) || line.contains(QLatin1String("%BC"))) component->SetTwoPass(true);
    }
    component->SetAnimatedStatus(true);
    component->Prepare();
    if (component->Pages().isEmpty()) Fail(QStringLiteral("nothing to print: the document has no pages"));
    QStringList pages;
    // Page numbers are handed to the export as text counted from 1; ExportPageFileName below takes
    // an index from 0, hence the subtraction there.
    for (int p = 1; p <= component->GetNumPages(); ++p) pages.append(QString::number(p));
    const QMetaObject* filter = ExportClassForExtension(o.format);
    if (!filter) Fail(QStringLiteral("no export filter for %1").arg(o.format));
    ExportTo(component, o.out, false, pages, filter);
    // Page images are a file per page and bar: say which, one per line.
    if (o.format == QLatin1String("png") || o.format == QLatin1String("svg")) {
        for (const QString& p : pages) {
            for (int b = 0; b < component->GetNumBars(); ++b)
                Out() << ExportPageFileName(o.out, p.toInt() - 1, b) << '\n';
        }
        Out().flush();
    }
}
