/*
 * Exports a small three-page document through the page filters and checks the files from outside:
 * with command line converters and PDF tools, with Qt's PNG and SVG readers, or by loading EMF
 * records back. The tests share only the fixture's texts and positions; each builds its own
 * document, so one may alter a page without touching another. Pages are chosen by numbers written
 * as text and counted from 1, while GetPage and the file suffixes count from 0, so page 3 goes to
 * a name like r2_0.png. Tests that depend on an outside tool skip themselves when it is not
 * installed.
 */
#include "ExportTestDoc.h"

#include "print/PrintTexts.h"

#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Three pages on one bar.
struct TThreePages : TExportDoc {
    // The tests below rely on these values: positions are screen pixels that come back as text
    // references in the EMF, and each page has a text with the word page, which the converter test
    // looks for.
    TThreePages()
        : TExportDoc(OneBar({{{{20, 20}, "First page"}, {{20, 60}, "Amount 12.50"}},
                             {{{20, 20}, "Second page"}},
                             {{{20, 20}, "Third page"}}}))
    {
        // characters that would end a PDF string or an XML element if written unescaped
        BxProperty()->SetTitle(QString::fromUtf8("Sales (Q1 <&> \\) – Überblick"));
        BxProperty()->SetAuthor("Jane Doe");
        BxProperty()->SetSubject("Quarterly sales");
        BxProperty()->SetKeywords("sales, q1");
    }
};

// Gives the numbers as text from 1 to the page count, the form in which ExportTo takes its page
// list.
QStringList AllPages(const TBxPrintBaseComponent& c)
{
    QStringList out;
    for (int p = 1; p <= c.GetNumPages(); ++p) {
        out << QString::number(p);
    }
    return out;
}

