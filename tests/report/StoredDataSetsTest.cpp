// Data sets stored with a report file: written beside the bands, read back owned by the report,
// file names relative to the report where the file lies below it, never open after loading.
#include "platform/data/CsvDataSet.h"
#include "platform/data/SqlDataSet.h"
#include "report/Report.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

const QString sampleDb = QStringLiteral(BXR_BINARY_DIR "/examples/data/sales.db");

TEST(StoredDataSets, SavedRelativeToTheReportAndReadBackClosedAndOwned)
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("reports/data"));
    const QString db = tmp.filePath(QStringLiteral("reports/data/sales.db"));
    ASSERT_TRUE(QFile::copy(sampleDb, db));
    QFile csv(tmp.filePath(QStringLiteral("elsewhere.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("a;b\n1;2\n");
    csv.close();

    const QString file = tmp.filePath(QStringLiteral("reports/r.bxr"));
    {
        TBxReport report;
        auto* q = new TSqlQuery(&report);
        q->SetName(QStringLiteral("Lines"));
        q->SetDatabaseName(db);
        q->SetSQL(QStringLiteral("SELECT id, name FROM customers ORDER BY id"));
        q->Open();
        auto* c = new TCsvDataSet(&report);
        c->SetName(QStringLiteral("Extra"));
        c->SetFileName(csv.fileName());
        c->SetDelimiter(';');
        report.SetDataSet(q);
        report.SaveReport(file);
        EXPECT_EQ(q->DatabaseName(), QStringLiteral("data/sales.db"));   // still open, same file
        EXPECT_TRUE(q->Active());
        EXPECT_EQ(c->FileName(), QFileInfo(csv.fileName()).absoluteFilePath());
    }
    TComponent owner;
    auto* report = new TBxReport(&owner);
    report->LoadReport(file);
    const TDataSetList stored = report->StoredDataSets();
    ASSERT_EQ(stored.size(), 2);
    auto* q = qobject_cast<TSqlQuery*>(stored[0]);
    ASSERT_TRUE(q);
    EXPECT_EQ(report->DataSet(), q);
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->DatabaseName(), QStringLiteral("data/sales.db"));
    EXPECT_EQ(qobject_cast<TCsvDataSet*>(stored[1])->Delimiter(), QChar(';'));
    report->OpenStoredDataSets();
    EXPECT_EQ(q->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Alpine Outfitters"));
    EXPECT_EQ(stored[1]->RecordCount(), 1);
    report->FillDSList();
    EXPECT_EQ(report->DataSources().size(), 2);

    // Loading again replaces the stored data sets, and a file without any clears them.
    report->LoadReport(file);
    EXPECT_EQ(report->StoredDataSets().size(), 2);
    TBxReport plain;
    const QString bare = tmp.filePath(QStringLiteral("bare.bxr"));
    plain.SaveReport(bare);
    report->LoadReport(bare);
    EXPECT_TRUE(report->StoredDataSets().isEmpty());
    EXPECT_EQ(report->DataSet(), nullptr);
}

}   // namespace
