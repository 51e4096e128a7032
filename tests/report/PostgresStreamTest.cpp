// A report over a PostgreSQL query whose rows arrive in batches as the walk reaches them: the
// first page is complete before the server has sent the last row, and the pages are those of
// the whole result, in one pass and in two.
#include "ReportTestUtil.h"

#include "PostgresConnection.h"
#include "platform/data/Database.h"
#include "platform/data/SqlDataSet.h"
#include "report/Controls.h"

#include <gtest/gtest.h>

namespace {

using bxr_test::PostgresServer;

// Prints a 1500-row query and notes, when the first page ends, whether rows are still to come. One
// server serves the whole suite: it is started once, registered as connection "pgreport" and held
// in static members. If it cannot start, whyNot keeps the reason and SetUp skips the test instead
// of failing it.
class PostgresReport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new PostgresServer;
        whyNot = bxr_test::StartAsConnection(*server, QStringLiteral("pgreport"));
    }
    static void TearDownTestSuite()
    {
        // The connection is removed while the server is still running, then the server is stopped
        // and freed.
        TDatabase::Remove("pgreport");
        server->Stop();
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (!whyNot.isEmpty()) {
            GTEST_SKIP() << whyNot.toStdString();
        }
    }
    static PostgresServer* server;
    static QString whyNot;
};

PostgresServer* PostgresReport::server = nullptr;
QString PostgresReport::whyNot;

TEST_F(PostgresReport, TheFirstPageIsOutBeforeTheLastRowArrives)
{
    // Query and report are built anew for each mode, so neither run starts with rows the other has
    // fetched.
    for (const bool twoPass : {false, true}) {
        TComponent owner;
        auto* rows = new TSqlQuery(&owner);
        rows->SetName("R");
        rows->SetDatabaseName("pgreport");
        // Small against 1500 rows, so the first page can end with most batches still unread.
        rows->SetFetchRows(40);
        rows->SetSQL("SELECT n FROM generate_series(1, 1500) AS n ORDER BY n");
        rows->Open();
        auto* report = new TBxReport(&owner);
        report->SetAnimatedStatus(false);
        report->SetDataSet(rows);
        report->SetTwoPass(twoPass);
        TBxrBand* detail = report->GetBand(report->GetIndexBand(btDetail));
        auto* n = detail->AddElement<TBxrExpression>();
        n->SetDisplayName("R.n");
        n->SetBounds(10, 0, 100, 18);

        // Zero until the first page ends, then the number of the pass it ended in; later pages no
        // longer change it.
        int firstPageDone = 0;
        bool pendingThen = false;
        QObject::connect(report, &TBxPrintBaseComponent::endPage, [&](int) {
            if (!firstPageDone) {
                firstPageDone = report->PassNumber();
                // Must be read inside the handler: once Prepare returns, all rows have arrived.
                pendingThen = rows->RowsPending();
            }
        });
        report->Prepare();
        EXPECT_EQ(firstPageDone, 1) << "two passes: " << twoPass;
        EXPECT_TRUE(pendingThen) << "two passes: " << twoPass;
        EXPECT_FALSE(rows->RowsPending());
        ASSERT_GT(report->GetNumPages(), 1);
        QStringList numbers;
        for (const QString& t : Flat(PageTexts(report))) {
            bool isNumber = false;
            t.toInt(&isNumber);
            if (isNumber) {
                numbers << t;
            }
        }
        QStringList all;
        for (int i = 1; i <= 1500; ++i) {
            all << QString::number(i);
        }
        // Comparing the whole sequence catches a row lost, doubled or out of order, for instance
        // between rows 40 and 41 where a batch ends.
        EXPECT_EQ(numbers, all) << "two passes: " << twoPass;
    }
}

}   // namespace
