// What elements measure and draw: label heights, blank lines, rotated and aligned text, shape
// geometry and image placement.
#include "ReportTestUtil.h"
#include "platform/graphics/Canvas.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// An element drawn onto its own metafile; the records are read back after End().
struct Drawing {
    // Declared before canvas on purpose: members are destroyed in reverse order, so a Drawing that
    // goes away without End() still destroys the canvas while the metafile it draws into exists.
    TMetafile mf;
    std::unique_ptr<TMetafileCanvas> canvas{new TMetafileCanvas(&mf)};
    // Destroys the canvas, which completes the recording in mf. The pointer is null afterwards, so
    // nothing may be drawn through canvas once this has run.
    void End() { canvas.reset(); }
    QList<QByteArray> Records(quint32 type) const { return RecordsOfType(&mf, type); }
    QList<TMetafileText> Texts() const
    {
        QList<TMetafileText> out;
        mf.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
            if (r.IsText()) out.append(r.Text());
            return true;
        });
        return out;
    }
};

// Turns a rectangle into text so that a failed EXPECT_EQ prints both sets of coordinates.
std::string str(const TRect& r)
{
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom).toStdString();
}

// Encodes a solid red picture of the given size in memory. The tests look at sizes and positions,
// so the colour plays no part.
QByteArray png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Measures with the element's own font on a throwaway canvas, so expected heights follow the font
// actually in use instead of a fixed pixel number.
int textHeight(TBxrControl* e, const QString& text)
{
    TMetafile mf;
    TMetafileCanvas c(&mf);
    c.SetFont(e->Font());
    return c.TextHeight(text);
}

}   // namespace

TEST(ElementDraw, LabelHeightFollowsStretchAndBlankLines)
{
    struct Case {
        bool stretch;
        bool removeBlank;
        int frame;
        const char* text;
        int lines;
    };
    // lines < 0: the designed height; otherwise that many text lines
    const Case cases[] = {
        {false, false, 1, "one two three four five six", -1}, {false, false, 3, "", -1}, {true, false, 1, "short", 1},
        {true, false, 2, "one two three four five six", 3},   {true, false, 1, "", 1},   {true, true, 1, "", 0}};
    SalesFixture f({});
    for (const Case& c : cases) {
        auto* e = f.add<TBxrLabel>(btDetail, c.text, 0, 0, 60, 30);
        if (QByteArray(c.text).isEmpty()) e->SetDisplayName(QString());
        e->SetStretch(c.stretch);
        e->SetWordWrap(true);
        e->Frame()->SetWidth(c.frame);
        e->PrintWhen().RemoveBlankLine = c.removeBlank;
        // End() is not called in this test: the height comes from the return value of Draw, and no
        // records are read back.
        Drawing d;
        TRect r(0, 0, 60, 30);
        const int h = e->Draw(*d.canvas, r, BXR_MEASURE, 0);
        // The frame counts twice, above and below. The unstretched empty label with frame 3 gives
        // 30 + 6 = 36, and the stretched empty one with RemoveBlankLine keeps just its frame, 0 +
        // 2 = 2.
        const int expected = c.lines < 0 ? 30 + 2 * c.frame : c.lines * textHeight(e, "Xg") + 2 * c.frame;
        // Wrapped text may differ by one pixel per line, so three lines allow 3; a single line, no
        // line or the designed height must match exactly.
        EXPECT_NEAR(h, expected, c.lines > 1 ? c.lines : 0) << c.text << " stretch " << c.stretch;
    }
}

