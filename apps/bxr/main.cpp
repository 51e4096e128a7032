// bxr: renders, prints, exports, inspects and evaluates reports from the command line.
#include "Command.h"

#include "platform/core/ControlChars.h"
#include "platform/core/Exception.h"
#include "platform/core/PendingFiles.h"
#include "platform/core/Version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <cstdlib>
#include <memory>
#include <new>
#include <unistd.h>

using namespace Bxr;

namespace {
QMap<QString, BxrCommand>& commands()
{
    // A function-local static is built on the first call, so a static initializer in another
    // source file can use the map before main starts. Being a QMap, it also keeps the commands
    // sorted by name, which sets their order in the help.
    static QMap<QString, BxrCommand> all;
    return all;
}

void printHelp(QTextStream& s)
{
    s << "Usage: bxr COMMAND [ARGS...]\n\nCommands:\n";
    for (const BxrCommand* c : BxrCommandRegistry::All()) {
        if (!c->hidden) {
            // Summaries start in the same column either way. A short usage takes 2 + 38 + 2 = 42
            // columns with its padding; a longer one gets a line of its own, and the summary
            // follows on the next after 2 + 40 spaces.
            if (c->usage.size() <= 38) {
                s << "  " << c->usage.leftJustified(38) << "  " << c->summary << '\n';
            } else {
                s << "  " << c->usage << "\n  " << QString(40, ' ') << c->summary << '\n';
            }
        }
    }
    s << "\nbxr COMMAND --help shows the usage of one command; bxr --version the versions;\n"
         "--verbose shows Qt's own messages.\n";
    s.flush();
}

// Qt's own messages (image readers, buffers, platform plugins) are not the user's business: they
// are dropped unless --verbose asks for them. A fatal one while a window command starts means
// there is no usable display: said in one line instead of an abort.
struct QtMessages {
    bool verbose = false;
    QString command;
    bool startingWindow = false;
    QString lastWarning;
};

QtMessages& qtMessages()
{
    // The message handler is a plain function without a context argument, so what it needs to know
    // is kept in this single shared object.
    static QtMessages m;
    return m;
}

void handleQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    QtMessages& m = qtMessages();
    const QString line = EscapeControlChars(message);
    if (type == QtFatalMsg && m.startingWindow) {
        // The last warning before the fatal message usually names the cause better, so it is
        // preferred when there is one.
        const QString why = m.lastWarning.isEmpty() ? line : m.lastWarning;
        Err() << "bxr " << m.command << ": a window needs a display, and none is usable (" << why << ")\n";
        Err().flush();
        // _Exit ends the process without the abort that follows a fatal message, but it also skips
        // destructors and stream buffers, so Err() has to be flushed before it.
        std::_Exit(1);
    }
    // Debug and info messages are left out so that they cannot push aside the warning that
    // explains a failed start. The warning is remembered even when it is not shown.
    if (type != QtDebugMsg && type != QtInfoMsg) {
        m.lastWarning = line;
    }
    if (m.verbose || type == QtFatalMsg) {
        Err() << "bxr: " << line << '\n';
        Err().flush();
    }
}

// Environment variables are set before the application object is built, because Qt reads them in
// its constructor. argc is taken by reference since Qt keeps that reference for the application's
// lifetime: it must be main's own variable, not a copy local to this function.
std::unique_ptr<QCoreApplication> makeApp(BxrAppKind kind, int& argc, char** argv)
{
    if (kind == BxrAppKind::Core) {
        return std::make_unique<QCoreApplication>(argc, argv);
    }
    // Gui and WidgetsHeadless commands get the offscreen platform whatever the environment says. A
    // Widgets command gets it only when all three variables below are empty, so a platform the
    // user chose is kept.
    if (kind != BxrAppKind::Widgets) {
        // Headless commands never draw on a screen: a stale DISPLAY must not stop them.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
               qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // No display at all: the command checks its arguments and then says it needs one.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Batch runs (cron, CI) often have no session; give Qt a private runtime folder so that
        // it does not warn on every command.
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/bxr-runtime-" + QByteArray::number(getuid());
        if (QDir().mkpath(QString::fromLocal8Bit(dir))) {
            // Qt expects the runtime folder to be open to its owner alone (mode 0700) and warns
            // otherwise.
            QFile::setPermissions(QString::fromLocal8Bit(dir),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", dir);
        }
    }
    if (kind == BxrAppKind::Gui) {
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    if (kind == BxrAppKind::WidgetsHeadless) {
        return std::make_unique<QApplication>(argc, argv);
    }
    // The flag is up only while the constructor runs, which is when Qt looks for a display. A
    // fatal message at any later time is reported as an ordinary one.
    qtMessages().startingWindow = true;
    auto app = std::make_unique<QApplication>(argc, argv);
    qtMessages().startingWindow = false;
    return app;
}

int reportError(const BxrCommand& command, const QString& message)
{
    // Output already produced is flushed first, so that it comes before the error when both
    // streams go to the same place.
    Out().flush();
    Err() << "bxr " << command.name << ": " << EscapeControlChars(message) << '\n';
    Err().flush();
    return 1;
}

int runCommand(const BxrCommand& command, const QStringList& args)
{
    // Help wins wherever it stands among the arguments, and the command is not run, so nothing
    // else on the line is checked.
    if (args.contains("--help") || args.contains("-h")) {
        Out() << "Usage: bxr " << command.usage << '\n' << command.summary << '\n';
        if (!command.details.isEmpty()) Out() << '\n' << command.details << '\n';
        if (command.usage.contains(QLatin1String("SOURCE"))) Out() << '\n' << DataSourceHelp();
        Out().flush();
        return 0;
    }
    // The first matching handler is taken, so the general std::exception must stay last. Usage
    // errors return 2 and repeat the usage line; other failures return 1 through reportError.
    try {
        return command.run(args);
    } catch (const EUsageError& e) {
        Err() << "bxr " << command.name << ": " << EscapeControlChars(QString::fromUtf8(e.what())) << "\nUsage: bxr "
              << command.usage << '\n';
        Err().flush();
        return 2;
    } catch (const std::bad_alloc&) {
        return reportError(command, QStringLiteral("out of memory: the input asks for more than this machine has"));
    } catch (const Exception& e) {   // every error of the library: a report or data error
        return reportError(command, e.message());
    } catch (const std::exception& e) {
        return reportError(command, QString::fromUtf8(e.what()));
    }
}
}   // namespace

// Both lists must name options that take a value, since the word after each is skipped. Those in
// single may appear once, those in valued any number of times.
void RefuseRepeatedOptions(const QStringList& args, const QStringList& single, const QStringList& valued)
{
    QStringList seen;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (single.contains(a)) {
            if (seen.contains(a)) throw EUsageError(QStringLiteral("%1 given more than once").arg(a));
            seen << a;
        }
        // Skipping the value keeps it from being counted as an option: in "-o --paper --paper A4"
        // the first --paper is the output's name, so --paper was given once.
        if (single.contains(a) || valued.contains(a)) ++i;
    }
}

