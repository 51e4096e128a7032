// A metafile written by another library, with its own mapping mode, read and played by us.

#include "PlayedImage.h"
#include "TestPaths.h"

#include "platform/graphics/Metafile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>

using namespace Bxr;

extern "C" {
#include <uemf.h>
}

namespace {

// Builds metafiles without using our own recorder, loads them, and checks their size, the colours
// at chosen points and the decoded text. The EMF comes from the uemf library, the WMF is put
// together word by word in WmfBuilder. Both are then read by TMetafile and played onto a white
// image. In each, an object is created, then selected, and only then used by the shapes that
// follow, so the order of the records decides the colours. The played images are saved for
// inspection.
QString WriteForeignEmf()
{
    QDir().mkpath(binaryPath(QStringLiteral("test-output/graphics")));
    const QString file = binaryPath(QStringLiteral("test-output/graphics/foreign.emf"));
    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    EXPECT_EQ(emf_start(file.toLocal8Bit().constData(), 4096, 4096, &et), 0);
    EXPECT_EQ(emf_htable_create(16, 16, &eht), 0);
    // A 100 mm x 50 mm frame on a 96 pixels-per-inch device, 1000 x 500 logical units.
    U_RECTL frame = rectl_set(point32_set(0, 0), point32_set(10000, 5000));
    // The device is 1920 pixels and 508 mm wide, which makes 96 pixels per inch. The closing 1 in
    // each emf_append call has the library free the record after storing it.
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRHEADER_set(rectl_set(point32_set(0, 0), point32_set(377, 188)),
                                                                  frame, nullptr, 0, nullptr, sizel_set(1920, 1440),
                                                                  sizel_set(508, 381), 0)),
               et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC)), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRSETWINDOWORGEX_set(point32_set(0, 0))), et, 1);
    // Together with the viewport below, 1000 logical units cover 378 pixels, so a coordinate of
    // 100 lands at 37.8.
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRSETWINDOWEXTEX_set(sizel_set(1000, 500))), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRSETVIEWPORTEXTEX_set(sizel_set(378, 189))), et, 1);
    uint32_t brush = 0, pen = 0;
    // A null pen leaves the shapes without outlines, so points near an edge show the pure fill
    // colour.
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(
                   createpen_set(&pen, eht, logpen_set(U_PS_NULL, point32_set(0, 0), U_RGB(0, 0, 0)))),
               et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(selectobject_set(pen, eht)), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(
                   createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, U_RGB(255, 0, 0), 0))),
               et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(selectobject_set(brush, eht)), et, 1);
    emf_append(
        reinterpret_cast<U_ENHMETARECORD*>(U_EMRRECTANGLE_set(rectl_set(point32_set(100, 100), point32_set(500, 400)))),
        et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(deleteobject_set(&brush, eht)), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(
                   createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, U_RGB(0, 0, 255), 0))),
               et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(selectobject_set(brush, eht)), et, 1);
    emf_append(
        reinterpret_cast<U_ENHMETARECORD*>(U_EMRELLIPSE_set(rectl_set(point32_set(600, 100), point32_set(900, 400)))),
        et, 1);
    // A 2 x 2 pattern of 32-bit pixels: black and white in a checkerboard, bottom-up rows.
    const uint32_t px[4] = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};
    PU_BITMAPINFO bmi = bitmapinfo_set(bitmapinfoheader_set(2, 2, 1, 32, U_BI_RGB, 16, 0, 0, 0, 0), nullptr);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(createdibpatternbrushpt_set(&brush, eht, U_DIB_RGB_COLORS, bmi, 16,
                                                                              reinterpret_cast<const char*>(px))),
               et, 1);
    // The bitmap header is not a record, so emf_append does not free it. It can go now that the
    // brush record has been built and stored.
    free(bmi);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(selectobject_set(brush, eht)), et, 1);
    emf_append(
        reinterpret_cast<U_ENHMETARECORD*>(U_EMRRECTANGLE_set(rectl_set(point32_set(100, 420), point32_set(300, 490)))),
        et, 1);
    // The end record must come last. Finishing still needs the track and the handle table, so both
    // are freed only after it.
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMREOF_set(0, nullptr, et)), et, 1);
    EXPECT_EQ(emf_finish(et, eht), 0);
    emf_free(&et);
    emf_htable_free(&eht);
    return file;
}

}   // namespace

TEST(ForeignMetafile, MappingModesPlaceTheDrawing)
{
    TMetafile mf;
    mf.LoadFromFile(WriteForeignEmf());
    // 100 mm at 1920 pixels per 508 mm is 377.95, rounded to 378, and 50 mm gives 189. MMWidth
    // counts hundredths of a millimetre.
    EXPECT_EQ(mf.Width(), 378);
    EXPECT_EQ(mf.Height(), 189);
    EXPECT_EQ(mf.MMWidth(), 10000);

    // Played at twice the size.
    const QImage img = PlayedOnWhite(mf, 756, 378);
    img.save(binaryPath(QStringLiteral("test-output/graphics/foreign.png")));
    struct Probe {
        int x, y;
        QColor c;
    };
    // At double size one logical unit is 0.756 pixels. The rectangle from 100 to 500 thus starts
    // at 75.6, with (80,80) inside and (70,70) outside. The ellipse spans 453.6 to 680.4 across,
    // so (460,90) lies in the corner of its box but off the curve, and 700 is to its right.
    for (Probe pr : {Probe{227, 189, Qt::red}, Probe{80, 80, Qt::red}, Probe{70, 70, Qt::white},
                     Probe{567, 189, Qt::blue}, Probe{460, 90, Qt::white}, Probe{700, 189, Qt::white}}) {
        EXPECT_EQ(img.pixelColor(pr.x, pr.y), pr.c) << pr.x << "," << pr.y;
    }
    // The pattern brush fills with both of its colours.
    QSet<QRgb> seen;
    // The patterned rectangle covers x from 75.6 to 226.8 and y from 317.5 to 370.4, so this
    // stretch of row 350 stays inside it.
    for (int x = 100; x < 200; ++x) seen.insert(img.pixel(x, 350));
    EXPECT_TRUE(seen.contains(qRgb(0, 0, 0)) && seen.contains(qRgb(255, 255, 255))) << seen.size();
}