TEST(ElementDraw, RotationAndAlignmentOffsets)
{
    const QString text = QStringLiteral("Rotated");
    const int W = 120, H = 90, FW = 1;
    SalesFixture f({});
    for (const TAlignment align : {taLeftJustify, taRightJustify, taCenter}) {
        for (const int a : {0, 45, 90, 135, 180, 225, 270, 315}) {
            auto* e = f.add<TBxrLabel>(btDetail, text, 0, 0, W, H);
            e->SetAlignment(align);
            e->SetAngle(a);
            Drawing d;
            d.canvas->SetFont(e->Font());
            const int tw = d.canvas->TextWidth(text), th = d.canvas->TextHeight(text);
            TRect r(100, 200, 100 + W, 200 + H);
            e->Draw(*d.canvas, r, 0, 0);
            d.End();
            const double c = std::cos(a * M_PI / 180), s = std::sin(a * M_PI / 180);
            // Rounds towards zero, so -84.8 becomes -84. The expected offsets depend on truncating
            // each product separately, before they are added.
            auto t = [](double v) { return int(std::trunc(v)); };
            const int iw = W - 2 * FW, ih = H - 2 * FW;
            // Picks the quadrant with its upper limit included: 90 belongs to 0, 180 to 1 and 270
            // to 2. The arrays below are indexed by it.
            const int q = a <= 90 ? 0 : a <= 180 ? 1 : a <= 270 ? 2 : 3;
            int x = 0;
            if (align == taLeftJustify) {
                // Shifts the reference point so that the rotated text box touches the inner left
                // edge. At 180 degrees the text runs leftwards, so x becomes the text width, but
                // at most the inner width.
                const int xs[] = {0, -t(tw * c), -t(tw * c) - t(th * s), -t(th * s)};
                x = qMin(xs[q], iw);
            } else if (align == taRightJustify) {
                // The same for the inner right edge. At 0 degrees x is 118 minus the text width,
                // and text that is too wide is held at 0 instead of starting outside the element.
                const int xs[] = {iw - t(tw * c) - t(th * s), iw - t(th * s), iw, iw - t(tw * c)};
                x = qMax(xs[q], 0);
            } else {
                // Centres the middle of the rotated box and has no limit at either side, unlike
                // the two cases above.
                x = iw / 2 - t(tw / 2.0 * c) - t(th / 2.0 * s);
            }
            // The top of the rotated box touches the inner top whatever the alignment. At 90
            // degrees the text runs upwards, so its start lies one text width down, limited to the
            // inner height.
            const int ys[] = {t(tw * s), t(tw * s) - t(th * c), -t(th * c), 0};
            const int y = qMin(ys[q], ih);
            const QList<TMetafileText> texts = d.Texts();
            ASSERT_EQ(texts.size(), 1);
            EXPECT_EQ(texts[0].Reference, QPoint(100 + FW + x, 200 + FW + y)) << "angle " << a << " align " << align;
        }
    }
}

TEST(ElementDraw, CenteredTextWiderThanTheElementStartsLeftOfIt)
{
    SalesFixture f({});
    auto* e = f.add<TBxrLabel>(btDetail, "A text much wider than its element", 0, 0, 40, 20);
    e->SetAlignment(taCenter);
    Drawing d;
    TRect r(100, 100, 140, 120);
    e->Draw(*d.canvas, r, 0, 0);
    d.End();
    // Left of the element's own left edge at 100: centring shares the excess width between both
    // sides.
    EXPECT_LT(d.Texts().first().Reference.x(), 100);
}

TEST(ElementDraw, CircleUsesTheSmallerSideCentredHorizontally)
{
    SalesFixture f({});
    auto* e = f.add<TBxrEllipse>(btDetail, "", 0, 0, 100, 40);
    e->SetEllipseType(etCircle);
    Drawing d;
    TRect r(10, 10, 110, 50);
    e->Draw(*d.canvas, r, 0, 0);
    d.End();
    const QList<QByteArray> ellipses = d.Records(EMR_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 1);
    // The box follows the 8 bytes of record type and size that open a metafile record.
    const TRect box = RecordView(ellipses[0]).RectAt(8);
    // pen 1, frame 1: drawing area 98 x 38, the circle 38 across, 30 in from the inner left
    EXPECT_EQ(box.Bottom - box.Top, box.Right - box.Left);
    EXPECT_NEAR(box.Right - box.Left, 38, 1);
    // 11 is the element's left edge 10 plus the frame, and 30 is (98 - 38) / 2.
    EXPECT_EQ(box.Left, 11 + 30);
    EXPECT_EQ(box.Top, 11);
}

