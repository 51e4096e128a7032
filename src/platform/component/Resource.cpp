#include "platform/component/Resource.h"
#include "platform/component/TextForm.h"

#include <QFile>

#include <cstring>

// A report file or resource is read whole; anything larger is no component resource.
static constexpr qint64 MaxResourceSize = 256LL * 1024 * 1024;

static void appendLE32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i) {
        out.append(char((v >> (8 * i)) & 0xFF));
    }
}

static quint32 readLE32(const QByteArray& data, int& pos)
{
    if (data.size() - pos < 4) {
        throw EReadError(QStringLiteral("Stream read error"));
    }
    quint32 v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | quint8(data[pos + i]);
    }
    pos += 4;
    return v;
}

QByteArray ResourceHeader(const QString& name, quint32 dataSize)
{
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
    if (data.size() - pos < 3 || std::memcmp(data.constData() + pos, "\xFF\x0A\x00", 3) != 0) {
        throw bad;
    }
    const int nul = int(data.indexOf('\0', pos + 3));
    if (nul < 0 || data.size() - nul < 3) {
        throw bad;
    }
    pos = nul + 3;   // the NUL and the 2 flag bytes
    const quint32 size = readLE32(data, pos);
    if (size > quint32(data.size() - pos)) {
        throw EReadError(QStringLiteral("Stream read error"));
    }
    const QByteArray stream = data.mid(pos, int(size));
    pos += int(size);
    return stream;
}

static QByteArray readAll(QIODevice& in)
{
    const qint64 size = in.size() - in.pos();
    if (!in.isSequential() && size > MaxResourceSize) {
        throw EReadError(QStringLiteral("Stream read error"));
    }
    return in.read(MaxResourceSize);
}

static void writeAll(QIODevice& out, const QByteArray& data)
{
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
    const QByteArray data = readAll(in);
    int pos = 0;
    return StreamToComponent(UnwrapResource(data, pos), instance);
}

void WriteReportFile(QIODevice& out, const QByteArray& banner, TComponent* instance)
{
    QByteArray head;
    appendLE32(head, quint32(banner.size()));
    writeAll(out, head + banner);
    WriteComponentRes(out, instance);
}

TComponent* ReadReportFile(QIODevice& in, TComponent* instance, TUnresolvedReferences* unresolved)
{
    const QByteArray data = readAll(in);
    const auto* file = qobject_cast<const QFile*>(&in);
    if (LooksLikeObjectText(data) || (file && file->fileName().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))) {
        // The text form, as `bxr dump` prints it and people write it.
        return ReadComponentText(data, file ? file->fileName() : QStringLiteral("text"), instance, nullptr,
                                 unresolved);
    }
    int pos = 0;
    const quint32 bannerSize = readLE32(data, pos);
    if (bannerSize > quint32(data.size() - pos)) {
        throw EReadError(QStringLiteral("Stream read error"));
    }
    pos += int(bannerSize);
    return StreamToComponent(UnwrapResource(data, pos), instance, nullptr, unresolved);
}

QByteArray ExtractComponentStream(const QByteArray& data)
{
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
