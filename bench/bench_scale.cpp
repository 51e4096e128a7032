// Scale: the same grouped report with "Page n of m" (two passes) from SQLite to PDF at growing
// row counts, and PNG export of many pages on one thread against four. Prints seconds (best,
// median and range of interleaved rounds), peak memory, the ratios the page store and the
// parallel export are held to, and the machine's load.
//
//     bench_scale grouped [--jobs N] [ROWS...]  default 100000 1000000 (ratio of the last to the
//                                     first) on every core; sizes from 5,000,000 rows run once
//     bench_scale png [PAGES]         default 1000 pages at 150 dpi, --jobs 1 against --jobs 4
//     bench_scale table [ROWS...]     default 10000 100000 1000000: bxr on every core and with
//                                     --jobs 1 against the floor (the same pages drawn straight
//                                     with QPainter onto QPdfWriter, after a first pass that only
//                                     counts pages), one markdown table; bench/run-table.sh runs it
//     bench_scale formats [ROWS]      default 1000000: every export format once, time and peak
//     bench_scale --floor DB PDF      the floor alone (run as a child process)
//     bench_scale --files DIR ROWS    only writes DIR/rows.db and DIR/grouped.bxr
#include "BenchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>

namespace {

// Generates a SQLite table and a matching report, then runs the bxr tool on them as a child
// process and sets its time and memory against goals. main picks a mode; the modes share
// WriteFiles for the input, Render for the command line and Run or Interleave for the measuring.
// The floor is this same program started again with --floor: it walks the rows twice through
// FloorLayout, first counting pages and then drawing them. Its geometry repeats GroupedReport's by
// hand, so a change to the bands or columns of one has to be made in the other.
const char* const cities[] = {"Innsbruck", "Klaipeda", "Leeds", "Budapest", "Zaragoza", "Bergen", "Toulouse", "Cork"};

// Derives the values from the row number alone, so a given row count yields the same data on each
// run. Returns false if the database cannot be opened or a row cannot be inserted.
bool WriteRows(const QString& fileName, qint64 rows)
{
    // A table left from an earlier run would make CREATE TABLE fail and keep its old rows in the
    // count.
    QFile::remove(fileName);
    {
        // The inner block ends the lives of db and q before removeDatabase below; Qt requires that
        // no open query or connection object still uses the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(fileName);
        if (!db.open()) return false;
        QSqlQuery q(db);
        // The file is thrown away after the benchmark, so rollback and durability are given up for
        // faster writing.
        q.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        q.exec(QStringLiteral(
            "CREATE TABLE rows (id INTEGER, region TEXT, name TEXT, city TEXT, quantity INTEGER, amount REAL)"));
        // One transaction around the loop; without it SQLite would commit after each row, which is
        // far slower over a million rows.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO rows VALUES (?, ?, ?, ?, ?, ?)"));
        for (qint64 i = 1; i <= rows; ++i) {
            q.bindValue(0, i);
            // Sixty neighbouring rows share a region: row 60 gives 59 / 60 + 1 = 1 and row 61
            // gives 60 / 60 + 1 = 2. The floor starts a group whenever the region changes, so it
            // relies on this order.
            q.bindValue(1, QStringLiteral("Region %1").arg((i - 1) / 60 + 1));
            q.bindValue(2, QStringLiteral("Customer %1").arg(i * 7919 % 100000));
            q.bindValue(3, QLatin1String(cities[i % 8]));
            // From 1 to 500: row 1 gives 38.
            q.bindValue(4, i * 37 % 500 + 1);
            // Whole cents below 10,000: row 1 gives 73.07, and row 137 gives 1001059 % 1000000 =
            // 1059, so 10.59.
            q.bindValue(5, (i * 7307 % 1000000) / 100.0);
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                return false;
            }
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return true;
}

// Body is pasted in directly before the closing "end", so it must be complete property lines, each
// with its own line break.
QString Element(const char* cls, int left, int width, const QString& body)
{
    return QStringLiteral(
               "    object %1\n      Left = %2\n      Top = 1\n      Width = %3\n      Height = 16\n%4    end\n")
        .arg(QLatin1String(cls))
        .arg(left)
        .arg(width)
        .arg(body);
}

// Extra takes further property lines, such as a format or a calculation, and ends up after the
// common ones. The dataset is called Rows in the expressions, the name Render binds with --data.
QString Field(const char* field, int left, int width, bool right, const QString& extra = QString())
{
    return Element("TBxrExpression", left, width,
                   QStringLiteral("      DisplayName = 'Rows.%1'\n      Expression = 'Rows.%1'\n      Alignment = %2\n"
                                  "      WordWrap = False\n      Stretch = False\n%3")
                       .arg(QLatin1String(field),
                            right ? QStringLiteral("taRightJustify") : QStringLiteral("taLeftJustify"), extra));
}

// The text goes between single quotes unescaped, so it must not contain one.
QString Label(const QString& text, int left, int width)
{
    return Element("TBxrLabel", left, width,
                   QStringLiteral("      DisplayName = '%1'\n      Font.Style = [fsBold]\n").arg(text));
}

QString SysData(const char* kind, int left, int width)
{
    return Element("TBxrSysData", left, width,
                   QStringLiteral("      SysData = %1\n      Alignment = taRightJustify\n      Stretch = False\n")
                       .arg(QLatin1String(kind)));
}

// Extra holds the band's own properties and comes out ahead of the nested elements, as the text
// form expects properties before child objects.
QString Band(const char* type, int height, const QString& elements, const QString& extra = QString())
{
    return QStringLiteral("  object TBxrBand\n    Height = %1\n    BandType = %2\n%3%4  end\n")
        .arg(height)
        .arg(QLatin1String(type), extra, elements);
}

// Five columns grouped by region (60 rows a group) with its sum, "Page n of m" at the foot.
QString GroupedReport()
{
    // Shared by the detail amount and the group sum, so both print alike.
    const QString amount = QStringLiteral("      Format = '@N @ND2 @NR0.01 '\n");
    // The footer repeats the detail's field; these lines turn it into a running sum that restarts
    // when a region ends.
    const QString sum = amount +
        QStringLiteral("      Calculation.ResetGroup = 'Rows.region'\n"
                       "      Calculation.ResetType = rtEndGroup\n      Calculation.CalcType = ctSum\n");
    // Margins and paper are in tenths of a millimetre: 100 is the 10 mm margin RunFloor sets, 2100
    // by 2970 is A4. The LinkedBand numbers below are positions counted from 0 in the order the
    // bands are written: the group header at 1 points to its footer at 3, and the footer back to
    // 1. Inserting or moving a band means renumbering them.
    return QStringLiteral("object GroupedReport: TBxReport\n  Font.Height = -12\n  Font.Name = 'Arial'\n"
                          "  AnimatedStatus = False\n  TwoPass = True\n"
                          "  PrinterSetting.Margins.ByDefault = False\n  PrinterSetting.Margins.Left = 100\n"
                          "  PrinterSetting.Margins.Top = 100\n  PrinterSetting.Margins.Right = 100\n"
                          "  PrinterSetting.Margins.Bottom = 100\n  PrinterSetting.PaperSize = psA4\n"
                          "  PrinterSetting.PaperSizeWidth = 2100\n  PrinterSetting.PaperSizeHeight = 2970\n"
                          "  PrinterSetting.Orientation = spoPortrait\n") +
        Band("btPageHeader", 22,
             Label("No.", 0, 60) + Label("Customer", 70, 220) + Label("City", 300, 160) + Label("Quantity", 470, 80) +
                 Label("Amount", 560, 110),
             QStringLiteral("    NewPage = True\n")) +
        Band("btGroupHeader", 20, Field("region", 0, 300, false),
             QStringLiteral("    LinkedBand = 3\n    Expression = 'Rows.region'\n")) +
        Band("btDetail", 18,
             Field("id", 0, 60, true) + Field("name", 70, 220, false) + Field("city", 300, 160, false) +
                 Field("quantity", 470, 80, true) + Field("amount", 560, 110, true, amount)) +
        Band("btGroupFooter", 22, Field("amount", 560, 110, true, sum),
             QStringLiteral("    LinkedBand = 1\n    Expression = 'Rows.region'\n")) +
        Band("btPageFooter", 20,
             Label("Page", 470, 40) + SysData("sdPageNo", 510, 50) + Label("of", 570, 20) +
                 SysData("sdPageCount", 590, 80),
             QStringLiteral("    NewPage = True\n")) +
        QStringLiteral("end\n");
}

// Leaves rows.db and grouped.bxr in Dir, the two names Render looks for. Dir must exist already;
// the callers create it.
bool WriteFiles(const QDir& dir, qint64 rows)
{
    if (!WriteRows(dir.filePath(QStringLiteral("rows.db")), rows)) return false;
    const QString text = dir.filePath(QStringLiteral("grouped.txt"));
    QFile f(text);
    if (!f.open(QIODevice::WriteOnly) || f.write(GroupedReport().toUtf8()) < 0) return false;
    // Closed before the tool starts, so that the buffered text is in the file when the child
    // process reads it.
    f.close();
    return Run({QStringLiteral(BXR_TOOL), QStringLiteral("text2bxr"), text,
                dir.filePath(QStringLiteral("grouped.bxr"))},
               false)
               .status == 0;
}

// Builds the command line without running it. The extension of Out is what tells the export
// formats apart, and the fixed locale keeps number formatting the same from machine to machine.
QStringList Render(const QDir& dir, const QString& out, int jobs = 0)
{
    QStringList args = {QStringLiteral(BXR_TOOL),
                        QStringLiteral("render"),
                        dir.filePath(QStringLiteral("grouped.bxr")),
                        QStringLiteral("-o"),
                        out,
                        QStringLiteral("--data"),
                        QStringLiteral("Rows=sqlite:%1?table=rows").arg(dir.filePath(QStringLiteral("rows.db"))),
                        QStringLiteral("--locale"),
                        QStringLiteral("en_US")};
    // With jobs at 0 the option is left out and the tool uses its own default.
    if (jobs > 0) args << QStringLiteral("--jobs") << QString::number(jobs);
    return args;
}

void Print(const QString& what, const RunStats& s)
{
    std::printf("%-30s %7.2f s best, %7.2f median (%.2f-%.2f) %8.1f MB peak%s\n", qPrintable(what), s.best.seconds,
                s.median, s.best.seconds, s.slowest, s.peakKb / 1024.0, s.failed ? "  FAILED" : "");
    // Lets a result show at once when the output goes to a pipe or file, since the next one can be
    // minutes away.
    std::fflush(stdout);
}

// Writes the files for all sizes before measuring any of them, so generating data does not disturb
// the timings. Missed goals are printed and do not change the exit status.
int RunGrouped(const QList<qint64>& rowCounts, int jobs)
{
    QTemporaryDir tmp;
    std::printf("grouped report, \"Page n of m\" (two passes), A4, SQLite to PDF, %s\n",
                jobs > 0 ? qPrintable(QStringLiteral("--jobs %1").arg(jobs)) : "all cores");
    // Sizes up to a million rows in interleaved rounds; the largest run once each (minutes a run).
    constexpr qint64 onceFrom = 5000000;
    // The command lists and the row lists are filled in step: entry i of rounds belongs to entry i
    // of roundRows, and likewise for the other pair.
    QList<QStringList> rounds, once;
    QList<qint64> roundRows, onceRows;
    for (qint64 rows : rowCounts) {
        const QDir dir(tmp.filePath(QString::number(rows)));
        if (!QDir().mkpath(dir.path()) || !WriteFiles(dir, rows)) return 1;
        (rows >= onceFrom ? once : rounds).append(Render(dir, dir.filePath(QStringLiteral("out.pdf")), jobs));
        (rows >= onceFrom ? onceRows : roundRows).append(rows);
    }
    const int roundCount = roundRows.contains(1000000) ? 3 : 5;
    PrintLoad("before");
    // The interleaved results come first and the single runs after them. The rows list below is
    // joined in the same order, which need not be the order of the command line.
    const QList<RunStats> stats = Interleave(rounds, roundCount) + Interleave(once, 1);
    PrintLoad("after");
    const QList<qint64> rows = roundRows + onceRows;
    for (int i = 0; i < rows.size(); ++i) {
        Print(QStringLiteral("%1 rows (%2 runs)").arg(rows[i]).arg(rows[i] >= onceFrom ? 1 : roundCount), stats[i]);
        const double peak = stats[i].peakKb / 1024.0;
        // The memory goal grows in steps: 60 MB below a million rows, 80 MB from there, 100 MB
        // from ten million.
        const double bound = rows[i] >= 10000000 ? 100 : rows[i] >= 1000000 ? 80 : 60;
        std::printf("  peak %.1f MB (goal at most %.0f MB)%s\n", peak, bound, peak <= bound ? "" : "  MISSED");
    }
    // Compares the first and last of the interleaved sizes, leaving out those run once. It needs
    // two of them, and a first size above zero to divide by.
    if (roundRows.size() > 1 && roundRows.first() > 0) {
        const RunStats& first = stats.first();
        const RunStats& last = stats[roundRows.size() - 1];
        // With the defaults the rows grow 1000000 / 100000 = 10 times, so the median may grow at
        // most 10 * 1.05 = 10.5 times: linear time with 5% to spare.
        const double growth = double(roundRows.last()) / roundRows.first();
        const double ratio = last.median / first.median;
        std::printf("time at %lld rows / at %lld rows: %.2fx medians, %.2fx best (rows %.0fx; goal at most %.1fx)%s\n",
                    roundRows.last(), roundRows.first(), ratio, last.best.seconds / first.best.seconds, growth,
                    growth * 1.05, ratio <= growth * 1.05 ? "" : "  MISSED");
    }
    return 0;
}

// The row count is estimated from the layout: a region takes 20 + 60 * 18 + 22 = 1122 pixels, or
// 18.7 a record, and a page has about 1004 between header and footer. The default 1000 pages thus
// become 54,000 rows.
int RunPng(int pages)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // 53 to 54 records a page, groups included.
    if (!WriteFiles(dir, qint64(pages) * 54)) return 1;
    // Separate directories keep the page images of the two runs apart, so the count of files below
    // sees those of --jobs 4 alone.
    QDir().mkpath(dir.filePath(QStringLiteral("one")));
    QDir().mkpath(dir.filePath(QStringLiteral("four")));
    std::printf("PNG export at 150 dpi, the grouped report at %d rows; 2 interleaved rounds\n", pages * 54);
    PrintLoad("before");
    // Prepare is common to all; the text export shows what it costs.
    const QList<RunStats> stats = Interleave({Render(dir, dir.filePath(QStringLiteral("one/p.png")), 1),
                                              Render(dir, dir.filePath(QStringLiteral("four/p.png")), 4),
                                              Render(dir, dir.filePath(QStringLiteral("p.txt")))},
                                             2);
    PrintLoad("after");
    Print(QStringLiteral("--jobs 1"), stats[0]);
    Print(QStringLiteral("--jobs 4"), stats[1]);
    Print(QStringLiteral("  of which prepare (to txt)"), stats[2]);
    const int files = int(QDir(dir.filePath(QStringLiteral("four"))).entryList(QDir::Files).size());
    std::printf("pages written: %d\n", files);
    const double one = stats[0].best.seconds, four = stats[1].best.seconds, prep = stats[2].best.seconds;
    // Takes the preparation out of both times, as it would hide the gain. If the runs took 40 s
    // and 16 s with 8 s of preparing, the whole run would be 40 / 16 = 2.5 times faster but the
    // export (40 - 8) / (16 - 8) = 4 times. The goal applies to the second figure.
    const double exportOnly = (one - prep) / (four - prep);
    std::printf("--jobs 1 / --jobs 4 (best runs): %.2fx the whole run, %.2fx the export (goal at least 3x)%s\n",
                one / four, exportOnly, exportOnly >= 3 ? "" : "  MISSED");
    return 0;
}

// ---- the floor ---------------------------------------------------------------------------------

// The grouped report's bands (pixels at 96 per inch) and its columns, as GroupedReport has them.
constexpr int pageHeaderHeight = 22, groupHeaderHeight = 20, detailHeight = 18, groupFooterHeight = 22,
              pageFooterHeight = 20;
struct FloorColumn {
    int left, width;
    bool right;
};
// The positions given to Label and Field in GroupedReport. The headings below and the cells in
// FloorPass are indexed in step with this array, so all three must keep the same order and length.
const FloorColumn floorColumns[] = {{0, 60, true}, {70, 220, false}, {300, 160, false}, {470, 80, true}, {560, 110, true}};
const char* const floorHeadings[] = {"No.", "Customer", "City", "Quantity", "Amount"};

// The page breaks of the grouped layout: a band that does not fit above the page footer starts
// a new page. Draw is null on the first pass, which only counts pages.
struct FloorLayout {
    int bottom = 0;   // of the page's printable area
    // Top of the next band, in pixels from the top of the printable area.
    int y = 0;
    // Pages started so far, which is also the number of the current page; 0 means that none is
    // open yet.
    int pages = 0;
    int pageCount = 0;   // from the first pass
    // Writer and painter are set together for the drawing pass and stay null while counting.
    QPdfWriter* writer = nullptr;
    QPainter* painter = nullptr;
    QFont font, bold;

