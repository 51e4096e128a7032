/*
 * Collects the bookmark and link records of painted pages as marks in PDF points, then writes them
 * into a QPDF document. AddPage fills the two lists page by page. AddPdfNavigation later turns the
 * bookmarks into a nested outline and the links into annotations on their pages. Marks refer to
 * pages by index alone, so the document given must have its pages in the order used for AddPage.
 */
#include "output/PdfNavigation.h"

#include "platform/graphics/LinkComment.h"
#include "platform/graphics/Metafile.h"

#include <QHash>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <vector>

namespace Bxr {

void TPdfNavigation::AddPage(const TMetafile& Drawing, int Page, int PageHeight, int Ppi)
{
    // Points per pixel: at 96 Ppi k is 0.75. Drawings count y downwards and PDF upwards, so the
    // box is flipped: with PageHeight 1056, a Bottom of 156 becomes (1056 - 156) * 0.75 = 675
    // points. The QRectF's top() is therefore the lower edge on the page and bottom() the upper
    // one.
    const double k = 72.0 / Ppi;
    Drawing.EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        TLinkComment c;
        // Marks are appended in record order and not sorted later, so the order of AddPage calls
        // decides the order of the outline.
        if (r.Type() == EMR_GDICOMMENT && TLinkComment::Decode(r, c)) {
            const QRectF box(c.Box.Left * k, (PageHeight - c.Box.Bottom) * k, c.Box.Width() * k, c.Box.Height() * k);
            (c.Kind == TLinkComment::lkBookmark ? Bookmarks : Links).append({Page, c.Level, box, c.Text});
        }
        return true;
    });
}

namespace {

std::string Utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

// A destination: the page, its left edge, the mark's top.
QPDFObjectHandle Destination(const std::vector<QPDFPageObjectHelper>& Pages, const TPdfMark& Mark)
{
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(Pages[size_t(Mark.Page)].getObjectHandle());
    dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
    dest.appendItem(QPDFObjectHandle::newReal(0.0, 2));
    dest.appendItem(QPDFObjectHandle::newReal(Mark.Box.bottom(), 2));
    // A null zoom in an /XYZ destination keeps the viewer's current zoom.
    dest.appendItem(QPDFObjectHandle::newNull());
    return dest;
}

// Builds the outline in one pass. The path holds the chain of ancestors, and a new item becomes a
// child of the nearest one with a lower level. Levels 1, 3, 2 give one item with two children: the
// 3 goes under the 1, then is closed by the 2, which goes under the 1 as well.
void AddOutline(QPDF& Pdf, const std::vector<QPDFPageObjectHelper>& Pages, const QList<TPdfMark>& Marks)
{
    struct Item {
        QPDFObjectHandle Object;
        int Level;
        int Descendants = 0;
        QPDFObjectHandle LastChild;
    };
    QPDFObjectHandle root = Pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    // The open path from the root to the last item added.
    std::vector<Item> path{{root, 0, 0, QPDFObjectHandle()}};
    // Every item stays open: its count is all its descendants.
    const auto close = [&path] {
        // The copied handle still refers to the same PDF object, so the keys set after the pop
        // reach the item in the document.
        Item done = path.back();
        path.pop_back();
        if (done.Descendants > 0) {
            done.Object.replaceKey("/Last", done.LastChild);
            done.Object.replaceKey("/Count", QPDFObjectHandle::newInteger(done.Descendants));
        }
    };
    for (const TPdfMark& m : Marks) {
        if (m.Page < 0 || size_t(m.Page) >= Pages.size()) {
            continue;
        }
        // The root has level 0, so a level of zero or less is raised to 1 to stay below it.
        const int level = std::max(1, m.Level);
        while (path.size() > 1 && path.back().Level >= level) {
            close();
        }
        // This reference is invalid once path grows, so the parent must be fully updated before
        // the push_back below.
        Item& parent = path.back();
        QPDFObjectHandle item = Pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Utf8(m.Text)));
        item.replaceKey("/Parent", parent.Object);
        item.replaceKey("/Dest", Destination(Pages, m));
        if (parent.LastChild.isInitialized()) {
            parent.LastChild.replaceKey("/Next", item);
            item.replaceKey("/Prev", parent.LastChild);
        } else {
            parent.Object.replaceKey("/First", item);
        }
        parent.LastChild = item;
        // Every open item counts the new one among its descendants.
        for (Item& open : path) {
            ++open.Descendants;
        }
        path.push_back({item, level, 0, QPDFObjectHandle()});
    }
    while (path.size() > 1) {
        close();
    }
    Item& top = path.back();
    // When all marks were skipped for their page numbers, the catalog stays as it was and gets no
    // empty outline.
    if (top.Descendants == 0) {
        return;
    }
    root.replaceKey("/Last", top.LastChild);
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(top.Descendants));
    Pdf.getRoot().replaceKey("/Outlines", root);
    Pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

}   // namespace

void AddPdfNavigation(QPDF& Pdf, const TPdfNavigation& Navigation)
{
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(Pdf).getAllPages();
    if (!Navigation.Bookmarks.isEmpty()) {
        AddOutline(Pdf, pages, Navigation.Bookmarks);
    }
    QHash<QString, const TPdfMark*> byTitle;
    // The first bookmark of a title wins. The hash holds pointers into Navigation.Bookmarks, which
    // stays unchanged during this call.
    for (const TPdfMark& m : Navigation.Bookmarks) {
        if (!byTitle.contains(m.Text)) {
            byTitle.insert(m.Text, &m);
        }
    }
    for (const TPdfMark& link : Navigation.Links) {
        if (link.Page < 0 || size_t(link.Page) >= pages.size()) {
            continue;
        }
        QPDFObjectHandle annot = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 0] >>");
        QPDFObjectHandle rect = QPDFObjectHandle::newArray();
        // PDF wants the lower left corner first; top() is the smaller y here, so this order gives
        // it.
        for (double v : {link.Box.left(), link.Box.top(), link.Box.right(), link.Box.bottom()}) {
            rect.appendItem(QPDFObjectHandle::newReal(v, 2));
        }
        annot.replaceKey("/Rect", rect);
        if (link.Text.startsWith(QLatin1Char('#'))) {
            const TPdfMark* target = byTitle.value(link.Text.mid(1));
            if (!target) {
                // The annotation is not yet part of the document, so dropping it leaves nothing
                // behind.
                continue;
            }
            annot.replaceKey("/Dest", Destination(pages, *target));
        } else {
            QPDFObjectHandle action = QPDFObjectHandle::parse("<< /S /URI >>");
            action.replaceKey("/URI", QPDFObjectHandle::newString(Utf8(link.Text)));
            annot.replaceKey("/A", action);
        }
        QPDFObjectHandle page = pages[size_t(link.Page)].getObjectHandle();
        QPDFObjectHandle annots = page.getKey("/Annots");
        // An existing array is extended, which keeps annotations the page already has.
        if (!annots.isArray()) {
            annots = QPDFObjectHandle::newArray();
            page.replaceKey("/Annots", annots);
        }
        annots.appendItem(Pdf.makeIndirectObject(annot));
    }
}

}   // namespace Bxr
