// bxr: renders, prints, exports, inspects and evaluates reports from the command line.
#include "Command.h"

#include "platform/core/Exception.h"
#include "platform/core/Version.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <unistd.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMap>
#include <memory>

namespace {
QMap<QString, BxrCommand>& commands()
{
    static QMap<QString, BxrCommand> all;
    return all;
}

void printHelp(QTextStream& s)
{
    s << "Usage: bxr COMMAND [ARGS...]\n\nCommands:\n";
    for (const BxrCommand* c : BxrCommandRegistry::All()) {
        if (!c->hidden) {
            if (c->usage.size() <= 38) {
                s << "  " << c->usage.leftJustified(38) << "  " << c->summary << '\n';
            } else {
                s << "  " << c->usage << "\n  " << QString(40, ' ') << c->summary << '\n';
            }
        }
    }
    s << "\nbxr COMMAND --help shows the usage of one command; bxr --version the versions.\n";
    s.flush();
}

std::unique_ptr<QCoreApplication> makeApp(BxrAppKind kind, int& argc, char** argv)
{
    if (kind == BxrAppKind::Core) {
        return std::make_unique<QCoreApplication>(argc, argv);
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");   // headless use: no display needed
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Batch runs (cron, CI) often have no session; give Qt a private runtime folder so that
        // it does not warn on every command.
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/bxr-runtime-" + QByteArray::number(getuid());
        if (QDir().mkpath(QString::fromLocal8Bit(dir))) {
            QFile::setPermissions(QString::fromLocal8Bit(dir), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                   | QFileDevice::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", dir);
        }
    }
    if (kind == BxrAppKind::Gui) {
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QApplication>(argc, argv);
}

int reportError(const BxrCommand& command, const QString& message)
{
    Out().flush();
    Err() << "bxr " << command.name << ": " << message << '\n';
    Err().flush();
    return 1;
}

int runCommand(const BxrCommand& command, const QStringList& args)
{
    if (args.contains("--help") || args.contains("-h")) {
        Out() << "Usage: bxr " << command.usage << '\n' << command.summary << '\n';
        if (!command.details.isEmpty())
            Out() << '\n' << command.details << '\n';
        if (command.usage.contains(QLatin1String("SOURCE")))
            Out() << '\n' << DataSourceHelp();
        Out().flush();
        return 0;
    }
    try {
        return command.run(args);
    } catch (const EUsageError& e) {
        Err() << "bxr " << command.name << ": " << e.what() << "\nUsage: bxr " << command.usage << '\n';
        Err().flush();
        return 2;
    } catch (const Exception& e) {   // every error of the library: a report or data error
        return reportError(command, e.message());
    } catch (const std::exception& e) {
        return reportError(command, QString::fromUtf8(e.what()));
    }
}
}  // namespace

void BxrCommandRegistry::Add(BxrCommand command) { commands().insert(command.name, std::move(command)); }

const BxrCommand* BxrCommandRegistry::Find(const QString& name)
{
    auto it = commands().constFind(name);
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
        Err() << "bxr: unknown command '" << args[0] << "'\n";
        printHelp(Err());
        return 2;
    }
    auto app = makeApp(command->app, argc, argv);
    return runCommand(*command, args.mid(1));
}
