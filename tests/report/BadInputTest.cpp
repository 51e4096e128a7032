// Careless and hostile input through report files and the bxr tool: damaged, endless or odd
// files are refused with one line that names the file and the cause, nothing is lost silently,
// and texts from files never reach the terminal raw.
#include "TestPaths.h"
#include "output/ExportFilters.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/data/MemDataSet.h"
#include "platform/graphics/Metafile.h"
#include "print/PrinterSettings.h"
#include "report/Band.h"
#include "report/BarCode.h"
#include "report/Controls.h"
#include "report/Report.h"
#include "report/RichText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Bxr;

namespace {

// Standard output stays as bytes because it may carry a PDF; standard error is decoded as text so
// that its messages can be searched.
struct ToolResult {
    int status;
    QByteArray out;
    QString err;
};

// Runs the built bxr tool as a separate process on files written to a temporary folder. Each test
// gets its own folder, which is removed with the fixture.
class BadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tool = binaryPath(QStringLiteral("apps/bxr/bxr"));
        m_sample = binaryPath(QStringLiteral("examples/reports/sample.bxr"));
        // Skipping here keeps the test body from running at all, so the tests can rely on both
        // paths existing.
        if (!QFile::exists(m_tool) || !QFile::exists(m_sample)) {
            GTEST_SKIP() << "the bxr tool or the sample reports are not built";
        }
        ASSERT_TRUE(m_dir.isValid());
    }

    // Starts the tool without a shell, so arguments reach it exactly as listed, and waits up to 60
    // seconds. A tool that hangs on its input therefore shows up as a failed expectation with its
    // arguments printed.
    ToolResult Bxr(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(m_tool, args);
        EXPECT_TRUE(p.waitForFinished(60000)) << args.join(' ').toStdString();
        return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
    }

    // The file is closed when the QFile goes out of scope on return, so the content is on disk
    // before a tool started afterwards reads it. A second call with the same name replaces the
    // first file.
    QString Write(const QString& name, const QByteArray& data)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }

    // Gives the bare component stream of the sample report, taken out of whatever wraps it in the
    // file, so that tests can alter its bytes directly.
    QByteArray SampleStream() const
    {
        QFile f(m_sample);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return ExtractComponentStream(f.readAll());
    }

    // A failure: status 1 and one line on stderr that says each of the parts.
    static void ExpectOneLine(const ToolResult& r, const QStringList& parts)
    {
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        // Exactly one line break means that neither a second message nor a stray library warning
        // got in, and that a name from the file did not split the line.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        for (const QString& part : parts) {
            EXPECT_TRUE(r.err.contains(part)) << part.toStdString() << " not in: " << r.err.toStdString();
        }
    }

    QString m_tool;
    QString m_sample;
    QTemporaryDir m_dir;
};

// Counts a component and everything below it, at any depth: a root with two bands of three
// elements each gives 1 + 2 + 6 = 9.
int ComponentCount(TComponent* c)
{
    int n = 1;
    for (int i = 0; i < c->ComponentCount(); ++i) {
        n += ComponentCount(c->Components(i));
    }
    return n;
}

}   // namespace

// Changing any one byte to a list end may give other values, never fewer components: a list or
// component that ends early leaves bytes after the root, and those are refused.
TEST_F(BadInput, AOneByteCorruptionNeverDropsAComponent)
{
    const QByteArray stream = SampleStream();
    TBxReport original;
    StreamToComponent(stream, &original);
    const int expected = ComponentCount(&original);
    int refused = 0;
    // The first four bytes are left alone; from there on each byte in turn is set to zero in a new
    // copy, so exactly one byte differs per round.
    for (int i = 4; i < stream.size(); ++i) {
        QByteArray bad = stream;
        bad[i] = '\0';
        // A byte that was already zero gives the same stream again, which would load and prove
        // nothing.
        if (bad == stream) {
            continue;
        }
        // A new report for each round, since a load that throws may leave a partly filled one
        // behind.
        TBxReport report;
        try {
            StreamToComponent(bad, &report);
        } catch (const EComponentError&) {
            // Being refused is a fair outcome. Only a load that succeeds has to show the full
            // component count.
            ++refused;
            continue;
        }
        EXPECT_EQ(ComponentCount(&report), expected) << "byte " << i;
    }
    // Guards the loop itself: if no altered stream were refused, the loader would not be noticing
    // damage at all.
    EXPECT_GT(refused, 0);

    TBxReport report;
    try {
        // The smallest possible excess, one zero byte after a complete root, must already be
        // refused, and the message gives the number of bytes left over.
        StreamToComponent(stream + QByteArray(1, '\0'), &report);
        ADD_FAILURE() << "a byte after the root was accepted";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("1 bytes after the end of the root component"))) << e.what();
    }
    // The conversion to text has to keep the same rule as loading, or a dump would show a damaged
    // file as whole.
    EXPECT_THROW(ObjectBinaryToText(stream + "x"), EReadError);
}

