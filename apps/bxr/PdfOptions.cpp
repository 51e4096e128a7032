/*
 * Turns the PDF finishing options of the command line into a map of property names and values for
 * the PDF export filter, and checks that map before a report is loaded. Two tables pair options
 * with properties; both the reading of options and the list of those that may not be repeated are
 * driven by them. The caller offers each option word to ReadPdfOption, which fills the map, and
 * calls CheckPdfOptions once after the last word, when the output format is known. Bad input of
 * any kind surfaces as EUsageError.
 */
#include "PdfOptions.h"

#include "Command.h"
#include "output/ExportFilters.h"
#include "output/PdfFinish.h"

#include <QFile>

namespace Bxr {

const char* const kPdfOptionsUsage =
    "[--pdf-a 1b|2b|3b] [--attach FILE[:RELATIONSHIP]]... [--pdf-password-file FILE|--pdf-password-env VAR] "
    "[--pdf-owner-password-file FILE|--pdf-owner-password-env VAR] [--pdf-permissions print,copy,modify,annotate] "
    "[--sign-key FILE.p12 --sign-password-file FILE|--sign-password-env VAR] [--sign-name TEXT] "
    "[--sign-reason TEXT] [--sign-location TEXT] [--sign-contact TEXT] [--sign-visible] [--sign-box X,Y,W,H]";

namespace {

// Leaves i on the value, so the caller's loop step goes on to the next option. The message is
// built before i moves and so names the option.
QString needValue(const QStringList& args, int& i)
{
    if (i + 1 >= args.size()) throw EUsageError(QStringLiteral("%1 needs a value").arg(args[i]));
    return args[++i];
}

// The first line of a password file, without its line end: a file written by `echo` works.
QString secretFromFile(const QString& option, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EUsageError(QStringLiteral("%1: cannot read \"%2\": %3").arg(option, path, f.errorString()));
    // At most 4096 bytes are read. For "abc\r\n" the line feed is at index 4: truncating leaves
    // "abc\r", and chopping leaves "abc". Without a line feed, all that was read counts as the
    // line.
    QByteArray line = f.read(4096);
    const int end = line.indexOf('\n');
    if (end >= 0) line.truncate(end);
    if (line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line);
}

QString secretFromEnvironment(const QString& option, const QString& name)
{
    // Tells an unset variable from one set to an empty text: only the first is refused here.
    if (!qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        throw EUsageError(QStringLiteral("%1: the environment variable %2 is not set").arg(option, name));
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

// Two ways to give one secret: both options of a row fill the same property.
struct Secret {
    const char* fileOption;
    const char* envOption;
    const char* property;
};
const Secret kSecrets[] = {{"--pdf-password-file", "--pdf-password-env", "UserPassword"},
                           {"--pdf-owner-password-file", "--pdf-owner-password-env", "OwnerPassword"},
                           {"--sign-password-file", "--sign-password-env", "SignPassword"}};

struct Text {
    const char* option;
    const char* property;
};
// Options whose value goes into the property unchanged; checking it is left to CheckPdfOptions.
const Text kTexts[] = {{"--pdf-a", "PdfA"},
                       {"--pdf-permissions", "Permissions"},
                       {"--sign-key", "SignKeyFile"},
                       {"--sign-name", "SignerName"},
                       {"--sign-reason", "SignReason"},
                       {"--sign-location", "SignLocation"},
                       {"--sign-contact", "SignContact"},
                       {"--sign-box", "SignBox"}};

}   // namespace

// Built from the tables, so a new row is covered without a change here. --attach is left out
// because it may be repeated, --sign-visible because it takes no value.
QStringList PdfSingleValueOptions()
{
    QStringList names;
    for (const auto& s : kSecrets) names << QLatin1String(s.fileOption) << QLatin1String(s.envOption);
    for (const auto& t : kTexts) names << QLatin1String(t.option);
    return names;
}

bool ReadPdfOption(const QStringList& args, int& i, QVariantMap& Settings)
{
    // Refers to the list element, not to the index, so it still names the option after needValue
    // has moved i.
    const QString& a = args[i];
    for (const auto& s : kSecrets) {
        const bool file = a == QLatin1String(s.fileOption);
        if (!file && a != QLatin1String(s.envOption)) continue;
        // Looks for the property rather than the option, which is how the file form followed by
        // the environment form of the same password is noticed.
        if (Settings.contains(QLatin1String(s.property)))
            throw EUsageError(QStringLiteral("give %1 or %2, not both").arg(QLatin1String(s.fileOption),
                                                                          QLatin1String(s.envOption)));
        const QString value = needValue(args, i);
        Settings.insert(QLatin1String(s.property), file ? secretFromFile(a, value) : secretFromEnvironment(a, value));
        return true;
    }
    for (const auto& t : kTexts) {
        if (a != QLatin1String(t.option)) continue;
        Settings.insert(QLatin1String(t.property), needValue(args, i));
        return true;
    }
    if (a == QLatin1String("--attach")) {
        // Adds to the list stored by earlier --attach options; a plain insert would keep only the
        // last file.
        QStringList files = Settings.value(QStringLiteral("Attachments")).toStringList();
        files.append(needValue(args, i));
        Settings.insert(QStringLiteral("Attachments"), files);
        return true;
    }
    if (a == QLatin1String("--sign-visible")) {
        Settings.insert(QStringLiteral("SignVisible"), true);
        return true;
    }
    return false;
}

void CheckPdfOptions(const QString& Format, const QVariantMap& Settings)
{
    // Without PDF options there is nothing to check, whatever the format.
    if (Settings.isEmpty()) return;
    if (Format != QLatin1String("pdf"))
        throw EUsageError(QStringLiteral("--pdf-*, --attach and --sign-* apply to PDF output only"));
    const bool signing = Settings.contains(QStringLiteral("SignKeyFile"));
    if (!signing) {
        // These are the property names from the tables above, plus SignVisible. A new signing
        // option has to be added here as well, or it would be accepted without a key.
        for (const char* p : {"SignPassword", "SignerName", "SignReason", "SignLocation", "SignContact", "SignVisible", "SignBox"}) {
            if (Settings.contains(QLatin1String(p)))
                throw EUsageError(QStringLiteral("the --sign-* options need --sign-key"));
        }
    }
    // Either password is enough; what counts is that the property is present.
    if (Settings.contains(QStringLiteral("Permissions")) && !Settings.contains(QStringLiteral("UserPassword")) &&
        !Settings.contains(QStringLiteral("OwnerPassword")))
        throw EUsageError(QStringLiteral("--pdf-permissions needs --pdf-password-* or --pdf-owner-password-*"));
    // The rest is the filter's own check, here before any work is done.
    TBxrExportToPDF probe;
    // The map's keys are the filter's own property names, so they can be copied across without
    // translation.
    for (auto it = Settings.begin(); it != Settings.end(); ++it) probe.setProperty(it.key().toLatin1(), it.value());
    try {
        probe.FinishOptions().Validate();
    } catch (const Exception& e) {
        throw EUsageError(e.message());
    }
}

}   // namespace Bxr