namespace {

// A WMF written record by record from the published layout.
class WmfBuilder {
public:
    // A record's size counts 16-bit words and includes its own head: two words for the size and
    // one for the function. Selecting object 0 takes 3 + 1 = 4 words. An odd tail gets a zero byte
    // so the size stays whole. Parameters are written in the order given, and WMF stores them last
    // argument first, so callers pass them reversed.
    void Rec(quint16 func, const QList<qint16>& params, const QByteArray& tail = QByteArray())
    {
        QByteArray t = tail;
        if (t.size() & 1) t.append('\0');
        quint32 words = 3 + quint32(params.size()) + quint32(t.size() / 2);
        Put16(quint16(words & 0xFFFF));
        Put16(quint16(words >> 16));
        Put16(func);
        for (qint16 p : params) Put16(quint16(p));
        m_body.append(t);
    }
    // Puts a placeable header, whose checksum is the XOR of its ten words, before the standard
    // header, the records and the end record.
    QByteArray File(int w, int h, int inch) const
    {
        QByteArray f;
        QList<quint16> words = {0xCDD7, 0x9AC6, 0, 0, 0, quint16(w), quint16(h), quint16(inch), 0, 0};
        quint16 sum = 0;
        for (quint16 v : words) {
            Add16(f, v);
            sum ^= v;
        }
        Add16(f, sum);
        // The total is in words too: 9 for the standard header, the body, and 3 for the end
        // record. The placeable header is not counted.
        quint32 total = 9 + quint32(m_body.size() / 2) + 3;
        for (quint16 v : {quint16(1), quint16(9), quint16(0x300), quint16(total & 0xFFFF), quint16(total >> 16),
                          quint16(4), quint16(64), quint16(0), quint16(0)})
            Add16(f, v);
        f.append(m_body);
        Add16(f, 3);
        Add16(f, 0);
        Add16(f, 0);   // EOF
        return f;
    }

private:
    // WMF numbers are stored low byte first, whatever the machine's own order.
    static void Add16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
    void Put16(quint16 v) { Add16(m_body, v); }
    QByteArray m_body;
};

}   // namespace

TEST(ForeignMetafile, HandWrittenWmfWithPatternFillPieAndText)
{
    WmfBuilder b;
    // Reversed order: height 100 first, then width 200.
    b.Rec(0x020C, {100, 200});   // window extent
    // The colour's low word holds red in its low byte and green in its high byte, so 0xFF00 is
    // green and the later 0x00FF is red.
    b.Rec(0x02FC, {0, qint16(0xFF00), 0, 0});   // green brush → object 0
    b.Rec(0x012D, {0});
    b.Rec(0x061D, {0x0021, 0x00F0, 100, 200, 0, 0});   // PATBLT PATCOPY over everything
    b.Rec(0x02FC, {0, 0x00FF, 0, 0});   // red brush → object 1
    b.Rec(0x012D, {1});
    b.Rec(0x02FA, {5, 0, 0, 0, 0});   // null pen → object 2
    b.Rec(0x012D, {2});
    b.Rec(0x081A, {10, 50, 50, 90, 90, 90, 10, 10});   // PIE: (90,50) counter-clockwise to (50,10)
    // Gives the explicit length 8 because the bytes contain zeros, which would otherwise end the
    // text early. The face name is filled up to 32 bytes.
    QByteArray font;
    font.append(QByteArray("\0\0\0\xCC\0\0\0\0", 8));   // Cyrillic charset
    font.append(QByteArray("Arial").leftJustified(32, '\0'));
    b.Rec(0x02FB, {-13, 0, 0, 0, 400}, font);   // font → object 3
    b.Rec(0x012D, {3});
    QByteArray text("\xC8\xF2\xEE\xE3", 4);   // "Итог" in cp1251
    // The coordinates follow the string directly. Four characters are an even length, so no
    // padding is needed between them.
    text.append(QByteArray::fromHex("5a007800"));   // y = 90, x = 120 after the string
    b.Rec(0x0521, {4}, text);

    TMetafile mf;
    mf.LoadFromData(b.File(200, 100, 96));
    // With 96 units to the inch, one unit is one pixel at this size.
    EXPECT_EQ(mf.Width(), 200);
    EXPECT_EQ(mf.Height(), 100);
    const QImage img = PlayedOnWhite(mf, 200, 100);
    img.save(binaryPath(QStringLiteral("test-output/graphics/foreign-wmf.png")));
    EXPECT_EQ(img.pixelColor(65, 35), QColor(Qt::red)) << "upper right quarter of the pie";
    // This point is within the circle of radius 40 around (50,50), but in the lower left quarter,
    // which the pie leaves out, so the green below shows.
    EXPECT_EQ(img.pixelColor(35, 65), QColor(0, 255, 0)) << "outside the pie";
    EXPECT_EQ(img.pixelColor(150, 20), QColor(0, 255, 0)) << "pattern fill";
    QString found;
    mf.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        // Returning true continues the walk. The text can come out right only if its bytes are
        // decoded with the charset of the selected font.
        if (r.IsText()) found = r.Text().Text;
        return true;
    });
    EXPECT_EQ(found, QStringLiteral("Итог"));
}
