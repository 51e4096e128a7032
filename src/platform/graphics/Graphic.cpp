/*
 * Loads, saves and copies graphics, with file and byte-array access both passing through the
 * virtual stream methods. A raster graphic holds the decoded image together with the bytes it was
 * read from. Saving prefers those bytes, so whatever changes the image must clear them.
 */
#include "platform/graphics/Graphic.h"

#include "platform/core/FileRead.h"
#include "platform/graphics/Canvas.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

namespace Bxr {

void TGraphic::LoadFromFile(const QString& fileName)
{
    QByteArray data;
    QString why;
    // Size limit and file checks lie in ReadRegularFile; its reason goes into the message.
    if (!ReadRegularFile(fileName, kMaxNamedFileSize, data, why)) {
        throw EInvalidGraphic(QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, why));
    }
    LoadFromData(data);
}

void TGraphic::SaveToFile(const QString& fileName) const
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw EInvalidGraphic(QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, f.errorString()));
    }
    SaveToStream(f);
}

void TGraphic::LoadFromData(const QByteArray& data)
{
    // QBuffer needs a non-const array; the copy shares its data with the argument.
    QByteArray copy = data;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly);
    LoadFromStream(b);
}

QByteArray TGraphic::SaveToData() const
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    SaveToStream(b);
    return out;
}

namespace {
// Decoders accept some truncated files silently; check that the data is complete.
bool LooksComplete(const QByteArray& d)
{
    // Looks for the JPEG end marker near the end instead of exactly at it, so a few trailing bytes
    // do no harm.
    if (d.startsWith("\xFF\xD8")) {
        return d.right(64).contains("\xFF\xD9");
    }
    if (d.startsWith("\x89PNG")) {
        return d.right(64).contains("IEND");
    }
    if (d.startsWith("GIF8")) {
        return d.right(16).contains(';');
    }
    // Bytes 2 to 5 hold the file size, low byte first. A file that declares 1000 bytes but has 600
    // is refused; extra bytes at the end and a declared size of 0 pass.
    if (d.startsWith("BM") && d.size() >= 14) {
        quint32 declared = quint8(d[2]) | (quint8(d[3]) << 8) | (quint8(d[4]) << 16) | (quint32(quint8(d[5])) << 24);
        return declared <= quint32(d.size()) || declared == 0;
    }
    // Other formats are left to the decoder.
    return true;
}
}   // namespace

void TRasterGraphic::LoadFromStream(QIODevice& stream)
{
    QByteArray data = stream.readAll();
    QBuffer b(&data);
    b.open(QIODevice::ReadOnly);
    QImageReader reader(&b);
    QImage img;
    if (data.isEmpty() || !LooksComplete(data) || !reader.read(&img) || img.isNull()) {
        // The message repeats the tests in the same order, so it names the first one that failed;
        // the decoder's text is used only if it was reached.
        throw EInvalidGraphic(QStringLiteral("Invalid image: %1")
                                  .arg(data.isEmpty()             ? QStringLiteral("no data")
                                           : !LooksComplete(data) ? QStringLiteral("truncated data")
                                                                  : reader.errorString()));
    }
    // Assigned only after decoding has succeeded, so a throw above leaves both members as they
    // were.
    m_image = img;
    m_original = data;
}

void TRasterGraphic::SaveToStream(QIODevice& stream) const
{
    // Writing the loaded bytes avoids encoding again, which would cost a JPEG quality.
    if (!m_original.isEmpty()) {
        stream.write(m_original);
        return;
    }
    if (m_image.isNull()) {
        return;
    }
    const char* format = FileFormat();
    // Qt lists its formats in lower case, hence the conversion. A format without a writer is saved
    // as PNG.
    if (!QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower())) {
        format = "PNG";
    }
    QImageWriter w(&stream, format);
    if (!w.write(m_image)) {
        throw EInvalidGraphic(QStringLiteral("Cannot write image: %1").arg(w.errorString()));
    }
}

void TRasterGraphic::SetSize(int width, int height)
{
    // Negative sizes become 0, and a 0 in either direction gives a null image, so Empty() is then
    // true.
    m_image = QImage(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    m_original.clear();
}

void TRasterGraphic::SetImage(const QImage& image)
{
    m_image = image;
    // Otherwise SaveToStream would write the old picture.
    m_original.clear();
}

void TRasterGraphic::Draw(TCanvas& canvas, const TRect& dest, const TRect& source) const
{
    canvas.StretchImage(dest, m_image, source.ToQRect());
}

void TRasterGraphic::Assign(const TPersistent* source)
{
    auto* r = qobject_cast<const TRasterGraphic*>(source);
    if (!r) {
        TGraphic::Assign(source);
        return;
    }
    m_image = r->m_image;
    // The bytes are taken over only between objects of the same class. A TBitmap assigned from a
    // TPngImage gets just the image and so saves as BMP, not as the PNG bytes.
    m_original = r->metaObject() == metaObject() ? r->m_original : QByteArray();
}

}   // namespace Bxr