TEST_F(BadInput, EndlessHugeAndEmptyInputsFailInOneLineNamingTheFile)
{
    // The device never ends and has no useful size to ask for, so the limit has to hold while
    // reading. The same limit is tried for dumping, for rendering and for a CSV data source.
    ExpectOneLine(Bxr({"dump", "/dev/zero"}), {"/dev/zero", "larger than 256 MiB"});
    ExpectOneLine(Bxr({"render", "/dev/zero", "-o", m_dir.filePath("z.pdf")}), {"/dev/zero", "larger than 256 MiB"});
    ExpectOneLine(Bxr({"render", m_sample, "-o", m_dir.filePath("z.txt"), "--data", "Customers=csv:/dev/zero"}),
                  {"/dev/zero", "larger than 256 MiB"});
    const QString empty = Write("empty.bxr", QByteArray());
    ExpectOneLine(Bxr({"dump", empty}), {empty, "the file is empty"});
    ExpectOneLine(Bxr({"render", empty, "-o", m_dir.filePath("e.pdf")}), {empty, "the file is empty"});
    // A file that is no database is not a database without the table.
    const QString notDb = Write("orders.db", QByteArray("Name,City\nA,B\n"));
    ExpectOneLine(Bxr({"render", m_sample, "-o", m_dir.filePath("n.txt"), "--data",
                       "Customers=sqlite:" + notDb + "?table=customers"}),
                  {notDb, "not an SQLite database"});
    // The refusal must come without leaving an output file that could pass for a result.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("n.txt")));
}

TEST_F(BadInput, ALongTableExportsEveryRowAsText)
{
    QByteArray csv("Name,City\n");
    // Enough rows to fill a great many pages, each with its own number so that a lost or repeated
    // row can be told from its neighbours.
    for (int i = 0; i < 120000; ++i) {
        csv += "N" + QByteArray::number(i) + ",C" + QByteArray::number(i) + "\n";
    }
    const QString source = Write("long.csv", csv);
    const QString out = m_dir.filePath("long.txt");
    const ToolResult r = Bxr({"render", m_sample, "-o", out, "--data", "Customers=csv:" + source});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The sample prints each row as name and city in brackets, so "(C" occurs once per row. The
    // count finds rows dropped or doubled anywhere, and the two checks below confirm the first and
    // the last row.
    EXPECT_EQ(text.count("(C"), 120000);
    EXPECT_TRUE(text.contains("N0 (C0)"));
    EXPECT_TRUE(text.contains("N119999 (C119999)"));
}

// Names and texts from a file with terminal escapes and line breaks: escaped as #code.
TEST_F(BadInput, ControlCharactersNeverReachTheTerminalRaw)
{
    QByteArray stream = SampleStream();
    // Nine bytes, as long as the class name they replace: three letters, an escape, "[2J", a line
    // break and an X.
    const QByteArray hostile = "Cls\x1b[2J\nX";
    stream.replace("TBxrLabel", hostile.left(9));   // same length: the stream stays intact
    const QString file = Write("escape.bxr", QByteArray(4, '\0') + WrapResource(QStringLiteral("TBXREPORT"), stream));
    const ToolResult dump = Bxr({"dump", file});
    EXPECT_EQ(dump.status, 0) << dump.err.toStdString();
    EXPECT_FALSE(dump.out.contains('\x1b'));
    // The codes are decimal: the escape byte 0x1b is written as #27 and the line break as #10,
    // while the printable characters between them stay readable.
    EXPECT_TRUE(dump.out.contains("object Cls#27[2J#10X")) << dump.out.toStdString();
    const ToolResult render = Bxr({"render", file, "-o", m_dir.filePath("x.txt"), "--data",
                                   "Customers=csv:" + Write("c.csv", "Name,City\nA,B\n")});
    // Dumping succeeds with a class name it does not know, but rendering has to create the object
    // and fails. The class name then appears in the error, where it must be escaped in the same
    // way and still fit on one line.
    ExpectOneLine(render, {file, "Cls#27[2J#10X"});
    EXPECT_FALSE(render.err.contains('\x1b'));
}

