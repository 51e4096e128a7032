#pragma once
// Running a program to its end from a benchmark: wall time, exit status and its peak memory.
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

struct RunResult {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

inline RunResult Run(const QStringList& args, bool quiet = true)
{
    std::vector<QByteArray> bytes;
    for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    RunResult r;
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return r;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.seconds = t.nsecsElapsed() / 1e9;
    r.peakKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

// Runs Runs times; the fastest run (the least disturbed on a shared machine) and the slowest.
struct RunSpread {
    RunResult best;
    double slowest = 0;
};

inline RunSpread Repeat(const QStringList& args, int runs)
{
    RunSpread s;
    for (int i = 0; i < runs; ++i) {
        const RunResult r = Run(args);
        if (r.status != 0) {
            s.best = r;
            return s;
        }
        if (i == 0 || r.seconds < s.best.seconds) s.best = r;
        s.slowest = qMax(s.slowest, r.seconds);
    }
    return s;
}

inline RunResult Best(const QStringList& args, int runs)
{
    return Repeat(args, runs).best;
}

// Every command once a round, round after round: a disturbance of the shared machine falls on
// all of them alike. Per command: the fastest run, the median and slowest times, and the
// highest peak memory of its runs. A failed run stops its command's further rounds.
struct RunStats {
    RunResult best;
    double median = 0;
    double slowest = 0;
    long peakKb = 0;
    bool failed = false;
};

inline QList<RunStats> Interleave(const QList<QStringList>& Commands, int Rounds)
{
    QList<RunStats> stats(Commands.size());
    QList<QList<double>> times(Commands.size());
    for (int round = 0; round < Rounds; ++round) {
        for (int c = 0; c < Commands.size(); ++c) {
            if (stats[c].failed) continue;
            const RunResult r = Run(Commands[c]);
            if (r.status != 0) {
                stats[c].failed = true;
                stats[c].best = r;
                continue;
            }
            if (times[c].isEmpty() || r.seconds < stats[c].best.seconds) stats[c].best = r;
            times[c].append(r.seconds);
            stats[c].peakKb = std::max(stats[c].peakKb, r.peakKb);
        }
    }
    for (int c = 0; c < Commands.size(); ++c) {
        QList<double>& t = times[c];
        if (t.isEmpty()) continue;
        std::sort(t.begin(), t.end());
        const qsizetype n = t.size();
        stats[c].median = n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
        stats[c].slowest = t.last();
    }
    return stats;
}

// The machine's load averages (1, 5 and 15 minutes), for the figures' context.
inline void PrintLoad(const char* When)
{
    QFile f(QStringLiteral("/proc/loadavg"));
    const QByteArray load = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("unknown");
    std::printf("load average %s: %s\n", When, load.constData());
    std::fflush(stdout);
}
