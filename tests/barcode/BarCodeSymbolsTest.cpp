/*
 * Checks the bar patterns and layout of linear barcodes in two ways. One test paints patterns into
 * an image and has zbarimg read it back, comparing the decoded text with what went in; it is
 * skipped where that tool is missing. The other tests need no outside program: they flatten a
 * pattern into a string of letters, compare patterns with each other, check digits and problem
 * messages, or collect the rectangles that LayOutBars passes to its callback.
 */
#include "barcode/BarCodeProblems.h"
#include "barcode/BarCodeSymbols.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// Renders a pattern as a scanner would see it: black bars on white with a quiet zone around.
QImage renderSymbol(const TBarPattern& pattern, int narrow, int wide)
{
    TBarGeometry g;
    g.NarrowWidth = narrow;
    g.WideWidth = wide;
    g.Length = 80;
    // The image must be as wide as the bars laid out below, so this sum gives wide elements the
    // wide size and others the narrow one, spaces included.
    int width = 0;
    for (const TBarElement& e : pattern) {
        width += e.Width == btWide ? wide : narrow;
    }
    // With a narrow width of 2 the margin is 30 pixels on each side, so an 80 pixel bar length
    // gives an image 140 pixels high. The same value is the origin handed to LayOutBars.
    const int quiet = 15 * narrow;
    QImage img(width + 2 * quiet, g.Length + 2 * quiet, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    LayOutBars(pattern, g, quiet, quiet, [&p](int x, int y, int w, int h) { p.fillRect(x, y, w, h, Qt::black); });
    return img;
}

// What zbarimg reads from the image, or a null string when the tool is missing.
QString decode(const QImage& img)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty()) {
        return QString();
    }
    // The directory and its image are deleted when this object goes out of scope, so it has to
    // outlive the wait for the reader.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    img.save(file);
    QProcess proc;
    // Short Interleaved 2 of 5 codes are below zbar's default minimum length.
    proc.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Si25.min=2"), file});
    // The result isn't checked: a reader that fails or runs out of its 30 seconds shows up as text
    // that matches no accepted value.
    proc.waitForFinished(30000);
    // Trimming removes the line break printed after the decoded data, which would otherwise spoil
    // an exact comparison.
    return QString::fromUtf8(proc.readAllStandardOutput()).trimmed();
}

QString asText(const TBarPattern& p)
{
    // n/w = narrow/wide bar, s/S = narrow/wide space, h = short bar
    QString s;
    for (const TBarElement& e : p) {
        // Spaces are sorted out first, then short bars, so the width of a short bar doesn't appear
        // in the result.
        if (!e.Filled) {
            s += e.Width == btWide ? 'S' : 's';
        } else if (e.Short) {
            s += 'h';
        } else {
            s += e.Width == btWide ? 'w' : 'n';
        }
    }
    return s;
}

}   // namespace

TEST(BarCodeSymbols, ScannedSymbolsDecodeToTheirText)
{
    // Without this check decode would return a null string and the cases would fail for lack of
    // the tool, not because of a bad symbol.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
        GTEST_SKIP() << "zbarimg is not installed";
    }
    struct Case {
        TBarCodeType type;
        QString text;
        QStringList accepted;   // UPC-A may be reported as EAN-13 with a leading 0
    };
    // Expected texts differ from the input where the encoder adds digits: "123" gains a leading 0
    // to make pairs, and "3600029145" gains number system 0 in front and check digit 2 at the end.
    const Case cases[] = {
        {bcCode39, "ABC-123", {"ABC-123"}},
        {bcCode39, "HELLO WORLD", {"HELLO WORLD"}},
        {bcCode39, "$/+%.", {"$/+%."}},
        {bcCode39, "0123456789", {"0123456789"}},
        {bcCode39, "KLMNOPQRSTUVWXYZ", {"KLMNOPQRSTUVWXYZ"}},
        {bcCode39, "DEFGHIJ", {"DEFGHIJ"}},
        {bcInterleaved2of5, "12345678", {"12345678"}},
        {bcInterleaved2of5, "9876543210", {"9876543210"}},
        {bcInterleaved2of5, "123", {"0123"}},
        {bcUPCA, "3600029145", {"036000291452", "0036000291452"}},
        {bcUPCA, "1234567890", {"012345678905", "0012345678905"}},
        {bcUPCA, "12345678901", {"123456789012", "0123456789012"}},
        {bcUPCA, "123456789012", {"123456789012", "0123456789012"}},
    };
    for (const Case& c : cases) {
        const QImage img = renderSymbol(BarCodePattern(c.type, c.text), 2, 5);
        const QString got = decode(img);
        EXPECT_TRUE(c.accepted.contains(got))
            << "type " << c.type << " text " << c.text.toStdString() << " decoded as '" << got.toStdString() << "'";
    }
}

