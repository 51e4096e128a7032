#pragma once
// The PDF's outline and link annotations, from the bookmarks and links the report marked on
// its pages (platform/graphics/LinkComment.h): the outline nests by outline level, in page
// order; a link to a URL opens it, a link to "#title" goes to the first bookmark of that
// title. Added when the painted document is rewritten through libqpdf (PdfFinish.h).

#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QRectF>
#include <QString>

class QPDF;

namespace Bxr {

class TMetafile;

struct BXR_EXPORT TPdfMark {
    int Page = 0;   // 0-based, in the written document
    int Level = 1;
    QRectF Box;   // points, the page's user space (origin at the bottom left)
    QString Text;   // the bookmark's title, or the link's target
};

struct BXR_EXPORT TPdfNavigation {
    QList<TPdfMark> Bookmarks;
    QList<TPdfMark> Links;
    bool Empty() const { return Bookmarks.isEmpty() && Links.isEmpty(); }
    /// Takes the marks of one page drawn as Page (page pixels at Ppi, PageHeight pixels high).
    void AddPage(const TMetafile& Drawing, int Page, int PageHeight, int Ppi);
};

/// Writes the outline (and opens the document showing it) and the link annotations into Pdf.
/// Unsafe link targets were refused when the report was prepared; those to a bookmark title
/// that no page has are left out.
BXR_EXPORT void AddPdfNavigation(QPDF& Pdf, const TPdfNavigation& Navigation);

}   // namespace Bxr
