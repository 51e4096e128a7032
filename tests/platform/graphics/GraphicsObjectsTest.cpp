// Pen, brush and font as persistent objects, and the font mapping.

#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPainter>

using namespace Bxr;

namespace {
// Starts at propertyOffset, which skips the properties inherited from base classes, so the list
// holds only what the class itself declares, in declaration order.
QStringList Published(const QMetaObject& mo)
{
    QStringList names;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        names.append(QString::fromLatin1(mo.property(i).name()));
    return names;
}
}   // namespace

TEST(GraphicsObjects, PublishInClassicOrderWithIdentifiersForEnumsAndSets)
{
    // The lists are compared whole, so moving, adding or renaming a property fails here as surely
    // as losing one.
    EXPECT_EQ(Published(TPen::staticMetaObject), QStringList({"Color", "Mode", "Style", "Width"}));
    EXPECT_EQ(Published(TBrush::staticMetaObject), QStringList({"Color", "Style"}));
    // Only the first seven are compared, so the font may publish further properties after Style
    // without failing.
    EXPECT_EQ(Published(TFont::staticMetaObject).mid(0, 7),
              QStringList({"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"}));

    QMetaProperty style = TFont::staticMetaObject.property(TFont::staticMetaObject.indexOfProperty("Style"));
    ASSERT_TRUE(style.isFlagType());
    EXPECT_EQ(QByteArray(style.enumerator().valueToKeys(fsBold | fsUnderline)), QByteArray("fsBold|fsUnderline"));
    QMetaProperty pen = TPen::staticMetaObject.property(TPen::staticMetaObject.indexOfProperty("Style"));
    EXPECT_EQ(QByteArray(pen.enumerator().valueToKey(psDashDot)), QByteArray("psDashDot"));
    QMetaProperty size = TFont::staticMetaObject.property(TFont::staticMetaObject.indexOfProperty("Size"));
    // Size and Height are two views of one value. A writer that honours the stored flag therefore
    // emits Height alone.
    EXPECT_FALSE(size.isStored()) << "Height carries the size";
}

TEST(GraphicsObjects, FontSizeAndHeightFollowTheScreenResolution)
{
    struct Case {
        int points;
        int height;
    };
    // The height is minus points * 96 / 72, rounded: 8 points give 10.67, so -11, and 14 give
    // 18.67, so -19. Reading Size back undoes it: 11 * 72 / 96 = 8.25, which rounds to 8 again.
    for (Case c : {Case{8, -11}, Case{9, -12}, Case{10, -13}, Case{12, -16}, Case{14, -19}, Case{72, -96}}) {
        TFont f;
        f.SetSize(c.points);
        EXPECT_EQ(f.Height(), c.height) << c.points;
        EXPECT_EQ(f.Size(), c.points);
    }
    TFont f;
    // A new font is 8 points high, by the first row above, and has charset 1, DEFAULT_CHARSET.
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Charset(), 1);
}

TEST(GraphicsObjects, AssignCopiesAndSignalsOnlyRealChanges)
{
    TFont a, b;
    int changes = 0;
    // The handler sits on b alone, so the setters called on a below do not count.
    b.OnChange = [&](TGraphicsObject*) { ++changes; };
    a.SetName(QStringLiteral("Courier New"));
    a.SetStyle(fsBold | fsItalic);
    a.SetEscapement(900);
    b.Assign(&a);
    // Name, style and escapement all differ, yet one Assign must notify once, not once for each
    // attribute.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(b.Style(), fsBold | fsItalic);
    EXPECT_EQ(b.Escapement(), 900);
    const quint64 gen = b.Generation();
    // Assigning equal state and setting an equal name must both be silent. The generation is
    // compared too, because it could move without a notification.
    b.Assign(&a);
    b.SetName(QStringLiteral("Courier New"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.Generation(), gen);

    TPen pen;
    TBrush brush;
    EXPECT_THROW(pen.Assign(&brush), std::exception);
}

TEST(GraphicsObjects, ColouringAClearBrushMakesItSolid)
{
    TBrush b;
    b.SetStyle(bsClear);
    // The order matters: a colour set after bsClear makes the brush solid, so code that wants a
    // clear brush has to set the style last.
    b.SetColor(clRed);
    EXPECT_EQ(b.Style(), bsSolid);
    b.SetStyle(bsCross);
    b.SetColor(clBlue);
    EXPECT_EQ(b.Style(), bsCross);
}

TEST(GraphicsObjects, ClassicFontNamesUseMetricCompatibleFonts)
{
    struct Case {
        const char* name;
        const char* family;
    };
    // The lower-case "courier new" shows that the lookup ignores case.
    for (Case c : {Case{"Arial", "Liberation Sans"}, Case{"Times New Roman", "Liberation Serif"},
                   Case{"courier new", "Liberation Mono"}}) {
        TFont f;
        f.SetName(QString::fromLatin1(c.name));
        EXPECT_EQ(ResolveFontFamily(f.Name()), QString::fromLatin1(c.family));
        // QFontInfo reports the family Qt really matched, so this fails where the font is not
        // installed even if the mapping is right.
        EXPECT_EQ(QFontInfo(f.ToQFont()).family(), QString::fromLatin1(c.family)) << "font installed";
    }
    // A name without a mapping comes back unchanged.
    EXPECT_EQ(ResolveFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
}

TEST(GraphicsObjects, SystemColoursResolveToFixedValues)
{
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(clWindowText), 0x000000);
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0);
    EXPECT_EQ(ColorToQColor(clNavy), QColor(0, 0, 128));
    // Red is in the low byte and blue in the third: (1, 2, 3) becomes 3 << 16 | 2 << 8 | 1 =
    // 0x030201.
    EXPECT_EQ(QColorToColor(QColor(1, 2, 3)), 0x030201);
}

