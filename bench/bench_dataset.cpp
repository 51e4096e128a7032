// Walks a million rows of an SQLite query, reading five fields per row, and prints rows per
// second for opening (reading the rows into the dataset) and for walking, and the peak memory.
//
//     bench_dataset [ROWS]

#include "platform/data/SqlDataSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <cstdio>

using namespace Bxr;

// Fills a temporary SQLite file with generated rows, then opens and walks it through TSqlQuery,
// timing the two steps apart. The table is written over a separate QtSql connection, closed and
// removed before the query opens the file. Memory comes from ru_maxrss, the highest resident size
// so far, in kilobytes on Linux. That figure cannot fall, so samples must be taken before and
// after Open, and their difference is the growth charged to the rows.
static long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The inner block destroys db and q before removeDatabase, which would otherwise warn that the
// connection is still in use.
static bool buildTable(const QString& file, int rows)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("build"));
        db.setDatabaseName(file);
        QSqlQuery q(db);
        // The chain stops at the first step that fails. The recursive query numbers the rows in
        // one statement; row 7 becomes 'Customer 7', 0.07, 2020-01-08 and, since 7 % 4 is 3, a
        // NULL region.
        ok = db.open() &&
            q.exec(QStringLiteral("CREATE TABLE sales(id INTEGER, customer VARCHAR(30), amount CURRENCY,"
                                  " day DATE, ratio DOUBLE, region VARCHAR(10))")) &&
            q.exec(QStringLiteral(
                       "INSERT INTO sales WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
                       " SELECT x, 'Customer ' || (x % 5000), (x % 100000) / 100.0,"
                       " date('2020-01-01', '+' || (x % 1500) || ' days'), (x % 997) / 997.0,"
                       " CASE x % 4 WHEN 0 THEN 'North' WHEN 1 THEN 'South' WHEN 2 THEN 'East' ELSE NULL END FROM n")
                       .arg(rows));
        if (!ok) {
            std::fprintf(stderr, "building the table failed: %s\n", qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("build"));
    return ok;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0, which the check below turns into exit code 1.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    if (rows <= 0 || !buildTable(file, rows)) {
        return 1;
    }
    // Taken after the build, so the memory used for building counts as baseline, not as rows.
    const long kbBefore = peakKb();

    TSqlQuery q;
    q.SetDatabaseName(file);
    q.SetSQL(QStringLiteral("SELECT id, customer, amount, day, ratio, region FROM sales"));
    QElapsedTimer timer;
    timer.start();
    q.Open();
    const double openSec = timer.nsecsElapsed() / 1e9;
    const long kbOpen = peakKb();

    // The fields are looked up once, before the clock restarts, so the walk excludes finding them
    // by name; ratio is selected but not read.
    TField* id = q.FieldByName(QStringLiteral("id"));
    TField* customer = q.FieldByName(QStringLiteral("customer"));
    TField* amount = q.FieldByName(QStringLiteral("amount"));
    TField* day = q.FieldByName(QStringLiteral("day"));
    TField* region = q.FieldByName(QStringLiteral("region"));
    timer.restart();
    qint64 sum = 0;
    qsizetype chars = 0;
    int walked = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        sum += id->Value().toInt64() + amount->Value().toCurrency().scaled + qint64(day->Value().toDateTime());
        chars += customer->Value().rawString().size() + region->AsString().size();
        ++walked;
    }
    const double walkSec = timer.nsecsElapsed() / 1e9;

    std::printf("rows            %d (checksum %lld, %lld chars)\n", walked, static_cast<long long>(sum),
                static_cast<long long>(chars));
    std::printf("open (read in)  %.3f s  %.0f rows/s\n", openSec, walked / openSec);
    std::printf("walk (5 fields) %.3f s  %.0f rows/s\n", walkSec, walked / walkSec);
    std::printf("open + walk     %.0f rows/s\n", walked / (openSec + walkSec));
    std::printf("peak memory     %ld MiB (%ld MiB before opening, %ld MiB for the rows)\n", kbOpen / 1024,
                kbBefore / 1024, (kbOpen - kbBefore) / 1024);
    return walked == rows ? 0 : 1;
}
