// The recorded EMF bytes, read back with libuemf's published record layouts and with our own
// enumeration.

#include "PlayedImage.h"
#include "RecordedText.h"
#include "TestPage.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>

using namespace Bxr;

extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
}

namespace {

// Every record in order, each checked by libuemf's own bounds checks.
QList<const char*> SafeRecords(const QByteArray& emf)
{
    // The pointers lead into the caller's bytes, so the array passed in has to outlive the list.
    QList<const char*> out;
    const char* p = emf.constData();
    const char* end = p + emf.size();
    // Eight bytes hold the type and size of a record; with fewer left there is no header to read.
    while (p + 8 <= end) {
        auto* r = reinterpret_cast<const U_EMR*>(p);
        EXPECT_TRUE(U_emf_record_safe(p)) << "record type " << r->iType;
        out.append(p);
        // A size below 8 cannot be a record, and a size of 0 would keep the loop on the same spot
        // for good.
        if (r->iType == U_EMR_EOF || r->nSize < 8) break;
        p += r->nSize;
    }
    return out;
}

QByteArray Page(const std::function<void(TCanvas&)>& draw, int w = 400, int h = 300)
{
    TMetafile mf;
    Record(mf, draw, w, h);
    return mf.Data();
}

// The offset counts bytes from the start of the record and chars counts UTF-16 units, so twice as
// many bytes are copied. Nothing is checked against the record's size; callers pass values from
// records that SafeRecords has gone through.
QString Utf16(const char* record, quint32 offset, quint32 chars)
{
    QString s;
    s.resize(int(chars));
    std::memcpy(s.data(), record + offset, chars * 2);
    return s;
}

}   // namespace

TEST(MetafileRecords, HeaderDescribesTheRecording)
{
    TMetafile mf;
    mf.SetWidth(794);
    mf.SetHeight(1123);
    {
        // The block destroys the canvas before the data is read, so that the recording is finished
        // by then.
        TMetafileCanvas c(&mf, TReferenceDevice::ScreenDevice(), QStringLiteral("Bxr"), QStringLiteral("Page 1"));
        c.Rectangle(10, 10, 100, 50);
        c.TextOut(20, 20, QStringLiteral("x"));
    }
    const QByteArray& emf = mf.Data();
    QList<const char*> recs = SafeRecords(emf);
    auto* h = reinterpret_cast<const U_EMRHEADER*>(emf.constData());
    EXPECT_EQ(h->dSignature, U_ENHMETA_SIGNATURE);
    EXPECT_EQ(h->nBytes, quint32(emf.size()));
    EXPECT_EQ(h->nRecords, quint32(recs.size()));
    EXPECT_EQ(reinterpret_cast<const U_EMR*>(recs.last())->iType, quint32(U_EMR_EOF));
    EXPECT_EQ(h->rclFrame.right, 794 * 2540 / 96 + 1);   // 21008.3 rounded
    // The frame is in hundredths of a millimetre: 1123 * 2540 / 96 = 29712.7, which rounds to
    // 29713.
    EXPECT_EQ(h->rclFrame.bottom, int(std::lround(1123 * 2540.0 / 96)));
    EXPECT_EQ(h->rclBounds.left, 10);
    // Bounds include their last pixel while a rectangle excludes its right and bottom edges, so a
    // bottom of 50 is recorded as 49. The text lies inside and does not widen them.
    EXPECT_EQ(h->rclBounds.bottom, 49);
    // At 96 pixels and 25.4 millimetres per inch, pixels * 25.4 equals millimetres * 96; both
    // sides are taken times ten to stay in integers.
    EXPECT_EQ(h->szlDevice.cx * 254, h->szlMillimeters.cx * 960);   // 96 pixels per inch
    EXPECT_EQ(h->szlMicrometers.cx, h->szlMillimeters.cx * 1000);
    EXPECT_EQ(h->nPalEntries, 0u);
    // The two strings each end in a zero and one more zero closes the list. The count includes all
    // three: 3 + 1 + 6 + 1 + 1 = 12.
    EXPECT_EQ(Utf16(emf.constData(), h->offDescription, h->nDescription),
              QStringLiteral("Bxr") + QChar(0) + QStringLiteral("Page 1") + QChar(0) + QChar(0));
    EXPECT_EQ(mf.CreatedBy(), QStringLiteral("Bxr"));
    EXPECT_EQ(mf.Description(), QStringLiteral("Page 1"));
    EXPECT_EQ(mf.Width(), 794);
    EXPECT_EQ(mf.MMWidth(), h->rclFrame.right);
}

