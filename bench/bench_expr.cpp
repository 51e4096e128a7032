// GetCalculatedValue calls per second over an in-memory dataset, walking its records again
// and again: a plain product, the same with a format and a running sum, and, for comparison,
// a fresh parser for every call.
//
//     bench_expr [CALLS [plain|sum|fresh]]   (the second argument runs one case only)

#include "expr/ExprParser.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/MemDataSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

using namespace Bxr;

namespace {

// Measures expression evaluation over a small in-memory dataset whose record changes between
// calls. The cases share one dataset and one expression, and each hands CallsPerSecond a closure
// that evaluates the current record. Moving through the records is part of the measured time in
// each case, so it weighs on them alike.
constexpr int Records = 1000;

// Restarts at the first record until the count is reached: 2500 calls over 1000 records make two
// full passes and half a third. The dataset must hold at least one record, or done would not
// advance and the loop would not end.
double CallsPerSecond(TDataSet& ds, long calls, const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    long done = 0;
    while (done < calls) {
        for (ds.First(); !ds.Eof() && done < calls; ds.Next(), ++done) call();
    }
    return double(calls) / (double(timer.nsecsElapsed()) / 1e9);
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long calls = argc > 1 ? std::atol(argv[1]) : 2000000;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const auto run = [&](const char* name) { return only.isEmpty() || only == QLatin1String(name); };
    SetDefaultFormatSettings(TFormatSettings::fromName(QStringLiteral("en_US")));

    TMemDataSet orders;
    orders.SetName(QStringLiteral("Orders"));
    orders.AddFieldDef(QStringLiteral("Qty"), ftInteger);
    orders.AddFieldDef(QStringLiteral("Price"), ftFloat);
    orders.Open();
    // Qty cycles through 1 to 50 and Price through 0.99 to 100.74; record 60 has 11 and 15.99, a
    // product of 175.89.
    for (int i = 0; i < Records; ++i) orders.AppendRecord({i % 50 + 1, 0.25 * (i % 400) + 0.99});
    TDataSetList lists = {&orders};
    const QString expr = QStringLiteral("[Orders.Qty] * [Orders.Price]");

    Variant sink;
    if (run("plain")) {
        const double plain = CallsPerSecond(orders, calls, [&] {
            sink = GetCalculatedValue(&lists, expr, QString(), ctNothing, Variant::null(), Variant::null(), {});
        });
        std::printf("plain product, ctNothing:              %12.0f calls/s (last %s)\n", plain,
                    qPrintable(sink.toString()));
    }

    if (run("sum")) {
        Variant prev = Variant::null(), cur = Variant::null();
        const QString format = QStringLiteral("@N @ND2 @NR0.01 ");
        const double summed = CallsPerSecond(orders, calls, [&] {
            cur = GetCalculatedValue(&lists, expr, format, ctSum, prev, cur, {});
            // Each result is the next call's previous value. Nothing resets it when the walk
            // starts over, so the sum runs on across passes.
            prev = cur;
        });
        std::printf("format text and ctSum:                 %12.0f calls/s (sum %s)\n", summed,
                    qPrintable(cur.toString()));
    }

    if (run("fresh")) {
        // A tenth of the calls, with the rate taken over that smaller count, so the figure
        // compares directly with the others.
        const double fresh = CallsPerSecond(orders, calls / 10, [&] {
            TExprParser parser(&lists, expr, TFilterOptions(), {});
            sink = parser.Evaluate();
        });
        std::printf("fresh parser per call (reference):     %12.0f calls/s\n", fresh);
    }
    return 0;
}
