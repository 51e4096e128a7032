/*
 * Wraps a component stream in a resource header, puts a length-prefixed banner before it for
 * report files, and takes both apart again. Writers build the bytes in memory and hand them to
 * writeAll, which insists on a complete write. Readers load the whole input through ReadCapped and
 * then walk it with one offset, pos, which readLE32 and UnwrapResource move forward, so their
 * calls must follow the layout. ReadReportFile first tests for the text form, which goes to
 * ReadComponentText; all else is taken as banner plus resource and ends in StreamToComponent.
 */
#include "platform/component/Resource.h"

#include "platform/component/ClassRegistry.h"
#include "platform/component/TextForm.h"

#include <QFile>
#include <cstring>

namespace Bxr {

// Shifting keeps the byte order independent of the machine: 300 (0x012C) is appended as 2C 01 00
// 00.
static void appendLE32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i) {
        out.append(char((v >> (8 * i)) & 0xFF));
    }
}

static quint32 readLE32(const QByteArray& data, int& pos)
{
    if (data.isEmpty()) {
        throw EReadError(QStringLiteral("the file is empty"));
    }
    // Must come before the loop, which indexes up to pos + 3. pos moves only after a successful
    // read.
    if (data.size() - pos < 4) {
        throw EReadError(QStringLiteral("Stream read error: the data ends at offset %1").arg(data.size()));
    }
    quint32 v = 0;
    // Starts at the highest byte: 2C 01 00 00 builds up as 0, 0, 1, then 0x012C. Without the
    // quint8 cast a signed char from 0x80 up would smear ones over the higher bits.
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | quint8(data[pos + i]);
    }
    pos += 4;
    return v;
}

QByteArray ResourceHeader(const QString& name, quint32 dataSize)
{
    // The length is given because the third byte is a NUL, at which a plain C string would end.
    QByteArray h("\xFF\x0A\x00", 3);
    h.append(name.toUpper().toLatin1());
    h.append('\0');
    h.append("\x30\x10", 2);
    appendLE32(h, dataSize);
    return h;
}

QByteArray WrapResource(const QString& name, const QByteArray& stream)
{
    return ResourceHeader(name, quint32(stream.size())) + stream;
}

QByteArray UnwrapResource(const QByteArray& data, int& pos)
{
    const EReadError bad(QStringLiteral("Invalid resource format"));
    // The length test comes first so that memcmp stays inside the data.
    if (data.size() - pos < 3 || std::memcmp(data.constData() + pos, "\xFF\x0A\x00", 3) != 0) {
        throw bad;
    }
    // The search starts behind the signature, whose own last byte is a NUL and would be found
    // instead.
    const int nul = int(data.indexOf('\0', pos + 3));
    if (nul < 0 || data.size() - nul < 3) {
        throw bad;
    }
    // With pos 0 and a 3-letter name, the NUL is at 6, the size at 9 to 12 and the stream starts
    // at 13.
    pos = nul + 3;   // the NUL and the 2 flag bytes
    const quint32 size = readLE32(data, pos);
    if (size > quint32(data.size() - pos)) {
        throw EReadError(QStringLiteral("Stream read error: the resource declares %1 bytes, %2 follow")
                             .arg(size)
                             .arg(data.size() - pos));
    }
    const QByteArray stream = data.mid(pos, int(size));
    pos += int(size);
    return stream;
}

QByteArray ReadCapped(QIODevice& in, qint64 limit, const QString& what)
{
    const auto tooLarge = [&] {
        return EReadError(QStringLiteral("Cannot read %1: it is larger than %2 MiB").arg(what).arg(limit >> 20));
    };
    // A device that knows its size is refused before anything is read; a sequential one is only
    // caught in the loop below.
    if (!in.isSequential() && in.size() - in.pos() > limit) {
        throw tooLarge();
    }
    // In pieces, so that an endless device (a pipe, /dev/zero) stops at the limit.
    QByteArray data;
    char chunk[65536];
    for (;;) {
        const qint64 n = in.read(chunk, sizeof chunk);
        if (n < 0) {
            throw EReadError(QStringLiteral("Cannot read %1: %2").arg(what, in.errorString()));
        }
        // Zero bytes end a random-access device, but on a sequential one they may just mean that
        // nothing has arrived yet. So it waits, without a timeout, and stops once the wait reports
        // that no more will come.
        if (n == 0 && (!in.isSequential() || in.atEnd() || !in.waitForReadyRead(-1))) {
            break;
        }
        // Tested before appending, so data never grows past limit; exactly limit bytes are still
        // accepted.
        if (data.size() + n > limit) {
            throw tooLarge();
        }
        data.append(chunk, int(n));
    }
    return data;
}