TEST(MetafileRecords, TextRecordCarriesReferenceBoundsOptionsAndAdvances)
{
    int width = 0, height = 0;
    QByteArray emf = Page([&](TCanvas& c) {
        c.Font()->SetName(QStringLiteral("Times New Roman"));
        c.Font()->SetSize(12);
        c.Brush()->SetStyle(bsClear);
        c.TextOut(30, 40, QStringLiteral("Total: 1 234,50 €"));
        // Measured inside the callback, while the canvas still has the font the text was drawn
        // with.
        width = c.TextWidth(QStringLiteral("Total: 1 234,50 €"));
        height = c.TextHeight(QStringLiteral("T"));
        c.Brush()->SetStyle(bsSolid);
        c.TextRect(TRect(100, 100, 140, 120), 95, 102, QStringLiteral("clipped"));
    });
    QList<const U_EMREXTTEXTOUTW*> texts;
    for (const char* r : SafeRecords(emf)) {
        if (reinterpret_cast<const U_EMR*>(r)->iType == U_EMR_EXTTEXTOUTW)
            texts.append(reinterpret_cast<const U_EMREXTTEXTOUTW*>(r));
    }
    ASSERT_EQ(texts.size(), 2);
    const U_EMREXTTEXTOUTW* t = texts[0];
    const char* base = reinterpret_cast<const char*>(t);
    EXPECT_EQ(t->emrtext.ptlReference.x, 30);
    EXPECT_EQ(t->emrtext.ptlReference.y, 40);
    EXPECT_EQ(Utf16(base, t->emrtext.offString, t->emrtext.nChars), QStringLiteral("Total: 1 234,50 €"));
    // With a clear brush the text has no opaque background, and TextOut does not clip, so no
    // option is set.
    EXPECT_EQ(t->emrtext.fOptions, 0u);
    EXPECT_EQ(t->rclBounds.left, 30);
    EXPECT_EQ(t->rclBounds.top, 40);
    // The right and bottom bounds are the last pixels covered, hence the minus one.
    EXPECT_EQ(t->rclBounds.right, 30 + width - 1);
    EXPECT_EQ(t->rclBounds.bottom, 40 + height - 1);
    EXPECT_NEAR(t->exScale, 2540.0 / 96, 1e-3);
    quint32 offDx;
    // The library's struct ends before the rectangle and the advance offset. The rectangle is
    // there even though no option uses it, so the offset is found behind it.
    std::memcpy(&offDx, base + sizeof(U_EMREXTTEXTOUTW) + sizeof(U_RECTL), 4);
    int sum = 0;
    // One 32-bit advance belongs to each UTF-16 unit, and together they must give the width the
    // canvas reported.
    for (quint32 i = 0; i < t->emrtext.nChars; ++i) {
        qint32 d;
        std::memcpy(&d, base + offDx + i * 4, 4);
        EXPECT_GT(d, 0);
        sum += d;
    }
    EXPECT_EQ(sum, width);

    const U_EMREXTTEXTOUTW* c = texts[1];
    // The solid brush adds the opaque flag and TextRect the clipping one.
    EXPECT_EQ(c->emrtext.fOptions, quint32(U_ETO_CLIPPED | U_ETO_OPAQUE));
    U_RECTL rcl;
    std::memcpy(&rcl, reinterpret_cast<const char*>(c) + sizeof(U_EMREXTTEXTOUTW), sizeof rcl);
    EXPECT_EQ(rcl.left, 100);
    EXPECT_EQ(rcl.right, 140);
    EXPECT_EQ(c->rclBounds.left, 100);   // bounds cut to the clip rectangle
    EXPECT_EQ(c->rclBounds.right, 139);
}

