#pragma once
// A bookmark or a link of a page: written by the report as an EMR_GDICOMMENT where its band or
// element is painted, so that the exports that know such things (the PDF outline and link
// annotations, HTML anchors and links, spreadsheet hyperlinks, the preview) find them on the
// page; players and the other exports skip it.
//
// Layout after the comment's size field (little-endian): "BXRL", kind (u8), outline level (u8,
// 1 for the outermost), the box on the page (4 x i32, page pixels), the text (u16 count, UTF-16
// units): a bookmark's title, or a link's target (a URL, or "#" and a bookmark's title).

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Rect.h"

#include <QByteArray>
#include <QString>

namespace Bxr {

class TMetafileRecord;

struct BXR_EXPORT TLinkComment {
    enum TKind : quint8 { lkBookmark, lkLink };
    TKind Kind = lkBookmark;
    int Level = 1;
    TRect Box;
    QString Text;

    // A link to a bookmark ("#Order 5") rather than to a URL.
    bool ToBookmark() const { return Kind == lkLink && Text.startsWith(QLatin1Char('#')); }
    QString BookmarkTarget() const { return Text.mid(1); }
    QByteArray Encode() const;
    // False for any other record or a damaged one.
    static bool Decode(const TMetafileRecord& Record, TLinkComment& Out);
    // Whether a link target may be followed: a bookmark ("#..."), or a URL of http, https,
    // mailto or ftp. Others (javascript:, file:, a program to start) are refused: a report may
    // come from anyone.
    static bool SafeTarget(const QString& Target);
};

}   // namespace Bxr
