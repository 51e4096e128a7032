// The libzint kinds of the barcode element: every kind drawn on a prepared page reads back to its
// text with an independent decoder, drawn as rectangles only, with its options.
#include "../report/ReportTestUtil.h"
#include "barcode/ZintSymbols.h"
#include "platform/component/Filer.h"
#include "platform/component/ObjectText.h"
#include "report/BarCode.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

struct Page {
    SalesFixture f{{}};
    TBxBarCode* code = nullptr;

    Page(TBarCodeType type, const QString& value, int width = 360, int height = 140)
    {
        f.report->AddBand(btReportTitle, true);
        f.band(btReportTitle)->SetHeight(height + 40);
        code = f.add<TBxBarCode>(btReportTitle, "", 40, 20, width, height);
        code->SetBarCodeType(type);
        code->SetValue(value);
    }
    const TPageInfo* prepare()
    {
        f.report->Prepare();
        return f.report->Pages().isEmpty() ? nullptr : f.report->Pages().first();
    }
};

// A reader's decoding of the page played at three times its size, cut to what was drawn with a
// white margin (the readers look for small codes on a whole page in vain): the symbol's bytes.
// Linear codes go to zbarimg (this ZXingReader stops on an assertion for them), 2D codes to
// ZXingReader with Format.
QByteArray decode(const TPageInfo* p, const QString& format)
{
    constexpr int scale = 3;
    const QImage img = PagePicture(p, scale);
    QRect drawn;
    p->Metafile->EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        if (r.Type() == EMR_RECTANGLE) {
            const TRect b = r.RectAt(8);
            drawn |= QRect(QPoint(b.Left, b.Top), QPoint(b.Right, b.Bottom));
        }
        return true;
    });
    const QRect cut = drawn.adjusted(-30, -30, 30, 40);
    QTemporaryDir dir;
    const QString file = dir.filePath("page.png");
    img.copy(QRect(cut.topLeft() * scale, cut.size() * scale)).save(file);
    QProcess reader;
    if (format == "zbar") {
        reader.start(QStandardPaths::findExecutable("zbarimg"), {"-q", "--raw", file});
    } else {
        reader.start(QStandardPaths::findExecutable("ZXingReader"), {"-format", format, "-bytes", file});
    }
    reader.waitForFinished(60000);
    return reader.readAllStandardOutput();
}

int recordCount(const TPageInfo* p, quint32 type)
{
    int n = 0;
    p->Metafile->EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        n += r.Type() == type ? 1 : 0;
        return true;
    });
    return n;
}

class ZintKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("ZXingReader").isEmpty() ||
            QStandardPaths::findExecutable("zbarimg").isEmpty()) {
            GTEST_SKIP() << "ZXingReader or zbarimg is not installed";
        }
    }
};

}   // namespace

TEST_F(ZintKinds, EveryKindDecodesToItsText)
{
    struct Case {
        TBarCodeType type;
        const char* value;
        const char* format;
        QByteArray expected;
    };
    const QList<Case> cases = {
        {bcQRCode, "Hello, World", "QRCode", "Hello, World"},
        {bcDataMatrix, "Bxr 12345", "DataMatrix", "Bxr 12345"},
        {bcPDF417, "Invoice 10248", "PDF417", "Invoice 10248"},
        {bcCode128, "Order-10248/a", "zbar", "Order-10248/a"},
        {bcEAN13, "590123412345", "zbar", "5901234123457"},
        {bcEAN13, "5901234123457", "zbar", "5901234123457"},
        {bcEAN8, "9638507", "zbar", "96385074"},
        // the reader gives UPC-E expanded to its UPC-A digits
        {bcUPCE, "0123456", "zbar", "012345000065"},
        {bcGS1_128, "[01]09501101530003", "zbar", "0109501101530003"},
        {bcAztec, "Aztec text 42", "Aztec", "Aztec text 42"},
    };
    for (const Case& c : cases) {
        Page page(c.type, QString::fromUtf8(c.value));
        const TPageInfo* p = page.prepare();
        ASSERT_NE(p, nullptr);
        const QByteArray read = decode(p, c.format);
        EXPECT_TRUE(read.contains(c.expected)) << c.value << " read as " << read.toStdString();
        // vectors only: filled rectangles, never a bitmap
        EXPECT_GT(recordCount(p, EMR_RECTANGLE), 10) << c.value;
        EXPECT_EQ(recordCount(p, EMR_STRETCHDIBITS), 0) << c.value;
    }
}

