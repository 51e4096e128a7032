// Reports prepared and exported at the same time in several threads, each report in one thread
// at a time, give byte for byte the files that one render after another gives.
#include "TestPaths.h"
#include "output/ExportFilters.h"
#include "report/Report.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

using namespace Bxr;

namespace {

const QStringList samples = {"invoice", "labels", "products", "sample", "wide"};

struct Output {
    QByteArray pdf;
    QByteArray text;
    QString error;
};

QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What differs between two runs of the same render: the creation time and the tags of the font
// subsets (a per-process count of Qt's).
QByteArray normalisedPdf(QByteArray pdf)
{
    static const QRegularExpression date(QStringLiteral("/(CreationDate|ModDate) \\(D:[0-9Z+'-]*\\)"));
    static const QRegularExpression tag(QStringLiteral("/[A-Z]{6}\\+"));
    QString latin = QString::fromLatin1(pdf);
    latin.replace(date, QStringLiteral("/\\1 (D:)"));
    latin.replace(tag, QStringLiteral("/XXXXXX+"));
    return latin.toLatin1();
}

// One sample prepared and exported from scratch, as a host's worker thread does it.
Output render(const QString& sample, const QString& dir)
{
    Output out;
    try {
        TComponent owner;
        auto* report = new TBxReport(&owner);
        report->LoadReport(binaryPath("examples/reports/" + sample + ".bxr"));
        if (!report->DataSet()) report->SetDataSet(report->StoredDataSets().value(0));
        report->Prepare();
        QStringList pages;
        for (int p = 1; p <= report->GetNumPages(); ++p) pages << QString::number(p);
        const QString pdf = dir + "/" + sample + ".pdf", text = dir + "/" + sample + ".txt";
        ExportTo(report, pdf, false, pages, &TBxrExportToPDF::staticMetaObject);
        ExportTo(report, text, false, pages, &TBxrExportToText::staticMetaObject);
        out.pdf = normalisedPdf(readAll(pdf));
        out.text = readAll(text);
        if (out.pdf.isEmpty() || out.text.isEmpty()) out.error = "no output for " + sample;
    } catch (const std::exception& e) {
        out.error = sample + ": " + QString::fromUtf8(e.what());
    }
    return out;
}

}   // namespace

TEST(Threads, ReportsRenderedInParallelMatchSequentialRenders)
{
    QTemporaryDir tmp;
    const int threads = qMax(4, int(std::thread::hardware_concurrency() / 2));
    const int rounds = 3;
    std::vector<std::vector<Output>> results{size_t(threads)};
    std::vector<std::thread> workers;
    std::atomic<int> started{0};
    for (int t = 0; t < threads; ++t) {
        const QString dir = tmp.filePath(QString::number(t));
        QDir(tmp.path()).mkpath(QString::number(t));
        workers.emplace_back([&, t, dir] {
            ++started;
            while (started.load() < threads) std::this_thread::yield();   // all at once
            for (int r = 0; r < rounds; ++r) {
                // Each thread walks the samples from its own place, so that different reports meet.
                const int s = (t + r) % int(samples.size());
                results[size_t(t)].push_back(render(samples[s], dir));
            }
        });
    }
    for (std::thread& w : workers) w.join();
    // The sequential renders after the parallel ones: the threads start on cold caches.
    std::vector<Output> reference;
    for (const QString& s : samples) {
        QDir(tmp.path()).mkpath("seq");
        reference.push_back(render(s, tmp.filePath("seq")));
        ASSERT_TRUE(reference.back().error.isEmpty()) << reference.back().error.toStdString();
    }
    for (int t = 0; t < threads; ++t) {
        for (int r = 0; r < rounds; ++r) {
            const int s = (t + r) % int(samples.size());
            const Output& got = results[size_t(t)][size_t(r)];
            const Output& want = reference[size_t(s)];
            SCOPED_TRACE(QStringLiteral("thread %1, render %2: %3").arg(t).arg(r).arg(samples[s]).toStdString());
            ASSERT_TRUE(got.error.isEmpty()) << got.error.toStdString();
            EXPECT_TRUE(got.pdf == want.pdf) << "the PDF differs";
            EXPECT_TRUE(got.text == want.text) << "the text differs";
        }
    }
}
