#pragma once
// "Page n of m" in one pass. A document whose page or bar count is only printed (by elements
// that show it and nothing else: their size does not depend on it, nothing else reads it) needs
// no second pass to know it: each such drawing is recorded with the count so far, together
// with where the page's recording stood, and when the document is complete it is drawn once
// more from that same state with the final count; its records take the place of the first ones.
// What comes out is byte for byte what a second pass would have recorded. Should a drawing
// come out with another size, or leave the recording in another state than the first one did,
// the pages cannot be mended and the caller runs the second pass as before.
//
// Memory: a few numbers per drawing; recording states are kept once per distinct state (the
// drawings of a page footer share one).

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Rect.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

namespace Bxr {

class TCanvas;
class TMetafileCanvas;
class TPageInfo;

/// The mending of one recorded page: spans of its records replaced, the header's bounds and
/// counts brought up to date. Immutable once made; shared by the readers of the page.
class BXR_EXPORT TPagePatch {
public:
    struct Span {
        qint64 Offset = 0;   // in the records, after the header
        qint64 Size = 0;   // of the records replaced
        int Records = 0;   // how many records they were
        std::shared_ptr<const QByteArray> Bytes;   // what takes their place
        int NewRecords = 0;
        TRect Bounds;   // of what takes their place (exclusive; empty when nothing shows)
    };
    std::vector<Span> Spans;   // in the order of the records

    /// The page's EMF bytes as they were recorded, mended; the bytes unchanged when they do
    /// not have the shape the patch was made for (the caller's store is then inconsistent).
    QByteArray Apply(const QByteArray& Emf) const;
};

/// The drawings of counts of the pass under way, page by page, and their mending.
class BXR_EXPORT TDeferredCounts {
public:
    /// Draws into Canvas, at Rect, with the count the element has now. Flags and MaxHeight are
    /// handed to Draw, also when it is called again with the final count.
    using TDraw = std::function<int(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight)>;

    TDeferredCounts();
    ~TDeferredCounts();

    /// Records one drawing of a count on the page being recorded into Page. Key: the element (one
    /// Draw and Refresh per key, the first ones given are kept). Returns what Draw returned.
    int Draw(TMetafileCanvas& Page, const void* Key, TRect& Rect, unsigned Flags, int MaxHeight, const TDraw& Draw,
             const std::function<void()>& Refresh);
    /// Measures a count (nothing is drawn) with the count it has now; Resolve measures it again
    /// with the final count, which must give the same size: the layout took this one.
    int Measure(TCanvas& Canvas, const void* Key, TRect& Rect, unsigned Flags, int MaxHeight, const TDraw& Draw,
                const std::function<void()>& Refresh);
    /// The page whose recording Draw saw since the last call is Page (its recording has ended).
    void PageFinished(TPageInfo* Page);
    bool Empty() const { return m_drawings.empty() && m_open.empty() && m_measures.empty(); }
    /// With the final counts in place: refreshes each element, draws every count again and
    /// gives every page its patch through Mend. False (and nothing mended) when a drawing cannot
    /// be replaced in place; the pages then need a second pass.
    bool Resolve(const std::function<void(TPageInfo* Page, std::shared_ptr<const TPagePatch> Patch)>& Mend);
    void Clear();

private:
    struct Drawing;
    struct Element {
        TDraw Draw;
        std::function<void()> Refresh;
    };
    void Register(const void* Key, const TDraw& Draw, const std::function<void()>& Refresh);
    std::shared_ptr<const TMetafileCanvas> Shared(const TMetafileCanvas& Canvas,
                                                  std::shared_ptr<const TMetafileCanvas>& Last);
    std::vector<Drawing> m_open;   // of the page being recorded
    std::vector<Drawing> m_drawings;   // of finished pages, in page order
    std::vector<Drawing> m_measures;   // each distinct measurement once
    QSet<QByteArray> m_measureKeys;
    QHash<const void*, Element> m_elements;
    std::shared_ptr<const TMetafileCanvas> m_lastBefore;
    std::shared_ptr<const TMetafileCanvas> m_lastAfter;
};

}   // namespace Bxr