TEST(BarCodeSymbols, Code39FramesTheTextAndSkipsUnknownCharacters)
{
    // Start "*", A, stop "*", each of nine elements followed by a narrow gap.
    EXPECT_EQ(asText(Code39Pattern("A")),
              QStringLiteral("nSnswswsns"
                             "wsnsnSnsws"
                             "nSnswswsns"));
    // Three characters plus the start and stop "*" make five, at ten elements apiece: 5 * 10 = 50.
    EXPECT_EQ(Code39Pattern("ABC").size(), 50);
    EXPECT_EQ(Code39Pattern("A#B"), Code39Pattern("AB"));
    // Empty text gives no pattern at all, not a bare start and stop pair.
    EXPECT_TRUE(Code39Pattern("").isEmpty());
}

TEST(BarCodeSymbols, Interleaved2of5PadsOddLengthAndRejectsNonDigits)
{
    EXPECT_EQ(Interleaved2of5Pattern("123"), Interleaved2of5Pattern("0123"));
    EXPECT_TRUE(Interleaved2of5Pattern("12A").isEmpty());
    EXPECT_TRUE(Interleaved2of5Pattern("").isEmpty());
    // Start n s n s, pair "01": bars of 0 (n n w w n) with spaces of 1 (w n n n w), stop w s n.
    EXPECT_EQ(asText(Interleaved2of5Pattern("01")),
              QStringLiteral("nsns"
                             "nSnsws"
                             "wsnS"
                             "wsn"));
}

TEST(BarCodeSymbols, PostnetMatchesTheStandardBarTable)
{
    // The standard POSTNET digits: F = full bar, h = half bar.
    const char* table[] = {"FFhhh", "hhhFF", "hhFhF", "hhFFh", "hFhhF", "hFhFh", "hFFhh", "FhhhF", "FhhFh", "FhFhh"};
    // Builds the expected string independently of the encoder: an opening full bar, five bars per
    // digit, the check digit and a closing full bar. Callers pass digits without the dash, because
    // digitValue() is -1 for other characters and would index outside the table.
    auto expected = [&table](const QString& digits) {
        QString s = QStringLiteral("ns");
        int sum = 0;
        auto add = [&s, &table](int d) {
            for (const char* c = table[d]; *c; ++c) {
                s += *c == 'F' ? QStringLiteral("ns") : QStringLiteral("hs");
            }
        };
        for (QChar c : digits) {
            sum += c.digitValue();
            add(c.digitValue());
        }
        // The check digit brings the sum up to a multiple of ten: 1+2+3+4+5 = 15 gives 5. The
        // outer remainder matters when the sum already is one, as for all zeros, where 10 would
        // run past the table.
        add((10 - sum % 10) % 10);
        return s + QLatin1Char('n');
    };
    EXPECT_EQ(asText(PostnetPattern("00000-0000")), expected("000000000"));
    EXPECT_EQ(asText(PostnetPattern("12345")), expected("12345"));
    EXPECT_EQ(asText(PostnetPattern("98765-4321")), expected("987654321"));
    EXPECT_EQ(PostnetPattern("12345/6789"), PostnetPattern("12345-6789"));
    EXPECT_EQ(PostnetPattern("123456789"), PostnetPattern("12345-6789"));
    EXPECT_TRUE(PostnetPattern("1234A").isEmpty());
}

// Ten digits imply number system 0, eleven get their check digit, twelve bring a right one.
TEST(BarCodeSymbols, UPCATakesTenElevenOrTwelveDigits)
{
    const TBarPattern ten = UPCAPattern("3600029145");
    // Elements here are single modules: guards of 3 at both ends, 5 in the centre, and two halves
    // of six digits at 7 modules each, 95 in total.
    EXPECT_EQ(ten.size(), 3 + 42 + 5 + 42 + 3);
    EXPECT_EQ(UPCAPattern("03600029145"), ten);
    EXPECT_EQ(UPCAPattern("036000291452"), ten);
    EXPECT_NE(UPCAPattern("12345678901"), ten);
    EXPECT_FALSE(UPCAPattern("12345678901").isEmpty());
    // In order: too few digits, a wrong check digit, thirteen digits, a letter, and no text.
    for (const char* refused : {"123456789", "036000291453", "0360002914520", "03600029145A", ""})
        EXPECT_TRUE(UPCAPattern(refused).isEmpty()) << refused;
    EXPECT_EQ(UPCACheckDigit("03600029145"), 2);
    // Weights of 3 and 1 alternate from the rightmost digit, which lets one rule serve different
    // lengths. For 03600029145 that is 3 * 14 + 16 = 58, so 2 completes 60.
    EXPECT_EQ(GtinCheckDigit("03600029145"), 2);
    EXPECT_EQ(GtinCheckDigit("590123412345"), 7);   // EAN-13
    EXPECT_EQ(GtinCheckDigit("9638507"), 4);   // EAN-8
}

