// Pictures: format detection, streamed data, errors.

#include "TestPage.h"

#include "platform/component/Filer.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

using namespace Bxr;

namespace {

// Encodes TestBitmap, 40 x 30, in memory with Qt's own writer. A format that Qt cannot write here
// fails the expectation with its name, so a missing image plugin is not mistaken for a detection
// error.
QByteArray Encoded(const char* format)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, format);
    EXPECT_TRUE(w.write(TestBitmap())) << format;
    return out;
}

// A 2x1 GIF (red, blue).
const QByteArray kGif = QByteArray::fromHex("4749463839610200010080000000ff000000ff2c00000000020001000002028c0a003b");

// The inner block destroys the canvas before Data() is called, so the bytes are taken only after
// drawing has ended.
QByteArray Emf()
{
    TMetafile mf;
    mf.SetWidth(120);
    mf.SetHeight(80);
    {
        TMetafileCanvas c(&mf);
        c.Rectangle(0, 0, 120, 80);
    }
    return mf.Data();
}

}   // namespace

TEST(TPicture, DetectsTheFormatFromTheContent)
{
    TMetafile emf;
    // Loaded from finished EMF bytes only so that ToWMF() can supply the 16-bit case below.
    emf.SetData(Emf());
    struct Case {
        QByteArray data;
        const char* cls;
        int w, h;
    };
    // The bitmap formats share the 40 x 30 of TestBitmap; the GIF and the metafiles have sizes of
    // their own. Both metafile formats must come back as the one class TMetafile with the recorded
    // 120 x 80.
    const Case cases[] = {
        {Encoded("BMP"), "TBitmap", 40, 30},
        {Encoded("JPEG"), "TJPEGImage", 40, 30},
        {Encoded("PNG"), "TPngImage", 40, 30},
        {Encoded("ICO"), "TIcon", 40, 30},
        {kGif, "TGIFImage", 2, 1},
        {Emf(), "TMetafile", 120, 80},
        {emf.ToWMF(), "TMetafile", 120, 80},
    };
    for (const Case& c : cases) {
        // A new picture for each case, so a graphic left from the case before cannot satisfy the
        // checks.
        TPicture p;
        p.LoadFromData(c.data);
        ASSERT_FALSE(p.Empty()) << c.cls;
        EXPECT_EQ(p.Graphic()->ClassName(), QString::fromLatin1(c.cls));
        EXPECT_EQ(p.Width(), c.w) << c.cls;
        EXPECT_EQ(p.Height(), c.h) << c.cls;
    }
}

TEST(TPicture, UnreadableDataRaisesAndKeepsThePicture)
{
    const QByteArray png = Encoded("PNG"), jpeg = Encoded("JPEG"), bmp = Encoded("BMP");
    // Nothing at all, bytes of no known format, then each format cut short. The JPEG loses just
    // its last 10 bytes, its end marker among them, so a decoder that tolerates a missing tail
    // would not raise here.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("plain text"),
        png.left(png.size() / 2),
        jpeg.left(jpeg.size() - 10),
        bmp.left(bmp.size() / 2),
        kGif.left(20),
        Emf().left(150),
    };
    // One picture goes through all the failures. It starts as a PNG, so the class check after each
    // throw shows that the earlier graphic outlived the failed load.
    TPicture p;
    p.LoadFromData(png);
    for (const QByteArray& data : cases) {
        EXPECT_THROW(p.LoadFromData(data), EInvalidGraphic) << data.size();
        ASSERT_FALSE(p.Empty());
        EXPECT_EQ(p.Graphic()->ClassName(), QStringLiteral("TPngImage"));
    }
    // A file that cannot be opened raises the same exception as unreadable content.
    EXPECT_THROW(p.LoadFromFile(QStringLiteral("/nonexistent/picture.png")), EInvalidGraphic);
}