TEST_F(BadInput, HeadlessCommandsIgnoreAStaleDisplayAndQtStaysQuiet)
{
    const QString csv = Write("c.csv", "Name,City\nA,B\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform set in the environment of the test run, such as offscreen, would keep Qt from
    // trying the display and make the test pass for the wrong reason.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));   // no server there
    // A runtime folder others may read makes Qt complain.
    const QString runtime = m_dir.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QStringList args = {"render", m_sample, "-o", m_dir.filePath("d.pdf"), "--data", "Customers=csv:" + csv};
    const ToolResult quiet = Bxr(args, env);
    EXPECT_EQ(quiet.status, 0) << quiet.err.toStdString();
    EXPECT_EQ(quiet.err, QString());
    EXPECT_TRUE(QFile::exists(m_dir.filePath("d.pdf")));
    // The same run with --verbose shows what was held back: it still succeeds, but now there are
    // messages, and they start with the tool's own prefix.
    const ToolResult verbose = Bxr(QStringList(args) << "--verbose", env);
    EXPECT_EQ(verbose.status, 0) << verbose.err.toStdString();
    EXPECT_TRUE(verbose.err.startsWith(QStringLiteral("bxr: "))) << verbose.err.toStdString();
    // A window command says in one line that the display is unusable.
    const ToolResult window = Bxr({"preview", m_sample, "--data", "Customers=csv:" + csv}, env);
    ExpectOneLine(window, {"bxr preview: a window needs a display", ":97"});
}

TEST_F(BadInput, OutputToStandardOutputAndFormatMismatch)
{
    const QString csv = "Customers=csv:" + Write("c.csv", "Name,City\nSmith,Leeds\n");
    const ToolResult text = Bxr({"render", m_sample, "-o", "-", "--format", "txt", "--data", csv});
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("Smith (Leeds)")) << text.out.toStdString();
    // The dash must mean standard output and not a file of that name. The tool inherits the
    // working folder of the test, so such a file would appear here.
    EXPECT_FALSE(QFile::exists("-"));
    const ToolResult pdf = Bxr({"render", m_sample, "-o", "-", "--format", "pdf", "--data", csv});
    EXPECT_TRUE(pdf.out.startsWith("%PDF-")) << pdf.err.toStdString();
    // Status 2 marks a command line that cannot be carried out, as opposed to status 1 for input
    // that fails.
    EXPECT_EQ(Bxr({"render", m_sample, "-o", "-", "--format", "png", "--data", csv}).status, 2);
    EXPECT_EQ(Bxr({"render", m_sample, "-o", "-", "--data", csv}).status, 2);   // no format to tell
    const ToolResult mismatch =
        Bxr({"render", m_sample, "-o", m_dir.filePath("x.pdf"), "--format", "png", "--data", csv});
    EXPECT_EQ(mismatch.status, 2);
    EXPECT_TRUE(mismatch.err.contains("names a pdf file but --format is png")) << mismatch.err.toStdString();
    // The pattern covers the requested name as well as any variation starting with it, so the
    // mismatch must be found before anything is written.
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"x*"}).isEmpty());
}