    // Needs a painter, so callers check for one first.
    void Text(const QRect& r, bool right, const QString& s)
    {
        painter->drawText(r, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, s);
    }
    // Draws the footer of the page being left. It does nothing while counting or before the first
    // page.
    void EndPage()
    {
        if (!painter || pages == 0) return;
        // The footer sits at the very bottom of the page, however far the rows reached.
        const int top = bottom - pageFooterHeight;
        painter->setFont(bold);
        Text(QRect(470, top + 1, 40, 16), false, QStringLiteral("Page"));
        Text(QRect(570, top + 1, 20, 16), false, QStringLiteral("of"));
        painter->setFont(font);
        Text(QRect(510, top + 1, 50, 16), true, QString::number(pages));
        Text(QRect(590, top + 1, 80, 16), true, QString::number(pageCount));
    }
    void NewPage()
    {
        // Must come before newPage() and the increment: the painter is still on the old page, and
        // pages still holds its number.
        EndPage();
        // QPdfWriter provides the first page itself; asking for one here would leave a blank sheet
        // at the front.
        if (painter && pages > 0) writer->newPage();
        ++pages;
        // Set in both passes, ahead of the painter check, so that counting breaks pages exactly
        // where drawing does.
        y = pageHeaderHeight;
        if (!painter) return;
        painter->setFont(bold);
        for (int c = 0; c < 5; ++c)
            Text(QRect(floorColumns[c].left, 1, floorColumns[c].width, 16), false, QLatin1String(floorHeadings[c]));
        // Back to the normal font, because the band that caused the break is drawn right after
        // this.
        painter->setFont(font);
    }
    // Room for a band of Height: on this page, else on a new one; returns its top.
    int Place(int height)
    {
        // The first band opens page 1. After that, if bottom were 1046, bands would have to end by
        // 1026: an 18-pixel row still fits at y = 1008 but moves to a new page at 1009.
        if (pages == 0 || y + height > bottom - pageFooterHeight) NewPage();
        const int top = y;
        y += height;
        return top;
    }
};

// Runs the same query and the same Place() calls with or without a painter, which is what makes
// the page count of the first pass valid for the second. Returns false if the database cannot be
// opened or queried.
bool FloorPass(const QString& db, FloorLayout& l)
{
    {
        // Scoped like the connection in WriteRows; the name has to be free again because the
        // second pass adds it anew.
        QSqlDatabase con = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        con.setDatabaseName(db);
        if (!con.open()) return false;
        QSqlQuery q(con);
        // Tells the driver not to keep rows already read, which would otherwise pile up in memory
        // over millions of rows and distort the floor's peak.
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT id, region, name, city, quantity, amount FROM rows"))) return false;
        QString region;
        double sum = 0;
        // Marks that a group is open, so the first row does not close one that never began.
        bool any = false;
        const auto footer = [&] {
            const int top = l.Place(groupFooterHeight);
            if (l.painter) l.Text(QRect(560, top + 1, 110, 16), true, QString::number(sum, 'f', 2));
        };
        while (q.next()) {
            const QString r = q.value(1).toString();
            if (!any || r != region) {
                // Closes the old group before region and sum are overwritten, since the footer
                // prints the sum as it stands.
                if (any) footer();
                region = r;
                sum = 0;
                const int top = l.Place(groupHeaderHeight);
                if (l.painter) l.Text(QRect(0, top + 1, 300, 16), false, region);
            }
            any = true;
            const double amount = q.value(5).toDouble();
            sum += amount;
            const int top = l.Place(detailHeight);
            // The row has taken its place by now; counting skips just the building and drawing of
            // the text.
            if (!l.painter) continue;
            // Region, column 1 of the query, is left out: it shows in the group header.
            const QString cells[] = {q.value(0).toString(), q.value(2).toString(), q.value(3).toString(),
                                     q.value(4).toString(), QString::number(amount, 'f', 2)};
            for (int c = 0; c < 5; ++c)
                l.Text(QRect(floorColumns[c].left, top + 1, floorColumns[c].width, 16), floorColumns[c].right, cells[c]);
        }
        // No change of region follows the last group, so it is closed here. An empty table has
        // none and leaves pages at 0.
        if (any) footer();
        // No NewPage() follows the last page to draw its footer.
        l.EndPage();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    return true;
}

// Lays out with one FloorLayout to learn the page count, then starts a fresh one, so that page
// numbers and positions begin again from zero for the drawing.
int RunFloor(const QString& db, const QString& pdf)
{
    QPdfWriter writer(pdf);
    // At 96 dots per inch one painter unit is one pixel of the report's layout, so the same
    // coordinates work in both.
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    FloorLayout count;
    count.bottom = writer.pageLayout().paintRectPixels(96).height();
    if (!FloorPass(db, count)) return 1;
    // Declared after the writer and so destroyed before it, which finishes the PDF while the
    // writer still exists.
    QPainter p(&writer);
    FloorLayout draw;
    draw.bottom = count.bottom;
    draw.pageCount = count.pages;
    draw.writer = &writer;
    draw.painter = &p;
    draw.font = QFont(QStringLiteral("Arial"));
    draw.font.setPixelSize(12);
    draw.bold = draw.font;
    draw.bold.setBold(true);
    p.setFont(draw.font);
    return FloorPass(db, draw) ? 0 : 1;
}

// ---- the table ---------------------------------------------------------------------------------

QString Cell(const RunStats& s)
{
    if (s.failed) return QStringLiteral("failed");
    // Median time and peak memory: 1.234 s and 61440 KB become "1.23 s, 60 MB".
    return QStringLiteral("%1 s, %2 MB").arg(s.median, 0, 'f', 2).arg(s.peakKb / 1024.0, 0, 'f', 0);
}

int RunTable(const QList<qint64>& rowCounts)
{
    QTemporaryDir tmp;
    const int cores = QThread::idealThreadCount();
    // The floor runs as a child process too, so its time and memory are measured in the same way
    // as the tool's.
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("grouped report with \"Page n of m\", SQLite -> PDF; %d cores; medians of interleaved rounds\n", cores);
    PrintLoad("before");
    std::printf("\n| rows | this project (all cores) | --jobs 1 | floor | all cores / floor | --jobs 1 / floor |\n"
                "|---|---|---|---|---|---|\n");
    for (qint64 rows : rowCounts) {
        const QDir dir(tmp.filePath(QString::number(rows)));
        if (!QDir().mkpath(dir.path()) || !WriteFiles(dir, rows)) return 1;
        // The results come back in this order: 0 is all cores, 1 is --jobs 1 and 2 is the floor
        // that both are divided by.
        const QList<QStringList> commands = {
            Render(dir, dir.filePath(QStringLiteral("all.pdf"))), Render(dir, dir.filePath(QStringLiteral("one.pdf")), 1),
            {self, QStringLiteral("--floor"), dir.filePath(QStringLiteral("rows.db")),
             dir.filePath(QStringLiteral("floor.pdf"))}};
        const int rounds = rows >= 1000000 ? 3 : 5;
        const QList<RunStats> s = Interleave(commands, rounds);
        const double floor = s[2].median;
        std::printf("| %lld (%d rounds) | %s | %s | %s | %.2f | %.2f |\n", rows, rounds, qPrintable(Cell(s[0])),
                    qPrintable(Cell(s[1])), qPrintable(Cell(s[2])), s[0].median / floor, s[1].median / floor);
        std::fflush(stdout);
        // Frees the disk before the next size, so the database and PDFs of one size are there at a
        // time.
        QDir(dir).removeRecursively();
    }
    PrintLoad("after");
    return 0;
}

// Each export format once over the same rows, all cores: time and peak memory.
int RunFormats(qint64 rows)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    if (!WriteFiles(dir, rows)) return 1;
    std::printf("grouped report, %lld rows, every format once on all cores\n", rows);
    PrintLoad("before");
    for (const char* ext : {"pdf", "txt", "csv", "xlsx", "html", "png", "svg"}) {
        // A directory per format, since an export may write many files; it is emptied again before
        // the next format runs.
        const QString sub = dir.filePath(QLatin1String(ext));
        QDir().mkpath(sub);
        const RunResult r = Run(Render(dir, sub + QStringLiteral("/out.") + QLatin1String(ext)));
        std::printf("%-5s %8.2f s %8.1f MB peak%s\n", ext, r.seconds, r.peakKb / 1024.0, r.status ? "  FAILED" : "");
        std::fflush(stdout);
        QDir(sub).removeRecursively();
    }
    PrintLoad("after");
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    // Handled ahead of the QCoreApplication below: drawing text needs a QGuiApplication, and a
    // process can have just one application object.
    if (argc == 4 && QByteArray(argv[1]) == "--floor") {
        // Lets the child run on a machine without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return RunFloor(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args[0] == QLatin1String("table")) {
        QList<qint64> rows;
        for (int i = 1; i < args.size(); ++i) rows.append(args[i].toLongLong());
        return RunTable(rows.isEmpty() ? QList<qint64>{10000, 100000, 1000000} : rows);
    }
    if (!args.isEmpty() && args[0] == QLatin1String("formats"))
        return RunFormats(args.size() > 1 ? args[1].toLongLong() : 1000000);
    if (args.size() == 3 && args[0] == QLatin1String("--files"))
        return QDir().mkpath(args[1]) && WriteFiles(QDir(args[1]), args[2].toLongLong()) ? 0 : 1;
    if (!args.isEmpty() && args[0] == QLatin1String("grouped")) {
        QList<qint64> rows;
        int jobs = 0;
        bool ok = true;
        for (int i = 1; ok && i < args.size(); ++i) {
            // Takes the next argument as its value. A trailing --jobs without one falls to the
            // other branch, where it converts to 0 and is rejected as a row count.
            if (args[i] == QLatin1String("--jobs") && i + 1 < args.size()) {
                jobs = args[++i].toInt();
                ok = jobs >= 1;
            } else {
                rows.append(args[i].toLongLong());
                ok = rows.last() > 0;
            }
        }
        // A bad number skips this and falls through to the usage text.
        if (ok) return RunGrouped(rows.isEmpty() ? QList<qint64>{100000, 1000000} : rows, jobs);
    }
    if (!args.isEmpty() && args[0] == QLatin1String("png")) return RunPng(args.size() > 1 ? args[1].toInt() : 1000);
    std::fprintf(stderr, "usage: bench_scale grouped [--jobs N] [ROWS...] | png [PAGES] | table [ROWS...] | formats [ROWS] | --floor DB PDF | --files DIR ROWS\n");
    // Wrong usage exits with 2, apart from the 1 of a run that failed.
    return 2;
}