TEST(ElementDraw, ImagePlacement)
{
    QTemporaryDir dir;
    // Writes a picture file and returns its path. The QFile closes when the lambda returns, so the
    // data is on disk before the element loads it.
    auto file = [&dir](const QString& name, int w, int h) {
        const QString path = dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(png(w, h));
        return path;
    };
    // dest is the area covered on the element, src the size of the image part used. For the small
    // centred image, left is 1 + (60 - 20) / 2 = 21 and top is 1 + (60 - 10) / 2 = 26.
    struct Case {
        const char* name;
        int w, h;
        bool stretch, center;
        TRect dest;
        QSize src;
    };
    // element 62 x 62 at (0, 0) with a frame of 1: inner rectangle (1, 1)-(61, 61)
    const Case cases[] = {
        {"stretched", 10, 20, true, false, TRect(1, 1, 61, 61), QSize(10, 20)},
        {"small centred", 20, 10, false, true, TRect(21, 26, 41, 36), QSize(20, 10)},
        {"large cropped", 100, 80, false, true, TRect(1, 1, 61, 61), QSize(60, 60)},
        {"top-left part", 100, 30, false, false, TRect(1, 1, 61, 31), QSize(60, 30)},
    };
    SalesFixture f({});
    for (const Case& c : cases) {
        auto* e = f.add<TBxrImage>(btDetail, "", 0, 0, 62, 62);
        e->SetFileName(file(QString(c.name) + ".png", c.w, c.h));
        e->SetStretch(c.stretch);
        e->SetCenter(c.center);
        Drawing d;
        TRect r(0, 0, 62, 62);
        e->Draw(*d.canvas, r, 0, 0);
        d.End();
        const QList<QByteArray> dibs = d.Records(EMR_STRETCHDIBITS);
        ASSERT_EQ(dibs.size(), 1) << c.name;
        const TMetafileRecord rec = RecordView(dibs[0]);
        // In this record the destination position is at offsets 24 and 28, but its size comes much
        // later, at 72 and 76. The source size read below is at 40 and 44.
        const TRect dest = TRect::Bounds(rec.I32(24), rec.I32(28), rec.I32(72), rec.I32(76));
        EXPECT_EQ(str(dest), str(c.dest)) << c.name;
        EXPECT_EQ(QSize(rec.I32(40), rec.I32(44)), c.src) << c.name;
    }
}

TEST(ElementDraw, ImageFromAFieldIsAlwaysStretched)
{
    SalesFixture f({});
    // The data set is closed while the field is added, then opened again with one record that
    // fills all three fields.
    f.orders->Close();
    f.orders->AddFieldDef("Picture", ftBlob);
    f.orders->AppendRecord({Variant("A"), Variant(1), Variant(QString::fromLatin1(png(10, 20)))});
    f.orders->Open();
    auto* e = f.add<TBxrImage>(btDetail, "Orders.Picture", 0, 0, 62, 62);
    e->SetExpression("Orders.Picture");
    e->SetStretch(false);
    f.report->FillDSList();
    // Draw is called directly here, without Prepare, so the test itself fills the data set list
    // and puts the report into the preparing state, then sets it back to rsNone.
    f.report->SetState(rsPrepare);
    Drawing d;
    TRect r(0, 0, 62, 62);
    e->Draw(*d.canvas, r, 0, 0);
    f.report->SetState(rsNone);
    d.End();
    const QList<QByteArray> dibs = d.Records(EMR_STRETCHDIBITS);
    ASSERT_EQ(dibs.size(), 1);
    const TMetafileRecord rec = RecordView(dibs[0]);
    // Unstretched, the 10 x 20 picture would cover 10 x 20 pixels; the full inner rectangle shows
    // that SetStretch(false) has no effect for a field.
    EXPECT_EQ(str(TRect::Bounds(rec.I32(24), rec.I32(28), rec.I32(72), rec.I32(76))), str(TRect(1, 1, 61, 61)));
}
