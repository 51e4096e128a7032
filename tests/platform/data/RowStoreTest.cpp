// The row store beyond its cache: chunks written to the spill file and read back in any
// order, changed while spilled (values, column types, new columns), rows removed and cleared,
// memory bounded, and a failing spill file reported.

#include "DataFixtures.h"

#include "platform/data/RowStore.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Bxr;

namespace {

// Every storage kind and type family, Nulls and empty texts, and binary bytes.
enum { cId, cBig, cFlag, cAmount, cRatio, cDay, cName, cMemo, cPic, cColumns };

QString expected(int c, int row)
{
    switch (c) {
    case cId: return QString::number(row);
    case cBig: return QString::number(qint64(row) * 3000000000LL);
    case cFlag: return QString::number(row % 3 == 0 ? 1 : 0);
    case cAmount: return QString::number(qint64(row) * 125);
    case cRatio: return QString::number(row / 7.0, 'g', 17);
    case cDay: return QString::number(40000 + row / 1440.0, 'g', 17);
    case cName: return row % 5 == 0 ? QStringLiteral("-") : QStringLiteral("t:Customer %1").arg(row);
    case cMemo: return QStringLiteral("t:") + QString(row % 50, QChar(u'a' + row % 26));
    case cPic:
        return QStringLiteral("b:") + QString::fromLatin1((QByteArray::number(row) + '\0' + char(row % 256)).toHex());
    }
    return {};
}

// A cell as text, through the reads the datasets use.
QString read(const TRowStore& store, int c, int row)
{
    if (store.IsNull(c, row)) {
        return QStringLiteral("-");
    }
    const Variant v = store.Value(c, row);
    switch (store.ColumnStorage(c)) {
    case TRowStore::stInteger:
        return QString::number(store.ColumnType(c) == ftCurrency ? v.toCurrency().scaled : v.toInt64());
    case TRowStore::stDouble:
        return QString::number(store.ColumnType(c) == ftFloat ? v.toDouble() : v.toDateTime(), 'g', 17);
    case TRowStore::stText: return QStringLiteral("t:") + v.toString();
    case TRowStore::stBytes: return QStringLiteral("b:") + QString::fromLatin1(store.Bytes(c, row).toHex());
    }
    return {};
}

void addColumns(TRowStore& store)
{
    store.AddColumn("id", ftInteger);
    store.AddColumn("big", ftLargeint);
    store.AddColumn("flag", ftBoolean);
    store.AddColumn("amount", ftCurrency);
    store.AddColumn("ratio", ftFloat);
    store.AddColumn("day", ftDateTime);
    store.AddColumn("name", ftString, 30);
    store.AddColumn("memo", ftMemo);
    store.AddColumn("pic", ftBlob);
}

// Appends in reverse column order, as readers may, with the typed calls and AppendValue.
void appendRow(TRowStore& store, int row)
{
    store.AppendBytes(cPic, QByteArray::number(row) + '\0' + char(row % 256));
    store.AppendText(cMemo, QString(row % 50, QChar(u'a' + row % 26)));
    if (row % 5 == 0) {
        store.AppendNull(cName);
    } else {
        store.AppendValue(cName, Variant(QStringLiteral("Customer %1").arg(row)));
    }
    store.AppendDouble(cDay, 40000 + row / 1440.0);
    store.AppendDouble(cRatio, row / 7.0);
    store.AppendInteger(cAmount, qint64(row) * 125);
    store.AppendInteger(cFlag, row % 3 == 0);
    store.AppendInteger(cBig, qint64(row) * 3000000000LL);
    store.AppendValue(cId, Variant(row));
    store.EndRow();
}

// Five and a half chunks behind a cache that holds about one.
constexpr int spilledRows = TRowStore::ChunkRows * 5 + 1234;
constexpr qint64 smallCache = 256 * 1024;

class SpilledStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        addColumns(store);
        for (int row = 0; row < spilledRows; ++row) {
            appendRow(store, row);
        }
        ASSERT_GT(store.SpilledBytes(), 0);
    }
    // Reads every row in Order, as expected but for the changed cells.
    void expectRows(const std::vector<int>& order, const std::map<std::pair<int, int>, QString>& changed = {}) const
    {
        for (int row : order) {
            for (int c = 0; c < store.ColumnCount(); ++c) {
                const auto it = changed.find({c, row});
                const QString want = it != changed.end() ? it->second : expected(c, row);
                ASSERT_EQ(read(store, c, row), want) << "column " << c << ", row " << row;
            }
        }
    }
    std::vector<int> forward(int rows = -1) const
    {
        std::vector<int> order(size_t(rows < 0 ? store.RowCount() : rows));
        std::iota(order.begin(), order.end(), 0);
        return order;
    }
    TRowStore store{smallCache};
};