TEST_F(ZintKinds, LongUtf8QrCodeAndTurnedCodesDecode)
{
    QString text;
    while (text.size() < 500) {
        text += QStringLiteral("Звіт № 42 — Größe ½ ✓ ");
    }
    text.truncate(500);
    Page qr(bcQRCode, text, 400, 400);
    qr.code->SetErrorLevel(BxBarCodeTypes::elHigh);
    EXPECT_EQ(decode(qr.prepare(), "QRCode"), text.toUtf8());

    Page turned(bcCode128, "TURNED-128", 120, 400);
    turned.code->SetVertical(true);
    EXPECT_TRUE(decode(turned.prepare(), "zbar").contains("TURNED-128"));
    Page turnedQr(bcDataMatrix, "turned matrix", 200, 200);
    turnedQr.code->SetVertical(true);
    EXPECT_TRUE(decode(turnedQr.prepare(), "DataMatrix").contains("turned matrix"));
}

TEST(ZintSymbols, OptionsChangeTheSymbolAndBadTextsDrawNothing)
{
    // higher error correction: a larger QR Code for the same text
    const TZintSymbol low = EncodeZintSymbol(bcQRCode, "error level", {BxBarCodeTypes::elLow, false, false});
    const TZintSymbol high = EncodeZintSymbol(bcQRCode, "error level", {BxBarCodeTypes::elHigh, false, false});
    ASSERT_TRUE(low.Valid() && high.Valid());
    EXPECT_GT(high.Width, low.Width);
    // the quiet zone widens the symbol; the bars start after it
    const TZintSymbol bare = EncodeZintSymbol(bcCode128, "Q", {BxBarCodeTypes::elAuto, false, true});
    const TZintSymbol quiet = EncodeZintSymbol(bcCode128, "Q", {BxBarCodeTypes::elAuto, true, true});
    EXPECT_EQ(bare.Bars.first().left(), 0);
    EXPECT_GE(quiet.Bars.first().left(), 10);
    EXPECT_GT(quiet.Width, bare.Width + 19);
    // human-readable text only when asked
    ASSERT_EQ(bare.Texts.size(), 1);
    EXPECT_EQ(bare.Texts.first().Text, "Q");
    EXPECT_TRUE(EncodeZintSymbol(bcCode128, "Q", {BxBarCodeTypes::elAuto, false, false}).Texts.isEmpty());
    // EAN-13 digits in three groups under the bars
    EXPECT_EQ(EncodeZintSymbol(bcEAN13, "590123412345", {}).Texts.size(), 3);

    for (const auto& [type, text] :
         QList<QPair<TBarCodeType, QString>>{{bcEAN13, "59012341234X"},
                                             {bcEAN13, "5901234123458"},   // a wrong check digit
                                             {bcEAN8, "123"},
                                             {bcUPCE, "12"},
                                             {bcGS1_128, "no AI"},
                                             {bcQRCode, ""}}) {
        const TZintSymbol s = EncodeZintSymbol(type, text, {});
        EXPECT_FALSE(s.Valid()) << text.toStdString();
        EXPECT_TRUE(s.Bars.isEmpty()) << text.toStdString();
    }
}

TEST(ZintSymbols, ModulesAreWholePixelsThatFitTheElement)
{
    const TZintSymbol qr = EncodeZintSymbol(bcQRCode, "fit", {BxBarCodeTypes::elAuto, false, false});
    ASSERT_TRUE(qr.Valid());
    ASSERT_EQ(qr.Width, 21);
    TZintPlacement place;
    place.Width = 100;
    place.Height = 70;
    EXPECT_EQ(ZintModuleSize(qr, place), 3);   // 70 / 21, whole pixels
    place.MinModule = 5;
    EXPECT_EQ(ZintModuleSize(qr, place), 5);   // runs past the element rather than below the smallest module
    QSet<int> sizes;
    place.MinModule = 1;
    LayOutZint(
        qr, place, [&](int, int, int w, int h) { sizes << w % 3 << h % 3; }, [](int, int, int, const QString&) {});
    EXPECT_EQ(sizes, QSet<int>{0});
}

TEST(BarCodeReport, ZintOptionsAreStoredOnlyWhenChangedAndKindsByName)
{
    SalesFixture f({});
    auto* b = f.band(btDetail)->AddElement<TBxBarCode>();
    b->SetBarCodeType(bcQRCode);
    QString text = ObjectBinaryToText(ComponentToStream(f.report));
    EXPECT_TRUE(text.contains("BarCodeType = bcQRCode")) << text.toStdString();
    EXPECT_FALSE(text.contains("QuietZone"));
    EXPECT_FALSE(text.contains("ErrorLevel"));
    b->SetQuietZone(false);
    b->SetErrorLevel(BxBarCodeTypes::elQuartile);
    text = ObjectBinaryToText(ComponentToStream(f.report));
    EXPECT_TRUE(text.contains("QuietZone = False")) << text.toStdString();
    EXPECT_TRUE(text.contains("ErrorLevel = elQuartile")) << text.toStdString();
    // the classic kinds keep their ordinals
    EXPECT_EQ(int(bcCode39), 0);
    EXPECT_EQ(int(bcUPCA), 3);
    EXPECT_EQ(int(bcQRCode), 4);
}
