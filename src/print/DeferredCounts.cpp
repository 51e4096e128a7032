/*
 * Replays the drawings of counts and splices the results into recorded EMF pages. Draw and Measure
 * call the element's callback at once and note its inputs, its outcome and, for drawings, the
 * recording state before and after; PageFinished then ties the open drawings to their page.
 * Resolve refreshes the elements, repeats each distinct measurement and drawing, and builds the
 * page patches, which Apply works into a page's bytes. PageFinished has to follow the last Draw of
 * a page before Resolve is called.
 */
#include "print/DeferredCounts.h"

#include "platform/graphics/EmfWriter.h"
#include "platform/graphics/Metafile.h"
#include "print/PrintComponent.h"

#include <cstring>

namespace Bxr {

namespace {

quint32 Get32(const QByteArray& b, qsizetype at)
{
    // Copying the bytes allows offsets of any alignment; the value is read in the host's byte
    // order.
    quint32 v;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

void Set32(QByteArray& b, qsizetype at, quint32 v)
{
    std::memcpy(b.data() + at, &v, 4);
}

}   // namespace

// ---- TPagePatch ------------------------------------------------------------------------------

QByteArray TPagePatch::Apply(const QByteArray& Emf) const
{
    if (Spans.empty() || Emf.size() < 108 + 20 || Get32(Emf, 0) != EMR_HEADER) {
        return Emf;
    }
    const qsizetype header = Get32(Emf, 4);
    const qsizetype records = Emf.size() - header;
    qint64 pos = 0;
    qint64 grown = 0;
    // This pass only checks, before anything is copied: spans must ascend, must not overlap and
    // must end within the records. After a span at 40 of size 100, the next may start at 140 but
    // not at 139.
    for (const Span& s : Spans) {
        if (s.Offset < pos || s.Offset + s.Size > records) {
            return Emf;
        }
        pos = s.Offset + s.Size;
        grown += s.Bytes->size() - s.Size;
    }
    QByteArray out;
    out.reserve(Emf.size() + grown);
    out.append(Emf.constData(), header);
    pos = 0;
    int recordDelta = 0;
    // The header keeps inclusive bounds; (0, 0, -1, -1) when nothing was drawn.
    const qint32 l = qint32(Get32(Emf, 8)), t = qint32(Get32(Emf, 12)), r = qint32(Get32(Emf, 16)),
                 b = qint32(Get32(Emf, 20));
    // From here on right and bottom are exclusive: header bounds 0, 0, 99, 49 become 0, 0, 100,
    // 50, while 0, 0, -1, -1 becomes the default rectangle.
    TRect bounds = r < l || b < t ? TRect() : TRect(l, t, r + 1, b + 1);
    for (const Span& s : Spans) {
        // Copies the untouched records between the previous span and this one, then the
        // replacement. A span at 40 of size 100 replaced by 120 bytes moves the records behind it
        // up by 20.
        out.append(Emf.constData() + header + pos, s.Offset - pos);
        out.append(*s.Bytes);
        pos = s.Offset + s.Size;
        recordDelta += s.NewRecords - s.Records;
        bounds = bounds.United(s.Bounds);
    }
    out.append(Emf.constData() + header + pos, records - pos);
    const TRect inclusive = InclusiveBounds(bounds);
    Set32(out, 8, quint32(inclusive.Left));
    Set32(out, 12, quint32(inclusive.Top));
    Set32(out, 16, quint32(inclusive.Right));
    Set32(out, 20, quint32(inclusive.Bottom));
    // EMF keeps the total size at byte 48 and the record count at byte 52; both must match the
    // spliced bytes. The delta may be negative, hence the signed sum.
    Set32(out, 48, quint32(out.size()));
    Set32(out, 52, quint32(qint64(Get32(Emf, 52)) + recordDelta));
    return out;
}

// ---- TDeferredCounts -------------------------------------------------------------------------

struct TDeferredCounts::Drawing {
    TPageInfo* Page = nullptr;
    const void* Key = nullptr;
    qint64 Start = 0;   // in the page's records
    qint64 Size = 0;
    int Records = 0;
    TRect RectIn;
    TRect RectOut;
    unsigned Flags = 0;
    int MaxHeight = 0;
    int Result = 0;
    // Before is the state the final drawing is forked from; After is the state it has to end in.
    std::shared_ptr<const TMetafileCanvas> Before;
    std::shared_ptr<const TMetafileCanvas> After;
};

TDeferredCounts::TDeferredCounts() = default;
TDeferredCounts::~TDeferredCounts() = default;

std::shared_ptr<const TMetafileCanvas> TDeferredCounts::Shared(const TMetafileCanvas& Canvas,
                                                               std::shared_ptr<const TMetafileCanvas>& Last)
{
    // Returns the last fork while the state stays equal, so equal consecutive states share one
    // pointer and KeyOf can compare them by address.
    if (!Last || !Last->SameState(Canvas)) {
        Last = Canvas.Fork();
    }
    return Last;
}

// The identity of a drawing or measurement: element, states, rectangles, flags and result.
static QByteArray KeyOf(const void* Key, const void* Before, const void* After, const TRect& In, const TRect& Out,
                        unsigned Flags, int MaxHeight, int Result)
{
    QByteArray k;
    const void* ptrs[] = {Key, Before, After};
    const qint32 ints[] = {In.Left,  In.Top,        In.Right,   In.Bottom, Out.Left, Out.Top,
                           Out.Right, Out.Bottom, qint32(Flags), MaxHeight, Result};
    k.append(reinterpret_cast<const char*>(ptrs), sizeof ptrs);
    k.append(reinterpret_cast<const char*>(ints), sizeof ints);
    return k;
}

void TDeferredCounts::Register(const void* Key, const TDraw& DrawFn, const std::function<void()>& Refresh)
{
    if (!m_elements.contains(Key)) {
        m_elements.insert(Key, Element{DrawFn, Refresh});
    }
}

int TDeferredCounts::Measure(TCanvas& Canvas, const void* Key, TRect& Rect, unsigned Flags, int MaxHeight,
                             const TDraw& DrawFn, const std::function<void()>& Refresh)
{
    Register(Key, DrawFn, Refresh);
    Drawing d;
    d.Key = Key;
    d.RectIn = Rect;
    d.Flags = Flags;
    d.MaxHeight = MaxHeight;
    d.Result = DrawFn(Canvas, Rect, Flags, MaxHeight);
    d.RectOut = Rect;
    // A measurement has no recording state, so both state pointers are null in its key.
    const QByteArray key = KeyOf(Key, nullptr, nullptr, d.RectIn, d.RectOut, Flags, MaxHeight, d.Result);
    if (!m_measureKeys.contains(key)) {
        m_measureKeys.insert(key);
        m_measures.push_back(d);
    }
    return d.Result;
}

int TDeferredCounts::Draw(TMetafileCanvas& Page, const void* Key, TRect& Rect, unsigned Flags, int MaxHeight,
                          const TDraw& DrawFn, const std::function<void()>& Refresh)
{
    Register(Key, DrawFn, Refresh);
    Drawing d;
    d.Key = Key;
    d.RectIn = Rect;
    d.Flags = Flags;
    d.MaxHeight = MaxHeight;
    d.Before = Shared(Page, m_lastBefore);
    d.Start = Page.RecordedBytes();
    // Holds the count at the start until the drawing is done, when it becomes the difference.
    d.Records = Page.RecordedRecords();
    // What the count draws now stays out of the page's bounds; the final drawing's go in.
    const TRect bounds = Page.DrawnBounds();
    Page.SetDrawnBounds(TRect());
    d.Result = DrawFn(Page, Rect, Flags, MaxHeight);
    Page.SetDrawnBounds(bounds);
    d.Size = Page.RecordedBytes() - d.Start;
    d.Records = Page.RecordedRecords() - d.Records;
    d.RectOut = Rect;
    d.After = Shared(Page, m_lastAfter);
    // Page is still null here; PageFinished fills it in.
    m_open.push_back(std::move(d));
    return m_open.back().Result;
}

void TDeferredCounts::PageFinished(TPageInfo* Page)
{
    for (Drawing& d : m_open) {
        d.Page = Page;
        m_drawings.push_back(std::move(d));
    }
    m_open.clear();
}

bool TDeferredCounts::Resolve(const std::function<void(TPageInfo*, std::shared_ptr<const TPagePatch>)>& Mend)
{
    if (!m_open.empty()) {
        return false;   // a drawing on a page that was never finished
    }
    for (const Element& e : std::as_const(m_elements)) {
        if (e.Refresh) {
            e.Refresh();
        }
    }
    // Equal drawings from equal states come out equal: each is made once.
    struct Made {
        std::shared_ptr<const QByteArray> Bytes;
        int Records = 0;
        TRect Bounds;
    };
    QHash<QByteArray, Made> made;
    auto keyOf = [](const Drawing& d) {
        return KeyOf(d.Key, d.Before.get(), d.After.get(), d.RectIn, d.RectOut, d.Flags, d.MaxHeight, d.Result);
    };
    // The layout took the sizes measured with the counts so far.
    if (!m_measures.empty()) {
        TMetafileCanvas scratch(nullptr);
        for (const Drawing& d : m_measures) {
            TRect rect = d.RectIn;
            if (m_elements[d.Key].Draw(scratch, rect, d.Flags, d.MaxHeight) != d.Result || !(rect == d.RectOut)) {
                return false;
            }
        }
    }
    std::vector<std::pair<TPageInfo*, std::shared_ptr<TPagePatch>>> patches;
    for (const Drawing& d : m_drawings) {
        const QByteArray key = keyOf(d);
        auto it = made.constFind(key);
        if (it == made.constEnd()) {
            const Element& e = m_elements[d.Key];
            std::unique_ptr<TMetafileCanvas> fork = d.Before->Fork();
            TRect rect = d.RectIn;
            const int result = e.Draw(*fork, rect, d.Flags, d.MaxHeight);
            // The records behind this drawing stay as they are and were recorded from the state
            // After, so the new drawing has to end in that same state.
            if (result != d.Result || !(rect == d.RectOut) || !fork->SameState(*d.After)) {
                return false;
            }
            Made m;
            m.Bytes = std::make_shared<const QByteArray>(fork->RecordsFrom(0));
            m.Records = fork->RecordedRecords();
            m.Bounds = fork->DrawnBounds();
            it = made.insert(key, m);
        }
        // Comparing with the last patch is enough: PageFinished moves a page's drawings over
        // together, so they are adjacent, and their spans come in recording order as Apply
        // requires.
        if (patches.empty() || patches.back().first != d.Page) {
            patches.emplace_back(d.Page, std::make_shared<TPagePatch>());
        }
        TPagePatch::Span s;
        s.Offset = d.Start;
        s.Size = d.Size;
        s.Records = d.Records;
        s.Bytes = it->Bytes;
        s.NewRecords = it->Records;
        s.Bounds = it->Bounds;
        patches.back().second->Spans.push_back(std::move(s));
    }
    // Reached only after every drawing has passed, so an early false leaves all pages as recorded.
    for (auto& [page, patch] : patches) {
        Mend(page, std::move(patch));
    }
    return true;
}

void TDeferredCounts::Clear()
{
    m_open.clear();
    m_drawings.clear();
    m_elements.clear();
    m_measures.clear();
    m_measureKeys.clear();
    m_lastBefore.reset();
    m_lastAfter.reset();
}

}   // namespace Bxr
