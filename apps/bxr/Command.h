#pragma once
// The command registry of the bxr tool. A command lives in its own file and registers itself:
//
//     static BxrCommandRegistrar reg({"dump", "dump REPORT.bxr", "the component tree as text",
//                                     BxrAppKind::Core, false, &runDump});
//
// run() gets the arguments after the command name and returns the exit status: 0 success,
// 1 report or data error. It throws EUsageError for bad arguments (status 2, usage shown) and
// may throw any std::exception for a data error (status 1, message on stderr).

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <stdexcept>

// The Qt application object a command needs. Gui and WidgetsHeadless commands always run on
// the offscreen platform (a stale DISPLAY cannot stop them); Widgets commands open windows and
// fail with one line when there is no usable display.
enum class BxrAppKind { Core, Gui, Widgets, WidgetsHeadless };

struct BxrCommand {
    BxrCommand(QString name, QString usage, QString summary, BxrAppKind app, bool hidden,
               std::function<int(const QStringList& args)> run, QString details = QString())
        : name(std::move(name)), usage(std::move(usage)), summary(std::move(summary)), app(app), hidden(hidden),
          run(std::move(run)), details(std::move(details))
    {}
    QString name;
    QString usage;   // the synopsis, e.g. "dump REPORT.bxr"
    QString summary;   // one line for --help
    BxrAppKind app = BxrAppKind::Core;
    bool hidden = false;   // build helpers are not listed by --help
    std::function<int(const QStringList& args)> run;
    QString details;   // more for `bxr COMMAND --help`: options explained, examples
};

// What `--help` of every command that reads data tells about SOURCE.
QString DataSourceHelp();

class EUsageError : public std::runtime_error {
public:
    explicit EUsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Refuses a second use of an option that takes one value (`-o a.pdf -o b.pdf`): a silent
// last-wins would write where the user did not look. Single: those options; Valued: the
// options (repeatable or not) whose next argument is their value, so that a value is never
// taken for an option. EUsageError naming the option.
void RefuseRepeatedOptions(const QStringList& args, const QStringList& single, const QStringList& valued);

// Refuses an output file that is one of the inputs (`bxr text notes.txt -o notes.txt`, a CSV
// export over the CSV it read): writing it would destroy what was read. Inputs are file names
// or data sources (csv:FILE?..., sqlite:FILE?...); EUsageError naming both.
void RefuseWritingOverInput(const QString& out, const QStringList& inputs);

class BxrCommandRegistry {
public:
    static void Add(BxrCommand command);
    static const BxrCommand* Find(const QString& name);
    static QList<const BxrCommand*> All();   // sorted by name
};

struct BxrCommandRegistrar {
    explicit BxrCommandRegistrar(BxrCommand command) { BxrCommandRegistry::Add(std::move(command)); }
};

// Output streams of the tool, UTF-8.
QTextStream& Out();
QTextStream& Err();
