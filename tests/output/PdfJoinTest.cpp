// Joining PDF parts as the parallel export writes them: pages in order with their own sizes,
// the whole's properties, a file other readers find sound; damaged parts give an error and
// leave the target as it was.
#include "output/PdfJoin.h"
#include "output/ExportFilters.h"
#include "output/OutputFile.h"

#include "ToolRun.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// A part of Pages pages, each showing its text; Landscape turns the part's pages.
QByteArray Part(const QStringList& Pages, bool Landscape = false)
{
    QByteArray bytes;
    {
        // The inner block ends the painter, then the writer, then the buffer, before the bytes are
        // used. A PDF gets its cross-reference table and trailer only when painting ends, so bytes
        // read inside the block would be an unfinished file.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // This title has to vanish in the join: the first test checks that it is not shown for the
        // joined file, where the title from WholeInfo() stands instead.
        writer.setTitle(QStringLiteral("a part's own title"));
        writer.setDocumentXmpMetadata("<x:xmpmeta>part</x:xmpmeta>");
        // Size and orientation are set before the painter starts, because starting it opens the
        // first page; set later, they would count only from the next newPage().
        writer.setPageSize(QPageSize(QPageSize::A5));
        writer.setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPainter painter(&writer);
        for (int i = 0; i < Pages.size(); ++i) {
            // The painter has already opened page one, so a new page is started only between
            // texts: three texts take two calls.
            if (i > 0) {
                writer.newPage();
            }
            painter.setFont(QFont(QStringLiteral("Liberation Sans"), 20));
            painter.drawText(QPointF(300, 600), Pages[i]);
        }
    }
    return bytes;
}

// Returns the full path of the written file, ready to be passed on as a part or target. The check
// is an EXPECT because gtest's ASSERT macros work only in functions returning void.
QString Save(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
    QFile f(Dir.filePath(Name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return f.fileName();
}

TPdfDocumentInfo WholeInfo()
{
    TPdfDocumentInfo info;
    // The title is chosen to be awkward: parentheses delimit literal strings in PDF, and the dash
    // and the umlaut lie outside ASCII, so it survives only if the join encodes it properly.
    info.Entries = {{"Title", QString::fromUtf8("Joined (all) – Überblick")}, {"Author", QStringLiteral("Jane Doe")}};
    info.CreationDate = "D:20260102030405Z";
    info.Xmp = "<x:xmpmeta>the whole</x:xmpmeta>";
    return info;
}

// Commit() is reached only if JoinPdfParts returns. When it throws, the output object is destroyed
// uncommitted, which is the path the damaged-part test relies on to find the old target intact.
void Join(const QStringList& Parts, const QString& Target)
{
    TOutputFile out(Target);
    JoinPdfParts(Parts, WholeInfo(), out);
    out.Commit();
}

}   // namespace

TEST(PdfJoin, PagesKeepTheirOrderAndSizesUnderTheWholesProperties)
{
    if (!HasTool("pdfinfo") || !HasTool("pdftotext")) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    QTemporaryDir dir;
    // The parts hold one, two and three pages, and only the middle one is landscape, so a swapped
    // part or a size taken from a neighbour shows up in the checks below.
    const QStringList parts = {Save(dir, "a.pdf", Part({"alpha"})),
                               Save(dir, "b.pdf", Part({"bravo", "charlie"}, true)),
                               Save(dir, "c.pdf", Part({"delta", "echo", "foxtrot"}))};
    const QString joined = dir.filePath("joined.pdf");
    Join(parts, joined);

    // The page range makes pdfinfo print a size line for each of the six pages instead of one for
    // the first.
    const ToolRun info = RunTool("pdfinfo", {"-f", "1", "-l", "6", joined});
    ASSERT_EQ(info.status, 0) << info.err.toStdString();
    // Poppler can repair a damaged file, complain on stderr and still exit with 0, so the error
    // output has to be empty as well.
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression("Pages:\\s+6\n")));
    EXPECT_TRUE(info.out.contains(QString::fromUtf8("Joined (all) – Überblick")));
    EXPECT_TRUE(info.out.contains("Jane Doe"));
    EXPECT_FALSE(info.out.contains("a part's own title"));
    // A5 portrait, then the landscape part, then portrait again.
    const QStringList sizes = {"420 x 595", "595 x 420", "595 x 420", "420 x 595", "420 x 595", "420 x 595"};
    for (int p = 0; p < 6; ++p) {
        // For p = 1 the pattern becomes "Page +2 size: +595 x 420", the first page of the
        // landscape part.
        EXPECT_TRUE(
            info.out.contains(QRegularExpression(QStringLiteral("Page +%1 size: +%2").arg(p + 1).arg(sizes[p]))))
            << "page " << p + 1 << "\n"
            << info.out.toStdString();
    }
    const QStringList words = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
    for (int p = 0; p < 6; ++p) {
        // Equal first and last page numbers extract a single page, and "-" sends the text to
        // stdout. Trimming drops the form feed that pdftotext puts after a page.
        const ToolRun text =
            RunTool("pdftotext", {"-f", QString::number(p + 1), "-l", QString::number(p + 1), joined, "-"});
        EXPECT_EQ(text.out.trimmed(), words[p]);
    }
    const ToolRun meta = RunTool("pdfinfo", {"-meta", joined});
    EXPECT_TRUE(meta.out.contains("the whole")) << meta.out.toStdString();
    // qpdf is an optional second reader: without it the test still counts. Its check exits with a
    // status other than 0 for warnings too, so 0 asks for a file without either.
    if (HasTool("qpdf")) {
        const ToolRun check = RunTool("qpdf", {"--check", joined});
        EXPECT_EQ(check.status, 0) << (check.out + check.err).toStdString();
    }
}

TEST(PdfJoin, DamagedPartIsAnErrorAndTheTargetStays)
{
    const QByteArray good = Part({"alpha", "bravo"});
    // Edits a copy of the good part, replacing every match. Latin-1 pairs each byte value with one
    // character, so bytes above 127 come back the same after the round trip.
    auto replaced = [&good](const char* Pattern, const QString& With) {
        return QString::fromLatin1(good).replace(QRegularExpression(QLatin1String(Pattern)), With).toLatin1();
    };
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    const QList<TCase> cases = {
        {"not a PDF", "plain text, no trailer"},
        {"cut short", good.left(good.size() / 2)},
        {"startxref points elsewhere", replaced("startxref\\s+\\d+", "startxref\n12")},
        {"the catalog's page tree missing", replaced("/Pages \\d+ 0 R", "/Pages 9 9 R")},
        {"a page's contents missing", replaced("/Contents \\d+ 0 R", "/Contents 99999 0 R")},
        {"a string without its end", replaced("/Type /Catalog", "/Type (Catalog")},
        {"an empty file", QByteArray()},
    };
    for (const TCase& c : cases) {
        // A new directory for each case keeps the file count at the end meaningful and gives each
        // join an untouched target.
        QTemporaryDir dir;
        const QString target = Save(dir, "out.pdf", "the previous file");
        // The good part comes first, so the join must fail as a whole although one of its parts
        // can be read.
        const QStringList parts = {Save(dir, "a.pdf", good), Save(dir, "b.pdf", c.Bytes)};
        try {
            Join(parts, target);
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << c.Name << ": joined";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.message().startsWith("Cannot join the PDF parts of"))
                << c.Name << ": " << e.message().toStdString();
        }
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("the previous file")) << c.Name;
        // The three files are out.pdf, a.pdf and b.pdf.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << c.Name << ": a temporary file was left";
    }
}