// Extreme 32-bit values in geometry, columns, page numbering, fonts and barcodes: preparing and
// exporting either works or fails with a message, and no arithmetic overflows (the sanitizer
// build stops on any that does).
TEST(BadValues, ExtremeIntegersPrepareAndExportWithoutOverflow)
{
    // One property to disturb: the target word picks the object in the chain of conditions below,
    // and the property is set by its Qt name.
    struct Case {
        const char* target;   // report, band, label, sysdata, shape, barcode, font, margins, paper
        const char* property;
    };
    const Case cases[] = {
        {"report", "ColumnSpace"},
        {"report", "ColumnNumber"},
        {"report", "PageNoStartAt"},
        {"report", "PageNoCountBy"},
        {"report", "BarNumber"},
        {"band", "Height"},
        {"band", "Top"},
        {"band", "Width"},
        {"label", "Left"},
        {"label", "Top"},
        {"label", "Width"},
        {"label", "Height"},
        {"sysdata", "Left"},
        {"shape", "Width"},
        {"shape", "Height"},
        {"barcode", "NarrowWidth"},
        {"barcode", "WideWidth"},
        {"barcode", "Width"},
        {"font", "Height"},
        {"margins", "Left"},
        {"margins", "Top"},
        {"paper", "PaperSizeWidth"},
        {"paper", "PaperSizeHeight"},
    };
    QTemporaryDir dir;
    int prepared = 0;
    for (const Case& c : cases) {
        // The two ends of the int range, the value 1073741824 and -1. Doubling 1073741824 gives
        // 2147483648, one more than an int holds, so it catches sums and products that the
        // extremes may miss.
        for (const qint64 value : {qint64(INT_MAX), qint64(INT_MIN), qint64(INT_MAX / 2 + 1), qint64(-1)}) {
            SCOPED_TRACE(std::string(c.target) + "." + c.property + " = " + std::to_string(value));
            // Data set and report are built anew for every value, so one extreme setting cannot
            // influence the next round.
            TComponent owner;
            auto* data = new TMemDataSet(&owner);
            data->SetName(QStringLiteral("Orders"));
            data->AddFieldDef(QStringLiteral("Name"), ftString, 20);
            for (int i = 0; i < 3; ++i) {
                data->AppendRecord({Variant(QStringLiteral("Row %1").arg(i))});
            }
            data->Open();
            auto* report = new TBxReport(&owner);
            report->SetAnimatedStatus(false);
            report->SetDataSet(data);
            report->AddBand(btDetail, false);
            report->AddBand(btPageFooter, false);
            TBxrBand* detail = report->GetBand(report->GetIndexBand(btDetail));
            TBxrBand* footer = report->GetBand(report->GetIndexBand(btPageFooter));
            auto* label = detail->AddElement<TBxrExpression>();
            label->SetDisplayName(QStringLiteral("Orders.Name"));
            label->SetBounds(10, 2, 200, 18);
            auto* sysdata = footer->AddElement<TBxrSysData>();
            sysdata->SetSysData(sdPageNo);
            sysdata->SetBounds(10, 2, 100, 18);
            auto* shape = detail->AddElement<TBxrShape>();
            shape->SetBounds(300, 2, 50, 10);
            auto* barcode = detail->AddElement<TBxBarCode>();
            barcode->SetValue(QStringLiteral("12345"));
            barcode->SetBounds(400, 0, 200, 20);
            QObject* target = nullptr;
            const QString t = QLatin1String(c.target);
            // The casts give all branches the common type that the conditional operator needs. The
            // word "paper" has no branch of its own and ends in the last one, the printer
            // settings.
            target = t == "report" ? static_cast<QObject*>(report)
                : t == "band"      ? static_cast<QObject*>(detail)
                : t == "label"     ? static_cast<QObject*>(label)
                : t == "sysdata"   ? static_cast<QObject*>(sysdata)
                : t == "shape"     ? static_cast<QObject*>(shape)
                : t == "barcode"   ? static_cast<QObject*>(barcode)
                : t == "font"      ? static_cast<QObject*>(label->Font())
                : t == "margins"   ? static_cast<QObject*>(report->PrinterSetting()->Margins())
                                   : static_cast<QObject*>(report->PrinterSetting());
            if (t == "margins") {
                // The margins are taken off their defaults first, so that the extreme value is set
                // on margins meant to be the report's own.
                report->PrinterSetting()->Margins()->SetByDefault(false);
            }
            if (t == "paper") {
                // Width and height of the paper are only of interest with a custom size, so that
                // is chosen before either is set.
                report->PrinterSetting()->SetPaperSize(psCustom);
            }
            try {
                // Inside the try block because a setter may refuse the value itself, as the one
                // for ColumnNumber does with INT_MAX.
                target->setProperty(c.property, QVariant(int(value)));
                report->Prepare();
                // Counted before the exports, so a report that prepares but fails in one format
                // still counts. A failing export also ends the remaining formats of that round.
                ++prepared;
                for (const char* format : {"txt", "emf", "wmf", "pdf", "svg"}) {
                    ExportTo(report, dir.filePath(QStringLiteral("out.") + QLatin1String(format)), false,
                             {QStringLiteral("1"), QStringLiteral("2")},
                             ExportClassForExtension(QLatin1String(format)));
                }
            } catch (const std::exception& e) {
                // A failure is allowed but has to say something.
                EXPECT_STRNE(e.what(), "");
            }
        }
    }
    // There are 23 properties with 4 values each, 92 rounds in all. The bound makes sure that a
    // good part gets through preparation, since refusing everything would otherwise pass too.
    EXPECT_GT(prepared, 40);
}

