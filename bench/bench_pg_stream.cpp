// Streaming from PostgreSQL: ROWS rows of a private server's table rendered one pass, as a plain
// detail report, to text; time and peak memory of `bxr render` (the query comes through a
// server-side cursor in batches; the rows spill to a file beyond what memory keeps). Then the
// same report prepared in this process: the time until its first page is complete (the rows
// arrive as the walk reaches them) against the time of the whole.
//
//     bench_pg_stream [ROWS]     (default 1000000; the figure in the notes used 10000000)
#include "BenchRun.h"
#include "PostgresServer.h"
#include "platform/data/Database.h"
#include "platform/data/SqlDataSet.h"
#include "report/Controls.h"
#include "report/Report.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    // The report lays its texts out with fonts: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
    bxr_test::PostgresServer server;
    const QString whyNot = server.Start();
    if (!whyNot.isEmpty()) {
        std::fprintf(stderr, "no PostgreSQL server: %s\n", qPrintable(whyNot));
        return 1;
    }
    const QString made = server.Exec({QStringLiteral("CREATE TABLE rows AS SELECT n AS id, 'Customer ' || (n % 9973) AS "
                                                     "name, (n * 37 % 500) + 1 AS quantity, (n * 7307 % 1000000) / "
                                                     "100.0 AS amount FROM generate_series(1::bigint, %1) AS n")
                                          .arg(rows),
                                      // ordered by its key, as a report's rows usually are: the
                                      // server sends the first rows without sorting them all first
                                      QStringLiteral("ALTER TABLE rows ADD PRIMARY KEY (id)")});
    if (!made.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(made));
        return 1;
    }
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("config/BxSoft")));
    QFile conf(dir.filePath(QStringLiteral("config/BxSoft/BxReport.conf")));
    conf.open(QIODevice::WriteOnly);
    conf.write(QStringLiteral("[Databases]\nbench\\Driver=QPSQL\nbench\\Host=127.0.0.1\nbench\\Port=%1\n"
                              "bench\\Database=postgres\nbench\\User=bxr\n")
                   .arg(server.Port())
                   .toUtf8());
    conf.close();
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QFile report(dir.filePath(QStringLiteral("rows.txt")));
    report.open(QIODevice::WriteOnly);
    QByteArray text = "object Rows: TBxReport\n  DataSet = R\n  TwoPass = False\n  object TBxrBand\n    Height = 18\n"
                      "    BandType = btDetail\n";
    int left = 0;
    for (const char* f : {"id", "name", "quantity", "amount"}) {
        text += QStringLiteral("    object TBxrExpression\n      Left = %1\n      Top = 0\n      Width = 150\n      Height = "
                               "16\n      DisplayName = 'R.%2'\n    end\n")
                    .arg(left)
                    .arg(QLatin1String(f))
                    .toUtf8();
        left += 160;
    }
    text += "  end\nend\n";
    report.write(text);
    report.close();
    const QString source = QStringLiteral("R=db:bench?sql=SELECT * FROM rows ORDER BY id");
    std::printf("%lld rows from PostgreSQL (server-side cursor), one pass, to text and to PDF\n\n", rows);
    std::printf("| format | seconds | rows/s | peak MB |\n|---|---|---|---|\n");
    for (const char* format : {"txt", "pdf"}) {
        const RunResult r = Run({QStringLiteral(BXR_TOOL), QStringLiteral("render"), report.fileName(),
                                 QStringLiteral("--data"), source, QStringLiteral("-o"),
                                 dir.filePath(QStringLiteral("out.") + QLatin1String(format))});
        if (r.status != 0) {
            std::fprintf(stderr, "bxr render failed (%d)\n", r.status);
            return 1;
        }
        std::printf("| %s | %.1f | %.0f | %.0f |\n", format, r.seconds, rows / r.seconds, r.peakKb / 1024.0);
        std::fflush(stdout);
    }

    Bxr::TDatabaseParams p;
    p.Driver = QStringLiteral("QPSQL");
    p.Host = QStringLiteral("127.0.0.1");
    p.Port = server.Port();
    p.DatabaseName = QStringLiteral("postgres");
    p.UserName = QStringLiteral("bxr");
    Bxr::TDatabase::Define(QStringLiteral("bench"), p);
    // The rows as the walk reaches them, and all of them read at Open first (as before the data
    // set streamed: RecordCount reads the rest).
    std::printf("\nThe same report prepared in this process: from Open to the first complete page and to the last\n\n");
    std::printf("| rows read | first page s | whole s | pages |\n|---|---|---|---|\n");
    for (const bool allFirst : {false, true}) {
        double firstPage = -1;
        double whole = 0;
        int pages = 0;
        Bxr::TComponent owner;
        auto* data = new Bxr::TSqlQuery(&owner);
        data->SetName(QStringLiteral("R"));
        data->SetDatabaseName(QStringLiteral("bench"));
        data->SetSQL(QStringLiteral("SELECT * FROM rows ORDER BY id"));
        auto* report = new Bxr::TBxReport(&owner);
        report->SetAnimatedStatus(false);
        report->SetDataSet(data);
        Bxr::TBxrBand* detail = report->GetBand(report->GetIndexBand(Bxr::btDetail));
        detail->SetHeight(18);   // as in the report file above
        int left = 0;
        for (const char* f : {"id", "name", "quantity", "amount"}) {
            auto* e = detail->AddElement<Bxr::TBxrExpression>();
            e->SetDisplayName(QStringLiteral("R.") + QLatin1String(f));
            e->SetBounds(left, 0, 150, 16);
            left += 160;
        }
        QElapsedTimer clock;
        QObject::connect(report, &Bxr::TBxPrintBaseComponent::endPage, [&](int) {
            if (firstPage < 0) {
                firstPage = clock.nsecsElapsed() / 1e9;
            }
        });
        clock.start();
        try {
            data->Open();
            if (allFirst) {
                data->RecordCount();
            }
            report->Prepare();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "preparing in this process failed: %s\n", e.what());
            return 1;
        }
        whole = clock.nsecsElapsed() / 1e9;
        pages = report->GetNumPages();
        std::printf("| %s | %.3f | %.1f | %d |\n", allFirst ? "all at Open" : "as the walk reaches them", firstPage,
                    whole, pages);
        std::fflush(stdout);
    }
    return 0;
}
