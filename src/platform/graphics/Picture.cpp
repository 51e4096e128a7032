#include "platform/graphics/Picture.h"

#include "platform/component/Filer.h"
#include "platform/core/FileRead.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Wmf.h"

#include <QBuffer>
#include <QFile>

namespace Bxr {

TPicture::TPicture(QObject* parent) : TPersistent(parent) {}

TPicture::~TPicture() = default;

// Takes ownership. The argument must not be the graphic already held, since that one is deleted
// first.
void TPicture::Take(TGraphic* graphic)
{
    delete m_graphic;
    m_graphic = graphic;
    if (m_graphic) {
        m_graphic->setParent(this);
    }
}

void TPicture::Clear()
{
    Take(nullptr);
}

void TPicture::SetGraphic(const TGraphic* graphic)
{
    if (!graphic) {
        Clear();
        return;
    }
    // The copy is complete before Take deletes the old graphic, so a picture can be given its own
    // graphic.
    TGraphic* copy = graphic->CreateEmpty(nullptr);
    copy->Assign(graphic);
    Take(copy);
}

// Names match exactly, including case. With a null parent the caller owns the result.
TGraphic* TPicture::CreateGraphic(const QString& className, QObject* parent)
{
    if (className == QLatin1String("TBitmap")) return new TBitmap(parent);
    if (className == QLatin1String("TJPEGImage")) return new TJPEGImage(parent);
    if (className == QLatin1String("TPngImage") || className == QLatin1String("TPNGObject"))
        return new TPngImage(parent);
    if (className == QLatin1String("TGIFImage")) return new TGIFImage(parent);
    if (className == QLatin1String("TIcon")) return new TIcon(parent);
    if (className == QLatin1String("TMetafile")) return new TMetafile(parent);
    return nullptr;
}

namespace {
// The graphic class for data, by its leading bytes.
const char* ClassForData(const QByteArray& d)
{
    if (d.startsWith("BM")) return "TBitmap";
    if (d.startsWith("\xFF\xD8\xFF")) return "TJPEGImage";
    if (d.startsWith("\x89PNG\r\n\x1A\n")) return "TPngImage";
    if (d.startsWith("GIF87a") || d.startsWith("GIF89a")) return "TGIFImage";
    // The explicit length is needed because the signature starts with zero bytes, where a C string
    // would end.
    if (d.size() >= 6 && d.startsWith(QByteArray("\0\0\1\0", 4))) return "TIcon";
    // The EMF mark sits at offset 40, so at least 44 bytes are needed to read it.
    if (d.size() >= 44 && d.startsWith(QByteArray("\1\0\0\0", 4)) && d.mid(40, 4) == " EMF") return "TMetafile";
    if (IsWmfData(d)) return "TMetafile";
    return nullptr;
}
}   // namespace

void TPicture::LoadFromData(const QByteArray& data)
{
    const char* cls = ClassForData(data);
    if (!cls) {
        throw EInvalidGraphic(data.isEmpty() ? QStringLiteral("Invalid picture: no data")
                                             : QStringLiteral("Invalid picture: unknown picture format"));
    }
    // CreateGraphic knows each name ClassForData returns, so g is not null here; a name added
    // there must be added to CreateGraphic too. If loading throws, unique_ptr frees the new
    // graphic.
    std::unique_ptr<TGraphic> g(CreateGraphic(QString::fromLatin1(cls), nullptr));
    g->LoadFromData(data);
    Take(g.release());
}

void TPicture::LoadFromStream(QIODevice& stream)
{
    // Reads from the current position to the end, so nothing else can follow the picture in the
    // stream.
    LoadFromData(stream.readAll());
}

void TPicture::LoadFromFile(const QString& fileName)
{
    QByteArray data;
    QString why;
    if (!ReadRegularFile(fileName, kMaxNamedFileSize, data, why)) {
        throw EInvalidGraphic(QStringLiteral("Cannot open picture file \"%1\": %2").arg(fileName, why));
    }
    LoadFromData(data);
}

void TPicture::SaveToStream(QIODevice& stream) const
{
    if (m_graphic) {
        m_graphic->SaveToStream(stream);
    }
}

void TPicture::SaveToFile(const QString& fileName) const
{
    // Without a graphic the file is not touched, and an existing one keeps its content.
    if (m_graphic) {
        m_graphic->SaveToFile(fileName);
    }
}

void TPicture::Assign(const TPersistent* source)
{
    if (!source) {
        Clear();
        return;
    }
    if (auto* p = qobject_cast<const TPicture*>(source)) {
        SetGraphic(p->m_graphic);
        return;
    }
    if (auto* g = qobject_cast<const TGraphic*>(source)) {
        SetGraphic(g);
        return;
    }
    TPersistent::Assign(source);
}

namespace {
// The classic bitmap and JPEG data carry their byte count in front.
bool SizePrefixed(const QString& cls)
{
    return cls == QLatin1String("TBitmap") || cls == QLatin1String("TJPEGImage");
}
}   // namespace

QByteArray TPicture::WriteData() const
{
    // A graphic without an image counts as empty too, so its class name is not kept.
    if (Empty()) {
        return QByteArray();
    }
    QByteArray name = m_graphic->ClassName().toLatin1();
    QByteArray out;
    // A TBitmap of 100 bytes gives 1 length byte (7), 7 name bytes, 4 count bytes and the 100
    // bytes, 112 in all.
    out.append(char(name.size()));
    out.append(name);
    QByteArray bytes = m_graphic->SaveToData();
    if (SizePrefixed(m_graphic->ClassName())) {
        quint32 n = quint32(bytes.size());
        out.append(reinterpret_cast<const char*>(&n), 4);
    }
    out.append(bytes);
    return out;
}

void TPicture::ReadData(const QByteArray& data)
{
    if (data.isEmpty()) {
        Clear();
        return;
    }
    // quint8 keeps lengths above 127 from turning negative where char is signed.
    const int len = quint8(data[0]);
    if (1 + len > data.size()) {
        throw EInvalidGraphic(QStringLiteral("Invalid picture data: truncated class name"));
    }
    const QString cls = QString::fromLatin1(data.mid(1, len));
    std::unique_ptr<TGraphic> g(CreateGraphic(cls, nullptr));
    if (!g) {
        throw EInvalidGraphic(QStringLiteral("Invalid picture data: unknown graphic class \"%1\"").arg(cls));
    }
    QByteArray bytes = data.mid(1 + len);
    // A byte count in front (classic bitmaps and JPEG images) is skipped when it fits.
    if (bytes.size() >= 4) {
        quint32 n;
        std::memcpy(&n, bytes.constData(), 4);
        // The count must equal exactly what follows it: 100 in front of 100 bytes is dropped,
        // while any other value is taken as the graphic's own first bytes.
        if (n == quint32(bytes.size() - 4)) {
            bytes = bytes.mid(4);
        }
    }
    // A class name alone, or one followed by a zero count, gives an empty graphic of that class.
    if (bytes.isEmpty()) {
        Take(g.release());
        return;
    }
    g->LoadFromData(bytes);
    Take(g.release());
}

void TPicture::DefineProperties(TFiler& filer)
{
    // Both lambdas capture this, so the picture must live as long as the filer may call them.
    filer.DefineBinaryProperty(
        QStringLiteral("Data"), [this](const QByteArray& d) { ReadData(d); }, [this]() { return WriteData(); },
        !Empty());
}

}   // namespace Bxr
