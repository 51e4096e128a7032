/*
 * Sorts raw bytes into RTF, binary, HTML or plain text and decodes the non-RTF kinds. The order of
 * the tests matters, since each one assumes the earlier ones failed.
 */
#include "platform/richtext/ContentKind.h"

#include "platform/core/CodePage.h"
#include "platform/richtext/RtfReader.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace Bxr {

namespace {
bool IsBinary(const QByteArray& data)
{
    // UTF-16 text is full of NUL bytes, so its marks are tested before the NUL scan, which looks
    // at the first 8192 bytes only.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        return false;
    }
    return data.left(8192).contains('\0');
}

bool LooksLikeHtml(const QString& text)
{
    QString head = text.left(1024).trimmed();
    if (head.startsWith(QLatin1String("<!doctype html"), Qt::CaseInsensitive) ||
        head.startsWith(QLatin1String("<html"), Qt::CaseInsensitive)) {
        return true;
    }
    if (head.startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive)) {
        return head.contains(QLatin1String("<html"), Qt::CaseInsensitive);
    }
    // The last group demands an end to the tag name, so "<b>" matches but "<beta>" does not.
    static const QRegularExpression tag(
        QStringLiteral("^<(p|div|span|b|i|u|s|em|strong|br|hr|font|table|tr|td|th|ul|ol|li|"
                       "h[1-6]|pre|body|head|meta|title|a|img|blockquote|center|sub|sup|small|big|"
                       "code|tt|style|!--)(\\s|>|/|$)"),
        QRegularExpression::CaseInsensitiveOption);
    return tag.match(head).hasMatch();
}
}   // namespace

QString DecodeRichTextSource(const QByteArray& data, int codePage)
{
    if (auto encoding = QStringConverter::encodingForData(data)) {
        return QStringDecoder(*encoding, QStringDecoder::Flag::Stateless).decode(data);
    }
    // The bytes 63 61 66 E9 are not valid UTF-8, so they fall through to the code page; 1252 reads
    // them as "café".
    QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError()) {
        return text;
    }
    return TCodePageDecoder().Decode(data, codePage);
}

TRichTextContent DetectRichTextContent(const QByteArray& data)
{
    if (RtfReader::IsRtf(data)) {
        return rcRtf;
    }
    if (IsBinary(data)) {
        return rcBinary;
    }
    return LooksLikeHtml(DecodeRichTextSource(data)) ? rcHtml : rcPlainText;
}

}   // namespace Bxr