// Every code text that draws nothing (or less than it says) has its reason, quoting the text.
TEST(BarCodeSymbols, TextsThatDrawNothingSayWhy)
{
    const struct {
        TBarCodeType type;
        const char* text;
        const char* problem;   // "" when it draws as written
    } cases[] = {
        {bcEAN13, "5901234123457", ""},
        {bcEAN13, "590123412345", ""},
        {bcEAN13, "5901234123450", "'5901234123450' has a wrong check digit for EAN-13"},
        {bcEAN13, "59012341234", "'59012341234' is not 12 or 13 digits, as EAN-13 needs"},
        {bcEAN8, "96385074", ""},
        {bcEAN8, "96385070", "'96385070' has a wrong check digit for EAN-8"},
        {bcUPCA, "3600029145", ""},
        {bcUPCA, "03600029145", ""},
        {bcUPCA, "036000291452", ""},
        {bcUPCA, "036000291453", "'036000291453' has a wrong check digit for UPC-A"},
        {bcUPCA, "36000", "'36000' is not 10, 11 or 12 digits, as UPC-A needs"},
        {bcCode39, "AB-12", ""},
        {bcCode39, "A#B", "'A#B' has characters Code 39 cannot hold ('#'); they are left out"},
        {bcInterleaved2of5, "12A", "'12A' is not digits only, as Interleaved 2 of 5 needs"},
        {bcPostnet, "12345-6789", ""},
        {bcPostnet, "1234A", "'1234A' holds characters other than digits, '-' and '/', as POSTNET needs"},
        {bcQRCode, "any text at all", ""},
        {bcPostnet, "", "the code text is empty, so no POSTNET symbol is drawn"},
    };
    // "A#B" is the case that reports a problem although Code39Pattern still yields bars for it.
    for (const auto& c : cases)
        EXPECT_EQ(BarCodeProblem(c.type, QString::fromUtf8(c.text)), QString::fromUtf8(c.problem)) << c.text;
    // libzint's own refusals are passed on with the kind.
    EXPECT_TRUE(BarCodeProblem(bcGS1_128, "no AI").startsWith("'no AI' cannot be drawn as GS1-128: "));
}

TEST(BarCodeSymbols, LayOutBarsPlacesShortBarsOnTheBaselineAndStacksVerticalCodes)
{
    TBarPattern p;
    AppendPostnetString(p, QStringLiteral("102"));
    struct R {
        int x, y, w, h;
    };
    QList<R> rects;
    TBarGeometry g;
    g.NarrowWidth = 2;
    g.Length = 50;
    LayOutBars(p, g, 10, 5, [&rects](int x, int y, int w, int h) { rects.append({x, y, w, h}); });
    // Asserting the count stops the test before the indexing below could go out of range. Three
    // pattern characters give two rectangles, since the last one adds none.
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0].x, 10);
    EXPECT_EQ(rects[0].h, 50);
    EXPECT_EQ(rects[1].x, 12);
    // A short bar is 20 of the 50 units long and ends level with the full one: 5 + 50 - 20 = 35.
    EXPECT_EQ(rects[1].y, 5 + 30);
    EXPECT_EQ(rects[1].h, 20);
    // The callback appends, so the horizontal rectangles must go before the second layout.
    rects.clear();
    g.Vertical = true;
    LayOutBars(p, g, 10, 5, [&rects](int x, int y, int w, int h) { rects.append({x, y, w, h}); });
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0].w, 50);
    EXPECT_EQ(rects[0].h, 2);
    // When vertical, bars advance down the y axis by the narrow width, 5 + 2 = 7, and short ones
    // start at the same left edge as full ones.
    EXPECT_EQ(rects[1].x, 10);
    EXPECT_EQ(rects[1].y, 7);
    EXPECT_EQ(rects[1].w, 20);
}
