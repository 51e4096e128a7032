#pragma once
// A throwaway PostgreSQL server on a free loopback port (as the postgres user when run as root:
// initdb refuses root), for tests of the SQL datasets, the data sources and the data-source
// editor; stopped by Stop or at destruction. Start says why not where the server binaries or
// the QPSQL driver are missing, and the test skips with that. Exec sets up the test's tables
// (the library's own connections are read-only).

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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
        if (!Run(pgBin + "initdb", {"-D", DataDir(), "-U", "bxr", "--auth=trust", "-E", "UTF8", "--no-locale"}, out)) {
            return "initdb failed: " + out;
        }
        // Every statement goes to the log, so that tests can see what the library sent.
        const QString options = QString("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c log_statement=all")
                                    .arg(m_port)
                                    .arg(m_dir.path());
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

    // The server's log so far.
    QString Log() const
    {
        QFile f(m_dir.filePath("server.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Runs statements that set up the test's data as the server's superuser, on a connection of
    // its own (the library's connections are read-only); empty, or the first error.
    QString Exec(const QStringList& statements, const QString& database = QStringLiteral("postgres"))
    {
        const QString name = QStringLiteral("bxr-test-admin-%1").arg(m_port);
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                           : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(m_port);
            db.setDatabaseName(database);
            db.setUserName(QStringLiteral("bxr"));
            if (!db.isOpen() && !db.open()) {
                error = db.lastError().text();
            }
            QSqlQuery q(db);
            for (const QString& sql : statements) {
                if (error.isEmpty() && !q.exec(sql)) {
                    error = sql + QStringLiteral(": ") + q.lastError().text();
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return error;
    }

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
