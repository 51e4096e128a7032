/*
 * Wires the preview window's tool bar, status bar, keys and lens to the TBxrPreview control, and
 * runs the window modally. Input goes to the control through SetZoom, SetPageNumber and
 * SetBarNumber; the control answers through its change events, and ZoomChanged, PageChanged and
 * BarChanged bring the list, buttons and number fields into line. ResetView is the common starting
 * state, reached on first activation, after a dialog that was not cancelled, and when the first
 * page arrives during preparation. PrepareAndExecute lays the document out while the window is
 * open: PreviewProgress passes each report to LayoutProgress, which opens the window and calls
 * PagesArrived.
 */
#include "output/gui/Preview.h"

#include "controls/NumberEdit.h"
#include "output/gui/PageView.h"
#include "output/gui/PrintExportDialog.h"
#include "output/gui/PreviewGlyphs.h"
#include "output/gui/PreviewTexts.h"
#include "print/PrintComponent.h"
#include "print/Progress.h"
#include "resources/TextTable.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Bxr {

namespace {

// The fixed entries of the scale list; 9 fit to width, 10 fit to page, 11 custom follow.
const int fixedScales[] = {500, 400, 200, 150, 100, 75, 50, 25, 10};
// Indexes into cbScale. They rely on fixedScales having nine entries at 0 to 8; a percentage added
// there moves these three up by one.
constexpr int scaleFitToWidth = 9;
constexpr int scaleFitToPage = 10;
constexpr int scaleCustom = 11;

// The static is made on first use and handed out by reference, so SetShownHook can assign to it
// and the window functions read the same object.
std::function<void(TfrmBxPreview*)>& shownHook()
{
    static std::function<void(TfrmBxPreview*)> hook;
    return hook;
}

// With NoFocus a click on a button leaves the focus where it was, for instance in a number field.
// The icon is 9 pixels smaller than the button: 16 in a tool bar button of 25, 8 in a status bar
// button of 17.
QToolButton* ToolButton(QWidget* parent, const QString& name, const QString& glyph, int size)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setFixedSize(size, size);
    b->setIcon(PreviewGlyph(glyph));
    b->setIconSize(QSize(size - 9, size - 9));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QFrame* Separator(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

}   // namespace

// ---- the lens ----------------------------------------------------------------------------------

class TBxLensPaintBox : public QWidget {
public:
    // Holds no image of its own: UpdateLens in the preview window draws the magnified bitmap, and
    // painting here just copies it.
    TBxLensPaintBox(TfrmBxPreview* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("pbLens"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.drawPixmap(0, 0, m_owner->LensBitmap());
    }
    void resizeEvent(QResizeEvent*) override { update(); }

private:
    TfrmBxPreview* m_owner;
};

// The preview window is the Qt parent, so the lens is destroyed with it. Being a Qt::Tool window
// it floats with its own frame, and its window() is not the preview, which keeps its keys out of
// HandleKey.
TfrmBxLens::TfrmBxLens(TfrmBxPreview* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), m_owner(owner)
{
    setObjectName(QStringLiteral("frmLens"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    cbFactor = new QComboBox(this);
    cbFactor->setObjectName(QStringLiteral("cbFactor"));
    cbFactor->addItems({"x2", "x4", "x6", "x8", "x10", "x15", "x20", "x25", "x30", "x40", "x50"});
    cbFactor->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(cbFactor);
    pbLens = new TBxLensPaintBox(owner, this);
    layout->addWidget(pbLens, 1);
    resize(250, 150);
}

// mid(1, 3) drops the leading "x" and takes up to three characters, so "x2" gives 2 and "x50"
// gives 50. The result is always above zero, which LensSourceRect needs because it divides by it.
int TfrmBxLens::Factor() const
{
    bool ok = false;
    const int f = cbFactor->currentText().mid(1, 3).toInt(&ok);
    return ok && f > 0 ? f : 6;
}

// setChecked emits toggled but not clicked, and btnLens is connected through clicked, so this does
// not call ToggleLens again.
void TfrmBxLens::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_owner->btnLens->setChecked(true);
}

// Also reached when the user closes the lens by its own frame, which does not pass through
// ToggleLens; the button comes up all the same.
void TfrmBxLens::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    m_owner->btnLens->setChecked(false);
}

// ---- the window --------------------------------------------------------------------------------

TfrmBxPreview::TfrmBxPreview(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmBxPreview"));
    resize(575, 400);
    setWindowIcon(PreviewGlyph(QStringLiteral("onepage"), 32));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    pnlButton = new QFrame(this);
    pnlButton->setObjectName(QStringLiteral("pnlButton"));
    pnlButton->setFrameShape(QFrame::StyledPanel);
    pnlButton->setFixedHeight(31);
    auto* bar = new QHBoxLayout(pnlButton);
    bar->setContentsMargins(3, 2, 3, 2);
    bar->setSpacing(1);
    btnPrint = ToolButton(pnlButton, QStringLiteral("btnPrint"), QStringLiteral("print"), 25);
    btnSaveToFile = ToolButton(pnlButton, QStringLiteral("btnSaveToFile"), QStringLiteral("save"), 25);
    btnOnePage = ToolButton(pnlButton, QStringLiteral("btnOnePage"), QStringLiteral("onepage"), 25);
    btnOnePage->setCheckable(true);
    btnOnePage->setChecked(true);
    btnManyPages = ToolButton(pnlButton, QStringLiteral("btnManyPages"), QStringLiteral("manypages"), 25);
    btnManyPages->setEnabled(false);
    cbScale = new QComboBox(pnlButton);
    cbScale->setObjectName(QStringLiteral("cbScale"));
    // 140 wide, or wider where a language's fit texts need it.
    cbScale->setMinimumWidth(140);
    cbScale->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbScale->setFocusPolicy(Qt::NoFocus);
    for (int s : fixedScales) cbScale->addItem(QStringLiteral("%1%").arg(s));
    // Three empty places for fit to width, fit to page and custom. FillStringsFromRes writes their
    // texts, because they depend on the document's language.
    cbScale->addItem(QString());
    cbScale->addItem(QString());
    cbScale->addItem(QString());
    btnZoomIn = ToolButton(pnlButton, QStringLiteral("btnZoomIn"), QStringLiteral("zoomin"), 25);
    btnZoomOut = ToolButton(pnlButton, QStringLiteral("btnZoomOut"), QStringLiteral("zoomout"), 25);
    btnLens = ToolButton(pnlButton, QStringLiteral("btnLens"), QStringLiteral("lens"), 25);
    btnRuler = ToolButton(pnlButton, QStringLiteral("btnRuler"), QStringLiteral("margins"), 25);
    btnGrid = ToolButton(pnlButton, QStringLiteral("btnGrid"), QStringLiteral("grid"), 25);
    btnClose = ToolButton(pnlButton, QStringLiteral("btnClose"), QStringLiteral("close"), 25);
    btnHelp = ToolButton(pnlButton, QStringLiteral("btnHelp"), QStringLiteral("help"), 25);
    btnHelp->setEnabled(false);
    for (QToolButton* b : {btnZoomIn, btnZoomOut, btnLens, btnRuler, btnGrid}) b->setCheckable(true);
    bar->addWidget(btnPrint);
    bar->addWidget(btnSaveToFile);
    bar->addWidget(Separator(pnlButton));
    bar->addWidget(btnOnePage);
    bar->addWidget(btnManyPages);
    bar->addWidget(Separator(pnlButton));
    bar->addWidget(cbScale);
    bar->addWidget(btnZoomIn);
    bar->addWidget(btnZoomOut);
    bar->addWidget(btnLens);
    bar->addWidget(Separator(pnlButton));
    bar->addWidget(btnRuler);
    bar->addWidget(btnGrid);
    bar->addWidget(Separator(pnlButton));
    bar->addWidget(btnClose);
    bar->addWidget(btnHelp);
    bar->addStretch(1);
    main->addWidget(pnlButton);

    BxrPreview = new TBxrPreview(this);
    BxrPreview->setFrameShape(QFrame::NoFrame);
    main->addWidget(BxrPreview, 1);

    pnlStatus = new QFrame(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setFrameShape(QFrame::StyledPanel);
    pnlStatus->setFixedHeight(23);
    auto* status = new QHBoxLayout(pnlStatus);
    status->setContentsMargins(4, 1, 4, 1);
    status->setSpacing(2);
    // Builds one navigation group in the status bar: first, previous, caption, number field,
    // count, next, last. The widgets go back through the reference parameters, so one body serves
    // both pages and bars; the word in what becomes part of the object names, such as btnFirstPage
    // and edNumBar.
    const auto nav = [&](const QString& prefix, const QString& what, QLabel*& caption, TBxNumberEdit*& edit,
                         QLabel*& count, QToolButton*(&buttons)[4]) {
        static const char* const glyphs[] = {"first", "prev", "next", "last"};
        static const char* const names[] = {"First", "Prev", "Next", "Last"};
        for (int i = 0; i < 4; ++i) {
            buttons[i] = ToolButton(pnlStatus, QStringLiteral("btn%1%2").arg(QLatin1String(names[i]), what),
                                    QLatin1String(glyphs[i]), 17);
            // Gives tags 1 to 4 in the order of glyphs, the numbers NavigatePage and NavigateBar
            // switch on. Changing the order of the arrays changes what the buttons do.
            buttons[i]->setProperty("Tag", i + 1);
        }
        caption = new QLabel(pnlStatus);
        caption->setObjectName(QStringLiteral("lbl%1s").arg(what));
        edit = new TBxNumberEdit(pnlStatus);
        edit->setObjectName(QStringLiteral("edNum%1").arg(what));
        edit->setFixedWidth(40);
        edit->SetIntegerOnly(true);
        edit->SetValue(1);
        count = new QLabel(pnlStatus);
        count->setObjectName(QStringLiteral("lblNum%1s").arg(what));
        status->addWidget(buttons[0]);
        status->addWidget(buttons[1]);
        status->addSpacing(4);
        status->addWidget(caption);
        status->addSpacing(3);
        status->addWidget(edit);
        status->addSpacing(3);
        status->addWidget(count);
        status->addSpacing(4);
        status->addWidget(buttons[2]);
        status->addWidget(buttons[3]);
        Q_UNUSED(prefix);
    };
    // Scratch arrays for nav to fill; the members are set from them below. The click handlers
    // capture each button pointer by value, so they do not depend on these arrays after the
    // constructor ends.
    QToolButton* pageButtons[4];
    QToolButton* barButtons[4];
    nav(QString(), QStringLiteral("Page"), lblPages, edNumPage, lblNumPages, pageButtons);
    status->addSpacing(16);
    nav(QString(), QStringLiteral("Bar"), lblBars, edNumBar, lblNumBars, barButtons);
    status->addStretch(1);
    btnFirstPage = pageButtons[0];
    btnPrevPage = pageButtons[1];
    btnNextPage = pageButtons[2];
    btnLastPage = pageButtons[3];
    btnFirstBar = barButtons[0];
    btnPrevBar = barButtons[1];
    btnNextBar = barButtons[2];
    btnLastBar = barButtons[3];
    main->addWidget(pnlStatus);

    for (QToolButton* b : pageButtons)
        connect(b, &QToolButton::clicked, this, [this, b] { NavigatePage(b->property("Tag").toInt()); });
    for (QToolButton* b : barButtons)
        connect(b, &QToolButton::clicked, this, [this, b] { NavigateBar(b->property("Tag").toInt()); });
    connect(edNumPage, &TBxNumberEdit::EnterPressed, this, [this] { GoToTypedNumber(edNumPage); });
    connect(edNumBar, &TBxNumberEdit::EnterPressed, this, [this] { GoToTypedNumber(edNumBar); });
    // The filter on the two fields lets eventFilter see them lose the focus, so a typed number
    // takes effect without Enter as well.
    edNumPage->installEventFilter(this);
    edNumBar->installEventFilter(this);
    // activated comes from a choice by the user and not from setCurrentIndex. ZoomChanged can
    // therefore move the list to match the zoom without calling ScaleChosen in return.
    connect(cbScale, qOverload<int>(&QComboBox::activated), this, &TfrmBxPreview::ScaleChosen);
    connect(btnZoomIn, &QToolButton::clicked, this, [this] { ZoomButtonClicked(btnZoomIn); });
    connect(btnZoomOut, &QToolButton::clicked, this, [this] { ZoomButtonClicked(btnZoomOut); });
    // toggled rather than clicked, so the margins and the grid follow the button's state even when
    // code changes it.
    connect(btnRuler, &QToolButton::toggled, this, [this](bool on) { BxrPreview->SetShowMargins(on); });
    connect(btnGrid, &QToolButton::toggled, this, [this](bool on) { BxrPreview->SetShowGrid(on); });
    connect(btnLens, &QToolButton::clicked, this, &TfrmBxPreview::ToggleLens);
    connect(btnPrint, &QToolButton::clicked, this, &TfrmBxPreview::PrintDocument);
    connect(btnSaveToFile, &QToolButton::clicked, this, &TfrmBxPreview::SaveToFile);
    connect(btnClose, &QToolButton::clicked, this, &TfrmBxPreview::close);

    // Connected last, when the controls these handlers write to exist.
    BxrPreview->ZoomChangeEvent = [this](TBxrPreview*) { ZoomChanged(); };
    BxrPreview->PageNumberChangeEvent = [this](TBxrPreview*) { PageChanged(); };
    BxrPreview->BarNumberChangeEvent = [this](TBxrPreview*) { BarChanged(); };
    BxrPreview->OnMouseMove = [this](TBxrPreview*, Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, int x,
                                     int y) { UpdateLens(x, y); };

    cbScale->setCurrentIndex(scaleFitToWidth);
}

TfrmBxPreview::~TfrmBxPreview()
{
    // hideEvent normally has removed the filter already; asking again is harmless, since Qt
    // ignores a filter that is not installed.
    qApp->removeEventFilter(this);
}

// m_component is a QPointer and turns null if the component is destroyed elsewhere. The null
// checks throughout the window cover that case as well as a window that was never given a
// document.
void TfrmBxPreview::SetPrintComponent(TBxPrintBaseComponent* Component)
{
    m_component = Component;
    BxrPreview->SetReport(Component);
}

int TfrmBxPreview::LanguageShift() const
{
    return m_component ? m_component->GetLanguageShift() : 0;
}

// Can be called again at any time: it overwrites every text from the component's current language
// and title. Without a component it uses language shift 0 and the bare caption. A document titled
// "Sales" gives the caption followed by " / Sales".
void TfrmBxPreview::FillStringsFromRes()
{
    const int s = LanguageShift();
    const QString title = m_component ? m_component->BxProperty()->Title() : QString();
    setWindowTitle(title.isEmpty() ? GetString(s, sPrvCaption) : GetString(s, sPrvCaption) + QStringLiteral(" / ") + title);
    setProperty("bxrLanguageShift", s);   // the number edits' messages read it
    btnPrint->setToolTip(GetString(s, sPrvPrint));
    btnSaveToFile->setToolTip(GetString(s, sPrvSaveToFile));
    btnOnePage->setToolTip(GetString(s, sPrvOnePage));
    btnManyPages->setToolTip(GetString(s, sPrvManyPages));
    cbScale->setToolTip(GetString(s, sPrvChangeScale));
    cbScale->setItemText(scaleFitToWidth, GetString(s, sPrvFitToWidth));
    cbScale->setItemText(scaleFitToPage, GetString(s, sPrvFitToPage));
    cbScale->setItemText(scaleCustom, GetString(s, sPrvCustom));
    btnZoomIn->setToolTip(GetString(s, sPrvZoomIn));
    btnZoomOut->setToolTip(GetString(s, sPrvZoomOut));
    btnLens->setToolTip(GetString(s, sPrvLens));
    btnRuler->setToolTip(GetString(s, sPrvMargins));
    btnGrid->setToolTip(GetString(s, sPrvGrid));
    btnClose->setToolTip(GetString(s, sPrvClose));
    btnHelp->setToolTip(GetString(s, sPrvHelp));
    const QToolButton* pages[] = {btnFirstPage, btnPrevPage, btnNextPage, btnLastPage};
    const QToolButton* bars[] = {btnFirstBar, btnPrevBar, btnNextBar, btnLastBar};
    for (int i = 0; i < 4; ++i) {
        // The four page texts must have consecutive ids in the order first, previous, next, last,
        // and so must the four bar texts; i runs through both sets at once.
        const_cast<QToolButton*>(pages[i])->setToolTip(GetString(s, sPrvFirstPage + i));
        const_cast<QToolButton*>(bars[i])->setToolTip(GetString(s, sPrvFirstBar + i));
    }
    lblPages->setText(GetString(s, sPrvPageNo));
    lblBars->setText(GetString(s, sPrvBarNo));
    if (m_lens) m_lens->setWindowTitle(GetString(s, sPrvLensCaption));
}

// Texts are refreshed even when there is no page to show; the rest needs a page, since the fit
// zoom is worked out from it. m_shownPages is brought up to date here so that PagesArrived does
// not take the same count for new pages.
void TfrmBxPreview::ResetView()
{
    FillStringsFromRes();
    if (!m_component || !BxrPreview->ShownPage()) return;
    m_shownPages = BxrPreview->AvailablePages();
    BxrPreview->SetZoom(BxrPreview->GetZoomFitToWidth());
    BxrPreview->SetPageNumber(1);
    BxrPreview->SetBarNumber(1);
    const int s = LanguageShift();
    lblNumPages->setText(GetString(s, sPrvOf) + QString::number(m_shownPages));
    ShowBars();
    // The numbers may already have been 1: the states must follow the document all the same.
    PageChanged();
    BarChanged();
}

// With fewer than two bars the whole group is hidden. With two or more this enables all four
// buttons whatever the current bar is, so BarChanged has to run afterwards to switch off those
// that lead nowhere.
void TfrmBxPreview::ShowBars()
{
    lblNumBars->setText(GetString(LanguageShift(), sPrvOf) + QString::number(BxrPreview->AvailableBars()));
    const bool bars = BxrPreview->AvailableBars() >= 2;
    for (QWidget* w :
         {static_cast<QWidget*>(edNumBar), static_cast<QWidget*>(btnFirstBar), static_cast<QWidget*>(btnPrevBar),
          static_cast<QWidget*>(btnNextBar), static_cast<QWidget*>(btnLastBar)}) {
        w->setVisible(bars);
        w->setEnabled(bars);
    }
    lblBars->setVisible(bars);
    lblNumBars->setVisible(bars);
}

// Keeps the choice in m_customScale and applies it. For the custom entry no branch matches, so the
// last value chosen here comes back: pick 150%, zoom by clicking to something else, then pick
// custom, and the zoom is 150 again. Before any choice it is 75.
void TfrmBxPreview::ScaleChosen(int index)
{
    if (!m_component || !BxrPreview->ShownPage()) return;
    if (index >= 0 && index < scaleFitToWidth)
        m_customScale = fixedScales[index];
    else if (index == scaleFitToWidth)
        m_customScale = BxrPreview->GetZoomFitToWidth();
    else if (index == scaleFitToPage)
        m_customScale = BxrPreview->GetZoomFitToPage();
    BxrPreview->SetZoom(m_customScale);
}

// Finds the list entry for a zoom set by whatever route. Fixed percentages are tried first, so a
// fit to width that works out at exactly 100 shows as 100%; then the two fits, width before page;
// anything else, such as 130 when neither fit gives it, shows as custom.
void TfrmBxPreview::ZoomChanged()
{
    const int zoom = BxrPreview->Zoom();
    cbScale->setToolTip(GetString(LanguageShift(), sPrvScale) + QString::number(zoom) + QStringLiteral("%"));
    int index = scaleCustom;
    for (int i = 0; i < scaleFitToWidth; ++i) {
        if (fixedScales[i] == zoom) {
            index = i;
            break;
        }
    }
    if (index == scaleCustom && m_component && BxrPreview->ShownPage()) {
        if (zoom == BxrPreview->GetZoomFitToWidth())
            index = scaleFitToWidth;
        else if (zoom == BxrPreview->GetZoomFitToPage())
            index = scaleFitToPage;
    }
    cbScale->setCurrentIndex(index);
}

// i counts from 0. During preparation the position comes from the view, afterwards from the
// component. With 5 pages and i = 0, previous is off and next is on; with i = 4, next is off and
// previous is on. The field shows i + 1.
void TfrmBxPreview::PageChanged()
{
    if (!m_component) return;
    const int i = m_component->Preparing() ? BxrPreview->PageNumber() - 1 : m_component->CurPage();
    const int n = BxrPreview->AvailablePages();
    btnFirstPage->setEnabled(i >= 0);
    btnPrevPage->setEnabled(i >= 1);
    btnNextPage->setEnabled(i < n - 1);
    btnLastPage->setEnabled(i < n);
    edNumPage->SetValue(i + 1);
}

// Works as PageChanged does, with the extra condition that there are at least two bars; below that
// all four buttons are off.
void TfrmBxPreview::BarChanged()
{
    if (!m_component) return;
    const int i = m_component->Preparing() ? BxrPreview->BarNumber() - 1 : m_component->CurBar();
    const int n = BxrPreview->AvailableBars();
    const bool bars = n >= 2;
    btnFirstBar->setEnabled(bars && i >= 0);
    btnPrevBar->setEnabled(bars && i >= 1);
    btnNextBar->setEnabled(bars && i < n - 1);
    btnLastBar->setEnabled(bars && i < n);
    edNumBar->SetValue(i + 1);
}

void TfrmBxPreview::GoToTypedNumber(TBxNumberEdit* edit)
{
    // A number out of range is ignored: the field shows the page (or bar) shown again.
    if (edit == edNumPage) {
        // PageChanged is called directly because a rejected or unchanged number need not lead to a
        // change event, and the field would go on showing what was typed.
        BxrPreview->SetPageNumber(edNumPage->GetIntValue());
        PageChanged();
    } else {
        BxrPreview->SetBarNumber(edNumBar->GetIntValue());
        BarChanged();
    }
}

// Tags other than 1, 2 and 3 go to the last page. The target is not checked here: the buttons are
// disabled at the ends but the keys are not, so PageUp on page 1 asks for page 0 and leaves it to
// SetPageNumber to ignore it.
void TfrmBxPreview::NavigatePage(int tag)
{
    if (!m_component) return;
    const int target = tag == 1 ? 1
        : tag == 2              ? BxrPreview->PageNumber() - 1
        : tag == 3              ? BxrPreview->PageNumber() + 1
                                : BxrPreview->AvailablePages();
    BxrPreview->SetPageNumber(target);
}

void TfrmBxPreview::NavigateBar(int tag)
{
    if (!m_component) return;
    const int target = tag == 1 ? 1
        : tag == 2              ? BxrPreview->BarNumber() - 1
        : tag == 3              ? BxrPreview->BarNumber() + 1
                                : BxrPreview->AvailableBars();
    BxrPreview->SetBarNumber(target);
}

// Runs after Qt has already flipped the clicked button. With zoom in down, pressing zoom out
// raises zoom in and gives zcDec; pressing zoom out again leaves both up and gives zcNone. Raising
// the other button emits no clicked, so this does not run a second time.
void TfrmBxPreview::ZoomButtonClicked(QToolButton* sender)
{
    // One group: pressing one raises the other; both may be up.
    QToolButton* other = sender == btnZoomIn ? btnZoomOut : btnZoomIn;
    if (sender->isChecked()) other->setChecked(false);
    const bool in = btnZoomIn->isChecked();
    const bool out = btnZoomOut->isChecked();
    BxrPreview->SetZoomByClick(in && !out ? zcInc : out && !in ? zcDec : zcNone);
}

void TfrmBxPreview::RunOwnDialog(const std::function<void()>& dialog)
{
    // Printing and saving need the whole document.
    if (!m_component || m_component->Preparing()) return;
    // The count is taken before the dialog and compared after it: a higher one means the user
    // cancelled. A dialog that ends in an exception without cancelling leaves it equal, so the
    // view is reset after the message.
    const int cancelled = TfrmPrintSetup::CancelCount();
    try {
        dialog();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
    // Back from a dialog of the window's own: the view starts afresh, as on opening; a dialog
    // cancelled changed nothing, so the reader keeps the page and zoom.
    if (TfrmPrintSetup::CancelCount() == cancelled) ResetView();
}

void TfrmBxPreview::PrintDocument()
{
    RunOwnDialog([this] { m_component->Print(); });
}

void TfrmBxPreview::SaveToFile()
{
    const int scale = cbScale->currentIndex();
    RunOwnDialog([this] { m_component->SavePageToFile(); });
    cbScale->setCurrentIndex(scale);
}

// The lens is made on first use and from then on only shown or hidden, so it keeps the place the
// user moved it to. The factor goes back to x2 each time.
void TfrmBxPreview::ToggleLens()
{
    if (!m_lens) {
        m_lens = new TfrmBxLens(this);
        m_lens->setWindowTitle(GetString(LanguageShift(), sPrvLensCaption));
        // Places the lens 20 pixels in from the preview's lower right corner. At its initial width
        // of 250 its left edge is 270 pixels left of that corner.
        const QPoint corner = BxrPreview->mapToGlobal(QPoint(BxrPreview->width(), BxrPreview->height()));
        m_lens->move(corner - QPoint(m_lens->width() + 20, m_lens->height() + 20));
        connect(m_lens->cbFactor, qOverload<int>(&QComboBox::currentIndexChanged), m_lens->pbLens,
                qOverload<>(&QWidget::update));
    }
    m_lens->cbFactor->setCurrentIndex(0);
    m_lens->setVisible(!m_lens->isVisible());
    // A click has already flipped the checkable button; setting it from the real visibility keeps
    // the two from drifting apart.
    btnLens->setChecked(m_lens->isVisible());
}

// The rectangle starts at the mouse point and has the size of the lens divided by the factor, in
// whole pixels: 250 x 129 at x10 takes 25 x 12. Without a lens the fallback values give 41 x 21.
QRect TfrmBxPreview::LensSourceRect(int X, int Y) const
{
    const int w = m_lens ? m_lens->pbLens->width() : 250;
    const int h = m_lens ? m_lens->pbLens->height() : 129;
    const int factor = m_lens ? m_lens->Factor() : 6;
    QRect r(X, Y, w / factor, h / factor);
    // Kept on the page area it copies from.
    const QSize area = BxrPreview->GetPaintCanvas()->size();
    if (r.left() < 0) r.moveLeft(0);
    if (r.top() < 0) r.moveTop(0);
    // Near the right or lower edge the rectangle is pushed back inside: X = 990 on an area 1000
    // wide with a width of 25 becomes 975. qMax keeps it at 0 when the area is smaller than the
    // rectangle.
    if (r.left() + r.width() > area.width()) r.moveLeft(qMax(0, area.width() - r.width()));
    if (r.top() + r.height() > area.height()) r.moveTop(qMax(0, area.height() - r.height()));
    return r;
}

void TfrmBxPreview::UpdateLens(int X, int Y)
{
    if (!m_lens || !m_lens->isVisible()) return;
    // No redraw while the mouse is over the lens itself, which covers that part of the page.
    if (m_lens->frameGeometry().contains(BxrPreview->GetPaintCanvas()->mapToGlobal(QPoint(X, Y)))) return;
    const QRect src = LensSourceRect(X, Y);
    const QSize size = m_lens->pbLens->size();
    // A small lens at a high factor divides down to nothing, for example 40 / 50 = 0, and the
    // scale below divides by these sizes.
    if (size.isEmpty() || src.isEmpty()) return;
    // Drawn afresh at the magnified scale rather than stretched, so the lens stays sharp.
    const double dpr = m_lens->devicePixelRatioF();
    // The pixmap gets device pixels, 500 for a lens 250 wide on a screen of ratio 2, while its
    // ratio lets the painter go on working in logical units.
    m_lensBitmap = QPixmap(QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)));
    m_lensBitmap.setDevicePixelRatio(dpr);
    m_lensBitmap.fill(Qt::white);
    QPainter p(&m_lensBitmap);
    // The scale comes from the actual sizes and not from Factor(), because the source was rounded
    // down: 129 / 12 is 10.75 where the factor is 10, and the picture still fills the lens to its
    // edge. The translation then brings the source's corner to the lens's origin.
    p.scale(double(size.width()) / src.width(), double(size.height()) / src.height());
    p.translate(-src.topLeft());
    const QWidget* area = BxrPreview->GetPaintCanvas();
    BxrPreview->PaintPage(p, area->width(), area->height());
    p.end();
    m_lens->pbLens->update();
}

// True means the key is used up and the focused control does not see it; this holds for Home, End,
// Left and Right in a number field too. Plain P and S and keys not listed, Enter among them,
// return false and go on to the control.
bool TfrmBxPreview::HandleKey(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_PageUp: NavigatePage(2); return true;
    case Qt::Key_PageDown: NavigatePage(3); return true;
    case Qt::Key_Home: NavigatePage(1); return true;
    case Qt::Key_End: NavigatePage(4); return true;
    case Qt::Key_Left: NavigateBar(2); return true;
    case Qt::Key_Right: NavigateBar(3); return true;
    case Qt::Key_P:
        if (!ctrl) return false;
        PrintDocument();
        return true;
    case Qt::Key_S:
        if (!ctrl) return false;
        SaveToFile();
        return true;
    default: return false;
    }
}

bool TfrmBxPreview::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == edNumPage || watched == edNumBar) && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Switching to another window or opening a popup such as a context menu also takes the
        // focus, but the user has not finished typing then, so the number is left as it is.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            GoToTypedNumber(static_cast<TBxNumberEdit*>(watched));
        }
        return false;
    }
    // The window sees keys before its controls.
    if (e->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter sits on the whole application, so it also sees keys meant for other windows.
        // Comparing window() leaves those of the lens, the dialogs and message boxes alone.
        if (w && w->window() == this) return HandleKey(static_cast<QKeyEvent*>(e));
    }
    return QDialog::eventFilter(watched, e);
}

