#pragma once
// A private CUPS spooler for printing tests: cupsd runs as root in a temporary folder and
// listens on its own unix socket; CUPS_SERVER points the process at it. Start it before
// anything in the process asks CUPS (libcups keeps the server it first saw).
//
// cups-pdf reads its configuration only from /etc/cups, so its output goes where the system
// configuration puts the submitting user's files (Out, usually ${HOME}/PDF); WaitForPdf finds
// a job's file there by a token in the job title and the caller removes it.

#include "platform/printer/Printer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace Bxr;

class CupsFixture {
public:
    static constexpr const char* kCupsd = "/usr/sbin/cupsd";
    static constexpr const char* kBackend = "/usr/lib/cups/backend/cups-pdf";
    static constexpr const char* kPdfConfig = "/etc/cups/cups-pdf.conf";

    ~CupsFixture() { Stop(); }

    // False, with SkipReason(), when this machine cannot run a private spooler.
    bool Start()
    {
        if (geteuid() != 0) return Fail(QStringLiteral("a private cupsd needs root"));
        for (const char* tool : {kCupsd, kBackend, kPdfConfig})
            if (!QFileInfo::exists(QLatin1String(tool)))
                return Fail(QStringLiteral("%1 is not installed").arg(QLatin1String(tool)));
        for (const char* tool : {"lpadmin", "lpstat"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return Fail(QStringLiteral("%1 is not installed").arg(QLatin1String(tool)));
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/bxr-cups-XXXXXX"));
        if (!m_dir->isValid()) return Fail(QStringLiteral("no temporary folder"));
        // The filters run as the lp user and must reach the spool folders.
        QFile::setPermissions(m_dir->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char* sub : {"spool", "cache", "state", "log", "tmp"})
            QDir(m_dir->path()).mkpath(QLatin1String(sub));
        QFile::setPermissions(Path("tmp"), QFileDevice::Permissions(0x7777));
        WriteConfig();
        m_cupsd = std::make_unique<QProcess>();
        m_cupsd->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_cupsd->start(QLatin1String(kCupsd),
                       {QStringLiteral("-f"), QStringLiteral("-c"), Path("cupsd.conf"), QStringLiteral("-s"),
                        Path("cups-files.conf")});
        if (!m_cupsd->waitForStarted(5000)) return Fail(QStringLiteral("cupsd did not start"));
        qputenv("CUPS_SERVER", QFile::encodeName(SocketPath()));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 15000) {
            if (QFileInfo::exists(SocketPath()) && Run("lpstat", {"-r"}).contains("is running")) return true;
            if (m_cupsd->state() == QProcess::NotRunning) break;
            QThread::msleep(100);
        }
        Stop();
        return Fail(QStringLiteral("cupsd did not come up; see its log"));
    }

    void Stop()
    {
        if (m_cupsd && m_cupsd->state() != QProcess::NotRunning) {
            m_cupsd->terminate();
            if (!m_cupsd->waitForFinished(10000)) {
                m_cupsd->kill();
                m_cupsd->waitForFinished(5000);
            }
        }
        m_cupsd.reset();
        m_dir.reset();
    }

    QString SkipReason() const { return m_reason; }
    QString SocketPath() const { return Path("cups.sock"); }

    static QString PdfDriver() { return QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"); }

    // A cups-pdf queue, enabled and accepting jobs, with the cups-pdf driver or the PPD file
    // given. Empty on success, else lpadmin's message.
    // Starts the spooler and adds the default cups-pdf queue name; empty when ready, else the
    // reason to skip.
    QString StartWithPdfQueue(const QString& name)
    {
        if (!Start()) {
            return SkipReason();
        }
        const QString error = AddPdfQueue(name, true);
        return error.isEmpty() ? QString() : QStringLiteral("cannot add the cups-pdf queue: ") + error;
    }

    QString AddPdfQueue(const QString& name, bool makeDefault = false, QString ppd = QString())
    {
        if (ppd.isEmpty()) ppd = PdfDriver();
        QStringList args{"-p", name, "-E", "-v", "cups-pdf:/"};
        if (QFileInfo::exists(ppd))
            args << "-P" << ppd;
        else
            args << "-m"
                 << "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd";
        QString error;
        Run("lpadmin", args, &error);
        if (makeDefault) Run("lpadmin", {"-d", name}, &error);
        return Run("lpstat", {"-p", name}).contains(name) ? QString() : error;
    }

    // Where cups-pdf puts the files of the current user.
    static QString PdfOutputDir()
    {
        QString out = QStringLiteral("${HOME}/PDF");
        QFile conf{QString::fromLatin1(kPdfConfig)};
        if (conf.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromUtf8(conf.readAll()).split('\n')) {
                const auto m = QRegularExpression(QStringLiteral("^\\s*Out\\s+(\\S.*)$")).match(line);
                if (m.hasMatch()) out = m.captured(1).trimmed();
            }
        const passwd* pw = getpwuid(geteuid());
        out.replace(QLatin1String("${HOME}"), pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath());
        out.replace(QLatin1String("${USER}"), pw ? QString::fromLocal8Bit(pw->pw_name) : QString());
        return out;
    }

    // Waits (at most timeoutMs) until the job has left the queue and its PDF, named after a
    // title containing token, is complete. Empty when it does not appear in time.
    QString WaitForPdf(int jobId, const QString& token, int timeoutMs = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            const bool pending = Run("lpstat", {"-W", "not-completed", "-o"})
                                     .contains(QRegularExpression(QStringLiteral("-%1\\b").arg(jobId)));
            if (!pending) {
                const QFileInfoList files = QDir(PdfOutputDir()).entryInfoList({"*.pdf"}, QDir::Files);
                for (const QFileInfo& f : files)
                    if (f.fileName().contains(token) && Complete(f.filePath())) return f.filePath();
            }
            QThread::msleep(200);
        }
        return QString();
    }

    // The end of cupsd's log, for messages when a job went wrong.
    QString LogTail(int lines = 30) const
    {
        QFile log(Path("log/error_log"));
        if (!log.open(QIODevice::ReadOnly)) return QString();
        const QStringList all = QString::fromUtf8(log.readAll()).split('\n');
        return all.mid(qMax(0, int(all.size()) - lines)).join('\n');
    }

    static QString Run(const char* tool, const QStringList& args, QString* error = nullptr)
    {
        QProcess p;
        p.start(QLatin1String(tool), args);
        if (!p.waitForFinished(15000)) {
            p.kill();
            p.waitForFinished();
        }
        if (error) *error += QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    QString Path(const char* rel) const { return m_dir ? m_dir->filePath(QLatin1String(rel)) : QString(); }

    bool Fail(const QString& reason)
    {
        m_reason = reason;
        return false;
    }

    static bool Complete(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly) || f.size() < 16) return false;
        f.seek(f.size() - 16);
        return f.read(16).contains("%%EOF");
    }

