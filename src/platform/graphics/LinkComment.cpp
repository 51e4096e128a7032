/*
 * Turns a bookmark or link into the bytes of a metafile comment and back. Encode and Decode share
 * one fixed part of 24 bytes, so a field moved in one must move in the other. SafeTarget is
 * separate and looks only at the target string.
 */
#include "platform/graphics/LinkComment.h"

#include "platform/graphics/Metafile.h"

#include <QUrl>
#include <cstring>

namespace Bxr {

namespace {
constexpr char kIdentifier[4] = {'B', 'X', 'R', 'L'};
constexpr int kFixed = 4 + 1 + 1 + 16 + 2;

template <typename T>
void Put(QByteArray& out, T v)
{
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T Get(const uchar* p)
{
    T v;
    // Copied bytewise because fields such as the one at offset 6 need not be aligned for T.
    std::memcpy(&v, p, sizeof v);
    return v;
}
}   // namespace

QByteArray TLinkComment::Encode() const
{
    QByteArray out(kIdentifier, 4);
    out.append(char(Kind));
    // Kept in 1 to 255 because Decode rejects level 0; 300 is stored as 255.
    out.append(char(quint8(std::clamp(Level, 1, 255))));
    for (int v : {Box.Left, Box.Top, Box.Right, Box.Bottom}) {
        Put<qint32>(out, v);
    }
    const quint16 n = quint16(std::min<qsizetype>(Text.size(), 0xFFFF));
    Put<quint16>(out, n);
    out.append(reinterpret_cast<const char*>(Text.utf16()), 2 * n);
    return out;
}

bool TLinkComment::Decode(const TMetafileRecord& Record, TLinkComment& Out)
{
    if (Record.Type() != EMR_GDICOMMENT || Record.Size() < 12) {
        return false;
    }
    const quint32 size = Record.U32(8);
    // Size() is at least 12 here, so the subtraction cannot wrap.
    if (size < quint32(kFixed) || size > Record.Size() - 12) {
        return false;
    }
    const uchar* p = Record.Data() + 12;
    if (std::memcmp(p, kIdentifier, 4) != 0 || p[4] > lkLink || p[5] < 1) {
        return false;
    }
    const quint16 n = Get<quint16>(p + 22);
    // Bytes beyond the text are accepted; with n = 3 the size must be at least 30.
    if (size < quint32(kFixed) + 2u * n) {
        return false;
    }
    TLinkComment c;
    c.Kind = TKind(p[4]);
    c.Level = p[5];
    c.Box = TRect(Get<qint32>(p + 6), Get<qint32>(p + 10), Get<qint32>(p + 14), Get<qint32>(p + 18));
    c.Text.resize(n);
    std::memcpy(c.Text.data(), p + kFixed, 2u * n);
    // Out changes only after every check has passed.
    Out = std::move(c);
    return true;
}

bool TLinkComment::SafeTarget(const QString& Target)
{
    if (Target.startsWith(QLatin1Char('#'))) {
        return Target.size() > 1;
    }
    const QUrl url(Target.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto") ||
         scheme == QLatin1String("ftp"));
}

}   // namespace Bxr
