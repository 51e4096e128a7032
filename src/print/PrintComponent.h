#pragma once
// The base of every printable component: the page store (one enhanced metafile per page and
// bar), the one- or two-pass prepare cycle, the document and page events, the progress dialog
// and the preview hook.
//
// All page coordinates are screen pixels (TBxrPrinter::GetScreenPPI).

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"
#include "platform/core/Exception.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Rect.h"
#include "print/PrinterSettings.h"
#include "print/DocumentProperties.h"
#include "print/Frame.h"
#include "print/Language.h"

#include <QHash>
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

namespace Bxr {

class TMetafile;
class TPageSpill;
class TPagePatch;
class TCanvas;
class TDeferredCounts;
class TMetafileCanvas;
class TBxPrintBaseComponent;

/// An operation of a print component that cannot be carried out.
class BXR_EXPORT EBxPrintError : public Exception {
public:
    using Exception::Exception;
};

enum TStatus { stIdle, stPrinting, stPrinted };

using TNotifyEvent = std::function<void(TComponent* Sender)>;
using TPageEvent = std::function<void(TComponent* Sender, int Page)>;

/// One recorded page: its place (page within its bar, bar), the paper and the printable area's
/// offsets from each edge, and its drawing (owned). A finished page of a large document may
/// wait in its store's spill file: Metafile then keeps its frame but no records until the
/// store brings them back (GetPage does).
class BXR_EXPORT TPageInfo {
public:
    TPageInfo();
    ~TPageInfo();
    TPageInfo(const TPageInfo&) = delete;
    TPageInfo& operator=(const TPageInfo&) = delete;

    /// False while the drawing waits in the spill file.
    bool Resident() const { return m_resident; }
    /// The page's EMF bytes, from memory or the spill file, without loading them into the
    /// page; pages may be read so from several threads while the store does not change.
    QByteArray EmfBytes() const;
    /// Moves the drawing to Spill (written once: drawings do not change after recording).
    void Unload(const std::shared_ptr<TPageSpill>& Spill);
    void Load();
    /// Forgets the drawing for good (a first pass of two): the page keeps its frame only, in the
    /// empty drawing that Spill keeps for such pages.
    void DropDrawing(const std::shared_ptr<TPageSpill>& Spill);
    /// Mends the drawing (the final counts of a "page n of m" made in one pass): at once when
    /// it is in memory, as it comes back when it waits in the spill file.
    void Mend(std::shared_ptr<const TPagePatch> Patch);

    int PageNo = 0;
    int BarNo = 0;
    int Width = 0;
    int Height = 0;
    int OffsetLeft = 0;
    int OffsetRight = 0;
    int OffsetTop = 0;
    int OffsetBottom = 0;
    /// The page's own drawing, or while it has none (spilled or dropped) the shared empty
    /// drawing of its frame.
    TMetafile* Metafile;

private:
    std::unique_ptr<TMetafile> m_drawing;
    std::shared_ptr<TPageSpill> m_spill;
    std::shared_ptr<const TPagePatch> m_patch;   // what the bytes in the spill file still need
    qint64 m_spillOffset = -1;
    qint64 m_spillSize = 0;
    bool m_resident = true;
};

// What Preview(), Print() and SavePageToFile() came to: the window was shown and closed, the
// pages printed or saved (orDone); the user cancelled the dialog (orCancelled); the document
// has no pages, so nothing was shown (orNoPages); the printer refused the job, which the user
// has been told (orFailed). Errors that stop the operation are raised instead.
enum TBxOutputResult { orDone, orCancelled, orNoPages, orFailed };

// Shows the preview window, modally, on a prepared component (or one it prepares itself, see
// SetPreviewWindowProc). Set by the preview module.
using TBxPreviewWindowProc = std::function<TBxOutputResult(TBxPrintBaseComponent* Report)>;
// Print dialog and printing, and the interactive export, of a prepared component. Set by the
// output module.
using TBxPrintProc = std::function<TBxOutputResult(TBxPrintBaseComponent* Report)>;

// PreparesItself: the window prepares the component while it shows (the library's own, which
// shows the first pages as they are made); other windows get it prepared.
BXR_EXPORT void SetPreviewWindowProc(TBxPreviewWindowProc Proc, bool PreparesItself = false);
BXR_EXPORT void SetPrintProc(TBxPrintProc Proc);
BXR_EXPORT void SetSavePageToFileProc(TBxPrintProc Proc);

/// The base of every printable component: it prepares its pages (Prepare), shows them in the
/// preview window (Preview), prints them (Print) and keeps them for ExportTo.
/// Threads: a component and its data sets are for one thread at a time; several components may
/// prepare and export at once in different threads. Preview() and Print() with its dialog open
/// windows and belong to the GUI thread.
class BXR_EXPORT TBxPrintBaseComponent : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TBxProperty* BxProperty READ BxProperty WRITE SetBxProperty)
    Q_PROPERTY(TBxrLanguage* Language READ Language WRITE SetLanguage)

