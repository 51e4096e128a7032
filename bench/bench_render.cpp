// Render speed: a 100,000-row, five-column table report rendered to PDF by `bxr render` (the
// whole command timed), against two references on the same rows, layout and page size: the
// cells drawn straight onto a QPdfWriter by this program (the floor), and the same table built
// with ReportLab's platypus. Prints wall time (best, median and range of interleaved rounds),
// pages and peak memory of each, the ratios and the machine's load.
//
//     bench_render [ROWS]            the comparison (default 100000 rows); bxr on every core
//                                    and with --jobs 1
//     bench_render --floor CSV PDF   the floor alone (run as a child process by the comparison)
//     bench_render --files DIR [ROWS]  only writes DIR/rows.csv and DIR/table.bxr (for profiling)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include "BenchRun.h"

#include <cstdio>

namespace {

// The layout shared by all three: A4 portrait, 10 mm margins, a 24-pixel heading row and
// 18-pixel rows at 96 pixels per inch, Arial 12 pixels, columns (left, width, right-aligned).
struct Column {
    const char* heading;
    // Matches a name in the header row of rows.csv; the report refers to it as Rows.id, Rows.name
    // and so on.
    const char* field;
    // Pixels from the left margin. The last column ends at 670, inside the roughly 718 pixels that
    // A4 leaves between its margins.
    int left;
    int width;
    bool right;
};
// Keep the order of the CSV columns: RunFloor pairs the cells of a line with these entries by
// position, not by field name.
const Column columns[] = {
    {"No.", "id", 0, 60, true},           {"Customer", "name", 70, 220, false},
    {"City", "city", 300, 160, false},    {"Quantity", "quantity", 470, 80, true},
    {"Amount", "amount", 560, 110, true},
};
constexpr int headingHeight = 24;
constexpr int rowHeight = 18;
constexpr int fontPixels = 12;
// Used by the floor. The report text gives the same margin as 100, in tenths of a millimetre like
// its paper size of 2100 by 2970.
constexpr double marginMm = 10.0;

const char* const cities[] = {"Innsbruck", "Klaipeda", "Leeds", "Budapest", "Zaragoza", "Bergen", "Toulouse", "Cork"};

// Derives the values from the row number, so the same row count gives the same file on each run.
// Row 1 is "1,Customer 7919,Klaipeda,38,73.07".
void WriteRows(const QString& fileName, int rows)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(fileName));
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream s(&f);
    s << "id,name,city,quantity,amount\n";
    for (int i = 1; i <= rows; ++i) {
        s << i << ",Customer " << (i * 7919 % 100000) << ',' << cities[i % 8] << ',' << (i * 37 % 500 + 1) << ','
          << QString::number((i * 7307 % 1000000) / 100.0, 'f', 2) << '\n';
    }
}

// The report in its text form; bxr text2bxr builds the file.
QString ReportText()
{
    QString labels, fields;
    for (const Column& c : columns) {
        const QString align = c.right ? QStringLiteral("taRightJustify") : QStringLiteral("taLeftJustify");
        labels +=
            QStringLiteral("    object TBxrLabel\n      Left = %1\n      Top = 3\n      Width = %2\n      Height = 18\n"
                           "      DisplayName = '%3'\n      Alignment = %4\n      Font.Style = [fsBold]\n    end\n")
                .arg(c.left)
                .arg(c.width)
                .arg(QLatin1String(c.heading), align);
        // Fills the last marker of the field text; for the other columns it is empty and adds no
        // line.
        const QString format = QLatin1String(c.field) == QLatin1String("amount")
            ? QStringLiteral("      Format = '@N @ND2 @NR0.01 '\n")
            : QString();
        fields += QStringLiteral(
                      "    object TBxrExpression\n      Left = %1\n      Top = 1\n      Width = %2\n      Height = 16\n"
                      "      DisplayName = 'Rows.%3'\n      Alignment = %4\n      WordWrap = False\n"
                      "      Stretch = False\n      Expression = 'Rows.%3'\n%5    end\n")
                      .arg(c.left)
                      .arg(c.width)
                      .arg(QLatin1String(c.field), align, format);
    }
    // Each arg call fills the lowest marker still left, so the inserted labels and fields must not
    // contain a percent sign followed by a digit. The negative font height asks for a character
    // size of 12 pixels, as the floor's setPixelSize does.
    return QStringLiteral(
               "object TableReport: TBxReport\n"
               "  Font.Height = -%1\n  Font.Name = 'Arial'\n  AnimatedStatus = False\n"
               "  PrinterSetting.Margins.ByDefault = False\n"
               "  PrinterSetting.Margins.Left = 100\n  PrinterSetting.Margins.Top = 100\n"
               "  PrinterSetting.Margins.Right = 100\n  PrinterSetting.Margins.Bottom = 100\n"
               "  PrinterSetting.PaperSize = psA4\n  PrinterSetting.PaperSizeWidth = 2100\n"
               "  PrinterSetting.PaperSizeHeight = 2970\n  PrinterSetting.Orientation = spoPortrait\n"
               "  object TBxrBand\n    Height = %2\n    BandType = btPageHeader\n    NewPage = True\n%3  end\n"
               "  object TBxrBand\n    Height = %4\n    BandType = btDetail\n%5  end\n"
               "end\n")
        .arg(fontPixels)
        .arg(headingHeight)
        .arg(labels)
        .arg(rowHeight)
        .arg(fields);
}

