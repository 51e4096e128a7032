// The 16-bit format: our conversion checked by libuemf and libwmf, and read back by us.

#include "PlayedImage.h"
#include "RecordedText.h"
#include "TestPage.h"
#include "TestPaths.h"

#include "platform/core/CodePage.h"
#include "platform/graphics/Wmf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

using namespace Bxr;

extern "C" {
#include <uwmf.h>
}

namespace {

// Path for an output file; the directory is made first, since writing a file does not create it.
QString Out(const QString& name)
{
    QDir().mkpath(binaryPath(QStringLiteral("test-output/graphics")));
    return binaryPath(QStringLiteral("test-output/graphics/") + name);
}

// The parent owns the result, so a test passes a local QObject and need not delete it.
TMetafile* TestPageMetafile(QObject* parent)
{
    auto* mf = new TMetafile(parent);
    Record(*mf, [](TCanvas& c) {
        DrawTestPage(c);
        c.Font()->SetName(QStringLiteral("Arial"));
        c.Font()->SetSize(10);
        c.Font()->SetColor(clBlack);
        // Charset 204 is Cyrillic and 0 is Western. The two texts have letters outside ASCII, so a
        // wrong code page shows on reading back.
        c.Font()->SetCharset(204);
        c.TextOut(10, 275, QStringLiteral("Итого"));
        c.Font()->SetCharset(0);
        c.TextOut(100, 275, QStringLiteral("Café €5"));
    });
    return mf;
}

QImage Played(const TMetafile& mf)
{
    return PlayedOnWhite(mf, 400, 300);
}

// The text wmf2svg wrote, in document order; libwmf copies the text bytes as they are.
QByteArray SvgTextBytes(const QString& wmfPath)
{
    // Runs the converter beside the metafile. Failures are returned as text rather than raised, so
    // the caller's comparison fails and prints the reason.
    const QString svg = wmfPath + QStringLiteral(".svg");
    QProcess p;
    p.start(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), svg, wmfPath});
    // Waits at most a minute, so a hanging converter cannot block the test run.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray("wmf2svg failed: ") + p.readAllStandardError();
    QFile f(svg);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("no svg");
    const QByteArray data = f.readAll();
    QByteArray text;
    for (qsizetype at = data.indexOf("<text"); at >= 0; at = data.indexOf("<text", at)) {
        // indexOf gives -1 when nothing is found, so a missing bracket makes open 0 and the check
        // below ends the loop.
        const qsizetype open = data.indexOf('>', at) + 1, close = data.indexOf("</text>", open);
        if (open <= 0 || close < 0) break;
        text.append(data.mid(open, close - open).trimmed());
        // Continues behind this element; staying at the same place would find it again for ever.
        at = close;
    }
    return text;
}

}   // namespace

TEST(WmfExport, RecordsAreValidBehindAPlaceableHeader)
{
    QObject owner;
    QByteArray wmf = TestPageMetafile(&owner)->ToWMF();
    U_WMRPLACEABLE placeable;
    U_WMRHEADER header;
    const char* p = wmf.constData();
    const char* end = p + wmf.size();
    int headerSize = wmfheader_get(p, end, &placeable, &header);
    ASSERT_GT(headerSize, 0);
    EXPECT_EQ(placeable.Key, 0x9AC6CDD7u);
    EXPECT_EQ(placeable.Dst.right, 400);
    EXPECT_EQ(placeable.Dst.bottom, 300);
    EXPECT_EQ(placeable.Inch, 96);
    quint16 sum = 0;
    // The checksum is the exclusive or of the ten 16-bit words before it, put together low byte
    // first so the result does not depend on the machine.
    for (int i = 0; i < 10; ++i) sum ^= quint16(quint8(p[i * 2]) | (quint8(p[i * 2 + 1]) << 8));
    EXPECT_EQ(placeable.Checksum, sum);
    quint32 sizeWords = quint32(header.Sizew[0]) | (quint32(header.Sizew[1]) << 16);
    // The header counts 16-bit words and leaves out the 22 bytes of the placeable header. A count
    // of 500 words thus means a file of 1022 bytes.
    EXPECT_EQ(sizeWords * 2 + 22, quint32(wmf.size()));

    int records = 0;
    bool sawEof = false;
    // Each record starts with a 32-bit size, followed by its function number in bytes 4 and 5. A
    // function number of zero is the end record.
    for (const char* r = p + headerSize; r < end; ++records) {
        size_t size = U_WMRRECSAFE_get(r, end);
        // Size 0 means the record is malformed or runs past the end. Stopping here also keeps the
        // loop from standing still.
        ASSERT_GT(size, 0u) << "record " << records;
        if (quint8(r[4]) == 0 && quint8(r[5]) == 0) {
            sawEof = true;
            break;
        }
        r += size;
    }
    EXPECT_TRUE(sawEof);
}

TEST(WmfExport, ConvertsWithLibwmf)
{
    // An optional check: it is skipped where the converter is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("wmf2svg")).isEmpty()) {
        GTEST_SKIP() << "wmf2svg is not installed";
    }
    QObject owner;
    TMetafile* mf = TestPageMetafile(&owner);
    const QString wmf = Out(QStringLiteral("testpage.wmf"));
    const QString svg = Out(QStringLiteral("testpage-wmf2svg.svg"));
    mf->SaveToFile(wmf);
    QProcess p;
    p.start(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), svg, wmf});
    // The process must have ended before its exit code and output file mean anything.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    // libwmf places each character of a text with advances on its own.
    for (const char* part : {"<text", ">H<", "<ellipse", "<polyline", "<image"}) {
        EXPECT_TRUE(text.contains(part)) << part;
    }
}