bool TfrmBxPreview::event(QEvent* e)
{
    // The view is reset on the first showing only; switching to another application and back
    // keeps the reader's place.
    if (e->type() == QEvent::WindowActivate && m_resetOnActivation) {
        // The flag is cleared before the reset, so activation and the timer in showEvent share one
        // first reset: whichever comes first does it.
        m_resetOnActivation = false;
        ResetView();
    }
    return QDialog::event(e);
}

void TfrmBxPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The application-wide filter is in place only while the window is shown; hideEvent takes it
    // out again.
    qApp->installEventFilter(this);
    if (m_resetOnActivation) {
        // Offscreen and some window managers activate late, or never.
        QTimer::singleShot(0, this, [this] {
            if (m_resetOnActivation) {
                m_resetOnActivation = false;
                ResetView();
            }
        });
    }
}

void TfrmBxPreview::hideEvent(QHideEvent* e)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(e);
}

// Refits only when the list stands on one of the two fits; a fixed or custom zoom stays as it is.
// Before the first reset nothing is done, since ResetView will fit the page itself.
void TfrmBxPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A fitted scale stays fitted: the window is maximised only after it first shows.
    if (!m_component || !BxrPreview->ShownPage() || m_resetOnActivation) return;
    BxrPreview->PreviewResize();
    if (cbScale->currentIndex() == scaleFitToWidth)
        BxrPreview->SetZoom(BxrPreview->GetZoomFitToWidth());
    else if (cbScale->currentIndex() == scaleFitToPage)
        BxrPreview->SetZoom(BxrPreview->GetZoomFitToPage());
}

