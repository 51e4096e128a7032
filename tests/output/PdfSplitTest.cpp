// Splitting the shared PDF of a batch run: each document holds its own pages and only them, under
// its own properties, in a file other readers find sound.
#include "output/PdfSplit.h"
#include "output/ExportFilters.h"
#include "output/PdfJoin.h"

#include "ToolRun.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// One page a word, all in one font, as the run's shared writer paints them.
QString SharedFile(const QTemporaryDir& Dir, const QStringList& Pages)
{
    const QString name = Dir.filePath(QStringLiteral("shared.pdf"));
    QPdfWriter writer(name);
    writer.setTitle(QStringLiteral("the shared file's title"));
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter painter(&writer);
    for (int i = 0; i < Pages.size(); ++i) {
        if (i > 0) {
            writer.newPage();
        }
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 20));
        painter.drawText(QPointF(200, 400), Pages[i]);
    }
    return name;
}

}   // namespace

TEST(PdfSplit, EachDocumentHoldsItsOwnPagesUnderItsOwnProperties)
{
    if (!HasTool("pdfinfo") || !HasTool("pdftotext")) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    QTemporaryDir dir;
    const QStringList words = {"alpha", "bravo", "charlie", "delta", "echo"};
    const TPdfSplit split(SharedFile(dir, words));
    ASSERT_EQ(split.PageCount(), 5);
    const struct {
        int First, Count;
        const char* Title;
    } docs[] = {{0, 1, "first"}, {1, 3, "middle"}, {4, 1, "last"}};
    for (const auto& doc : docs) {
        TPdfDocumentInfo info;
        info.Entries = {{"Title", QString::fromLatin1(doc.Title)}};
        info.CreationDate = "D:20260102030405Z";
        info.Xmp = QByteArray("<x:xmpmeta>") + doc.Title + "</x:xmpmeta>";
        const QString file = dir.filePath(QString::fromLatin1(doc.Title) + ".pdf");
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(split.Document(doc.First, doc.Count, info));
        }
        const ToolRun pdfinfo = RunTool("pdfinfo", {file});
        ASSERT_EQ(pdfinfo.status, 0) << pdfinfo.err.toStdString();
        EXPECT_TRUE(pdfinfo.err.isEmpty()) << doc.Title << ": " << pdfinfo.err.toStdString();
        EXPECT_TRUE(pdfinfo.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(doc.Count))))
            << pdfinfo.out.toStdString();
        EXPECT_TRUE(pdfinfo.out.contains(QRegularExpression(QStringLiteral("Title:\\s+%1\n").arg(doc.Title))))
            << pdfinfo.out.toStdString();
        EXPECT_TRUE(RunTool("pdfinfo", {"-meta", file}).out.contains(doc.Title));
        const ToolRun text = RunTool("pdftotext", {file, "-"});
        EXPECT_EQ(text.out.simplified(), words.mid(doc.First, doc.Count).join(' ')) << doc.Title;
        if (HasTool("qpdf")) {
            const ToolRun check = RunTool("qpdf", {"--check", file});
            EXPECT_EQ(check.status, 0) << doc.Title << ": " << (check.out + check.err).toStdString();
        }
    }
    // Pages the file does not have.
    for (const auto& range : {std::pair{4, 2}, std::pair{-1, 1}, std::pair{0, 0}}) {
        EXPECT_THROW(split.Document(range.first, range.second, TPdfDocumentInfo()), EInOutError);
    }
}

// A file updated after the writer ended it (another cross-reference table) is not read as if
// its first table told all.
TEST(PdfSplit, AFileUpdatedAfterTheWriterIsAnError)
{
    QTemporaryDir dir;
    QFile file(SharedFile(dir, {"alpha"}));
    ASSERT_TRUE(file.open(QIODevice::Append));
    const qint64 at = file.size();
    file.write("xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 9 /Prev 9 /Root 1 0 R >>\nstartxref\n" +
               QByteArray::number(at) + "\n%%EOF\n");
    file.close();
    EXPECT_THROW(TPdfSplit split(file.fileName()), EInOutError);
}
