// Feeds arbitrary bytes to the RTF reader (as the body of an RTF document unless they already
// are one), then measures and draws the result onto a metafile page.

#include "platform/graphics/Metafile.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextError.h"
#include "platform/richtext/RtfReader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

using namespace Bxr;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536) {
        return 0;
    }
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!RtfReader::IsRtf(bytes)) {
        bytes.prepend("{\\rtf1 ");
    }
    TRichTextDocument doc;
    try {
        doc.LoadFromBytes(bytes);
    } catch (const ERichTextError&) {
        return 0;
    }
    int height = doc.MeasureHeight(120);
    TMetafile metafile;
    TMetafileCanvas canvas(&metafile);
    doc.Draw(canvas, TRect::Bounds(0, 0, 120, height));
    return 0;
}