void RefuseWritingOverInput(const QString& out, const QStringList& inputs)
{
    // Canonical paths resolve symbolic links and "..", so two spellings of the same file compare
    // equal. An output that does not exist yet cannot be one of the inputs.
    const QString target = QFileInfo(out).canonicalFilePath();   // empty: not there yet
    if (out == QLatin1String("-") || target.isEmpty()) return;
    for (const QString& input : inputs) {
        QString file = input;
        for (const char* kind : {"sqlite:", "csv:", "json:", "xml:"}) {
            // A data source is cut down to its file: "sqlite:/d/x.db?sql=SELECT 1" becomes
            // "/d/x.db". An input without one of these prefixes is compared as a plain path.
            if (input.startsWith(QLatin1String(kind))) file = input.mid(int(qstrlen(kind))).section(QLatin1Char('?'), 0, 0);
        }
        if (!file.isEmpty() && QFileInfo(file).canonicalFilePath() == target) {
            throw EUsageError(
                QStringLiteral("-o %1 is the input '%2': the output would write over it").arg(out, input));
        }
    }
}

void BxrCommandRegistry::Add(BxrCommand command)
{
    // Inserting under a name that is already there replaces the earlier command.
    commands().insert(command.name, std::move(command));
}

const BxrCommand* BxrCommandRegistry::Find(const QString& name)
{
    auto it = commands().constFind(name);
    // The pointer leads into the map itself: it is not the caller's to delete and holds only while
    // the entry stays there.
    return it == commands().constEnd() ? nullptr : &it.value();
}

QList<const BxrCommand*> BxrCommandRegistry::All()
{
    QList<const BxrCommand*> list;
    for (const BxrCommand& c : commands()) {
        list.append(&c);
    }
    return list;
}

QTextStream& Out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& Err()
{
    static QTextStream s(stderr);
    return s;
}

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args.append(QString::fromLocal8Bit(argv[i]));
    }
    // --verbose, anywhere on the line, shows Qt's own messages.
    qtMessages().verbose = args.removeAll(QStringLiteral("--verbose")) > 0;
    qInstallMessageHandler(handleQtMessage);
    // Ctrl+C, kill or a closed terminal: no hidden temporary file is left beside the output.
    RemovePendingFilesOnSignals();
    if (args.isEmpty()) {
        printHelp(Err());
        return 2;
    }
    if (args[0] == "--version" || args[0] == "-V") {
        QCoreApplication app(argc, argv);
        Out() << "bxr " << BxrVersion() << " (libBxr " << BxrVersion() << ", Qt " << qVersion() << ")\n";
        Out().flush();
        return 0;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(Out());
        return 0;
    }
    const BxrCommand* command = BxrCommandRegistry::Find(args[0]);
    if (!command) {
        Err() << "bxr: unknown command '" << EscapeControlChars(args[0]) << "'\n";
        printHelp(Err());
        return 2;
    }
    // The name must be set before makeApp, because the handler prints it when the display turns
    // out to be unusable.
    qtMessages().command = command->name;
    // The application object has to outlive the command, so it is held here until runCommand
    // returns.
    auto app = makeApp(command->app, argc, argv);
    return runCommand(*command, args.mid(1));
}
