// bxr-demo [--lang en|ru|uk|de|fr] [EXAMPLES]: the report components on a form. EXAMPLES is the
// folder with the sample reports and data; by default the build's or the installed one beside
// the program. The components speak the language given, else the one of the locale.
#include "DemoWindow.h"

#include "print/Language.h"
#include "resources/TextTable.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

using namespace Bxr;

namespace {
QString FindExamples()
{
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {bin.filePath(QStringLiteral("../../examples")),   // the build tree
                                     bin.filePath(QStringLiteral("../share/bxr/examples"))}) {   // installed
        if (QFileInfo::exists(QDir(candidate).filePath(QStringLiteral("data/sales.db"))))
            return QDir(candidate).absolutePath();
    }
    return QString();
}

const QStringList kLanguages = {"en", "ru", "uk", "de", "fr"};   // in TBxrLangID order
constexpr int sNotFound = 16966;

const char* const kUsage = "usage: bxr-demo [--lang en|ru|uk|de|fr] [EXAMPLES]\n";

int Usage(const QString& problem)
{
    std::fprintf(stderr, "bxr-demo: %s\n%s", qPrintable(problem), kUsage);
    return 2;
}
}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int language = -1;
    QString examples;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (args[i] == QLatin1String("--lang")) {
            language = i + 1 < args.size() ? int(kLanguages.indexOf(args[++i])) : -1;
            if (language < 0) return Usage(QStringLiteral("--lang needs one of en, ru, uk, de, fr"));
        } else if (args[i].startsWith('-')) {
            return Usage(QStringLiteral("unknown option '%1'").arg(args[i]));
        } else if (examples.isEmpty()) {
            examples = args[i];
        } else {
            return Usage(QStringLiteral("one examples folder expected"));
        }
    }
    if (examples.isEmpty()) examples = FindExamples();
    try {
        TDemoWindow window(examples, language);
        window.show();
        return app.exec();
    } catch (const std::exception& e) {
        TBxrLanguage detected;
        detected.SetAutoDetect(language < 0);
        if (language >= 0) detected.SetLanguageID(TBxrLangID(language));
        QMessageBox::critical(
            nullptr, QStringLiteral("bxr-demo"),
            GetString(int(detected.GetLangID()), sNotFound).arg(examples, QString::fromUtf8(e.what())));
        return 1;
    }
}