TEST(RowStore, ASmallStoreNeverTouchesTheSpillFile)
{
    TRowStore store;
    addColumns(store);
    for (int row = 0; row < TRowStore::ChunkRows * 2; ++row) {
        appendRow(store, row);
    }
    for (int row = store.RowCount() - 1; row >= 0; --row) {
        store.SetValue(cMemo, row, Variant(QStringLiteral("changed")));
    }
    EXPECT_EQ(store.SpilledBytes(), 0);
    EXPECT_EQ(read(store, cMemo, 7), "t:changed");
}

TEST_F(SpilledStore, ReadsBackEveryKindInAnyOrder)
{
    std::vector<int> backward = forward();
    std::reverse(backward.begin(), backward.end());
    std::vector<int> random = forward();
    std::shuffle(random.begin(), random.end(), std::mt19937(21));
    random.resize(20000);
    // Bookmark-like hops between the first, the last and the middle chunks.
    const std::vector<int> hops = {0, spilledRows - 1, 4096, 4095, spilledRows / 2, 0, spilledRows - 1235, 1};
    const struct {
        const char* name;
        std::vector<int> order;
    } cases[] = {
        {"forward", forward()}, {"backward", backward},       {"random", random},
        {"hops", hops},         {"forward again", forward()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        expectRows(k.order);
    }
}

TEST_F(SpilledStore, ValuesSetOnSpilledRowsSurviveEviction)
{
    // Longer texts than before (the chunk outgrows its place in the file), shorter ones,
    // Nulls set and cleared, in chunks long written out.
    const struct {
        int c;
        int row;
        Variant value;
        QString want;
    } cases[] = {
        {cMemo, 3, Variant(QString(300, u'x')), "t:" + QString(300, u'x')},
        {cMemo, 4097, Variant(QStringLiteral("y")), "t:y"},
        {cName, 10, Variant(QStringLiteral("was null")), "t:was null"},
        {cName, 11, Variant::null(), "-"},
        {cId, 8000, Variant(-5), "-5"},
        {cAmount, 12000, Variant(Currency{77}), "77"},
        {cRatio, 16000, Variant(0.25), "0.25"},
        {cFlag, 1, Variant(true), "1"},
        {cPic, 20000, Variant(QStringLiteral("AB")), "b:4142"},
        {cBig, spilledRows - 1, Variant::null(), "-"},
    };
    const qint64 before = store.SpilledBytes();
    std::map<std::pair<int, int>, QString> changed;
    for (const auto& k : cases) {
        store.SetValue(k.c, k.row, k.value);
        changed[{k.c, k.row}] = k.want;
    }
    expectRows(forward(), changed);   // evicts every chunk at least once
    EXPECT_GT(store.SpilledBytes(), before) << "the grown chunk goes to the end of the file";
    // Read back from the file once more, in the other direction.
    std::vector<int> backward = forward();
    std::reverse(backward.begin(), backward.end());
    expectRows(backward, changed);
}

TEST_F(SpilledStore, ColumnTypesChangeInEveryChunk)
{
    // Whole numbers to floating point converts every spilled value.
    store.SetColumnType(cId, ftFloat);
    EXPECT_EQ(store.ColumnStorage(cId), TRowStore::stDouble);
    for (int row = spilledRows - 1; row >= 0; --row) {
        ASSERT_EQ(store.Value(cId, row).type(), VarType::Double) << row;
        ASSERT_EQ(store.Value(cId, row).toDouble(), double(row)) << row;
    }

    // A column of Nulls added to the spilled rows changes storage freely and takes values.
    const int extra = store.AddColumn("later", ftString);
    store.SetColumnType(extra, ftInteger);
    for (int row = 0; row < spilledRows; row += 997) {
        store.SetValue(extra, row, Variant(row * 2));
    }
    for (int row = 0; row < spilledRows; ++row) {
        ASSERT_EQ(read(store, extra, row), row % 997 == 0 ? QString::number(row * 2) : QStringLiteral("-")) << row;
    }

    // Changes the values cannot follow are refused and leave them as they were.
    const struct {
        int c;
        TFieldType type;
    } refused[] = {{cId, ftInteger}, {cName, ftInteger}, {cRatio, ftInteger}, {cAmount, ftFloat}, {cPic, ftString}};
    for (const auto& k : refused) {
        EXPECT_THROW(store.SetColumnType(k.c, k.type), EDatabaseError) << k.c;
    }
    for (int row = 0; row < spilledRows; row += 7) {
        for (int c : {cName, cRatio, cAmount, cPic}) {
            ASSERT_EQ(read(store, c, row), expected(c, row)) << c << ", row " << row;
        }
    }
}

TEST_F(SpilledStore, RowsRemovedAcrossChunksAndCleared)
{
    // Back across the last chunk boundary, a row begun and abandoned, then appending again.
    const int kept = TRowStore::ChunkRows * 5 - 3;
    while (store.RowCount() > kept) {
        store.RemoveLastRow();
    }
    store.AppendText(cMemo, QStringLiteral("half a row"));
    store.AppendNull(cId);
    store.RemoveLastRow();   // takes the last whole row and the half one
    ASSERT_EQ(store.RowCount(), kept - 1);
    for (int row = kept - 1; row < kept + 5000; ++row) {
        appendRow(store, row);
    }
    std::vector<int> order = forward();
    std::reverse(order.begin(), order.end());
    expectRows(order);

    store.ClearRows();
    EXPECT_EQ(store.RowCount(), 0);
    EXPECT_EQ(store.SpilledBytes(), 0);
    ASSERT_EQ(store.ColumnCount(), cColumns);
    store.SetColumnType(cName, ftInteger);   // nothing left that could refuse it
    store.SetColumnType(cName, ftString);
    for (int row = 0; row < spilledRows; ++row) {
        appendRow(store, row);
    }
    expectRows(forward());
}

// Runs Body in a child process (own peak memory, own limits); its exit status.
int inChild(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 99;
        try {
            status = body();
        } catch (...) {
            status = 98;
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long peakKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

#if !defined(__SANITIZE_ADDRESS__)   // the address sanitizer keeps freed memory aside
TEST(RowStoreMemory, PeakStaysBoundedForHundredsOfThousandsOfRows)
{
    // In memory these rows take some 60 MB; spilled, the cache and a chunk or two.
    const int status = inChild([] {
        const long before = peakKb();
        TRowStore store;
        addColumns(store);
        for (int row = 0; row < 400000; ++row) {
            appendRow(store, row);
        }
        long sum = 0;
        for (int row = 0; row < store.RowCount(); ++row) {
            sum += store.Value(cMemo, row).toString().size() + long(store.Value(cId, row).toInt64() == row);
        }
        const long grown = (peakKb() - before) / 1024;
        std::fprintf(stderr, "grew by %ld MB for %d rows (%ld)\n", grown, store.RowCount(), sum);
        return store.SpilledBytes() > 0 && grown < 16 ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}
#endif

TEST(RowStoreMemory, AFailingSpillFileRaisesAnErrorNamingTheCauseAndLosesNothing)
{
    const int status = inChild([] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = 512 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TRowStore store(smallCache);
        addColumns(store);
        int row = 0;
        try {
            for (; row < spilledRows; ++row) {
                appendRow(store, row);
            }
            return 1;
        } catch (const EDatabaseError& e) {
            const QString message = QString::fromUtf8(e.what());
            if (!message.contains("File too large") || !message.contains("rows")) {
                std::fprintf(stderr, "%s\n", qPrintable(message));
                return 2;
            }
        }
        // With room again the row that failed and the rest go in, and every row reads back.
        limit.rlim_cur = unlimited;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (; row < spilledRows; ++row) {
            appendRow(store, row);
        }
        for (int r = 0; r < spilledRows; ++r) {
            for (int c = 0; c < cColumns; ++c) {
                if (read(store, c, r) != expected(c, r)) {
                    return 3;
                }
            }
        }
        return 0;
    });
    EXPECT_EQ(status, 0);
}

}   // namespace