// A picture or rich-text file that is a device or a FIFO is refused at once, never read (it
// grew to 16 GB from /dev/zero) nor waited on; the error names the element and its band.
TEST(BadValues, NamedFilesAreReadOnlyFromRegularFiles)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Nothing ever writes to this pipe, so opening it for reading in the ordinary way would block
    // forever. The test would then hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {QStringLiteral("/dev/zero"), fifo, dir.path()}) {
        for (const bool rich : {false, true}) {
            SCOPED_TRACE(file.toStdString() + (rich ? " rich text" : " picture"));
            TComponent owner;
            auto* data = new TMemDataSet(&owner);
            data->AddFieldDef(QStringLiteral("Name"), ftString, 20);
            data->AppendRecord({Variant(QStringLiteral("Row"))});
            data->Open();
            auto* report = new TBxReport(&owner);
            report->SetAnimatedStatus(false);
            report->SetDataSet(data);
            report->AddBand(btDetail, false);
            TBxrBand* detail = report->GetBand(report->GetIndexBand(btDetail));
            detail->SetDisplayName(QStringLiteral("Body"));
            TBxrControl* element = nullptr;
            if (rich) {
                auto* r = detail->AddElement<TBxRichText>();
                // Setting the name must not throw, as this stands outside the try block. The file
                // is expected to be refused during preparation, when the element and band can be
                // named.
                r->SetFileName(file);
                element = r;
            } else {
                auto* i = detail->AddElement<TBxrImage>();
                i->SetFileName(file);
                element = i;
            }
            element->SetName(QStringLiteral("Logo"));
            element->SetBounds(0, 0, 100, 20);
            try {
                report->Prepare();
                ADD_FAILURE() << "no error";
            } catch (const std::exception& e) {
                const QString message = QString::fromUtf8(e.what());
                EXPECT_TRUE(message.contains(QLatin1String("element 'Logo' (band 'Body')"))) << e.what();
                // Devices and pipes share one wording, while a folder may have its own.
                EXPECT_TRUE(message.contains(QLatin1String("not a regular file")) ||
                            message.contains(QLatin1String("it is a folder")))
                    << e.what();
            }
        }
    }
}

// A band of negative height takes no room: it once moved the page position back 16 million
// pixels a record, out of range after 128 records (a finding of the render fuzz target).
TEST(BadValues, ABandOfNegativeHeightTakesNoRoom)
{
    TComponent owner;
    auto* data = new TMemDataSet(&owner);
    data->SetName(QStringLiteral("Orders"));
    data->AddFieldDef(QStringLiteral("Name"), ftString, 20);
    // 200 records are well past the 128 after which the position once left its range.
    for (int i = 0; i < 200; ++i) data->AppendRecord({Variant(QStringLiteral("Row %1").arg(i))});
    data->Open();
    auto* report = new TBxReport(&owner);
    report->SetAnimatedStatus(false);
    report->SetDataSet(data);
    report->AddBand(btDetail, false);
    report->AddBand(btReportSummary, false);
    TBxrBand* detail = report->GetBand(report->GetIndexBand(btDetail));
    // Set before the label is added, so the band is negative while it holds an element 18 pixels
    // high.
    detail->SetHeight(INT_MIN);
    auto* label = detail->AddElement<TBxrExpression>();
    label->SetDisplayName(QStringLiteral("Orders.Name"));
    label->SetBounds(10, 0, 200, 18);
    // Measuring must give 0, neither the negative height nor the label's 18, because this result
    // moves the position down the page.
    EXPECT_EQ(detail->PrintBand(0, 1000, BXR_MEASURE), 0);
    report->Prepare();
    EXPECT_GE(report->GetNumPages(), 1);
    QTemporaryDir dir;
    EXPECT_NO_THROW(ExportTo(report, dir.filePath(QStringLiteral("out.txt")), false, {QStringLiteral("1")},
                             ExportClassForExtension(QStringLiteral("txt"))));
}

