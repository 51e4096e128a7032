/*
 * Checks the rich text element in three situations: printed by a whole Prepare, measured or drawn
 * directly while the report state is set by hand, and drawn in a report that was never prepared.
 * Content comes from a file written to a temporary directory or from a blob field of the Orders
 * data set. Results are read back from metafile text records or from returned heights, so no
 * pixels are compared.
 */
#include "report/RichText.h"
#include "ReportTestUtil.h"
#include "platform/graphics/Canvas.h"
#include "platform/richtext/RichTextError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Returns the full path of the new file. The local QFile closes on return, which flushes the data
// before a report reads it; the file lasts only as long as the caller's directory object.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// Rows of (Customer, Qty) with a memo column holding each row's rich text.
struct NotesFixture : SalesFixture {
    explicit NotesFixture(const QList<QByteArray>& notes) : SalesFixture({})
    {
        // The base constructor has already opened Orders with no rows, so it is closed while the
        // column and the records are added.
        orders->Close();
        orders->AddFieldDef(QStringLiteral("Notes"), ftBlob);
        int i = 0;
        for (const QByteArray& n : notes) {
            // Qty counts from 0, so three notes give the quantities 0, 1 and 2 that the tests look
            // for.
            orders->AppendRecord({Variant(QStringLiteral("C%1").arg(i)), Variant(i), Variant(QString::fromLatin1(n))});
            ++i;
        }
        orders->Open();
        band(btDetail)->SetHeight(30);
        band(btDetail)->SetStretch(true);
    }
};

}   // namespace

TEST(RichText, NewElementDefaults)
{
    SalesFixture f({});
    auto* r = f.band(btDetail)->AddElement<TBxRichText>();
    EXPECT_EQ(r->DisplayName(), "RichText");
    EXPECT_TRUE(r->Stretch());
    EXPECT_TRUE(r->FileName().isEmpty());
}

TEST(RichText, FileContentIsDrawnAndStretchesTheBand)
{
    QTemporaryDir dir;
    const QString shortFile = writeFile(dir, "short.rtf", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 One line}\n)");
    const QString longFile =
        writeFile(dir, "long.rtf", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 First\par Second\par Third\par Fourth})");
    SalesFixture f({{"A", 1}});
    f.band(btDetail)->SetStretch(true);
    auto* r = f.add<TBxRichText>(btDetail, "", 10, 0, 300, 20);
    r->SetFileName(shortFile);
    f.report->Prepare();
    ASSERT_TRUE(f.report->DocumentReady());
    EXPECT_TRUE(PageTexts(f.report).first().join(' ').contains("One line"));

    TMetafileCanvas* canvas = nullptr;
    // Gives the band's height for one file. PrintBand is called outside Prepare, so the state,
    // document and page are set up by hand first and ended afterwards, which lets the next call
    // start afresh.
    auto measure = [&](const QString& file) {
        r->SetFileName(file);
        f.report->SetState(rsPrepare);
        f.report->BeginDoc();
        f.report->NewPage(false);
        canvas = f.report->PageCanvas();
        const int h = f.band(btDetail)->PrintBand(100, 1000, BXR_MEASURE);
        f.report->EndDoc();
        f.report->SetState(rsNone);
        return h;
    };
    const int oneLine = measure(shortFile);
    const int fourLines = measure(longFile);
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(oneLine, 0);
    EXPECT_GT(fourLines, 3 * oneLine);
    r->SetStretch(false);
    // With the element's stretch off, the four paragraphs no longer count: the height is the
    // element's own 20 plus the frame width above and below, though the band may still stretch.
    EXPECT_EQ(measure(longFile), r->Height() + 2 * r->Frame()->Width());
}

TEST(RichText, BlobFieldFeedsEachRecordAndAMissingFieldStaysEmpty)
{
    NotesFixture f({R"({\rtf1 Alpha note})", "Plain beta", ""});
    auto* r = f.add<TBxRichText>(btDetail, "Orders.Notes", 10, 0, 300, 20);
    r->SetExpression("Orders.Notes");
    f.add<TBxrExpression>(btDetail, "Orders.Qty", 400, 0, 50, 18);
    f.report->Prepare();
    const QString all = PageTexts(f.report).first().join('|');
    EXPECT_TRUE(all.contains("Alpha note")) << all.toStdString();
    EXPECT_TRUE(all.contains("Plain beta")) << all.toStdString();
    EXPECT_TRUE(all.endsWith("|2")) << all.toStdString();   // the empty note drew nothing

    // Changing the display name alone is enough to detach the element from its field; the
    // quantities must still print for all three rows.
    r->SetDisplayName("Orders.Missing");
    f.report->Prepare();
    EXPECT_EQ(PageTexts(f.report).first(), (QStringList{"0", "1", "2"}));
}

TEST(RichText, MissingFileRaisesFromDraw)
{
    SalesFixture f({{"A", 1}});
    auto* r = f.add<TBxRichText>(btDetail, "", 10, 0, 300, 20);
    r->SetFileName("/nonexistent/notes.rtf");
    // Draw is called directly here, so the preparing state has to be set by hand for the file to
    // be loaded.
    f.report->SetState(rsPrepare);
    TMetafile mf;
    TMetafileCanvas canvas(&mf);
    TRect rect(0, 0, 300, 20);
    EXPECT_THROW(r->Draw(canvas, rect, 0, 0), ERichTextError);
    f.report->SetState(rsNone);
    EXPECT_ANY_THROW(f.report->Prepare());
}

TEST(RichText, ElementFontAndAlignmentAreTheDefaults)
{
    SalesFixture f({{"A", 1}});
    QTemporaryDir dir;
    auto* r = f.add<TBxRichText>(btDetail, "", 10, 0, 400, 40);
    // Plain text brings no font or alignment of its own, so whatever is drawn must take both from
    // the element.
    r->SetFileName(writeFile(dir, "plain.txt", "Right"));
    r->Font()->SetName("Courier New");
    r->SetAlignment(taRightJustify);
    f.report->Prepare();
    const TPageInfo* p = f.report->Pages().first();
    const auto placed = PlacedTexts(p);
    ASSERT_EQ(placed.size(), 1);
    // right-aligned: the text ends near the element's inner right edge
    const int right = p->OffsetLeft + 10 + 400 - r->Frame()->Width();
    // The limit lies 310 less the frame width from the page offset. Left-aligned text would start
    // near 10 and fail by a wide margin.
    EXPECT_GT(placed[0].second.x(), right - 100);
    bool courier = false;
    p->Metafile->EnumerateRecords([&courier](const TMetafileRecord& rec, const TMetafileHandleTable&) {
        courier |= rec.Type() == EMR_EXTCREATEFONTINDIRECTW && rec.Font().FaceName.contains("Courier");
        return true;
    });
    EXPECT_TRUE(courier);
}

TEST(RichText, DesignViewShowsTheDisplayName)
{
    SalesFixture f({});
    auto* r = f.add<TBxRichText>(btDetail, "Orders.Notes", 10, 0, 300, 20);
    TMetafile mf;
    {
        // The inner block ends the canvas's life before the metafile's records are read.
        TMetafileCanvas canvas(&mf);
        TRect rect(0, 0, 300, 20);
        EXPECT_EQ(r->Draw(canvas, rect, 0, 0), 20 + 2 * r->Frame()->Width());
    }
    QStringList texts;
    mf.EnumerateRecords([&texts](const TMetafileRecord& rec, const TMetafileHandleTable&) {
        if (rec.IsText()) texts.append(rec.Text().Text);
        return true;
    });
    EXPECT_EQ(texts, QStringList{"Orders.Notes"});
}