public:
    explicit TBxPrintBaseComponent(TComponent* owner = nullptr);
    ~TBxPrintBaseComponent() override;

    /// The classic handlers; each has its Qt signal below, sent right after it (both fire).
    TNotifyEvent OnBeginDoc;
    TNotifyEvent OnEndDoc;
    TPageEvent OnBeginPage;   // at the end of NewPage, with the new CurPage
    TPageEvent OnEndPage;   // at the start of NewPage, for the page being left
    TNotifyEvent OnPreview;   // replaces the preview window when assigned

    /// Runs the prepare cycle: one pass, or two when TwoPass is set or the document prints its
    /// own page or bar count (the second pass then knows the totals).
    void Prepare();
    /// Prepare, then OnPreview or the preview window; raises "No preview window is available"
    /// when neither exists. orNoPages when the document came out empty (the window still
    /// opens on it); Print() then asks nothing.
    TBxOutputResult Preview();
    /// Print dialog and printing of the stored pages; the interactive export. They say whether
    /// the pages went out (orDone) or the user cancelled (orCancelled). Raise when the output
    /// module is not linked in.
    virtual TBxOutputResult Print();
    virtual TBxOutputResult SavePageToFile();

    virtual void PrepareReport();
    virtual void BeginDoc();
    virtual void EndDoc();
    /// Completes the current page and starts the next one: on the same bar, or page 0 of the
    /// next bar when NewBar is set.
    virtual void NewPage(bool NewBar);

    void PrepareStart();
    void PrepareEnd();
    void PrintStart();
    void PrintEnd();

    /// Pages per bar and bars of the document; the first pass's counts during a second pass.
    /// Constant time: the counts grow with the store.
    int GetNumPages() const;
    int GetNumBars() const;
    /// The first stored page at (Page, Bar), else the last stored page; raises on an empty store.
    /// Constant time through the (page, bar) index. The page's drawing is in memory and stays
    /// there at least until two more pages have been asked for.
    TPageInfo* GetPage(int Page, int Bar) const;
    /// As GetPage, leaving a spilled drawing where it is (read it with EmfBytes).
    TPageInfo* FindPage(int Page, int Bar) const;
    /// The most pages a document may have; preparing more raises EBxPrintError.
    static constexpr int MaxPages = 1000000;
    TPageInfo* CurrentPage() const { return GetPage(m_curPage, m_curBar); }
    /// Every stored page in order; the drawings of pages outside the cache may be spilled.
    const QList<TPageInfo*>& Pages() const { return m_pages; }
    /// Finished pages keep their drawings in memory up to this many bytes (at least the two
    /// latest); older ones go to a temporary spill file. 8 MiB by default.
    qint64 PageCacheBytes() const { return m_pageCacheBytes; }
    void SetPageCacheBytes(qint64 v) { m_pageCacheBytes = qMax<qint64>(0, v); }
    virtual void FreePages();
    /// To be called after stored pages were renumbered or taken out of the list in place.
    void PagesChanged();
    /// Takes pages that leave the store out of its cache.
    void ForgetCachedPages(const QList<TPageInfo*>& Pages);
    /// Changes whenever the page and bar counts may have changed (a page stored, a pass begun).
    quint64 PageCountStamp() const { return m_pageCountStamp; }

    void SavePrinter();
    void RestorePrinter();
    /// The ordinal of the effective language, 0 when it cannot be determined.
    int GetLanguageShift() const;

    bool DocumentReady() const { return m_documentReady; }
    // Whether a page of the last preparation carries bookmarks or links
    // (platform/graphics/LinkComment.h); the exports look for them only then.
    bool HasLinkMarks() const { return m_hasLinkMarks; }
    void NoteLinkMarks() { m_hasLinkMarks = true; }
    TStatus Status() const { return m_status; }

    TBxProperty* BxProperty() const { return m_bxProperty; }
    void SetBxProperty(TBxProperty* v);
    TBxrFrame* Frame() const { return m_frame; }
    void SetFrame(TBxrFrame* v);
    TBxrLanguage* Language() const { return m_language; }
    void SetLanguage(TBxrLanguage* v);
    TBxrPrinter* PrinterSetting() const { return m_printerSetting; }
    void SetPrinterSettings(TBxrPrinter* v);
    TBxrPrinter* SavedPrinter() const { return m_savedPrinter; }
    bool AnimatedStatus() const { return m_animatedStatus; }
    void SetAnimatedStatus(bool v) { m_animatedStatus = v; }
    bool TwoPass() const { return m_twoPass; }
    void SetTwoPass(bool v) { m_twoPass = v; }
    /// Whether the current (or last) prepare cycle runs two passes: TwoPass, or a document that
    /// prints its page or bar count, unless its counts are drawn in one pass (DefersCounts).
    bool RunsTwoPasses() const { return m_twoPassRun; }
    /// While a document that asked for two passes prepares in one: the elements that print a
    /// count draw it through DrawCountLater, and the pages get the final counts when the pass
    /// is over (print/DeferredCounts.h). Any other reading of a count (NotePageCountRead)
    /// brings the second pass back, as does a drawing that cannot be mended.
    bool DefersCounts() const { return m_defersCounts; }
    /// Whether such a document may be prepared in one pass; on by default. A view that shows
    /// the pages while they are made turns it off: the pages of that one pass are final only
    /// when it ends, the second of two passes makes final pages from its start.
    bool CountsInOnePass() const { return m_countsInOnePass; }
    void SetCountsInOnePass(bool v) { m_countsInOnePass = v; }
    int DrawCountLater(TCanvas& Canvas, const void* Key, TRect& Rect, unsigned Flags, int MaxHeight,
                       const std::function<int(TCanvas&, TRect&, unsigned, int)>& Draw,
                       const std::function<void()>& Refresh);
    int MeasureCountLater(TCanvas& Canvas, const void* Key, TRect& Rect, unsigned Flags, int MaxHeight,
                          const std::function<int(TCanvas&, TRect&, unsigned, int)>& Draw,
                          const std::function<void()>& Refresh);

    /// While Prepare runs. The finished pages are those whose drawings are complete and final:
    /// while a document prepares, the pages of its last pass made so far (none in a first pass
    /// of two, whose drawings are dropped). A preview shows these as they come.
    bool Preparing() const { return m_preparing; }
    int FinishedPageCount() const { return m_finishedPages; }

    int PassNumber() const { return m_passNumber; }
    int FirstPassPageCount() const { return m_firstPassPageCount; }
    int FirstPassBarCount() const { return m_firstPassBarCount; }
    QString CaptionText() const { return m_captionText; }
    /// The current page position; the preview sets it to the page on display.
    int CurPage() const { return m_curPage; }
    void SetCurPage(int v) { m_curPage = v; }
    int CurBar() const { return m_curBar; }
    void SetCurBar(int v) { m_curBar = v; }
    TMetafileCanvas* PageCanvas() const { return m_pageCanvas.get(); }