// Stays in force for later windows until it is replaced; an empty function switches it off.
void TfrmBxPreview::SetShownHook(std::function<void(TfrmBxPreview*)> Hook)
{
    shownHook() = std::move(Hook);
}

// An empty Progress means the layout has ended: the title loses its status text and the bar
// controls are shown. Until then the page count follows the pages as they come.
void TfrmBxPreview::PagesArrived(const QString& Progress)
{
    if (!m_component) return;
    const QString title =
        Progress.isEmpty() ? m_title : m_title + QStringLiteral(" \u2014 ") + Progress;
    const int n = BxrPreview->AvailablePages();
    if (n == 0 && !Progress.isEmpty()) {
        // Nothing to show yet (a first pass of two): where the page count goes, what the layout does.
        lblNumPages->setText(Progress);
    }
    if (n != m_shownPages) {
        // A count going from 0 to something resets the view if the first activation is already
        // past. If it is still to come, the count is just recorded, because that activation resets
        // the view anyway.
        if (m_shownPages == 0 && !m_resetOnActivation) {
            // The first page has come: the view starts as it does on opening.
            BxrPreview->PreviewResize();
            ResetView();
        } else {
            m_shownPages = n;
            lblNumPages->setText(GetString(LanguageShift(), sPrvOf) + QString::number(n));
            PageChanged();
        }
    }
    if (Progress.isEmpty() && m_shownPages > 0) {
        // Prepared: the bars are all there now.
        ShowBars();
        BarChanged();
    }
    // Set last, because ResetView may have run above and FillStringsFromRes writes the title
    // without the progress.
    setWindowTitle(title);
}

