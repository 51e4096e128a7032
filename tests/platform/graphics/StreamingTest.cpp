// Drawing attributes and pictures as streamed sub-objects of a component.

#include "DrawingHolder.h"
#include "TestPage.h"

#include "platform/component/ClassRegistry.h"
#include "platform/component/Filer.h"
#include "platform/component/ObjectText.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <QBuffer>

using namespace Bxr;

TEST(GraphicsStreaming, AttributesAndPictureRoundTripWithDottedNames)
{
    // Registered for this test only and taken out again at its end.
    RegisterClass<TDrawingHolder>();
    TDrawingHolder h;
    h.SetName(QStringLiteral("Holder"));
    h.Font()->SetName(QStringLiteral("Times New Roman"));
    h.Font()->SetStyle(fsBold | fsItalic);
    h.Font()->SetSize(12);
    h.Font()->SetColor(clNavy);
    h.Pen()->SetStyle(psDot);
    h.Pen()->SetWidth(3);
    h.Brush()->SetStyle(bsDiagCross);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        TestBitmap().save(&b, "PNG");
    }
    h.Picture()->LoadFromData(png);

    QByteArray stream;
    // The writer is a temporary that ends with this statement, before the stream is read.
    TWriter(stream).WriteRootComponent(&h);
    const QString text = ObjectBinaryToText(stream);
    // The size of 12 points set above appears as a height: 12 * 96 / 72 = 16 pixels, negative
    // because it measures the characters and not the whole cell.
    for (const char* line : {"Font.Name = 'Times New Roman'", "Font.Style = [fsBold, fsItalic]", "Font.Height = -16",
                             "Font.Color = clNavy", "Pen.Style = psDot", "Pen.Width = 3", "Brush.Style = bsDiagCross",
                             "Picture.Data = {"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
    }
    // Properties at their defaults are left out of the stream. Font.Size was changed, yet it must
    // be absent too, since Font.Height already carries it.
    for (const char* absent : {"Font.Size", "Pen.Color", "Pen.Mode", "Brush.Color", "Font.Escapement"}) {
        EXPECT_FALSE(text.contains(QString::fromLatin1(absent))) << absent << " is at its default";
    }

    // The second holder starts with default attributes, so the values checked below can only come
    // from the stream.
    TDrawingHolder back;
    TReader(stream).ReadRootComponent(&back);
    EXPECT_EQ(back.Font()->Name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(back.Font()->Style(), fsBold | fsItalic);
    EXPECT_EQ(back.Font()->Size(), 12);
    EXPECT_EQ(back.Pen()->Style(), psDot);
    EXPECT_EQ(back.Brush()->Style(), bsDiagCross);
    // Stops here if the picture did not arrive, because its graphic is dereferenced next.
    ASSERT_FALSE(back.Picture()->Empty());
    EXPECT_EQ(back.Picture()->Graphic()->ClassName(), QStringLiteral("TPngImage"));
    EXPECT_EQ(back.Picture()->Width(), 40);
    UnRegisterClass(&TDrawingHolder::staticMetaObject);
}
