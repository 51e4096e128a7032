/*
 * Runs a report's page-making cycle and keeps the resulting pages. Prepare saves the printer,
 * applies the component's own settings and calls PrepareReport once, or twice when the page counts
 * must be known beforehand; report code is to call BeginDoc, NewPage for each page and EndDoc, in
 * that order. NewPage adds a TPageInfo to m_pages and opens m_pageCanvas on its drawing, so
 * drawing goes into the newest page. The component owns the pages until FreePages. Showing,
 * printing and export go through three process-wide hooks.
 */
#include "print/PrintBx.h"

#include "platform/graphics/Metafile.h"
#include "platform/graphics/Screen.h"
#include "platform/printer/Printer.h"
#include "print/BxProces.h"
#include "print/BxrCnst.h"

#include <utility>

static const QString kCaptionText = QStringLiteral("Bxr Report");
static const QString kCreator = QStringLiteral("Bxr");

// ---- hooks of the preview and output modules -------------------------------------------------

static TBxPreviewWindowProc& previewWindowProc()
{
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

void SetPreviewWindowProc(TBxPreviewWindowProc Proc) { previewWindowProc() = std::move(Proc); }
void SetPrintProc(TBxPrintProc Proc) { printProc() = std::move(Proc); }
void SetSavePageToFileProc(TBxPrintProc Proc) { savePageToFileProc() = std::move(Proc); }

// ---- TPageInfo -------------------------------------------------------------------------------

TPageInfo::TPageInfo() : Metafile(new TMetafile) {}
// The page owns its drawing, so a canvas recording into it has to be closed before the page is
// deleted.
TPageInfo::~TPageInfo() { delete Metafile; }

// ---- TBxPrintBaseComponent -------------------------------------------------------------------

TBxPrintBaseComponent::TBxPrintBaseComponent(TComponent* owner)
    : TComponent(owner),
      m_bxProperty(new TBxProperty(this)),
      m_frame(new TBxrFrame(this)),
      m_language(new TBxrLanguage(this)),
      m_printerSetting(new TBxrPrinter(this)),
      m_savedPrinter(new TBxrPrinter(this)),
      m_captionText(kCaptionText)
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

// These setters copy into the object created in the constructor and never swap the pointer, so
// references to it stay valid; null leaves the settings as they are.
void TBxPrintBaseComponent::SetBxProperty(TBxProperty* v) { if (v) m_bxProperty->Assign(v); }
void TBxPrintBaseComponent::SetFrame(TBxrFrame* v) { if (v) m_frame->Assign(v); }
void TBxPrintBaseComponent::SetLanguage(TBxrLanguage* v) { if (v) m_language->Assign(v); }
void TBxPrintBaseComponent::SetPrinterSettings(TBxrPrinter* v) { if (v) m_printerSetting->Assign(v); }

int TBxPrintBaseComponent::GetLanguageShift() const
{
    try {
        // The enum value serves directly as the language index for GetString: lnEnglish is 0,
        // lnGerman 3. The 0 returned on a failure is therefore English.
        return int(m_language->GetLangID());
    } catch (...) {
        return 0;
    }
}

// -- prepare cycle --

void TBxPrintBaseComponent::Prepare()
{
    try {
        m_passNumber = 1;
        PrepareStart();
        PrepareReport();
        if (m_twoPass) {
            // The counts have to be taken before m_passNumber becomes 2, because from then on
            // GetNumBars and GetNumPages return these two fields instead of looking at the pages.
            // The number stays 2 after the cycle, so they go on answering from here until the next
            // Prepare.
            m_firstPassBarCount = GetNumBars();
            m_firstPassPageCount = GetNumPages();
            m_passNumber = 2;
            PrepareStart();
            PrepareReport();
        }
    } catch (...) {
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
    CreateProgressDlg(shift, ProgressCaption(), GetString(shift, textId), GetString(shift, sBxrCancel),
                      0, max, position);
}

void TBxPrintBaseComponent::PrepareStart()
{
    const bool secondPass = m_passNumber == 2;
    if (m_animatedStatus) {
        // BeginDoc has not yet freed the pages of the first pass, so their number can serve as the
        // range of the second.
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
    // Preparing and printing share the one m_savedPrinter: a Prepare between PrintStart and
    // PrintEnd would save the settings applied on the next line over the ones to be restored.
    SavePrinter();
    m_printerSetting->SetPrinterSettings(Printer());
}

void TBxPrintBaseComponent::PrintEnd() { PrepareEnd(); }

void TBxPrintBaseComponent::SavePrinter() { m_savedPrinter->GetPrinterSettings(); }
void TBxPrintBaseComponent::RestorePrinter() { m_savedPrinter->SetPrinterSettings(Printer()); }

// -- document --

void TBxPrintBaseComponent::PrepareReport()
{
    // -1 means that no page has begun: NewPage then raises no OnEndPage, and a first
    // NewPage(false) makes page 0 of bar 0.
    m_curPage = -1;
    m_curBar = 0;
}

void TBxPrintBaseComponent::BeginDoc()
{
    Screen()->SetCursor(crHourGlass);
    m_documentReady = false;
    // The handler runs before FreePages and can still read the pages of the previous run.
    // m_documentReady stays false until EndDoc, which is how Preview recognises an abandoned run.
    if (OnBeginDoc) {
        OnBeginDoc(this);
    }
    m_status = stPrinting;
    // A canvas left open by a failed run must not outlive the page it draws into.
    m_pageCanvas.reset();
    FreePages();
}

void TBxPrintBaseComponent::EndDoc()
{
    m_pageCanvas.reset();
    m_status = stPrinted;
    if (OnEndDoc) {
        OnEndDoc(this);
    }
    m_documentReady = true;
    Screen()->SetCursor(crDefault);
}

QString TBxPrintBaseComponent::PageStatusText() const
{
    const int shift = GetLanguageShift();
    QString prefix;
    if (m_twoPass) {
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
}

void TBxPrintBaseComponent::NewPage(bool NewBar)
{
    if (m_curPage > -1 && OnEndPage) {
        OnEndPage(this, m_curPage);
    }
    if (NewBar) {
        ++m_curBar;
        m_curPage = 0;
    } else {
        ++m_curPage;
    }
    if (m_animatedStatus) {
        // Takes every bar to be as long as the longest: with 5 pages a bar, page 2 of bar 1 is at
        // 5 * 1 + 2 = 7.
        const int position = m_passNumber == 2 ? GetNumPages() * m_curBar + m_curPage : 0;
        UpdateProgressDlg(PageStatusText(), position);
    }
    AppendPage();
    TPageInfo* page = m_pages.last();
    CurY = page->OffsetTop;
    // The usable strip runs from CurY down to BottomY: a height of 1000 with offsets of 50 above
    // and 80 below gives 50 to 920.
    BottomY = page->Height - page->OffsetBottom;
    // Without this the new canvas would be created while the old one still exists, since the
    // assignment destroys the old one only afterwards.
    m_pageCanvas.reset();
    m_pageCanvas = std::make_unique<TMetafileCanvas>(page->Metafile, TReferenceDevice::ScreenDevice(),
                                                     kCreator, m_captionText);
    m_frame->PaintIt(*m_pageCanvas, TRect(page->OffsetLeft, page->OffsetTop, page->Width - page->OffsetRight,
                                          page->Height - page->OffsetBottom));
    if (OnBeginPage) {
        OnBeginPage(this, m_curPage);
    }
}

// -- page store --

int TBxPrintBaseComponent::GetNumBars() const
{
    if (m_passNumber == 2) {
        return m_firstPassBarCount;
    }
    int bars = 0;
    for (const TPageInfo* p : m_pages) {
        bars = qMax(bars, p->BarNo + 1);
    }
    return bars;
}

int TBxPrintBaseComponent::GetNumPages() const
{
    if (m_passNumber == 2) {
        return m_firstPassPageCount;
    }
    if (GetNumBars() < 1) {
        // No page is stored yet: 0 + 1 makes it one page rather than none.
        return int(m_pages.size()) + 1;
    }
    int pages = 0;
    for (const TPageInfo* p : m_pages) {
        // The longest bar decides: bars of 3 and 5 pages give 5.
        pages = qMax(pages, p->PageNo + 1);
    }
    return pages;
}

TPageInfo* TBxPrintBaseComponent::GetPage(int Page, int Bar) const
{
    for (TPageInfo* p : m_pages) {
        if (p->PageNo == Page && p->BarNo == Bar) {
            return p;
        }
    }
    if (m_pages.isEmpty()) {
        throw EBxPrintError(QStringLiteral("List index out of bounds (-1)"));
    }
    // An unknown page or bar gets the last page instead of an error, so callers that need the
    // exact one must compare PageNo and BarNo.
    return m_pages.last();
}

void TBxPrintBaseComponent::FreePages()
{
    m_pageCanvas.reset();
    // The list is emptied first, so receivers of PagesReleased find no pages here, while the
    // objects passed to them live until the signal returns. They must drop their pointers within
    // it.
    const QList<TPageInfo*> pages = std::exchange(m_pages, {});
    if (!pages.isEmpty()) {
        emit PagesReleased(pages);
    }
    qDeleteAll(pages);
}

// -- showing and output --

void TBxPrintBaseComponent::Preview()
{
    Prepare();
    if (!m_documentReady) {
        return;
    }
    if (OnPreview && !IsDesigning()) {
        OnPreview(this);
        return;
    }
    if (!previewWindowProc()) {
        throw EBxPrintError(QStringLiteral("No preview window is available"));
    }
    previewWindowProc()(this);
}

void TBxPrintBaseComponent::Print()
{
    if (!printProc()) {
        throw EBxPrintError(QStringLiteral("Printing is not available"));
    }
    printProc()(this);
}

void TBxPrintBaseComponent::SavePageToFile()
{
    if (!savePageToFileProc()) {
        throw EBxPrintError(QStringLiteral("Export is not available"));
    }
    savePageToFileProc()(this);
}

// ---- TBxPrintComponent -----------------------------------------------------------------------

TBxPrintComponent::TBxPrintComponent(TComponent* owner) : TBxPrintBaseComponent(owner), m_font(new TFont(this))
{
    m_font->SetName(QStringLiteral("Arial"));
}

void TBxPrintComponent::SetFont(TFont* v) { if (v) m_font->Assign(v); }