TEST(MetafileRecords, FontRecordCarriesTheLogicalFont)
{
    QByteArray emf = Page([](TCanvas& c) {
        c.Font()->SetName(QStringLiteral("Courier New"));
        c.Font()->SetHeight(-20);
        c.Font()->SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
        c.Font()->SetCharset(204);
        c.Font()->SetEscapement(450);
        c.TextOut(100, 100, QStringLiteral("Привет"));
    });
    const U_EMREXTCREATEFONTINDIRECTW* f = nullptr;
    for (const char* r : SafeRecords(emf)) {
        // The last font record wins, so this relies on the canvas creating no other font after the
        // one set above.
        if (reinterpret_cast<const U_EMR*>(r)->iType == U_EMR_EXTCREATEFONTINDIRECTW)
            f = reinterpret_cast<const U_EMREXTCREATEFONTINDIRECTW*>(r);
    }
    ASSERT_NE(f, nullptr);
    const U_LOGFONT& lf = f->elfw.elfLogFont;
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfEscapement, 450);
    // Orientation follows escapement, both in tenths of a degree, so 450 is 45 degrees.
    EXPECT_EQ(lf.lfOrientation, 450);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_TRUE(lf.lfItalic && lf.lfUnderline && lf.lfStrikeOut);
    EXPECT_EQ(lf.lfCharSet, 204);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(lf.lfFaceName)), QStringLiteral("Courier New"));
}

TEST(MetafileRecords, ShapesPensAndBrushesUseTheirPublishedRecords)
{
    QByteArray emf = Page([](TCanvas& c) {
        c.Pen()->SetStyle(psDash);
        c.Pen()->SetColor(clRed);
        c.Brush()->SetStyle(bsDiagCross);
        c.Brush()->SetColor(clBlue);
        c.Rectangle(1, 2, 30, 40);
        c.Pen()->SetStyle(psSolid);
        // Width decides the record: the thin dashed pen above is checked as a CREATEPEN, this wide
        // one as an EXTCREATEPEN.
        c.Pen()->SetWidth(4);
        c.RoundRect(5, 5, 50, 50, 10, 12);
        c.Brush()->SetStyle(bsClear);
        c.Ellipse(0, 0, 9, 9);
        c.Polyline({QPoint(0, 0), QPoint(5, 5), QPoint(9, 0)});
    });
    QList<quint32> types;
    const U_EMRCREATEPEN* pen = nullptr;
    const U_EMREXTCREATEPEN* wide = nullptr;
    const U_EMRCREATEBRUSHINDIRECT* brush = nullptr;
    const U_EMRROUNDRECT* round = nullptr;
    const U_EMRPOLYLINE16* poly = nullptr;
    for (const char* r : SafeRecords(emf)) {
        quint32 t = reinterpret_cast<const U_EMR*>(r)->iType;
        types.append(t);
        if (t == U_EMR_CREATEPEN) pen = reinterpret_cast<const U_EMRCREATEPEN*>(r);
        if (t == U_EMR_EXTCREATEPEN) wide = reinterpret_cast<const U_EMREXTCREATEPEN*>(r);
        // Only the first brush is kept, the hatched blue one, as the later change of style may
        // record another.
        if (t == U_EMR_CREATEBRUSHINDIRECT && !brush) brush = reinterpret_cast<const U_EMRCREATEBRUSHINDIRECT*>(r);
        if (t == U_EMR_ROUNDRECT) round = reinterpret_cast<const U_EMRROUNDRECT*>(r);
        if (t == U_EMR_POLYLINE16) poly = reinterpret_cast<const U_EMRPOLYLINE16*>(r);
    }
    // Asserted as a group because the checks below dereference all five pointers.
    ASSERT_TRUE(pen && wide && brush && round && poly);
    EXPECT_EQ(pen->lopn.lopnStyle, quint32(U_PS_DASH));
    EXPECT_EQ(pen->lopn.lopnColor.Red, 255);
    EXPECT_EQ(wide->elp.elpWidth, 4u);
    EXPECT_EQ(brush->lb.lbStyle, quint32(U_BS_HATCHED));
    EXPECT_EQ(brush->lb.lbHatch, quint32(U_HS_DIAGCROSS));
    EXPECT_EQ(brush->lb.lbColor.Blue, 255);
    EXPECT_EQ(round->szlCorner.cx, 10);
    EXPECT_EQ(round->szlCorner.cy, 12);
    EXPECT_EQ(poly->cpts, 3u);
    EXPECT_EQ(poly->apts[1].x, 5);
    for (quint32 t :
         {quint32(U_EMR_RECTANGLE), quint32(U_EMR_ELLIPSE), quint32(U_EMR_SELECTOBJECT), quint32(U_EMR_SETBKMODE)}) {
        EXPECT_TRUE(types.contains(t)) << t;
    }
}