TEST(TPicture, DataPropertyNamesTheClassThenHoldsTheBytes)
{
    struct Case {
        QByteArray data;
        QByteArray cls;
        // True where a 32-bit byte count stands between the class name and the graphic's own
        // bytes.
        bool sized;
    };
    for (const Case& c : {Case{Encoded("BMP"), "TBitmap", true}, Case{Encoded("PNG"), "TPngImage", false},
                          Case{Emf(), "TMetafile", false}}) {
        TPicture p;
        p.LoadFromData(c.data);
        QByteArray d = p.WriteData();
        // The block starts with a length byte and the class name. A PNG gives 9, TPngImage, and
        // the image from offset 10; a bitmap gives 7, TBitmap, four count bytes, and the image
        // from offset 12.
        ASSERT_EQ(quint8(d[0]), c.cls.size());
        EXPECT_EQ(d.mid(1, c.cls.size()), c.cls);
        QByteArray rest = d.mid(1 + c.cls.size());
        if (c.sized) {
            quint32 n;
            std::memcpy(&n, rest.constData(), 4);
            // The count covers what follows it, not its own four bytes.
            EXPECT_EQ(n, quint32(rest.size() - 4));
            rest = rest.mid(4);
        }
        EXPECT_EQ(rest, c.data) << "loaded bytes are written back unchanged";

        TPicture back;
        back.ReadData(d);
        EXPECT_EQ(back.Graphic()->ClassName(), QString::fromLatin1(c.cls));
        EXPECT_EQ(back.Width(), p.Width());
    }
    TPicture empty;
    EXPECT_TRUE(empty.WriteData().isEmpty());
    // The length byte fits the seven letters of TWidget, but no graphic class has that name.
    EXPECT_THROW(empty.ReadData(QByteArray("\x07TWidget1234")), EInvalidGraphic);
    // The length byte promises 32 characters and only four follow, so the name would run past the
    // end of the data.
    EXPECT_THROW(empty.ReadData(QByteArray("\x20TBit")), EInvalidGraphic);
    EXPECT_TRUE(empty.Empty());
}

TEST(TPicture, DefinesItsDataForStreaming)
{
    // A filer that streams nothing: it keeps the name, the two callbacks and the flag it is given,
    // so the test can call the callbacks itself.
    struct Capture : TFiler {
        QString name;
        std::function<void(const QByteArray&)> read;
        std::function<QByteArray()> write;
        bool has = false;
        void DefineProperty(const QString&, const TReaderProc&, const TWriterProc&, bool) override {}
        void DefineBinaryProperty(const QString& n, const std::function<void(const QByteArray&)>& r,
                                  const std::function<QByteArray()>& w, bool h) override
        {
            name = n;
            read = r;
            write = w;
            has = h;
        }
    };
    TPicture p;
    Capture none;
    p.DefineProperties(none);
    EXPECT_EQ(none.name, QStringLiteral("Data"));
    // An empty picture still defines the property but reports that it has no data to write.
    EXPECT_FALSE(none.has);

    p.LoadFromData(Encoded("PNG"));
    Capture filer;
    p.DefineProperties(filer);
    ASSERT_TRUE(filer.has);
    TPicture copy;
    Capture into;
    copy.DefineProperties(into);
    // What one picture writes goes straight to the other's reader, a round trip without any stream
    // between them.
    into.read(filer.write());
    EXPECT_EQ(copy.Width(), 40);
}

TEST(TPicture, AssignCopiesTheGraphic)
{
    TPicture a, b;
    a.LoadFromData(Emf());
    b.Assign(&a);
    // The copy must be a separate object; the next line then shows that it holds equal bytes.
    ASSERT_NE(b.Graphic(), a.Graphic());
    EXPECT_EQ(qobject_cast<TMetafile*>(b.Graphic())->Data(), qobject_cast<TMetafile*>(a.Graphic())->Data());
    // Assigning null empties the picture.
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

TEST(TPicture, DrawsOnBothBackEndsAlike)
{
    TPicture pic;
    pic.LoadFromData(Encoded("PNG"));
    QImage direct(100, 80, QImage::Format_RGB32), played(100, 80, QImage::Format_RGB32);
    direct.fill(Qt::white);
    played.fill(Qt::white);
    {
        QPainter p(&direct);
        TPainterCanvas c(&p);
        c.StretchDraw(TRect(10, 10, 90, 70), pic.Graphic());
        // The source rectangle is the lower right quarter of TestBitmap, which is blue, copied at
        // its own size to the top left corner.
        c.CopyRect(TRect(0, 0, 20, 15), pic.Graphic(), TRect(20, 15, 40, 30));
    }
    TMetafile mf;
    mf.SetWidth(100);
    mf.SetHeight(80);
    {
        TMetafileCanvas c(&mf);
        c.StretchDraw(TRect(10, 10, 90, 70), pic.Graphic());
        c.CopyRect(TRect(0, 0, 20, 15), pic.Graphic(), TRect(20, 15, 40, 30));
    }
    {
        // The same two calls were recorded at 100 x 80 and are played into 100 x 80 pixels, so
        // nothing is scaled and the images can be compared for exact equality.
        QPainter p(&played);
        mf.Play(p, QRectF(0, 0, 100, 80));
    }
    EXPECT_EQ(played, direct);
    EXPECT_EQ(played.pixelColor(5, 5), QColor(30, 30, 200)) << "the copied part is the blue quarter";
    // StretchDraw doubles the 40 x 30 picture from (10, 10), so pixel (20, 20) comes from about
    // (5, 5) in the source, inside the red quarter and clear of the copied part.
    EXPECT_EQ(played.pixelColor(20, 20), QColor(200, 30, 30));
}