TEST(WmfImport, ReadsBackWhatWasWritten)
{
    QObject owner;
    TMetafile* mf = TestPageMetafile(&owner);
    TMetafile back;
    back.LoadFromData(mf->ToWMF());
    EXPECT_FALSE(back.Enhanced());
    EXPECT_EQ(back.Width(), 400);
    EXPECT_EQ(back.Height(), 300);

    QList<RecordedText> a = TextsOf(*mf), b = TextsOf(back);
    // The loop indexes both lists by the same number, so unequal lengths have to stop the test.
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].text, a[i].text);
        EXPECT_EQ(b[i].at, a[i].at);
        EXPECT_EQ(b[i].dx, a[i].dx);
        EXPECT_EQ(b[i].font.FaceName, a[i].font.FaceName);
        EXPECT_EQ(b[i].font.Escapement, a[i].font.Escapement);
    }
    // Played, the round trip looks like the original (the reader maps the placeable box).
    QImage x = Played(*mf), y = Played(back);
    int differing = 0;
    for (int j = 0; j < 300; ++j)
        for (int i = 0; i < 400; ++i) differing += x.pixel(i, j) != y.pixel(i, j);
    // At most 1% of the pixels, fewer than 1200 of 120000, may differ, because 16-bit records
    // cannot carry everything exactly.
    EXPECT_LT(differing, 400 * 300 / 100);
    y.save(Out(QStringLiteral("testpage-wmf-roundtrip.png")));

    // A metafile marked not enhanced saves as WMF; marked enhanced again, as EMF.
    mf->SetEnhanced(false);
    // The flag selects the format SaveToData() writes; switching it back must give the original
    // EMF bytes, so the WMF save changed nothing.
    EXPECT_TRUE(IsWmfData(mf->SaveToData()));
    mf->SetEnhanced(true);
    EXPECT_EQ(mf->SaveToData(), mf->Data());
}

TEST(WmfImport, DamagedDataRaises)
{
    QObject owner;
    QByteArray wmf = TestPageMetafile(&owner)->ToWMF();
    QByteArray badRecord = wmf;
    // The first record starts at byte 40, after headers of 22 and 18 bytes, with its size in bytes
    // 40 to 43. Setting byte 42 to 0x7F adds 0x7F0000 words, about 16 MB.
    badRecord[22 + 18 + 2] = char(0x7F);   // first record's size far past the end
    // Six bytes are the whole end record, so the first case has lost its ending; 30 bytes stop
    // inside the second header.
    for (const QByteArray& data : {wmf.left(wmf.size() - 6), wmf.left(30), badRecord}) {
        TMetafile mf;
        EXPECT_THROW(mf.LoadFromData(data), EInvalidGraphic) << data.size();
        EXPECT_TRUE(mf.Empty());
    }
}

TEST(WmfText, CharsetsMapBothWays)
{
    struct Case {
        QString text;
        int charset;
        QByteArray bytes;
    };
    // The last case has letters its code page lacks, and each becomes one question mark.
    const Case cases[] = {
        {QStringLiteral("Café €"), 0, QByteArray("Caf\xE9 \x80")},
        {QStringLiteral("Итог ё"), 204, QByteArray("\xC8\xF2\xEE\xE3 \xB8")},
        {QStringLiteral("日本"), 0, QByteArray("??")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeCharsetText(c.text, c.charset), c.bytes);
        // Replaced letters cannot be recovered, so only the other cases are decoded again.
        if (!c.bytes.contains('?')) {
            EXPECT_EQ(DecodeCharsetText(c.bytes, c.charset), c.text);
        }
    }
}

// Text keeps its letters: in its font's code page where that has them, else with a copy of the
// font in a charset whose code page does.
TEST(WmfText, KeepsItsLettersInLibwmfAndOnReadingBack)
{
    // Unlike the conversion test above, this one fails when the converter is missing.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("wmf2svg")).isEmpty()) << "libwmf-bin is missing";
    struct Case {
        const char* name;
        QString text;
        int charset;
        // Charset expected in the file: the font's own where its code page has the letters,
        // otherwise one that does.
        int written;
    };
    // The last two cases need a change of charset: Cyrillic in a Western font goes out as 204,
    // Polish in a Russian font as 238.
    const Case cases[] = {
        {"easteurope", QStringLiteral("Zażółć"), 238, 238},
        {"russian", QStringLiteral("Привет"), 204, 204},
        {"cyrillic-in-ansi", QStringLiteral("Привет"), 0, 204},
        {"polish-in-russian", QStringLiteral("Zażółć"), 204, 238},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMetafile mf;
        Record(mf, [&](TCanvas& canvas) {
            canvas.Font()->SetName(QStringLiteral("Arial"));
            canvas.Font()->SetSize(12);
            canvas.Font()->SetCharset(c.charset);
            canvas.TextOut(10, 10, c.text);
            // Plain letters in the unchanged font, to show that a substitute made for the first
            // text does not stay selected.
            canvas.TextOut(10, 40, QStringLiteral("ok"));
        });
        const QString path = Out(QStringLiteral("text-%1.wmf").arg(QLatin1String(c.name)));
        // Makes the save write the 16-bit format.
        mf.SetEnhanced(false);
        mf.SaveToFile(path);
        // The converter passes the bytes through undecoded, so they are decoded here with the
        // expected charset. The trailing ok is ASCII and reads the same in each of these code
        // pages.
        EXPECT_EQ(DecodeCharsetText(SvgTextBytes(path), c.written), c.text + QStringLiteral("ok"));

        TMetafile back;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        back.LoadFromData(f.readAll());
        const QList<RecordedText> texts = TextsOf(back);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].font.Charset, c.written);
        EXPECT_EQ(texts[1].font.Charset, c.charset);   // the font itself is selected again
    }
}