TEST(CanvasMeasure, WidthsAreTheSumOfCharacterAdvances)
{
    // TextWidth, CharAdvances and the recorded dx agree, and scale with the font size.
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    TPainterCanvas c(&p);
    c.Font()->SetName(QStringLiteral("Arial"));
    c.Font()->SetHeight(-13);
    const QString text = QStringLiteral("Invoice total 1,234.56");
    QList<int> dx = c.CharAdvances(text);
    int sum = 0;
    for (int d : dx) sum += d;
    EXPECT_EQ(sum, c.TextWidth(text));
    const int w10 = c.TextWidth(text);
    c.Font()->SetHeight(-26);
    // Advances are whole pixels, so doubling the height need not double the width exactly; two
    // pixels are allowed for rounding.
    EXPECT_NEAR(c.TextWidth(text), 2 * w10, 2);
    EXPECT_EQ(c.TextExtent(text), QSize(c.TextWidth(text), c.TextHeight(text)));
    c.Font()->SetName(QStringLiteral("Courier New"));
    // In a fixed-pitch font narrow and wide letters are equally wide. This also shows that a
    // changed name takes effect on the next measurement.
    EXPECT_EQ(c.TextWidth(QStringLiteral("iiii")), c.TextWidth(QStringLiteral("WWWW")));
}

TEST(CanvasMeasure, ArialTextHasArialWidths)
{
    // Advances of Arial in font units (of 2048): H 1479, x 1024, g 1139, space 569, R 1479,
    // e p o 1139, r 682, t 569, digits 1139. The substitute font must lay out the same.
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    TPainterCanvas c(&p);
    c.Font()->SetName(QStringLiteral("Arial"));
    struct Case {
        int height;
        int width;
    };
    // The sum is 13205 units. At height 13 that is 83.8 pixels, expected as 84, whereas rounding
    // each character by itself would give 83.
    const int units = 1479 + 1024 + 1139 + 569 + 1479 + 1139 * 3 + 682 + 569 + 569 + 1139 * 2;
    for (Case k :
         {Case{-13, int(std::lround(units * 13 / 2048.0))}, Case{-100, int(std::lround(units * 100 / 2048.0))}}) {
        c.Font()->SetHeight(k.height);
        EXPECT_EQ(c.TextWidth(QStringLiteral("Hxg Report 10")), k.width) << k.height;
    }
}

TEST(CanvasPenModes, XorDrawsTwiceToNothing)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    // The copy shares its pixels with img until painting detaches img, so it stays white.
    const QImage before = img;
    {
        QPainter p(&img);
        TPainterCanvas c(&p);
        // This mode stores NOT (pixel XOR pen), and doing that twice with the same pen gives back
        // the first pixel.
        c.Pen()->SetMode(pmNotXor);
        c.Brush()->SetStyle(bsClear);
        c.Rectangle(2, 2, 18, 18);
        // Without this check a Rectangle that drew nothing would pass the test.
        EXPECT_NE(img, before);
        c.Rectangle(2, 2, 18, 18);
    }
    EXPECT_EQ(img, before);
}

TEST(GraphicsObjects, CharsetsHaveTheirClassicIdentifiers)
{
    struct Case {
        int charset;
        const char* ident;
    };
    for (Case c : {Case{0, "ANSI_CHARSET"}, Case{1, "DEFAULT_CHARSET"}, Case{204, "RUSSIAN_CHARSET"},
                   Case{238, "EASTEUROPE_CHARSET"}}) {
        QString ident;
        ASSERT_TRUE(CharsetToIdent(c.charset, ident));
        EXPECT_EQ(ident, QString::fromLatin1(c.ident));
        int back = -1;
        ASSERT_TRUE(IdentToCharset(ident.toLower(), back));
        EXPECT_EQ(back, c.charset);
    }
    QString ident;
    int charset = 0;
    // Charset 3 has no identifier, and both lookups report an unknown value by returning false.
    EXPECT_FALSE(CharsetToIdent(3, ident));
    EXPECT_FALSE(IdentToCharset(QStringLiteral("KLINGON_CHARSET"), charset));
}
