// The measured-font cache: bounded however many fonts a file names, recently used fonts kept.

#include "platform/graphics/TextMeasure.h"

#include <gtest/gtest.h>

using namespace Bxr;

TEST(MeasuredFont, CacheStaysBoundedAndKeepsRecentFonts)
{
    const QString name = QStringLiteral("Arial");
    const TMeasuredFontPtr held = MeasuredFont(name, -13, 0, 0);
    const int heldHeight = held->Height();
    const double heldWidth = held->Width(QStringLiteral("Total 12"));
    TMeasuredFontPtr recent = MeasuredFont(name, -16, TFont::fsBold, 0);

    // A hostile file: ever new heights and face names.
    for (int i = 0; i < 3 * kMeasuredFontCacheLimit; ++i) {
        MeasuredFont(QStringLiteral("Face %1").arg(i % 7), -(20 + i), i % 2 ? TFont::fsItalic : 0, 0);
        if (i % 50 == 0) {
            EXPECT_EQ(MeasuredFont(name, -16, TFont::fsBold, 0), recent) << "a font in use is measured again";
        }
        ASSERT_LE(MeasuredFontCacheCount(), kMeasuredFontCacheLimit);
    }
    EXPECT_EQ(MeasuredFont(name, -16, TFont::fsBold, 0), recent);

    // The first font was dropped; the pointer held stays usable and a new lookup measures alike.
    const TMeasuredFontPtr again = MeasuredFont(name, -13, 0, 0);
    EXPECT_NE(again, held);
    EXPECT_EQ(held->Height(), heldHeight);
    EXPECT_EQ(again->Height(), heldHeight);
    EXPECT_DOUBLE_EQ(again->Width(QStringLiteral("Total 12")), heldWidth);
}
