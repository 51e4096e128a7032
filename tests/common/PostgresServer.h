/*
 * Start creates a new database cluster with initdb in the object's own temporary directory and
 * launches it with pg_ctl on the port found by freeLoopbackPort. These commands and the later stop
 * go through Run, which changes to the postgres user once Start has set m_asUser. A test calls
 * Start first, treats a non-empty result as the reason to give up, and then connects to Port as
 * user bxr.
 */
#pragma once
// A throwaway PostgreSQL server on a free loopback port (as the postgres user when run as root),
// for tests of the SQL datasets and the data-source editor; stopped by Stop or at destruction.

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bxr_test {

inline const QString pgBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

inline int freeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero from the initialisation, which asks the system to pick a free one;
    // getsockname then tells which it was. The result is 0 if either call fails.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    close(fd);
    return port;
}

class PostgresServer {
public:
    // Empty when the server runs; else why it could not be started.
    QString Start()
    {
        if (!QFileInfo(pgBin + "initdb").isExecutable() || !QFileInfo(pgBin + "pg_ctl").isExecutable()) {
            return "PostgreSQL server binaries not found in " + pgBin;
        }
        if (!QSqlDatabase::isDriverAvailable("QPSQL")) {
            return "the QPSQL driver is not installed";
        }
        if (!m_dir.isValid()) {
            return "no temporary directory";
        }
        // PostgreSQL refuses to run as root. The directory must change owner before initdb, which
        // creates the cluster there as the postgres user.
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            if (!pw) {
                return "running as root and there is no postgres user to run the server";
            }
            if (chown(m_dir.path().toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
                return "cannot hand the temporary directory to the postgres user";
            }
            m_asUser = true;
        }
        m_port = freeLoopbackPort();
        QString out;
        // Trust authentication lets tests connect without a password, and the fixed encoding and
        // locale keep sorting the same on every machine.
        if (!Run(pgBin + "initdb", {"-D", DataDir(), "-U", "bxr", "--auth=trust", "-E", "UTF8", "--no-locale"}, out)) {
            return "initdb failed: " + out;
        }
        // The Unix socket goes into the temporary directory too, so the server needs no rights to
        // a system-wide socket folder.
        const QString options = QString("-p %1 -k %2 -c listen_addresses=127.0.0.1").arg(m_port).arg(m_dir.path());
        // With -w the command returns only when the server is ready or 60 seconds have passed,
        // which stays within the 120 seconds Run allows.
        if (!Run(pgBin + "pg_ctl",
                 {"-D", DataDir(), "-o", options, "-l", m_dir.filePath("server.log"), "-w", "-t", "60", "start"},
                 out)) {
            return "pg_ctl start failed: " + out;
        }
        m_running = true;
        return QString();
    }

    void Stop()
    {
        QString out;
        if (m_running) {
            Run(pgBin + "pg_ctl", {"-D", DataDir(), "-m", "fast", "-w", "stop"}, out);
            m_running = false;
        }
    }

    int Port() const { return m_port; }

private:
    QString DataDir() const { return m_dir.filePath("data"); }

    // The output is filled on failure as well, since Start puts it into its error message.
    bool Run(const QString& program, const QStringList& args, QString& output)
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        if (m_asUser) {
            p.start("runuser", QStringList{"-u", "postgres", "--", program} + args);
        } else {
            p.start(program, args);
        }
        const bool finished = p.waitForFinished(120000);
        output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
        return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

public:
    // The body runs before the members are destroyed, so the server has been told to stop while
    // its data directory still exists.
    ~PostgresServer() { Stop(); }

private:
    QTemporaryDir m_dir;
    bool m_asUser = false;
    bool m_running = false;
    int m_port = 0;
};

}   // namespace bxr_test
