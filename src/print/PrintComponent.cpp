/*
 * Makes a report's pages, keeps them and hands them to preview, print and export hooks. Prepare
 * runs PrepareReport in one pass or two; a single pass can also put off the page counts, which
 * EndDoc then has m_deferred draw. NewPage and EndDoc close the finished page's canvas and pass
 * the page to PageFinished, which drops or caches its drawing. The cache is bounded in bytes:
 * CachePage moves the oldest drawings to m_spill and GetPage brings them back. m_pages owns the
 * pages, while m_pageIndex and m_pageCache only point to them, so FreePages has to empty all
 * three.
 */
#include "print/PrintComponent.h"

#include "platform/graphics/Metafile.h"
#include "platform/graphics/Screen.h"
#include "platform/printer/Printer.h"
#include "print/Progress.h"
#include "print/PrintTexts.h"
#include "print/PageSpill.h"
#include "print/DeferredCounts.h"

#include <QSet>
#include <algorithm>
#include <utility>

namespace Bxr {

static const QString kCaptionText = QStringLiteral("Bxr Report");
static const QString kCreator = QStringLiteral("Bxr");

// ---- hooks of the preview and output modules -------------------------------------------------

static TBxPreviewWindowProc& previewWindowProc()
{
    // Being local to the function, the hook is constructed at the first call, so a module can
    // install its own from a static initialiser, whatever the order of start-up.
    static TBxPreviewWindowProc proc;
    return proc;
}

static TBxPrintProc& printProc()
{
    static TBxPrintProc proc;
    return proc;
}

static TBxPrintProc& savePageToFileProc()
{
    static TBxPrintProc proc;
    return proc;
}

static bool previewWindowPrepares = false;

void SetPreviewWindowProc(TBxPreviewWindowProc Proc, bool PreparesItself)
{
    previewWindowProc() = std::move(Proc);
    // An empty hook clears the flag, whatever the caller passed.
    previewWindowPrepares = PreparesItself && previewWindowProc();
}
void SetPrintProc(TBxPrintProc Proc)
{
    printProc() = std::move(Proc);
}
void SetSavePageToFileProc(TBxPrintProc Proc)
{
    savePageToFileProc() = std::move(Proc);
}

// ---- TPageInfo -------------------------------------------------------------------------------

TPageInfo::TPageInfo() : m_drawing(std::make_unique<TMetafile>())
{
    Metafile = m_drawing.get();
}
TPageInfo::~TPageInfo() = default;

// Gives the drawing without loading the page: a spilled one is read into a separate array and
// patched there, leaving the page and the cache as they are.
QByteArray TPageInfo::EmfBytes() const
{
    if (m_resident) {
        return Metafile->Data();
    }
    const QByteArray stored = m_spill->Read(m_spillOffset, m_spillSize);
    return m_patch ? m_patch->Apply(stored) : stored;
}

void TPageInfo::Mend(std::shared_ptr<const TPagePatch> Patch)
{
    if (!Patch) {
        return;
    }
    if (m_resident) {
        Metafile->SetStoredData(Patch->Apply(Metafile->Data()));
        // A drawing already written to the spill file is mended again when it comes back.
        if (m_spillOffset >= 0) {
            m_patch = std::move(Patch);
        }
    } else {
        // The bytes in the file stay as they were written; EmfBytes and Load apply the patch after
        // each read.
        m_patch = std::move(Patch);
    }
}

// An empty drawing stays where it is. A page is written to the file once; after a Load, later
// calls reuse the same offset. Metafile then points to a shared frame owned by m_spill, so
// pointers to the old drawing must not be kept.
void TPageInfo::Unload(const std::shared_ptr<TPageSpill>& Spill)
{
    if (!m_resident || Metafile->Data().isEmpty()) {
        return;
    }
    if (m_spillOffset < 0) {
        m_spillOffset = Spill->Append(Metafile->Data());
        m_spillSize = Metafile->Data().size();
        m_spill = Spill;
    }
    // The page's own drawing object goes too (a QObject, the most of what a page held).
    Metafile = m_spill->EmptyFrame(*Metafile);
    // Only now, since EmptyFrame has just read the measures from this very drawing.
    m_drawing.reset();
    m_resident = false;
}

// m_resident stays as it is: nothing was written to the file, so GetPage must not try to read the
// page back. m_spill is kept for the frame it owns.
void TPageInfo::DropDrawing(const std::shared_ptr<TPageSpill>& Spill)
{
    if (!m_drawing) {
        return;
    }
    m_spill = Spill;
    Metafile = m_spill->EmptyFrame(*Metafile);
    m_drawing.reset();
}

void TPageInfo::Load()
{
    if (!m_resident) {
        // Built apart and moved in at the end, so a failed read leaves the page spilled and ready
        // for another try. The measures come from the frame, the bytes from the file.
        auto own = std::make_unique<TMetafile>();
        own->Assign(Metafile);
        const QByteArray stored = m_spill->Read(m_spillOffset, m_spillSize);
        own->SetStoredData(m_patch ? m_patch->Apply(stored) : stored);
        m_drawing = std::move(own);
        Metafile = m_drawing.get();
        m_resident = true;
    }
}

// ---- TBxPrintBaseComponent -------------------------------------------------------------------

TBxPrintBaseComponent::TBxPrintBaseComponent(TComponent* owner)
    : TComponent(owner), m_bxProperty(new TBxProperty(this)), m_frame(new TBxrFrame(this)),
      m_language(new TBxrLanguage(this)), m_printerSetting(new TBxrPrinter(this)),
      m_savedPrinter(new TBxrPrinter(this)), m_captionText(kCaptionText)
{
    m_language->SetLanguageID(lnEnglish);
}

TBxPrintBaseComponent::~TBxPrintBaseComponent()
{
    // Tell the components that refer to our pages while they can still read them.
    Destroying();
    m_pageCanvas.reset();
    TBxPrintBaseComponent::FreePages();
}

void TBxPrintBaseComponent::SetBxProperty(TBxProperty* v)
{
    if (v) m_bxProperty->Assign(v);
}
void TBxPrintBaseComponent::SetFrame(TBxrFrame* v)
{
    if (v) m_frame->Assign(v);
}
void TBxPrintBaseComponent::SetLanguage(TBxrLanguage* v)
{
    if (v) m_language->Assign(v);
}
void TBxPrintBaseComponent::SetPrinterSettings(TBxrPrinter* v)
{
    if (v) m_printerSetting->Assign(v);
}

int TBxPrintBaseComponent::GetLanguageShift() const
{
    try {
        return int(m_language->GetLangID());
    } catch (...) {
        return 0;
    }
}

// -- prepare cycle --

void TBxPrintBaseComponent::Prepare()
{
    // Restores m_preparing on every way out, exceptions included. The old value is kept rather
    // than false, so a nested Prepare does not clear the flag of the outer one.
    struct Preparing {
        bool& Flag;
        const bool Was;
        ~Preparing() { Flag = Was; }
    } preparing{m_preparing, std::exchange(m_preparing, true)};
    try {
        m_passNumber = 1;
        m_pageCountRead = false;
        m_twoPassRun = m_twoPass || PrintsPageCount();
        // Two passes only to print the counts: one, the counts drawn when it is over.
        m_defersCounts = m_twoPassRun && m_countsInOnePass && CanDeferCounts();
        if (m_defersCounts) {
            // With this cleared the run is treated as a single pass, down to the status text, and
            // a second follows only if m_pageCountRead gets set.
            m_twoPassRun = false;
            if (!m_deferred) {
                m_deferred = std::make_unique<TDeferredCounts>();
            }
            m_deferred->Clear();
        }
        ++m_pageCountStamp;
        PrepareStart();
        PrepareReport();
        m_defersCounts = false;
        if (m_deferred) {
            m_deferred->Clear();
        }
        // "Page n of m" needs m before the first page: a count read in a single pass (from
        // an expression or event the layout did not show) was the count so far.
        m_twoPassRun = m_twoPassRun || m_pageCountRead;
        if (m_twoPassRun) {
            // Read while m_passNumber is still 1: in the second pass the getters return these
            // fields.
            m_firstPassBarCount = GetNumBars();
            m_firstPassPageCount = GetNumPages();
            m_passNumber = 2;
            ++m_pageCountStamp;
            PrepareStart();
            PrepareReport();
        }
    } catch (...) {
        m_defersCounts = false;
        if (m_deferred) {
            m_deferred->Clear();
        }
        // EndDoc was not reached: put the cursor back here.
        Screen()->SetCursor(crDefault);
        PrepareEnd();
        throw;
    }
    PrepareEnd();
}

QString TBxPrintBaseComponent::ProgressCaption() const
{
    const QString title = m_bxProperty->Title();
    return title.isEmpty() ? m_captionText : title;
}

void TBxPrintBaseComponent::OpenProgress(int textId, int max, int position)
{
    const int shift = GetLanguageShift();
    CreateProgressDlg(shift, ProgressCaption(), GetString(shift, textId), GetString(shift, sBxrCancel), 0, max,
                      position);
}

void TBxPrintBaseComponent::PrepareStart()
{
    const bool secondPass = m_passNumber == 2;
    if (m_animatedStatus) {
        OpenProgress(sBxrPreparing, secondPass ? int(m_pages.size()) : 0, 100);
    }
    // The second pass keeps the settings saved before the first, so that the end of the
    // cycle puts the printer back as it was before the whole cycle.
    if (!secondPass) {
        SavePrinter();
    }
    m_printerSetting->SetPrinterSettings(Printer());
}

void TBxPrintBaseComponent::PrepareEnd()
{
    try {
        RestorePrinter();
    } catch (...) {
        if (m_animatedStatus) {
            DestroyProgressDlg();
        }
        throw;
    }
    if (m_animatedStatus) {
        DestroyProgressDlg();
    }
}

void TBxPrintBaseComponent::PrintStart()
{
    if (m_animatedStatus) {
        OpenProgress(sBxrPrinting, int(m_pages.size()), 0);
    }
    SavePrinter();
    m_printerSetting->SetPrinterSettings(Printer());
}

void TBxPrintBaseComponent::PrintEnd()
{
    PrepareEnd();
}

void TBxPrintBaseComponent::SavePrinter()
{
    m_savedPrinter->GetPrinterSettings();
}
void TBxPrintBaseComponent::RestorePrinter()
{
    m_savedPrinter->SetPrinterSettings(Printer());
}

// -- document --

void TBxPrintBaseComponent::PrepareReport()
{
    m_curPage = -1;
    m_curBar = 0;
}

void TBxPrintBaseComponent::BeginDoc()
{
    Screen()->SetCursor(crHourGlass);
    m_documentReady = false;
    m_hasLinkMarks = false;
    // Handlers and beginDoc receivers still see the previous pages, which go only at FreePages
    // below.
    if (OnBeginDoc) {
        OnBeginDoc(this);
    }
    emit beginDoc();
    m_status = stPrinting;
    // A canvas left open by a failed run must not outlive the page it draws into.
    m_pageCanvas.reset();
    FreePages();
}

void TBxPrintBaseComponent::EndDoc()
{
    // An open canvas means that the last page has not been finished yet. It is closed first
    // because PageFinished may need the completed drawing, and once it is closed a repeated EndDoc
    // cannot finish the same page twice.
    if (m_pageCanvas && !m_pages.isEmpty()) {
        m_pageCanvas.reset();
        PageFinished(m_pages.last());
    }
    m_pageCanvas.reset();
    if (m_defersCounts) {
        ResolveDeferredCounts();
    }
    m_status = stPrinted;
    if (OnEndDoc) {
        OnEndDoc(this);
    }
    emit endDoc();
    m_documentReady = true;
    Screen()->SetCursor(crDefault);
}

QString TBxPrintBaseComponent::PageStatusText() const
{
    const int shift = GetLanguageShift();
    QString prefix;
    if (m_twoPassRun) {
        prefix = GetString(shift, m_passNumber == 2 ? sBxrSecondPass : sBxrFirstPass);
    }
    return prefix + FormatInts(GetString(shift, sBxrPreparingPage), {m_curPage + 1, m_curBar + 1});
}

void TBxPrintBaseComponent::AppendPage()
{
    if (m_pages.size() >= MaxPages) {
        throw EBxPrintError(QStringLiteral("The document would have more than %1 pages").arg(MaxPages));
    }
    auto* page = new TPageInfo;
    page->PageNo = m_curPage;
    page->BarNo = m_curBar;
    page->Width = m_printerSetting->GetPageWidth();
    page->Height = m_printerSetting->GetPageHeight();
    page->OffsetLeft = m_printerSetting->GetPageOffsetLeft();
    page->OffsetRight = m_printerSetting->GetPageOffsetRight();
    page->OffsetTop = m_printerSetting->GetPageOffsetTop();
    page->OffsetBottom = m_printerSetting->GetPageOffsetBottom();
    page->Metafile->SetWidth(page->Width);
    page->Metafile->SetHeight(page->Height);
    m_pages.append(page);
    ++m_pageCountStamp;
}

void TBxPrintBaseComponent::NewPage(bool NewBar)
{
    if (m_curPage > -1) {
        // The page's canvas is still open here, so handlers can add to the page, a footer for
        // instance, before it is closed below.
        if (OnEndPage) {
            OnEndPage(this, m_curPage);
        }
        emit endPage(m_curPage);
    }
    if (NewBar) {
        ++m_curBar;
        m_curPage = 0;
    } else {
        ++m_curPage;
    }
    if (m_animatedStatus) {
        const int position = m_passNumber == 2 ? GetNumPages() * m_curBar + m_curPage : 0;
        UpdateProgressDlg(PageStatusText(), position);
    }
    // Remembered before AppendPage, after which m_pages.last() is the new page. The canvas is
    // closed before PageFinished, as the drawing may then be dropped or moved to the file.
    TPageInfo* finished = m_pageCanvas && !m_pages.isEmpty() ? m_pages.last() : nullptr;
    m_pageCanvas.reset();
    if (finished) {
        PageFinished(finished);
    }
    AppendPage();
    TPageInfo* page = m_pages.last();
    CurY = page->OffsetTop;
    BottomY = page->Height - page->OffsetBottom;
    m_pageCanvas =
        std::make_unique<TMetafileCanvas>(page->Metafile, TReferenceDevice::ScreenDevice(), kCreator, m_captionText);
    m_frame->PaintIt(
        *m_pageCanvas,
        TRect(page->OffsetLeft, page->OffsetTop, page->Width - page->OffsetRight, page->Height - page->OffsetBottom));
    if (OnBeginPage) {
        OnBeginPage(this, m_curPage);
    }
    emit beginPage(m_curPage);
}

// -- page store --

static quint64 PageKey(int Page, int Bar)
{
    // The bar fills the upper 32 bits: page 2 of bar 1 gives 4294967298. Going through quint32
    // first keeps the sign bits of a negative page out of the bar's half.
    return (quint64(quint32(Bar)) << 32) | quint32(Page);
}

void TBxPrintBaseComponent::PagesChanged()
{
    // Needed whenever m_pages is replaced: SyncPageIndex compares only the lengths, so a new list
    // at least as long as the indexed one would keep old pointers in the index.
    m_pageIndex.clear();
    m_indexedPages = 0;
    m_maxPageNo = -1;
    m_maxBarNo = -1;
    ++m_pageCountStamp;
}

void TBxPrintBaseComponent::SyncPageIndex() const
{
    // Pages are appended: only the ones stored since the last call are indexed. A list that
    // shrank behind our back is indexed afresh.
    if (m_indexedPages > m_pages.size()) {
        const_cast<TBxPrintBaseComponent*>(this)->PagesChanged();
    }
    for (; m_indexedPages < m_pages.size(); ++m_indexedPages) {
        TPageInfo* p = m_pages[m_indexedPages];
        const quint64 key = PageKey(p->PageNo, p->BarNo);
        // If two pages share their numbers, the first one stored stays the one that is found.
        if (!m_pageIndex.contains(key)) {
            m_pageIndex.insert(key, p);
        }
        m_maxPageNo = qMax(m_maxPageNo, p->PageNo);
        m_maxBarNo = qMax(m_maxBarNo, p->BarNo);
    }
}

int TBxPrintBaseComponent::GetNumBars() const
{
    if (m_passNumber == 2) {
        return m_firstPassBarCount;
    }
    SyncPageIndex();
    return qMax(0, m_maxBarNo + 1);
}

int TBxPrintBaseComponent::GetNumPages() const
{
    if (m_passNumber == 2) {
        return m_firstPassPageCount;
    }
    if (GetNumBars() < 1) {
        // Without pages this is 0 + 1, so a count asked for before the first page is 1.
        return int(m_pages.size()) + 1;
    }
    return qMax(0, m_maxPageNo + 1);
}

int TBxPrintBaseComponent::DrawCountLater(TCanvas& Canvas, const void* Key, TRect& Rect, unsigned Flags, int MaxHeight,
                                          const std::function<int(TCanvas&, TRect&, unsigned, int)>& Draw,
                                          const std::function<void()>& Refresh)
{
    if (!m_defersCounts || &Canvas != m_pageCanvas.get()) {
        // Not into the page being recorded: only a second pass can draw it right.
        NotePageCountRead();
        // In a second pass this already draws the totals, which the getters take from the first.
        return Draw(Canvas, Rect, Flags, MaxHeight);
    }
    return m_deferred->Draw(*m_pageCanvas, Key, Rect, Flags, MaxHeight, Draw, Refresh);
}

int TBxPrintBaseComponent::MeasureCountLater(TCanvas& Canvas, const void* Key, TRect& Rect, unsigned Flags,
                                             int MaxHeight,
                                             const std::function<int(TCanvas&, TRect&, unsigned, int)>& Draw,
                                             const std::function<void()>& Refresh)
{
    if (!m_defersCounts) {
        NotePageCountRead();
        return Draw(Canvas, Rect, Flags, MaxHeight);
    }
    return m_deferred->Measure(Canvas, Key, Rect, Flags, MaxHeight, Draw, Refresh);
}

void TBxPrintBaseComponent::ResolveDeferredCounts()
{
    ++m_pageCountStamp;   // the elements take the counts again (still deferred: not a reading)
    // A count already read directly may have been drawn too early, so Resolve is then not even
    // tried. A false result from Resolve is treated alike: the pages are given up for a second
    // pass.
    const bool mended = !m_pageCountRead && m_deferred->Resolve([this](TPageInfo* page, auto patch) {
        const qint64 before = page->Resident() ? page->Metafile->Data().size() : 0;
        page->Mend(std::move(patch));
        if (page->Resident()) {
            // The patch can change the size of the drawing: 1000 bytes before and 1040 after add
            // 40, as CachePage will later take off the new size. A spilled page is not in the sum.
            m_cachedBytes += page->Metafile->Data().size() - before;
        }
    });
    m_deferred->Clear();
    m_defersCounts = false;
    if (!mended) {
        NotePageCountRead();   // Prepare runs the second pass
        return;
    }
    // Pages were not counted as finished while their counts were open, so all of them become final
    // at once.
    m_finishedPages = int(m_pages.size());
    ++m_pageCountStamp;
}

void TBxPrintBaseComponent::PageFinished(TPageInfo* Page)
{
    if (m_defersCounts) {
        // Final only once the counts are drawn.
        m_deferred->PageFinished(Page);
        CachePage(Page);
        return;
    }
    // A first pass of two only counts: its drawings are made again by the second.
    if (m_twoPassRun && m_passNumber == 1) {
        if (!m_spill) {
            m_spill = std::make_shared<TPageSpill>();   // no file until a page is spilled
        }
        // The page itself stays in m_pages, because its numbers are what the first pass is for.
        Page->DropDrawing(m_spill);
        return;
    }
    ++m_finishedPages;
    CachePage(Page);
}

// The newest two pages stay loaded whatever their size. With a limit of 100, pages of 60, 30 and
// 20 make 110: the oldest goes and 50 remain; two pages of 80 are both kept. Page must not be in
// the queue already, or its size would be counted twice.
void TBxPrintBaseComponent::CachePage(TPageInfo* Page) const
{
    m_pageCache.push_back(Page);
    m_cachedBytes += Page->Metafile->Data().size();
    while (m_pageCache.size() > 2 && m_cachedBytes > m_pageCacheBytes) {
        TPageInfo* old = m_pageCache.front();
        m_pageCache.pop_front();
        // Taken off before Unload, which puts an empty frame in place of the drawing measured
        // here.
        m_cachedBytes -= old->Metafile->Data().size();
        if (!m_spill) {
            m_spill = std::make_shared<TPageSpill>();
        }
        old->Unload(m_spill);
    }
}

// To be called while the pages still exist and hold their drawings, since the sizes are read from
// them. The others keep their order of use.
void TBxPrintBaseComponent::ForgetCachedPages(const QList<TPageInfo*>& Pages)
{
    const QSet<TPageInfo*> gone(Pages.cbegin(), Pages.cend());
    std::deque<TPageInfo*> kept;
    for (TPageInfo* p : m_pageCache) {
        if (gone.contains(p)) {
            m_cachedBytes -= p->Metafile->Data().size();
        } else {
            kept.push_back(p);
        }
    }
    m_pageCache.swap(kept);
}

// Loads a spilled page and marks it as the latest used. That may unload another page and replace
// its Metafile, so callers should take that pointer anew after each GetPage; only the two latest
// cached pages are sure to stay.
TPageInfo* TBxPrintBaseComponent::GetPage(int Page, int Bar) const
{
    TPageInfo* p = FindPage(Page, Bar);
    if (!p->Resident()) {
        p->Load();
        CachePage(p);
    } else if (!m_pageCache.empty() && m_pageCache.back() != p) {
        // The latest asked for go last.
        const auto at = std::find(m_pageCache.begin(), m_pageCache.end(), p);
        if (at != m_pageCache.end()) {
            m_pageCache.erase(at);
            m_pageCache.push_back(p);
        }
    }
    return p;
}

TPageInfo* TBxPrintBaseComponent::FindPage(int Page, int Bar) const
{
    SyncPageIndex();
    // An unknown page or bar falls through to the last page; unlike in GetPage, nothing is loaded
    // here.
    if (TPageInfo* p = m_pageIndex.value(PageKey(Page, Bar))) {
        return p;
    }
    if (m_pages.isEmpty()) {
        throw EBxPrintError(QStringLiteral("List index out of bounds (-1)"));
    }
    return m_pages.last();
}

void TBxPrintBaseComponent::FreePages()
{
    m_pageCanvas.reset();
    // Taken out before the signal, so receivers find the component empty while the pages
    // themselves live until it returns. Each spilled page holds its own reference to the spill, so
    // its frame stays valid that long too.
    const QList<TPageInfo*> pages = std::exchange(m_pages, {});
    m_finishedPages = 0;
    PagesChanged();
    m_pageCache.clear();
    m_cachedBytes = 0;
    // Pages that other stores still refer to keep the file alive.
    m_spill.reset();
    if (!pages.isEmpty()) {
        emit PagesReleased(pages);
    }
    qDeleteAll(pages);
}

// -- showing and output --

TBxOutputResult TBxPrintBaseComponent::Preview()
{
    if (OnPreview && !IsDesigning()) {
        Prepare();
        if (!m_documentReady) {
            return orNoPages;
        }
        // Noted before the handler runs, so that what it does to the pages cannot change the
        // answer.
        const TBxOutputResult shown = m_pages.isEmpty() ? orNoPages : orDone;
        OnPreview(this);
        return shown;
    }
    if (!previewWindowProc()) {
        throw EBxPrintError(QStringLiteral("No preview window is available"));
    }
    if (!previewWindowPrepares) {
        Prepare();
        if (!m_documentReady) {
            return orNoPages;
        }
    }
    // The library's window prepares the document itself, showing the pages as they are made.
    // A window shows an empty document as well (it says so), and the host learns it here.
    const TBxOutputResult result = previewWindowProc()(this);
    // An outcome other than orDone goes back unchanged; an orDone for a document without pages
    // becomes orNoPages.
    if (result != orDone) {
        return result;
    }
    return m_documentReady && !m_pages.isEmpty() ? orDone : orNoPages;
}

TBxOutputResult TBxPrintBaseComponent::Print()
{
    if (!printProc()) {
        throw EBxPrintError(QStringLiteral("Printing is not available"));
    }
    return printProc()(this);
}

TBxOutputResult TBxPrintBaseComponent::SavePageToFile()
{
    if (!savePageToFileProc()) {
        throw EBxPrintError(QStringLiteral("Export is not available"));
    }
    return savePageToFileProc()(this);
}

// ---- TBxPrintComponent -----------------------------------------------------------------------

TBxPrintComponent::TBxPrintComponent(TComponent* owner) : TBxPrintBaseComponent(owner), m_font(new TFont(this))
{
    m_font->SetName(QStringLiteral("Arial"));
}

void TBxPrintComponent::SetFont(TFont* v)
{
    if (v) m_font->Assign(v);
}

}   // namespace Bxr
