#pragma once
// What a rich text source holds, decided by its content (not by a file name):
// 1. RTF: "{\rtf" after an optional UTF-8 byte order mark and blanks.
// 2. Otherwise the bytes are decoded as text: UTF-16 or UTF-8 by their byte order mark, else
//    UTF-8 when valid, else the given Windows code page (by default 1252; a rich text element
//    passes the code page of its font's charset). Data with NUL bytes and no UTF-16 mark is
//    binary.
// 3. HTML: the decoded text starts (after blanks) with "<!DOCTYPE html", "<html", "<?xml" with
//    "<html" in its first 1024 characters, or an opening tag of a common HTML element
//    ("<p>", "<div class=...>", "<b>", "<table>" ...). Case does not matter.
// 4. Anything else is plain text.

#include "platform/core/BxrGlobal.h"

#include <QByteArray>
#include <QString>

namespace Bxr {

enum TRichTextContent { rcRtf, rcHtml, rcPlainText, rcBinary };

BXR_EXPORT TRichTextContent DetectRichTextContent(const QByteArray& data);
// The text of data that is not RTF, decoded as described above.
BXR_EXPORT QString DecodeRichTextSource(const QByteArray& data, int codePage = 1252);

}   // namespace Bxr