Q_SIGNALS:
    /// Pages leave the store: they are about to be freed, or a composite no longer holds them.
    /// Whoever refers to them drops its references here.
    void PagesReleased(const QList<TPageInfo*>& Pages);
    /// The signals of OnBeginDoc, OnEndDoc, OnBeginPage and OnEndPage (in every pass).
    void beginDoc();
    void endDoc();
    void beginPage(int page);
    void endPage(int page);

protected:
    // Whether the document prints its page or bar count, as far as its layout tells before it
    // is prepared; Prepare then runs two passes whatever TwoPass says.
    virtual bool PrintsPageCount() const { return false; }
    // A page or bar count was read for the document: a cycle of one pass gets its second.
    void NotePageCountRead() const { m_pageCountRead = true; }
    // Whether a document asking for two passes may have one, its counts drawn later: nothing
    // but its layout can see the passes (no handlers of the page and document events).
    virtual bool CanDeferCounts() const { return false; }

    // Layout state of the descendants, screen pixels.
    int BottomY = 0;
    int BandHeight = 0;
    int CurY = 0;

    QList<TPageInfo*> m_pages;

private:
    void OpenProgress(int textId, int max, int position);
    QString ProgressCaption() const;
    QString PageStatusText() const;
    void AppendPage();
    void SyncPageIndex() const;
    // The recording of Page has ended: cache it, or drop it in a first pass of two.
    void PageFinished(TPageInfo* Page);
    void CachePage(TPageInfo* Page) const;
    // At the end of a pass with deferred counts: the pages get their final counts, or the
    // cycle its second pass.
    void ResolveDeferredCounts();

    bool m_documentReady = false;
    bool m_hasLinkMarks = false;
    TStatus m_status = stIdle;
    TBxProperty* m_bxProperty;
    TBxrFrame* m_frame;
    bool m_animatedStatus = true;
    TBxrLanguage* m_language;
    TBxrPrinter* m_printerSetting;
    TBxrPrinter* m_savedPrinter;
    bool m_twoPass = false;
    bool m_twoPassRun = false;
    mutable bool m_pageCountRead = false;
    bool m_defersCounts = false;
    bool m_countsInOnePass = true;
    std::unique_ptr<TDeferredCounts> m_deferred;
    bool m_preparing = false;
    int m_finishedPages = 0;
    int m_passNumber = 1;
    int m_firstPassPageCount = 0;
    int m_firstPassBarCount = 0;
    QString m_captionText;
    int m_curPage = -1;
    int m_curBar = 0;
    std::unique_ptr<TMetafileCanvas> m_pageCanvas;

    // The (page, bar) index and the counts of m_pages[0 .. m_indexedPages).
    mutable QHash<quint64, TPageInfo*> m_pageIndex;
    mutable int m_indexedPages = 0;
    mutable int m_maxPageNo = -1;
    mutable int m_maxBarNo = -1;
    quint64 m_pageCountStamp = 0;

    // Finished pages in memory, oldest first, and the file the older ones go to.
    mutable std::deque<TPageInfo*> m_pageCache;
    mutable qint64 m_cachedBytes = 0;
    qint64 m_pageCacheBytes = qint64(8) << 20;
    mutable std::shared_ptr<TPageSpill> m_spill;
};

/// Adds the default font of the descendants and publishes TwoPass.
class BXR_EXPORT TBxPrintComponent : public TBxPrintBaseComponent {
    Q_OBJECT
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(bool TwoPass READ TwoPass WRITE SetTwoPass)

public:
    explicit TBxPrintComponent(TComponent* owner = nullptr);
    TFont* Font() const { return m_font; }
    void SetFont(TFont* v);   // copies the values

private:
    TFont* m_font;
};

}   // namespace Bxr
