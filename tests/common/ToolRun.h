#pragma once
// Running a program as a user runs it: its exit status and what it wrote. The bxr tool is a
// build dependency of every test program that runs it (bxr_add_test(... RUNS_TOOL ...)),
// so such a test never finds it missing.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

struct ToolRun {
    int status = -1;   // -1: did not start, crashed or timed out
    QString out;
    QString err;
};

inline ToolRun RunTool(const QString& program, const QStringList& args,
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 60000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline bool HasTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

#ifdef BXR_TOOL
inline ToolRun RunBxr(const QStringList& args,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    return RunTool(QStringLiteral(BXR_TOOL), args, env);
}
#endif