namespace {

// While the window prepares its document, the progress of the layout is shown by the window
// itself: its page count grows as pages come, and closing it cancels the layout. The layout
// hands events on at every page (UpdateProgressDlg), so the window stays live meanwhile.
class PreviewProgress : public TBxrProgressView {
public:
    // Reports once on creation, so the waiting time in LayoutProgress is looked at from the start.
    explicit PreviewProgress(TfrmBxPreview* Form) : m_form(Form) { Show(QString()); }
    void Open(int, const QString&, const QString& Text, const QString&, int, int, int) override { Show(Text); }
    void Update(const QString& Text, int) override { Show(Text); }
    // The end of the layout must not close the preview; PrepareAndExecute carries on with the same
    // window.
    void Close() override {}
    void ShowError(const QString& Message) override { qWarning("%s", qPrintable(Message)); }

private:
    void Show(const QString& Text)
    {
        // Cancels the layout when the window is gone or LayoutProgress returns false because the
        // user closed it.
        if (!m_form || !m_form->LayoutProgress(Text)) Cancel();
    }
    QPointer<TfrmBxPreview> m_form;
};

}   // namespace

// Called for each progress report. With no page after 120 ms it returns true and shows nothing;
// from 300 ms on, or with the first page, it opens the window. m_opened separates a window not
// opened yet from one the user has closed, as both are invisible.
bool TfrmBxPreview::LayoutProgress(const QString& Progress)
{
    if (m_opened && !isVisible()) return false;   // closed: the layout stops
    const bool page = BxrPreview->ShownPage() != nullptr;
    if (!m_opened) {
        // The window opens with the first page, or when the layout takes long enough to be
        // seen; a document that turns out to have no pages opens none.
        if (!page && m_preparing.elapsed() < 300) return true;
        m_opened = true;
        // show() and not exec(): it returns at once, so the layout that is calling can continue.
        show();
    } else if (page && m_sinceShown.isValid() && m_sinceShown.elapsed() < 100) {
        return true;   // the page count and the title follow a few times a second
    }
    m_sinceShown.start();
    PagesArrived(Progress);
    return true;
}