TEST(MetafileRecords, ObjectsAreSelectedBeforeUseAndDeletedAfter)
{
    // Many attribute changes must not grow the handle table, and no record may use a handle
    // that was never created or was already deleted.
    TMetafile mf;
    Record(mf, [](TCanvas& c) {
        for (int i = 0; i < 500; ++i) {
            c.Font()->SetSize(8 + i % 7);
            c.Pen()->SetColor(i);
            c.Brush()->SetColor(i * 3);
            c.TextOut(0, i, QStringLiteral("x"));
            c.Rectangle(0, 0, 5, 5);
            // Every fiftieth round, the first included, changes the font inside a saved state,
            // where a handle in use must survive until the restore.
            if (i % 50 == 0) {
                c.SaveDC();
                c.IntersectClipRect(TRect(0, 0, 100, 100));
                c.Font()->SetSize(30);
                c.TextOut(1, 1, QStringLiteral("y"));
                c.RestoreDC();
            }
        }
    });
    // The 500 rounds change the pen colour each time, so the table stays this small only if the
    // slots of deleted objects are used again.
    EXPECT_LE(mf.HandleCount(), 8);
    QSet<quint32> alive;
    int depth = 0;
    bool ok = true;
    mf.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        switch (r.Type()) {
        case EMR_CREATEPEN:
        case EMR_EXTCREATEPEN:
        case EMR_CREATEBRUSHINDIRECT:
        case EMR_EXTCREATEFONTINDIRECTW:
            // A new handle must not be alive already and must lie within the table size the
            // metafile declares.
            ok &= !alive.contains(r.U32(8)) && r.U32(8) < quint32(mf.HandleCount());
            alive.insert(r.U32(8));
            break;
        // The high bit marks a stock object, which is selected without ever being created.
        case EMR_SELECTOBJECT: ok &= (r.U32(8) & 0x80000000) || alive.contains(r.U32(8)); break;
        case EMR_DELETEOBJECT:
            ok &= alive.remove(r.U32(8));
            ok &= depth == 0;   // never while a saved state may still hold it
            break;
        case EMR_SAVEDC: ++depth; break;
        // The operand is a negative relative count, so adding it brings the depth back down; -1
        // undoes one save.
        case EMR_RESTOREDC: depth += r.I32(8); break;
        default: break;
        }
        return ok;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(depth, 0);
    // After a restore the font in use is the one of the canvas again.
    QList<RecordedText> texts = TextsOf(mf);
    // The last round has 499 % 7 = 2, so size 10 and height -13. Text 1 is the "y" of the first
    // round, drawn at size 30, which gives -40.
    EXPECT_EQ(texts.last().font.Height, -int(std::lround((8 + 499 % 7) * 96 / 72.0)));
    EXPECT_EQ(texts[1].font.Height, -40);
}

TEST(MetafileRecords, SameDrawingGivesTheSameBytes)
{
    auto draw = [](TCanvas& c) { DrawTestPage(c); };
    // Two separate recordings must match byte for byte, so nothing that differs between runs, such
    // as a time or an address, may reach the records.
    EXPECT_EQ(Page(draw), Page(draw));
}

