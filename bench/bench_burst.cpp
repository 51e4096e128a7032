// Batch run benchmark: N invoices of ten lines each (the invoice sample's layout), rendered as one
// document and burst into one PDF per invoice (bxr render --split-by), on one thread and on all;
// invoices per second and peak memory, and the burst run's cost against the single document.
// The two runs alternate, round after round, so that a disturbance of a shared machine falls on
// both alike.
//
//     bench_burst [INVOICES]     (default 10000; the figure in the notes used 100000)
#include "BenchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

const char* const cities[] = {"Innsbruck", "Klaipeda", "Leeds", "Budapest", "Zaragoza", "Bergen", "Toulouse", "Cork"};

// The invoice sample's columns, one row per line, sorted by order.
bool WriteLines(const QString& fileName, int invoices)
{
    QFile::remove(fileName);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("burst"));
        db.setDatabaseName(fileName);
        if (!db.open()) return false;
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        q.exec(QStringLiteral("CREATE TABLE lines (order_id INTEGER, order_title TEXT, order_date TEXT, customer TEXT, "
                              "city TEXT, country TEXT, product TEXT, quantity INTEGER, unit_price REAL, "
                              "discount REAL, amount REAL)"));
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO lines VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int o = 1; o <= invoices; ++o) {
            for (int l = 1; l <= 10; ++l) {
                const int qty = (o * 7 + l * 3) % 20 + 1;
                const double price = ((o * 31 + l * 17) % 9000) / 100.0 + 1;
                q.bindValue(0, o);
                q.bindValue(1, QStringLiteral("Order %1").arg(o));
                q.bindValue(2, QStringLiteral("2024-%1-%2").arg(o % 12 + 1, 2, 10, QLatin1Char('0')).arg(o % 28 + 1, 2, 10, QLatin1Char('0')));
                q.bindValue(3, QStringLiteral("Customer %1").arg(o % 997));
                q.bindValue(4, QLatin1String(cities[o % 8]));
                q.bindValue(5, QStringLiteral("Country"));
                q.bindValue(6, QStringLiteral("Product %1").arg((o + l) % 301));
                q.bindValue(7, qty);
                q.bindValue(8, price);
                q.bindValue(9, 0.0);
                q.bindValue(10, qty * price);
                if (!q.exec()) {
                    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                    return false;
                }
            }
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("burst"));
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int invoices = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("lines.db"));
    if (invoices < 1 || !WriteLines(db, invoices)) {
        std::fprintf(stderr, "cannot write the data\n");
        return 1;
    }
    const QString report = QStringLiteral(BXR_INVOICE);
    const QString data = QStringLiteral("Lines=sqlite:%1?sql=SELECT * FROM lines ORDER BY order_id").arg(db);
    const QString cores = QString::number(QThread::idealThreadCount());
    const QString out = dir.filePath(QStringLiteral("out"));
    const int rounds = 3;
    std::printf("%d invoices of 10 lines, invoice sample layout, to PDF (%d rounds, interleaved; the file systems "
                "synced before each run)\n\n",
                invoices, rounds);
    std::printf("| run | --jobs | best s | median s | invoices/s | peak MB | vs one document |\n"
                "|---|---|---|---|---|---|---|\n");
    for (const QString& jobs : {QStringLiteral("1"), cores}) {
        const QList<QStringList> commands = {
            {QStringLiteral(BXR_TOOL), QStringLiteral("render"), report, QStringLiteral("--data"), data,
             QStringLiteral("--jobs"), jobs, QStringLiteral("-o"), dir.filePath(QStringLiteral("single.pdf"))},
            {QStringLiteral(BXR_TOOL), QStringLiteral("render"), report, QStringLiteral("--data"), data,
             QStringLiteral("--jobs"), jobs, QStringLiteral("--split-by"), QStringLiteral("Lines.order_id"),
             QStringLiteral("-o"), out + QStringLiteral("/invoice-{key}.pdf")}};
        // Each run starts with what other programs left unwritten on disk written: the burst's
        // final sync of its file system would wait for it too.
        QList<QList<RunResult>> results(commands.size());
        for (int round = 0; round < rounds; ++round) {
            for (int c = 0; c < commands.size(); ++c) {
                QDir(out).removeRecursively();
                ::sync();
                const RunResult r = Run(commands[c]);
                if (r.status != 0) {
                    std::fprintf(stderr, "a run failed (%d)\n", r.status);
                    return 1;
                }
                results[c].append(r);
            }
        }
        QList<RunResult> best;
        QList<double> median;
        QList<long> peak;
        for (const QList<RunResult>& rs : results) {
            QList<double> times;
            RunResult b = rs.first();
            long p = 0;
            for (const RunResult& r : rs) {
                times.append(r.seconds);
                if (r.seconds < b.seconds) b = r;
                p = std::max(p, r.peakKb);
            }
            std::sort(times.begin(), times.end());
            best.append(b);
            median.append(times[times.size() / 2]);
            peak.append(p);
        }
        const char* names[] = {"one document", "one per invoice"};
        for (int c = 0; c < 2; ++c) {
            std::printf("| %s | %s | %.2f | %.2f | %.0f | %.0f | %.2f |\n", names[c], qPrintable(jobs), best[c].seconds,
                        median[c], invoices / best[c].seconds, peak[c] / 1024.0, best[c].seconds / best[0].seconds);
        }
        std::fflush(stdout);
    }
    return 0;
}