// Values that cannot be drawn are taken as the nearest that can when the report is read, and
// noted for `bxr check`; every export then runs on them without overflow.
TEST(BadValues, UndrawableFontAndFrameValuesAreClampedWhenRead)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(
        "object R: TBxReport\n"
        "  object TBxrBand\n    Height = 40\n    BandType = btDetail\n"
        "    object Big: TBxrLabel\n      Width = 100\n      Height = 18\n      DisplayName = 'x'\n"
        "      Font.Height = -2147483648\n      Frame.Width = 2147483647\n    end\n"
        "    object Thin: TBxrLabel\n      Top = 20\n      Width = 100\n      Height = 18\n      DisplayName = 'y'\n"
        "      Font.Height = 2147483647\n      Frame.Width = -2147483647\n      Frame.FrameType = [ftLeft]\n    end\n"
        "  end\nend\n");
    // Closing writes out what is still buffered; the report is read from the same path further
    // down.
    out.close();
    TComponent owner;
    auto* data = new TMemDataSet(&owner);
    data->AddFieldDef(QStringLiteral("Name"), ftString, 20);
    data->AppendRecord({Variant(QStringLiteral("Row"))});
    data->Open();
    auto* report = new TBxReport(&owner);
    report->LoadReport(file);
    report->SetAnimatedStatus(false);
    report->SetDataSet(data);
    TBxrControl* big = nullptr;
    TBxrControl* thin = nullptr;
    // The labels are looked up by name, so the test does not depend on their order among the bands
    // and elements.
    for (TBxrBand* band : report->Bands()) {
        for (TBxrControl* e : band->Elements()) {
            if (e->Name() == QLatin1String("Big")) big = e;
            if (e->Name() == QLatin1String("Thin")) thin = e;
        }
    }
    ASSERT_TRUE(big && thin);
    // Font heights are held between -16384 and 16384 and keep their sign: -2147483648 becomes
    // -16384 and 2147483647 becomes 16384. Frame widths are held between 0 and 10000, so the
    // negative one becomes 0.
    EXPECT_EQ(big->Font()->Height(), -16384);
    EXPECT_EQ(big->Frame()->Width(), 10000);
    EXPECT_EQ(thin->Font()->Height(), 16384);
    EXPECT_EQ(thin->Frame()->Width(), 0);
    // One note for each changed value, two for each label. The ordinary sizes in the same file
    // must not be noted.
    EXPECT_EQ(report->ClampedValues().size(), 4);
    report->Prepare();
    for (const char* format : {"txt", "html", "csv", "xlsx", "pdf", "svg"}) {
        // Since the values were corrected on reading, no export has a reason left to fail, unlike
        // in the test of extreme integers, where a message is accepted.
        EXPECT_NO_THROW(ExportTo(report, dir.filePath(QStringLiteral("out.") + QLatin1String(format)), false,
                                 {QStringLiteral("1")}, ExportClassForExtension(QLatin1String(format))))
            << format;
    }
}

namespace {
// The report of the fuzz target: a small dataset, loaded from bytes, prepared and exported.
void RenderHostile(const QByteArray& bytes, const QString& dir)
{
    TComponent owner;
    auto* orders = new TMemDataSet(&owner);
    orders->SetName(QStringLiteral("Orders"));
    orders->AddFieldDef(QStringLiteral("Customer"), ftString, 20);
    orders->AddFieldDef(QStringLiteral("Qty"), ftInteger);
    for (int i = 0; i < 12; ++i) {
        // The customer names repeat in turn, 0, 1, 2, 0 and so on, so the name changes with every
        // record and any grouping on it breaks each time.
        orders->AppendRecord({Variant(QStringLiteral("Customer %1").arg(i % 3)), Variant(i)});
    }
    orders->Open();
    auto* report = new TBxReport(&owner);
    try {
        StreamToComponent(ExtractComponentStream(bytes), report, &owner);
    } catch (const EComponentError&) {
        // Bytes refused on loading are a proper end for such input, and there is nothing to
        // prepare.
        return;
    }
    report->SetAnimatedStatus(false);
    // The loaded report may already have a data set; only one without gets the orders.
    if (!report->DataSet()) {
        report->SetDataSet(orders);
    }
    try {
        report->Prepare();
        for (const char* format : {"txt", "emf", "pdf"}) {
            ExportTo(report, dir + QStringLiteral("/out.") + QLatin1String(format), false, {QStringLiteral("1")},
                     ExportClassForExtension(QLatin1String(format)));
        }
    } catch (const std::exception& e) {
        // Preparing or exporting may fail as long as it does so with an exception that carries a
        // message.
        EXPECT_STRNE(e.what(), "");
    }
}
}   // namespace