TEST(MetafileRecords, EnumerationGivesTextWithItsSelectedFont)
{
    TMetafile mf;
    Record(mf, [](TCanvas& c) {
        c.Font()->SetName(QStringLiteral("Arial"));
        c.TextOut(0, 0, QStringLiteral("one"));
        c.Font()->SetName(QStringLiteral("Courier New"));
        c.Font()->SetStyle(fsBold);
        c.TextOut(0, 20, QStringLiteral("two"));
    });
    QList<RecordedText> t = TextsOf(mf);
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].font.FaceName, QStringLiteral("Arial"));
    // The second font's changes must not reach back: the first text keeps the normal weight of
    // 400.
    EXPECT_EQ(t[0].font.Weight, 400);
    EXPECT_EQ(t[1].font.FaceName, QStringLiteral("Courier New"));
    EXPECT_EQ(t[1].font.Weight, 700);
    EXPECT_EQ(t[1].at, QPoint(0, 20));
}

TEST(MetafileRecords, PlayRecordMovesDrawingAndRemapsHandles)
{
    TMetafile page;
    Record(page, [](TCanvas& c) { DrawTestPage(c); });
    TMetafile out;
    out.SetWidth(800);
    // 608 is twice 304, the 300 pixels of a page rounded up to a multiple of 8; 400 is one
    // already.
    out.SetHeight(608);
    {
        TMetafileCanvas c(&out);
        c.Font()->SetName(QStringLiteral("Arial"));
        c.TextOut(0, 0, QStringLiteral("before"));   // our own font takes a handle first
        page.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable& h) {
            // Handles in a record refer to the page's own table, which is passed along so that the
            // canvas can map them to its own.
            c.PlayRecord(r, h, 400, 304);
            return true;
        });
        // The second pass creates the same handle numbers again, so mappings left from the first
        // must not get in its way.
        page.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable& h) {
            c.PlayRecord(r, h, 0, 304);
            return true;
        });
    }
    SafeRecords(out.Data());
    QList<RecordedText> src = TextsOf(page), moved = TextsOf(out);
    // The one is the "before" text. It comes first, so the first copy starts at index 1 and the
    // second at 1 + src.size().
    ASSERT_EQ(moved.size(), 1 + 2 * src.size());
    for (int i = 0; i < src.size(); ++i) {
        EXPECT_EQ(moved[1 + i].at, src[i].at + QPoint(400, 304)) << src[i].text.toStdString();
        EXPECT_EQ(moved[1 + i].font.FaceName, src[i].font.FaceName);
        EXPECT_EQ(moved[1 + i + src.size()].at, src[i].at + QPoint(0, 304));
    }
    // Played, the moved copy looks like the original.
    const QImage a = PlayedOnWhite(page, 400, 300), b = PlayedOnWhite(out, 800, 608);
    b.save(binaryPath(QStringLiteral("test-output/graphics/playrecord-moved.png")));
    // Hatches align to the device origin, so the offset is a multiple of their 8 pixels.
    EXPECT_EQ(b.copy(400, 304, 400, 300), a);
}

TEST(MetafileRecords, MetafileDrawnIntoAMetafileIsScaledToItsRectangle)
{
    TMetafile inner;
    Record(inner, [](TCanvas& c) { DrawTestPage(c); });
    TMetafile outer;
    Record(outer, [&](TCanvas& c) { c.StretchDraw(TRect(100, 50, 300, 200), &inner); });
    SafeRecords(outer.Data());
    // TRect takes edges and QRectF takes a size, so both name the same area, half the page in each
    // direction.
    const QImage direct = PlayedOnWhite(inner, 400, 300, QRectF(100, 50, 200, 150));
    const QImage nested = PlayedOnWhite(outer, 400, 300);
    int differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) differing += direct.pixel(x, y) != nested.pixel(x, y);
    // Nesting rounds coordinates once more than direct playing, so up to half a percent of the
    // pixels, 600 of 120000, may differ.
    EXPECT_LT(differing, 400 * 300 / 200);
}