// The value of one "Key: value" line of pdfinfo's output.
QString InfoField(const QString& info, const QString& key)
{
    // The multiline option lets ^ and $ match at each line of the output. The key goes into the
    // pattern unescaped, so it must hold no regular expression signs. A missing key gives a null
    // string, which fails the comparison with any expected text.
    auto m = QRegularExpression("^" + key + ":\\s*(.*)$", QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}   // namespace

TEST(MetafileExport, EveryFileOpensInOtherPrograms)
{
    struct TCase {
        const char* Name;
        const QMetaObject* Filter;
        QString Tool;
        // When true, Files lists one name per page, built from the target name and the page's
        // index; when false, the target name itself.
        bool Separate;
        QStringList Files;
    };
    const QList<TCase> cases = {
        {"emf one file", &TBxrExportToEMF::staticMetaObject, "emf2svg-conv", false, {"all.emf"}},
        {"emf per page",
         &TBxrExportToEMF::staticMetaObject,
         "emf2svg-conv",
         true,
         {"all0_0.emf", "all1_0.emf", "all2_0.emf"}},
        {"wmf one file", &TBxrExportToWMF::staticMetaObject, "wmf2svg", false, {"all.wmf"}},
        {"wmf per page",
         &TBxrExportToWMF::staticMetaObject,
         "wmf2svg",
         true,
         {"all0_0.wmf", "all1_0.wmf", "all2_0.wmf"}},
    };
    TThreePages doc;
    for (const TCase& c : cases) {
        // The skip leaves the whole test, not just this case.
        if (!HasTool(c.Tool)) {
            GTEST_SKIP() << c.Tool.toStdString() << " is not installed";
        }
        QTemporaryDir dir;
        const QString ext = c.Files.first().section('.', -1);
        ExportTo(&doc, dir.filePath("all." + ext), c.Separate, AllPages(doc), c.Filter);
        for (const QString& file : c.Files) {
            const QString svg = dir.filePath(file + ".svg");
            // The two converters take their arguments differently: wmf2svg has the input last,
            // emf2svg-conv wants it after -i.
            const QStringList args = c.Tool == "wmf2svg" ? QStringList{"-o", svg, dir.filePath(file)}
                                                         : QStringList{"-i", dir.filePath(file), "-o", svg};
            const ToolRun run = RunTool(c.Tool, args);
            EXPECT_EQ(run.status, 0) << c.Name << " " << file.toStdString() << ": "
                                     << (run.out + run.err).toStdString();
            const QString out = QString::fromUtf8(ReadAll(svg));
            EXPECT_TRUE(out.contains("<svg")) << c.Name << " " << file.toStdString();
            // the tools may split a text into one element a character: compare the bare content
            QString content = out;
            // The CDATA marks must go before the tags. In <![CDATA[First page]]> the tag pattern
            // would match from the first < to the closing > and take the text with it. Dropping
            // white space then joins split letters again, giving Firstpage.
            content.remove("<![CDATA[").remove("]]>").remove(QRegularExpression("<[^>]*>|\\s"));
            EXPECT_TRUE(content.contains("page")) << c.Name << " " << file.toStdString() << ": text lost";
        }
    }
}

TEST(MetafileExport, SingleFilePlacesPagesOneUnderAnother)
{
    TThreePages doc;
    QTemporaryDir dir;
    // Leaves out the middle page, so that a gap kept for it would show in the height and in the
    // last text's position.
    ExportTo(&doc, dir.filePath("all.emf"), false, {"1", "3"}, &TBxrExportToEMF::staticMetaObject);
    TMetafile m;
    QFile f(dir.filePath("all.emf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    m.LoadFromStream(f);
    const TPageInfo* page = doc.GetPage(0, 0);
    EXPECT_EQ(m.Width(), page->Width);
    EXPECT_EQ(m.Height(), 2 * page->Height);   // the two chosen pages
    QList<QPair<QString, int>> tops;
    m.EnumerateRecords([&tops](const TMetafileRecord& r, const TMetafileHandleTable&) {
        if (r.IsText()) {
            tops.append({r.Text().Text, r.Text().Reference.y()});
        }
        return true;
    });
    // Two texts from page 1 and one from page 3; the assertion also guards the indexing below.
    ASSERT_EQ(tops.size(), 3);
    EXPECT_EQ(tops[0], qMakePair(QString("First page"), 20));
    EXPECT_EQ(tops[1], qMakePair(QString("Amount 12.50"), 60));
    // page 3 comes right under page 1: the left-out page 2 takes no room
    EXPECT_EQ(tops[2], qMakePair(QString("Third page"), page->Height + 20));
}

TEST(MetafileExport, EmptyPageListGivesAnEmptyMetafile)
{
    TThreePages doc;
    QTemporaryDir dir;
    // For a metafile an empty page list is no error, unlike a PDF, where a selection that matches
    // no page throws.
    ExportTo(&doc, dir.filePath("none.emf"), false, {}, &TBxrExportToEMF::staticMetaObject);
    TMetafile m;
    QFile f(dir.filePath("none.emf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    m.LoadFromStream(f);
    int texts = 0;
    m.EnumerateRecords([&texts](const TMetafileRecord& r, const TMetafileHandleTable&) {
        texts += r.IsText() ? 1 : 0;
        return true;
    });
    EXPECT_EQ(texts, 0);
    EXPECT_FALSE(m.Data().isEmpty());   // still a valid header .. EOF
}

TEST(PdfExport, PagesSizesMetadataAndText)
{
    // The pdffonts call further down needs no check of its own, as it comes in the same package.
    if (!HasTool("pdfinfo") || !HasTool("pdftotext")) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    TThreePages doc;
    QTemporaryDir dir;
    const QString file = dir.filePath("sales.pdf");
    ExportTo(&doc, file, false, AllPages(doc), &TBxrExportToPDF::staticMetaObject);
    const ToolRun info = RunTool("pdfinfo", {file});
    ASSERT_EQ(info.status, 0) << (info.out + info.err).toStdString();
    // Both streams are joined so that a complaint is found whichever one the tool writes it to.
    const QString out = (info.out + info.err);
    EXPECT_FALSE(out.contains("Error")) << out.toStdString();
    EXPECT_EQ(InfoField(out, "Pages"), "3");
    EXPECT_EQ(InfoField(out, "Title"), QString::fromUtf8("Sales (Q1 <&> \\) – Überblick"));
    EXPECT_EQ(InfoField(out, "Author"), "Jane Doe");
    EXPECT_EQ(InfoField(out, "Subject"), "Quarterly sales");
    EXPECT_EQ(InfoField(out, "Keywords"), "sales, q1");
    const QString xmp = RunTool("pdfinfo", {"-meta", file}).out;
    EXPECT_TRUE(xmp.contains("<rdf:li>Jane Doe</rdf:li>")) << xmp.toStdString();
    // The title has to survive two kinds of escaping. XML replaces <, & and > but leaves the
    // parentheses and the backslash alone, while in a PDF string it is the other way round.
    EXPECT_TRUE(xmp.contains(QString::fromUtf8("Sales (Q1 &lt;&amp;&gt; \\) – Überblick"))) << xmp.toStdString();
    const TPageInfo* page = doc.GetPage(0, 0);
    const double ppi = TBxrPrinter::GetScreenPPI();
    auto size = QRegularExpression("Page size:\\s*([\\d.]+) x ([\\d.]+) pts").match(out);
    ASSERT_TRUE(size.hasMatch()) << out.toStdString();
    // Page sizes are screen pixels and PDF counts 72 points to the inch: at 96 pixels per inch a
    // width of 800 becomes 600 points. The tolerance covers rounding in the printed figures.
    EXPECT_NEAR(size.captured(1).toDouble(), page->Width * 72.0 / ppi, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), page->Height * 72.0 / ppi, 0.5);

    const ToolRun text = RunTool("pdftotext", {file, "-"});
    ASSERT_EQ(text.status, 0);
    const QString t = (text.out + text.err);
    EXPECT_LT(t.indexOf("First page"), t.indexOf("Second page"));
    EXPECT_LT(t.indexOf("Second page"), t.indexOf("Third page"));
    EXPECT_TRUE(t.contains("Amount 12.50"));
    EXPECT_EQ(t.count('\f'), 3);   // one page break per page

    const ToolRun fonts = RunTool("pdffonts", {file});
    EXPECT_TRUE((fonts.out + fonts.err).contains(" yes "))
        << "fonts not embedded: " << (fonts.out + fonts.err).toStdString();
}

TEST(PdfExport, EachPageKeepsItsOwnPaperSize)
{
    if (!HasTool("pdfinfo")) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    TThreePages doc;
    // A landscape second page, as a report that switches orientation would store it.
    TPageInfo* second = doc.GetPage(1, 0);
    // GetPage hands out the stored page itself, so the swap reaches the export. Page 1 stays
    // upright for comparison.
    std::swap(second->Width, second->Height);
    QTemporaryDir dir;
    const QString file = dir.filePath("mixed.pdf");
    ExportTo(&doc, file, false, {"1", "2"}, &TBxrExportToPDF::staticMetaObject);
    // Given a page range, pdfinfo prints a numbered size line for each page instead of the single
    // Page size line, hence the different pattern. Its first group is the page number, the other
    // two are width and height.
    const QString out = RunTool("pdfinfo", {"-f", "1", "-l", "2", file}).out;
    auto sizes = QRegularExpression("Page\\s+(\\d) size:\\s*([\\d.]+) x ([\\d.]+)").globalMatch(out);
    QList<QPair<double, double>> got;
    while (sizes.hasNext()) {
        auto m = sizes.next();
        got.append({m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    ASSERT_EQ(got.size(), 2) << out.toStdString();
    EXPECT_LT(got[0].first, got[0].second);
    EXPECT_GT(got[1].first, got[1].second);
}

TEST(PdfExport, SeparateFilesHoldOnePageEach)
{
    if (!HasTool("pdfinfo")) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    TThreePages doc;
    QTemporaryDir dir;
    ExportTo(&doc, dir.filePath("r.pdf"), true, {"1", "2"}, &TBxrExportToPDF::staticMetaObject);
    // The author is checked too, since the document's properties must go into each separate file
    // and not just the first.
    for (const char* name : {"r0_0.pdf", "r1_0.pdf"}) {
        const QString out = RunTool("pdfinfo", {dir.filePath(name)}).out;
        EXPECT_EQ(InfoField(out, "Pages"), "1") << name << out.toStdString();
        EXPECT_EQ(InfoField(out, "Author"), "Jane Doe") << name;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("r.pdf")));
}

TEST(PdfExport, NoPagesIsAnErrorAndWritesNothing)
{
    TThreePages doc;
    QTemporaryDir dir;
    // The document has three pages, so 7 selects none.
    EXPECT_THROW(ExportTo(&doc, dir.filePath("x.pdf"), false, {"7"}, &TBxrExportToPDF::staticMetaObject), EInOutError);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
}

TEST(PngExport, OnePagePerFileAtTheChosenResolution)
{
    TThreePages doc;
    QTemporaryDir dir;
    // Separate is false here, yet PNG still writes one file per page: the plain target name must
    // not appear, nor a file for the omitted page 2.
    ExportTo(&doc, dir.filePath("r.png"), false, {"1", "3"}, &TBxrExportToPNG::staticMetaObject);
    EXPECT_FALSE(QFile::exists(dir.filePath("r.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("r1_0.png")));
    const TPageInfo* page = doc.GetPage(0, 0);
    // 150 is the filter's default resolution. At 96 pixels per inch the scale is 1.5625, so a text
    // at 20 starts at pixel 31.
    const double scale = 150.0 / TBxrPrinter::GetScreenPPI();
    for (const char* name : {"r0_0.png", "r2_0.png"}) {
        QImage img(dir.filePath(name));
        ASSERT_FALSE(img.isNull()) << name;
        EXPECT_EQ(img.width(), qRound(page->Width * scale)) << name;
        EXPECT_EQ(img.height(), qRound(page->Height * scale)) << name;
        // PNG stores whole dots per metre, so 150 dots per inch is not exact: 5906 times 0.0254
        // gives 150.01.
        EXPECT_NEAR(img.dotsPerMeterX() * 0.0254, 150.0, 0.5);
        // the text drew something dark near its place (20, 20 screen pixels)
        int dark = 0;
        for (int y = int(20 * scale); y < int(40 * scale); ++y) {
            for (int x = int(20 * scale); x < int(120 * scale); ++x) {
                dark += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        // A blank page would count 0 here; asking for more than 20 keeps a few stray dark pixels
        // from passing as text.
        EXPECT_GT(dark, 20) << name;
    }
}

TEST(PngExport, ResolutionIsSettableAndChecked)
{
    TBxrExportToPNG png;
    EXPECT_EQ(png.Resolution(), 150);
    png.SetResolution(72);
    EXPECT_EQ(png.Resolution(), 72);
    EXPECT_THROW(png.SetResolution(0), std::invalid_argument);
    // A refused value leaves the earlier resolution in place.
    EXPECT_EQ(png.Resolution(), 72);
    // a page that does not fit in memory at that resolution is an error, not a blank file
    png.SetResolution(2400);
    // At 96 pixels per inch the scale is 25, so each side would need 1,500,000 pixels, over two
    // trillion in all. The filter is driven by hand here, with the size set before the export
    // starts.
    png.Width = 60000;
    png.Height = 60000;
    QTemporaryDir dir;
    png.StartExport();
    png.NewPage(0, 0);
    EXPECT_THROW(png.SaveToFile(dir.filePath("big.png")), EInOutError);
    EXPECT_FALSE(QFile::exists(dir.filePath("big0_0.png")));
}

TEST(SvgExport, OnePagePerFileThatParsesAndHoldsTheTexts)
{
    TThreePages doc;
    QTemporaryDir dir;
    ExportTo(&doc, dir.filePath("r.svg"), true, {"1", "2"}, &TBxrExportToSVG::staticMetaObject);
    const QList<QPair<QString, QString>> expected = {{"r0_0.svg", "First page"}, {"r1_0.svg", "Second page"}};
    for (const auto& e : expected) {
        const QString file = dir.filePath(e.first);
        QSvgRenderer svg(file);
        EXPECT_TRUE(svg.isValid()) << e.first.toStdString();
        // The view box stays in screen pixels, with no resolution factor as in the PNG.
        EXPECT_EQ(svg.viewBox().size(), QSize(doc.GetPage(0, 0)->Width, doc.GetPage(0, 0)->Height));
        const QByteArray data = ReadAll(file);
        EXPECT_TRUE(data.contains(e.second.toUtf8())) << e.first.toStdString();
    }
    // Catches a filter that carries drawing over from one page's file to another.
    EXPECT_FALSE(ReadAll(dir.filePath("r0_0.svg")).contains("Second page"));
    EXPECT_FALSE(QFile::exists(dir.filePath("r2_0.svg")));
}

TEST(PageExport, UnwritableFolderRaisesInOutError)
{
    TThreePages doc;
    for (const QMetaObject* filter :
         {&TBxrExportToEMF::staticMetaObject, &TBxrExportToWMF::staticMetaObject, &TBxrExportToPDF::staticMetaObject,
          &TBxrExportToPNG::staticMetaObject, &TBxrExportToSVG::staticMetaObject}) {
        // The filter is passed in directly, so the extension x plays no part and the missing
        // folder is what makes each export fail. All five must report it with the same exception
        // type.
        EXPECT_THROW(ExportTo(&doc, "/nonexistent-dir/out.x", false, {"1"}, filter), EInOutError)
            << filter->className();
    }
}

TEST(PageExport, WritesSamplesForAVisualCheck)
{
    // Left in the build tree for a person to look at.
    TThreePages doc;
    const QString dir = QDir(BXR_BINARY_DIR).filePath("export-samples");
    QDir().mkpath(dir);
    for (const char* ext : {"png", "svg", "pdf", "emf", "wmf", "txt"}) {
        // The filter is picked from the extension. Apart from the PNG, which is loaded below, a
        // format passes here as long as its export does not throw.
        ExportTo(&doc, dir + "/sample." + ext, false, AllPages(doc), ExportClassForExtension(ext));
    }
    EXPECT_FALSE(QImage(dir + "/sample0_0.png").isNull());
}

TEST(MetafileExport, SeparateFilesHoldOnlyTheirOwnPage)
{
    TThreePages doc;
    QTemporaryDir dir;
    ExportTo(&doc, dir.filePath("p.emf"), true, {"1", "2", "3"}, &TBxrExportToEMF::staticMetaObject);
    const TPageInfo* page = doc.GetPage(0, 0);
    const QList<QPair<const char*, QStringList>> expected = {
        {"p0_0.emf", {"First page", "Amount 12.50"}}, {"p1_0.emf", {"Second page"}}, {"p2_0.emf", {"Third page"}}};
    for (const auto& e : expected) {
        TMetafile m;
        QFile f(dir.filePath(e.first));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.first;
        m.LoadFromStream(f);
        // One page's height, where the single-file export adds up the heights of its pages.
        EXPECT_EQ(QSize(m.Width(), m.Height()), QSize(page->Width, page->Height)) << e.first;
        QStringList texts;
        m.EnumerateRecords([&texts](const TMetafileRecord& r, const TMetafileHandleTable&) {
            if (r.IsText()) {
                texts << r.Text().Text;
            }
            return true;
        });
        // Compares the whole list in order, so a text from another page fails as surely as a lost
        // one.
        EXPECT_EQ(texts, e.second) << e.first;
    }
}

// The page list takes page ranges as the command line's --pages does, besides page numbers.
TEST(ExportPages, RangesAndNumbersNameThePagesToExport)
{
    TThreePages doc;
    const struct {
        QStringList pages;
        QStringList files;
    } cases[] = {
        {{"2-3"}, {"r1_0.emf", "r2_0.emf"}},
        {{"1,3"}, {"r0_0.emf", "r2_0.emf"}},
        {{"3", "1-2"}, {"r0_0.emf", "r1_0.emf", "r2_0.emf"}},
        {{"2-9"}, {"r1_0.emf", "r2_0.emf"}},   // past the last page: left out
        {{"02"}, {}},                           // a number is read as written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages.join(' ').toStdString());
        QTemporaryDir dir;
        // Separate files make the selection visible in the names: 2-3 must leave exactly r1_0.emf
        // and r2_0.emf.
        ExportTo(&doc, dir.filePath("r.emf"), true, c.pages, &TBxrExportToEMF::staticMetaObject);
        // The folder is new for each case and the listing is sorted by name, so the order in which
        // pages were asked for, as in 3 before 1-2, does not matter.
        QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(files, c.files);
    }
}