// Inputs the report fuzz target once found slow (a report asking for 100,000 bars and more),
// replayed on every run: each is refused or done at once.
TEST(BadValues, FuzzFindingsReplay)
{
    QTemporaryDir out;
    const QDir dir(sourcePath(QStringLiteral("tests/report/data/fuzz")));
    const QFileInfoList files = dir.entryInfoList(QDir::Files);
    // An empty or missing folder would let the loop run zero times and the test pass without
    // replaying anything.
    EXPECT_FALSE(files.isEmpty());
    for (const QFileInfo& f : files) {
        SCOPED_TRACE(f.fileName().toStdString());
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        RenderHostile(file.readAll(), out.path());
    }
}

TEST(BadValues, BarsAndColumnsBeyondWhatPagesHoldAreRefused)
{
    TBxReport report;
    report.SetBarNumber(0);
    // Zero is raised to 1 without an error, so a report has at least one bar.
    EXPECT_EQ(report.BarNumber(), 1);
    // The limit itself is still accepted; only values above it are refused.
    report.SetBarNumber(TBxReport::MaxBarNumber);
    EXPECT_EQ(report.BarNumber(), TBxReport::MaxBarNumber);
    try {
        report.SetBarNumber(100000);
        ADD_FAILURE() << "BarNumber 100000 accepted";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("BarNumber 100000 is out of range: at most 1000"));
    }
    // A refused value leaves the previous one in place.
    EXPECT_EQ(report.BarNumber(), TBxReport::MaxBarNumber);
    EXPECT_THROW(report.SetColumnNumber(INT_MAX), EComponentError);
    // From a file, the error names the report and the property.
    const QByteArray stream = ObjectTextToBinary(QStringLiteral("object R1: TBxReport\n  BarNumber = 100000\nend\n"));
    // The setter's error arrives as a read error here, with the component and property put in
    // front, because a reader of the file needs to know where the value stands.
    try {
        TBxReport loaded;
        StreamToComponent(stream, &loaded);
        ADD_FAILURE() << "loaded";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("R1.BarNumber"))) << e.what();
    }
}

TEST(BadValues, OneTextElementLaysOutAtMostWhatItCanShow)
{
    TComponent owner;
    auto* data = new TMemDataSet(&owner);
    data->AddFieldDef(QStringLiteral("Name"), ftString, 20);
    data->AppendRecord({Variant(QStringLiteral("one"))});
    data->Open();
    auto* report = new TBxReport(&owner);
    report->SetAnimatedStatus(false);
    report->SetDataSet(data);
    report->AddBand(btDetail, false);
    auto* label = report->GetBand(report->GetIndexBand(btDetail))->AddElement<TBxrLabel>();
    label->SetBounds(10, 0, 700, 40);
    // Three times the limit, with no break in it, in a box of 700 by 40 pixels that could never
    // show it.
    label->SetDisplayName(QString(3 * TBxrLabel::MaxLaidOutText, QLatin1Char('x')));
    report->Prepare();
    int longest = 0;
    report->Pages().first()->Metafile->EnumerateRecords(
        [&longest](const TMetafileRecord& r, const TMetafileHandleTable&) {
            if (r.IsText()) {
                // Keeps the longest piece of text found in any single record of the first page.
                longest = std::max(longest, int(r.Text().Text.size()));
            }
            return true;
        });
    // Equality checks both sides: the text is cut at the limit, and it is not cut any shorter or
    // left out.
    EXPECT_EQ(longest, TBxrLabel::MaxLaidOutText);
}