    void WriteConfig() const
    {
        Write("cupsd.conf",
              QStringLiteral("Listen %1\n"
                             "LogLevel debug\n"
                             "WebInterface No\n"
                             "Browsing Off\n"
                             "DefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(SocketPath()));
        Write("cups-files.conf",
              QStringLiteral("ServerRoot %1\n"
                             "RequestRoot %1/spool\n"
                             "CacheDir %1/cache\n"
                             "StateDir %1/state\n"
                             "TempDir %1/tmp\n"
                             "ErrorLog %1/log/error_log\n"
                             "AccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\n"
                             "ServerBin /usr/lib/cups\n"
                             "DataDir /usr/share/cups\n"
                             "SystemGroup root\n"
                             "Sandboxing Relaxed\n"
                             "FileDevice No\n")
                  .arg(m_dir->path()));
    }

    void Write(const char* rel, const QString& text) const
    {
        QFile f(Path(rel));
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_cupsd;
    QString m_reason;
};

// The GoogleTest base of a CUPS suite: one private spooler for the suite with the cups-pdf
// queue Queue (the default queue). Every test of the suite skips, saying why, where this machine
// cannot run a spooler or lacks poppler-utils (the tests read the printed PDF).
template <const QString& Queue>
class CupsSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cups = new CupsFixture;
        const bool poppler = !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
            !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
            !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
        skip = poppler ? cups->StartWithPdfQueue(Queue) : QStringLiteral("poppler-utils is not installed");
    }
    static void TearDownTestSuite()
    {
        delete cups;
        cups = nullptr;
    }
    void SetUp() override
    {
        if (!skip.isEmpty()) GTEST_SKIP() << "no private CUPS spooler: " << skip.toStdString();
        Printer()->Refresh();
    }

    static inline CupsFixture* cups = nullptr;
    static inline QString skip;
};