// Returns orCancelled if the window was closed during the layout, orNoPages if nothing came of it,
// and orDone after the user has closed the finished preview.
TBxOutputResult TfrmBxPreview::PrepareAndExecute(TBxPrintBaseComponent* Component)
{
    TfrmBxPreview form;
    form.SetPrintComponent(Component);
    form.setWindowState(Qt::WindowMaximized);
    form.setModal(true);
    form.FillStringsFromRes();
    form.m_title = form.windowTitle();
    form.ShowBars();   // none until the pages come
    form.BxrPreview->PreviewResize();
    form.m_preparing.start();
    {
        // The layout reports to the window, also when the component shows no progress dialog.
        struct Restore {
            TBxPrintBaseComponent* Component;
            bool Animated;
            TBxrProgressViewFactory Factory;
            bool OnePass;
            ~Restore()
            {
                SetProgressViewFactory(std::move(Factory));
                Component->SetAnimatedStatus(Animated);
                Component->SetCountsInOnePass(OnePass);
            }
        } restore{Component, Component->AnimatedStatus(),
                  SetProgressViewFactory([&form] { return std::make_unique<PreviewProgress>(&form); }),
                  Component->CountsInOnePass()};
        Component->SetAnimatedStatus(true);
        // Page 1 as soon as the pages are counted: the second pass makes final pages from its start.
        Component->SetCountsInOnePass(false);
        Component->Prepare();
    }
    // Tested before the view is told that preparation has ended, so a closed window is not updated
    // or opened again by exec().
    if (form.m_opened && !form.isVisible()) return orCancelled;   // closed while the document was being prepared
    form.BxrPreview->PreparationEnded();
    form.PagesArrived(QString());
    if (!Component->DocumentReady()) return orNoPages;
    if (shownHook()) {
        // exec() blocks, so the hook is queued to run inside its event loop. It is looked up again
        // there because it may have been replaced by then.
        QTimer::singleShot(0, &form, [&form] {
            if (shownHook()) shownHook()(&form);
        });
    }
    // Continues with the window if it is already open, and shows it if the layout finished without
    // opening it.
    form.exec();
    return orDone;
}

// For a component that is already prepared. Texts, page and zoom are not set here: the first
// activation, or the timer in showEvent, does it through ResetView.
void TfrmBxPreview::Execute(TBxPrintBaseComponent* Component)
{
    TfrmBxPreview form;
    form.SetPrintComponent(Component);
    form.setWindowState(Qt::WindowMaximized);
    form.setModal(true);
    if (shownHook()) {
        QTimer::singleShot(0, &form, [&form] {
            if (shownHook()) shownHook()(&form);
        });
    }
    form.exec();
}

}   // namespace Bxr