// The floor: the same cells drawn with QPainter onto a QPdfWriter, no report machinery.
int RunFloor(const QString& csv, const QString& pdf)
{
    QFile in(csv);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return 1;
    QPdfWriter writer(pdf);
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    QPainter p(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(fontPixels);
    QFont bold = font;
    bold.setBold(true);
    // About 1047 pixels: 297 mm less two margins of 10 mm, at 96 per inch. Drawing coordinates
    // start at the margin, so y is compared with this height directly.
    const int bottom = writer.pageLayout().paintRectPixels(96).height();
    int y = bottom;   // forces the first page's heading
    bool firstPage = true;
    in.readLine();   // the header row
    while (!in.atEnd()) {
        // Splitting at commas is enough because WriteRows writes no quotes and no commas inside
        // values. Trimming takes off the line end, which would otherwise stick to the amount.
        const QList<QByteArray> cells = in.readLine().trimmed().split(',');
        // Breaks before a row that would cross the bottom. After the heading, rows start at 24,
        // and 56 of them end at 1032; the next would end at 1050, so it opens a new page. 100,000
        // rows come to 1786 pages.
        if (y + rowHeight > bottom) {
            if (!firstPage) writer.newPage();
            firstPage = false;
            p.setFont(bold);
            for (const Column& c : columns)
                p.drawText(QRect(c.left, 3, c.width, 18), (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                           QString::fromLatin1(c.heading));
            p.setFont(font);
            y = headingHeight;
        }
        // A line with fewer than five cells draws just those it has.
        for (int i = 0; i < 5 && i < cells.size(); ++i) {
            const Column& c = columns[i];
            // The amount goes through a double and back to two decimals; the other cells are drawn
            // as read.
            const QString text = i == 4 ? QString::number(cells[i].toDouble(), 'f', 2) : QString::fromUtf8(cells[i]);
            // The offset of 1 and the height of 16 repeat Top and Height of the expressions in
            // ReportText, as 3 and 18 above repeat those of the labels. Change them together, or
            // the two layouts drift apart.
            p.drawText(QRect(c.left, y + 1, c.width, 16), (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                       text);
        }
        y += rowHeight;
    }
    return 0;
}

// Reads the number after "Pages:" in the output of pdfinfo. Gives -1 when that label is missing,
// which includes pdfinfo not being installed, so the table then shows -1 pages and the benchmark
// goes on.
int PdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(-1);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const int at = out.indexOf(QLatin1String("Pages:"));
    return at < 0 ? -1 : out.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

void Print(const char* name, const RunStats& r, int pages)
{
    const QByteArray pageText = pages > 0 ? QByteArray::number(pages) + " pages" : QByteArray();
    std::printf("%-28s %6.2f s best, %6.2f median (%.2f-%.2f) %12s %7.1f MB peak%s\n", name, r.best.seconds, r.median,
                r.best.seconds, r.slowest, pageText.constData(), r.peakKb / 1024.0, r.failed ? "  FAILED" : "");
}

// Writes the rows and the report file into Dir.
bool WriteFiles(const QDir& dir, int rows)
{
    WriteRows(dir.filePath(QStringLiteral("rows.csv")), rows);
    const QString text = dir.filePath(QStringLiteral("table.txt"));
    QFile f(text);
    if (!f.open(QIODevice::WriteOnly) || f.write(ReportText().toUtf8()) < 0) return false;
    // Closing flushes the text to disk before the child process opens it.
    f.close();
    const QStringList args = {QStringLiteral(BXR_TOOL), QStringLiteral("text2bxr"), text,
                              dir.filePath(QStringLiteral("table.bxr"))};
    if (Run(args, false).status != 0) {
        std::fprintf(stderr, "text2bxr failed\n");
        return false;
    }
    return true;
}

int RunComparison(int rows)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    if (!WriteFiles(dir, rows)) return 1;
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    const QString report = dir.filePath(QStringLiteral("table.bxr"));
    const QString bxr = QStringLiteral(BXR_TOOL);
    // ReportLab runs once: it is far enough behind for the noise not to matter.
    constexpr int rounds = 5;
    std::printf("%d rows, five columns, A4, to PDF; %d interleaved rounds (ReportLab: one run)\n", rows, rounds);
    PrintLoad("before");
    auto render = [&](const QString& out) {
        return QStringList{bxr,
                           QStringLiteral("render"),
                           report,
                           QStringLiteral("-o"),
                           dir.filePath(out),
                           QStringLiteral("--data"),
                           QStringLiteral("Rows=csv:") + csv,
                           QStringLiteral("--locale"),
                           QStringLiteral("en_US")};
    };
    const QString floorPdf = dir.filePath(QStringLiteral("floor.pdf"));
    // The same prepare with the cheap text export shows what the PDF pages cost on top of it.
    const QList<RunStats> stats =
        Interleave({render(QStringLiteral("ours.pdf")),
                    render(QStringLiteral("one.pdf")) + QStringList{QStringLiteral("--jobs"), QStringLiteral("1")},
                    render(QStringLiteral("ours.txt")),
                    {QCoreApplication::applicationFilePath(), QStringLiteral("--floor"), csv, floorPdf}},
                   rounds);
    const RunStats& ours = stats[0];
    const RunStats& one = stats[1];
    const RunStats& floor = stats[3];
    PrintLoad("after");
    Print("bxr render (all cores)", ours, PdfPages(dir.filePath(QStringLiteral("ours.pdf"))));
    Print("bxr render --jobs 1", one, PdfPages(dir.filePath(QStringLiteral("one.pdf"))));
    Print("  of which prepare (to txt)", stats[2], 0);
    Print("QPdfWriter floor", floor, PdfPages(floorPdf));

    const QString labPdf = dir.filePath(QStringLiteral("reportlab.pdf"));
    // Debian's interpreter, which has python3-reportlab, ahead of any other on the PATH.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    const RunResult lab = Run({python, QStringLiteral(BXR_BENCH_DIR "/render_reportlab.py"), csv, labPdf});
    std::printf("%-28s %6.2f s, one run %12d pages %7.1f MB peak%s\n", "ReportLab platypus", lab.seconds,
                PdfPages(labPdf), lab.peakKb / 1024.0, lab.status == 0 ? "" : "  FAILED");

    if (ours.failed || one.failed || floor.failed) return 1;
    // Ratios of the medians, and of the best runs in brackets.
    const double toFloor = ours.median / floor.median;
    std::printf("bxr render / floor      %.2fx (best %.2fx; goal at most 0.5x on 4+ cores; %d here)%s\n", toFloor,
                ours.best.seconds / floor.best.seconds, QThread::idealThreadCount(), toFloor <= 0.5 ? "" : "  MISSED");
    const double oneToFloor = one.median / floor.median;
    std::printf("--jobs 1 / floor        %.2fx (best %.2fx; goal at most 0.9x)%s\n", oneToFloor,
                one.best.seconds / floor.best.seconds, oneToFloor <= 0.9 ? "" : "  MISSED");
    const double peakMb = ours.peakKb / 1024.0;
    const double onePeakMb = one.peakKb / 1024.0;
    std::printf("bxr render peak         %.1f MB all cores, %.1f MB --jobs 1 (goal at most 60 MB)%s\n", peakMb,
                onePeakMb, qMax(peakMb, onePeakMb) <= 60 ? "" : "  MISSED");
    if (lab.status == 0) {
        const double vsLab = lab.seconds / ours.median;
        std::printf("ReportLab / bxr render  %.2fx (goal at least 5x)%s\n", vsLab, vsLab >= 5 ? "" : "  MISSED");
    }
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    // Handled before the other modes because it needs a QGuiApplication for fonts and painting,
    // and a process can hold just one application object. The offscreen platform lets it run
    // without a display.
    if (argc == 4 && QByteArray(argv[1]) == "--floor") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return RunFloor(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    // Without a directory, --files is read as the row count instead; it converts to 0 and ends in
    // the usage message.
    const bool filesOnly = argc > 2 && QByteArray(argv[1]) == "--files";
    const int rowsArg = filesOnly ? 3 : 1;
    const int rows = argc > rowsArg ? QByteArray(argv[rowsArg]).toInt() : 100000;
    // toInt gives 0 for text that is not a number, so this catches bad input as well as zero and
    // negative counts.
    if (rows < 1) {
        std::fprintf(stderr, "usage: bench_render [ROWS] | --floor CSV PDF | --files DIR [ROWS]\n");
        return 2;
    }
    // mkpath creates missing parent directories and also succeeds when the directory is already
    // there. If it fails, no files are written and the exit code is 1.
    if (filesOnly)
        return QDir().mkpath(QString::fromLocal8Bit(argv[2])) && WriteFiles(QDir(QString::fromLocal8Bit(argv[2])), rows)
            ? 0
            : 1;
    return RunComparison(rows);
}