QByteArray ReadReportBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EReadError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    }
    return ReadCapped(file, MaxResourceSize, QStringLiteral("\"%1\"").arg(fileName));
}

static QByteArray readAll(QIODevice& in)
{
    return ReadCapped(in, MaxResourceSize, QStringLiteral("the resource"));
}

static void writeAll(QIODevice& out, const QByteArray& data)
{
    // A short write counts as a failure, just like the -1 of a device error.
    if (out.write(data) != data.size()) {
        throw EWriteError(QStringLiteral("Stream write error"));
    }
}

void WriteComponentRes(QIODevice& out, TComponent* instance)
{
    writeAll(out, WrapResource(instance->ClassName(), ComponentToStream(instance)));
}

TComponent* ReadComponentRes(QIODevice& in, TComponent* instance)
{
    // Reads the device to its end, so nothing can be read from it after the resource; bytes behind
    // the resource are ignored.
    const QByteArray data = readAll(in);
    int pos = 0;
    return StreamToComponent(UnwrapResource(data, pos), instance);
}

void WriteReportFile(QIODevice& out, const QByteArray& banner, TComponent* instance)
{
    QByteArray head;
    // The banner has no end mark; only this length tells a reader where the resource begins. A
    // 3-byte banner puts it at offset 7.
    appendLE32(head, quint32(banner.size()));
    writeAll(out, head + banner);
    WriteComponentRes(out, instance);
}

static bool isTextForm(const QByteArray& data, const QString& fileName)
{
    // The name alone is enough: a .txt file with an unexpected start still goes to the text
    // parser.
    return LooksLikeObjectText(data) || fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

static TComponent* readReportData(const QByteArray& data, TComponent* instance, TUnresolvedReferences* unresolved)
{
    int pos = 0;
    const quint32 bannerSize = readLE32(data, pos);
    if (bannerSize > quint32(data.size() - pos)) {
        throw EReadError(
            QStringLiteral("Stream read error: the banner length %1 runs past the end of the file").arg(bannerSize));
    }
    pos += int(bannerSize);
    return StreamToComponent(UnwrapResource(data, pos), instance, nullptr, unresolved);
}

TComponent* ReadReportFile(QIODevice& in, TComponent* instance, TUnresolvedReferences* unresolved)
{
    const QByteArray data = readAll(in);
    // Only a QFile has a name to test; for another device the content alone decides.
    const auto* file = qobject_cast<const QFile*>(&in);
    if (isTextForm(data, file ? file->fileName() : QString())) {
        // The text form, as `bxr dump` prints it and people write it.
        return ReadComponentText(data, file ? file->fileName() : QStringLiteral("text"), instance, nullptr, unresolved);
    }
    return readReportData(data, instance, unresolved);
}

QString InReportFile(const QString& fileName, const EComponentError& e)
{
    return QStringLiteral("Cannot load report \"%1\": %2").arg(fileName, e.message());
}

TComponent* ReadReportFile(const QString& fileName, TComponent* instance, TUnresolvedReferences* unresolved)
{
    // Stays outside the try block because the errors of ReadReportBytes name the file already.
    const QByteArray data = ReadReportBytes(fileName);
    if (isTextForm(data, fileName)) {
        // Its errors name the file, line and column.
        return ReadComponentText(data, fileName, instance, nullptr, unresolved);
    }
    try {
        return readReportData(data, instance, unresolved);
    } catch (const EClassNotFound& e) {
        throw EClassNotFound(InReportFile(fileName, e));
    } catch (const EFilerError& e) {
        throw EReadError(InReportFile(fileName, e));
    }
}

QByteArray ExtractComponentStream(const QByteArray& data)
{
    // The first bytes choose the form; whatever starts with neither mark is read as a banner
    // length.
    if (data.startsWith("TPF0")) {
        return data;
    }
    int pos = 0;
    if (data.startsWith(QByteArray("\xFF\x0A\x00", 3))) {
        return UnwrapResource(data, pos);
    }
    const quint32 bannerSize = readLE32(data, pos);
    if (bannerSize > quint32(data.size() - pos)) {
        throw EReadError(QStringLiteral("Invalid report file: no component resource after the banner"));
    }
    pos += int(bannerSize);
    return UnwrapResource(data, pos);
}

}   // namespace Bxr
