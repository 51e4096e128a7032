// bxr text FILE -o OUT: prints a text file between the page header and footer, wrapping long
// lines or continuing them on further bars.
#include "Command.h"
#include "TableOutput.h"
#include "output/ExportFilters.h"

#include "autoprint/PrintText.h"

#include <QFileInfo>

using namespace Bxr;

namespace {

int runText(const QStringList& args)
{
    TableOutputOptions output;
    QString file;
    bool wrap = false;
    bool oem = false;
    // This runs before parsing, since the loop below would silently let a later value replace an
    // earlier one. Plain switches such as --wrap are not listed: repeating them changes nothing.
    RefuseRepeatedOptions(args, {"-o", "--format", "--paper", "--lang", "--locale"}, {});
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // The shared options get the first look. When one is recognised, i has already moved past
        // its value, so that value is never mistaken for the text file's name.
        if (ReadTableOutputOption(args, i, output)) {
            continue;
        }
        if (a == QLatin1String("--wrap")) {
            wrap = true;
        } else if (a == QLatin1String("--oem")) {
            oem = true;
        } else if (a.startsWith('-') && a != QLatin1String("-")) {
            throw EUsageError(QStringLiteral("unknown option '%1'").arg(a));
        } else if (file.isEmpty()) {
            file = a;
        } else {
            throw EUsageError(QStringLiteral("one text file expected"));
        }
    }
    if (file.isEmpty()) throw EUsageError(QStringLiteral("a text file expected"));
    // From here on the order goes from cheap checks to real work: the output name and format are
    // settled first, then the input is compared with the output, and only then is the input itself
    // looked at.
    FinishTableOutputOptions(output);
    RefuseWritingOverInput(output.out, {file});
    if (!QFileInfo(file).isFile()) {
        // exists() follows symbolic links, so a dangling link is reported as "no such file". What
        // is neither missing nor a folder, such as a device or a pipe, ends up in the last case.
        const QString why = !QFileInfo::exists(file) ? QStringLiteral("no such file")
            : QFileInfo(file).isDir()                ? QStringLiteral("it is a folder")
                                                     : QStringLiteral("not a regular file");
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\": %2").arg(file, why).toStdString());
    }

    TComponent owner;
    auto* text = new TBxPrintText(&owner);
    // The settings go on before PrepareAndExport lays out the pages; the file name, wrapping and
    // code page set below must also be in place by then.
    ApplyTableOutputOptions(output, text);
    text->SetFileName(file);
    text->SetWordWrap(wrap);
    text->SetCodePage(oem ? cpASCII : cpANSI);
    // The title is the name without its folders: "/tmp/notes.txt" becomes "notes.txt".
    text->BxProperty()->SetTitle(QFileInfo(file).fileName());
    PrepareAndExport(output, text);
    return 0;
}

// The %1 in the usage is filled with the format names joined by "|", so the help follows the list
// of export filters.
BxrCommandRegistrar reg({QStringLiteral("text"),
                         QStringLiteral("text FILE -o OUT [--format %1] [--wrap] [--oem] "
                                        "[--landscape] [--paper A4|Letter|...] [--lang en|ru|uk|de|fr] [--locale NAME]")
                             .arg(ExportFormatNames().join(QLatin1Char('|'))),
                         QStringLiteral("print a text file (UTF-8, else the ANSI code page; --oem: the DOS code page)"),
                         BxrAppKind::Gui, false, &runText});

}   // namespace