TEST(MetafileFiles, SaveAndLoadKeepTheBytesAndSize)
{
    TMetafile mf;
    Record(
        mf, [](TCanvas& c) { DrawTestPage(c); }, 500, 350);
    const QString file = binaryPath(QStringLiteral("test-output/graphics/roundtrip.emf"));
    // The folder is made first, as saving into a missing one would fail.
    QDir().mkpath(binaryPath(QStringLiteral("test-output/graphics")));
    mf.SaveToFile(file);
    TMetafile back;
    back.LoadFromFile(file);
    EXPECT_EQ(back.Data(), mf.Data());
    // The new object was given no size, so these values can only come from the file.
    EXPECT_EQ(back.Width(), 500);
    EXPECT_EQ(back.Height(), 350);
    EXPECT_TRUE(back.Enhanced());
    EXPECT_EQ(back.Description(), mf.Description());
}

TEST(MetafileFiles, DamagedDataRaisesAndKeepsTheOldContent)
{
    TMetafile good;
    Record(good, [](TCanvas& c) { c.TextOut(0, 0, QStringLiteral("keep")); });
    const QByteArray bytes = good.Data();
    QByteArray badSize = bytes;
    // Byte 4 is the low byte of the header's size, so the next record starts there and its own
    // size follows 4 bytes later. Setting the third byte of that size to 0x7F adds more than 8
    // million. This works only while the header is shorter than 256 bytes.
    badSize[quint8(bytes[4]) + 6] = char(0x7F);   // the first record's size runs past the end
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a metafile at all, just text that is long enough to pass......................"),
        bytes.left(bytes.size() - 20),
        bytes.left(200),
        badSize,
    };
    for (const QByteArray& data : cases) {
        TMetafile mf;
        // Each case starts from good content, so that a load which clears the object before it
        // fails is caught.
        mf.Assign(&good);
        EXPECT_THROW(mf.LoadFromData(data), EInvalidGraphic) << data.size();
        EXPECT_EQ(mf.Data(), bytes);
    }
    TMetafile missing;
    // A file that cannot be opened raises the same exception type as damaged data, so callers need
    // one handler.
    EXPECT_THROW(missing.LoadFromFile(QStringLiteral("/nonexistent/x.emf")), EInvalidGraphic);
}

TEST(MetafileRecords, CopyRectShowsOnlyThePartOfAMetafile)
{
    TMetafile inner;
    Record(
        inner,
        [](TCanvas& c) {
            c.Brush()->SetColor(clRed);
            c.FillRect(TRect(0, 0, 50, 50));
            c.Brush()->SetColor(clBlue);
            c.FillRect(TRect(50, 50, 100, 100));
        },
        100, 100);
    // The lower-right quarter, doubled, into (10, 10)-(110, 110), on both back ends.
    auto draw = [&](TCanvas& c) { c.CopyRect(TRect(10, 10, 110, 110), &inner, TRect(50, 50, 100, 100)); };
    TMetafile outer;
    Record(outer, draw, 200, 200);
    QImage played = PlayedOnWhite(outer, 200, 200), direct = WhiteImage(200, 200);
    {
        // The same drawing goes straight to a painter here, so the checks below hold both back
        // ends to one result.
        QPainter q(&direct);
        TPainterCanvas c(&q);
        draw(c);
    }
    for (QImage* img : {&played, &direct}) {
        EXPECT_EQ(img->pixelColor(60, 60), QColor(Qt::blue));
        // Pixel 12 comes from source (12 - 10) / 2 + 50 = 51, just inside the blue square, so an
        // origin that is off by a few pixels would show.
        EXPECT_EQ(img->pixelColor(12, 12), QColor(Qt::blue));
        EXPECT_EQ(img->pixelColor(5, 5), QColor(Qt::white)) << "the red quarter stays outside the clip";
        // This pixel lies beyond the target rectangle and must stay untouched.
        EXPECT_EQ(img->pixelColor(150, 150), QColor(Qt::white));
    }
}
