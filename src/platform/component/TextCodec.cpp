/*
 * Decodes bytes as UTF-8 and falls back to code page 1252 when the decoder reports an error.
 */
#include "platform/component/TextCodec.h"

#include "platform/core/CodePage.h"

#include <QStringDecoder>

namespace Bxr {

QString DecodeSingleByteText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? DecodeCodePage(bytes, 1252) : text;
}

}   // namespace Bxr
