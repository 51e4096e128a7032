// The designer window itself: its parts laid out, the report it edits shown as band sections,
// and its opening from a report. The commands live beside it in DesignerWindow*.cpp.
#include "designer/DesignerWindow.h"

#include "designer/DesignSurface.h"
#include "designer/DesignerOptions.h"
#include "designer/DesignerTexts.h"
#include "designer/FormParts.h"
#include "designer/Glyphs.h"
#include "designer/PropertyGrid.h"
#include "platform/component/Resource.h"
#include "platform/printer/Printer.h"
#include "print/PrinterSettings.h"
#include "report/Report.h"

#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QComboBox>
#include <QSettings>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace Bxr {

namespace T = BxDesignerText;

// Builds the designer window around one report at a time and shows its bands on the page, a
// section and a splitter for each. The constructor lays out tool bars, docks, page and status bar
// without a report; SetReport then attaches one, starts a fresh undo history and calls
// ReCreateBands. That method throws the old sections away through DetachBands and makes new ones,
// so a change to the list of bands is put between those two calls. A function installed at library
// load lets a report open the window and wait until it is closed.
std::function<TfrmReportDesigner::TSaveAnswer(QWidget*, const QString&)> TfrmReportDesigner::AskSaveHook;
std::function<QString(QWidget*, const QString&, bool)> TfrmReportDesigner::FileNameHook;
std::function<void(QWidget*, const QString&)> TfrmReportDesigner::MessageHook;

// ---- construction -------------------------------------------------------------------------------

TfrmReportDesigner::TfrmReportDesigner(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_readWhole(std::make_unique<TSqlReadWholeScope>())
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    resize(1000, 700);
    setWindowIcon(BxGlyph(QStringLiteral("reportSet")));
    m_undo = new QUndoStack(this);
    // These values are set before LoadLayout gets the same object, so a setting it fills in wins,
    // and one it leaves alone starts as an 8 by 8 grid with the arrow tool.
    TBxDesignerOptions& o = DesignerOptions();
    o.DisplayGrid = true;
    o.GridSizeX = 8;
    o.GridSizeY = 8;
    o.Flat = true;
    o.ActiveTool = 0;
    LoadLayout(o);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    pnlToolbar = named(new QWidget(this), "pnlToolbar");
    top->addWidget(pnlToolbar);
    // Has to run before the docks are made: the visibility handler of dkExplorer below checks
    // btnBxrExplorer, which is created here.
    BuildToolbars();

    // The workspace: the page in the middle, the panels docked around it.
    mwWorkspace = named(new QMainWindow(this), "mwWorkspace");
    // A QMainWindow makes itself a top-level window even when it has a parent; Qt::Widget turns it
    // back into a child, so it can sit in the dialog's layout.
    mwWorkspace->setWindowFlags(Qt::Widget);
    mwWorkspace->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    auto* centre = new QWidget(mwWorkspace);
    auto* middle = new QHBoxLayout(centre);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    pnlElements = named(new QToolBar(centre), "pnlElements");
    pnlElements->setOrientation(Qt::Vertical);
    pnlElements->setIconSize(QSize(20, 20));
    middle->addWidget(pnlElements);
    ScrollBox = named(new QScrollArea(centre), "ScrollBox");
    ScrollBox->setBackgroundRole(QPalette::Dark);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pnlPage = named(new QWidget, "pnlPage");
    auto* pageLayout = new QVBoxLayout(pnlPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    BxRulerUp = named(new TBxRuler(pnlPage), "BxRulerUp");
    BxRulerUp->SetDirection(bxdHorizontalUp);
    BxRulerUp->SetMeasure(bxmCentimetre);
    BxRulerUp->SetOffsetStart(25);
    BxRulerUp->SetPositionStep(1);
    BxRulerUp->setFixedHeight(25);
    pageLayout->addWidget(BxRulerUp);
    pnlContainer = named(new QWidget(pnlPage), "pnlContainer");
    auto* sections = new QVBoxLayout(pnlContainer);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(0);
    // The container always has the size its sections ask for, so it grows and shrinks with them
    // and is not stretched by the page.
    sections->setSizeConstraint(QLayout::SetFixedSize);
    pageLayout->addWidget(pnlContainer);
    pageLayout->addStretch();
    ScrollBox->setWidget(pnlPage);
    // The page keeps its own size and is scrolled; a resizable widget would be fitted to the
    // visible area instead.
    ScrollBox->setWidgetResizable(false);
    middle->addWidget(ScrollBox, 1);
    mwWorkspace->setCentralWidget(centre);
    // The object name is also the key under which restoreState finds a dock, so a renamed dock
    // loses its stored place.
    dkProperties = named(new QDockWidget(mwWorkspace), "dkProperties");
    dkProperties->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                              QDockWidget::DockWidgetClosable);
    PropertyGrid = named(new TBxPropertyGrid(dkProperties), "PropertyGrid");
    dkProperties->setWidget(PropertyGrid);
    mwWorkspace->addDockWidget(Qt::RightDockWidgetArea, dkProperties);
    dkExplorer = named(new QDockWidget(mwWorkspace), "dkExplorer");
    dkExplorer->setFeatures(dkProperties->features());
    mwWorkspace->addDockWidget(Qt::LeftDockWidgetArea, dkExplorer);
    // Closed by default, but restoreState at the end of the constructor may open it again;
    // SetReport then gives it its contents.
    dkExplorer->hide();
    // The signal also comes with false when the dock merely lies behind another tab. isHidden
    // tells that apart from a closed dock: behind a tab the button stays checked, closed it is
    // unchecked.
    connect(dkExplorer, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (!dkExplorer->isHidden() || !shown) {
            btnBxrExplorer->setChecked(!dkExplorer->isHidden());
        }
    });
    PropertyGrid->OnEdited = [this](const QString& path, const QList<TBxPropertyChange>& changes,
                                    const QVariant& value) { PropertyEdited(path, changes, value); };
    top->addWidget(mwWorkspace, 1);

    pnlStatusBar = named(new QWidget(this), "pnlStatusBar");
    pnlStatusBar->setFixedHeight(22);
    auto* status = new QHBoxLayout(pnlStatusBar);
    status->setContentsMargins(4, 0, 0, 0);
    status->setSpacing(2);
    lblHint = named(new QLabel(pnlStatusBar), "lblHint");
    status->addWidget(lblHint, 1);
    pnlControl = named(new QLabel(pnlStatusBar), "pnlControl");
    pnlControl->setFixedWidth(170);
    pnlControl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->addWidget(pnlControl);
    pnlMousePos = named(new QLabel(pnlStatusBar), "pnlMousePos");
    pnlMousePos->setFixedWidth(100);
    pnlMousePos->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->addWidget(pnlMousePos);
    cbZoom = named(new QComboBox(pnlStatusBar), "cbZoom");
    status->addWidget(cbZoom);
    BuildZoom();
    pnlLogo = named(new QWidget(pnlStatusBar), "pnlLogo");
    pnlLogo->setFixedWidth(180);
    lblLogo1 = named(new QLabel(pnlLogo), "lblLogo1");
    // Siblings stack in the order they are created, so this label covers lblLogo1 and leaves one
    // pixel of it showing as a shadow.
    lblLogo2 = named(new QLabel(pnlLogo), "lblLogo2");
    // white under green, one pixel apart
    lblLogo1->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    lblLogo2->setStyleSheet(QStringLiteral("color: #006400; font-weight: bold;"));
    lblLogo1->setGeometry(5, 3, 175, 18);
    lblLogo2->setGeometry(4, 2, 175, 18);
    status->addWidget(pnlLogo);
    top->addWidget(pnlStatusBar);

    BuildMenu();
    BuildMenuBar();
    top->setMenuBar(mbMain);
    // cleanChanged comes only when the stack enters or leaves its clean state, which is enough for
    // the caption; indexChanged comes with every push, undo and redo.
    connect(m_undo, &QUndoStack::cleanChanged, this, [this] { UpdateCaption(); });
    connect(m_undo, &QUndoStack::indexChanged, this, [this] { UpdateCommandStates(); });
    // The panels where the user left them.
    QSettings settings(QSettings::UserScope, QLatin1String(kBxSettingsOrganization),
                       QLatin1String(kBxSettingsApplication));
    // Works only once both docks exist. With nothing stored the byte array is empty and
    // restoreState returns false, so the default widths of 260 and 300 apply.
    if (!mwWorkspace->restoreState(settings.value(QStringLiteral("Designer/Workspace")).toByteArray())) {
        // first run: narrow panels, the page gets the room
        mwWorkspace->resizeDocks({dkExplorer, dkProperties}, {260, 300}, Qt::Horizontal);
    }
    // The method is virtual, but called from a constructor it runs this class's own version.
    // SetReport calls it again, and there an override is reached.
    FillStringsFromRes();
}

// Runs while the child widgets still exist, so layout and workspace are stored first. The report
// is not owned and stays alive; the callbacks that capture this window are taken off it, or it
// would call into a destroyed object.
TfrmReportDesigner::~TfrmReportDesigner()
{
    m_undo->disconnect(this);   // the stack, freed after this object, must not call back into it
    SaveLayout(DesignerOptions(), m_version);
    SaveWorkspace();
    if (m_explorer) {
        m_explorer->hide();
    }
    DetachBands();
    if (m_report) {
        m_report->OnSelectionChanged = nullptr;
        m_report->OnElementInserted = nullptr;
    }
}

// ---- the report and its surface -----------------------------------------------------------------

void TfrmReportDesigner::SetReport(TBxReport* report)
{
    // The report being left must not call this window any more. Passing null does only this and
    // the clearing below, and leaves the window empty.
    if (m_report) {
        m_report->OnSelectionChanged = nullptr;
        m_report->OnElementInserted = nullptr;
    }
    // Must come before m_report changes, because it clears the repaint callbacks on the bands of
    // the old report.
    DetachBands();
    // Setting the same report again keeps its explorer. m_explorer is a QPointer, so deleting the
    // widget also nulls it, and the test at the end of this method can then make a new one.
    if (report != m_report && m_explorer) {
        // the explorer is a view of one report: made again below for the new one (the old
        // report may be freed after this)
        delete m_explorer.data();
    }
    m_report = report;
    if (m_report) {
        // Kept as a copy because the destructor stores it, and by then the report has usually been
        // detached with SetReport(nullptr), which leaves this text alone.
        m_version = m_report->CaptionText();
        // Rows still to come from a server are read now: the designer keeps its data sets open.
        for (TDataSet* ds : m_report->DataSources()) {
            if (ds && ds->Active()) {
                ds->RecordCount();
            }
        }
        m_report->SetState(rsDesign);
        m_report->OnSelectionChanged = [this](TBxrControl*) {
            if (!m_restoring) {
                WMChangeSelected();
            }
        };
        m_report->OnElementInserted = [](TBxrControl*) {};
    }
    // The old commands belong to the former report and go first. The snapshot then becomes the
    // state the first edit is compared with, and the clean mark makes it the unmodified one.
    m_undo->clear();
    m_state = TakeSnapshot();
    m_undo->setClean();
    FillStringsFromRes();
    OpenReportData(true);
    ReCreateBands();
    // A workspace restored with the explorer open shows it with its contents, not an empty panel
    // (the contents are made when the explorer is first asked for).
    if (m_report && !m_explorer && !dkExplorer->isHidden()) {
        // A click flips a checkable button before its handler runs, so ToggleExplorer otherwise
        // finds the button already in its new state. Checking it here gives the call the same
        // start.
        btnBxrExplorer->setChecked(true);
        ToggleExplorer();
    }
}

// Deletes the sections and takes the repaint callbacks off bands and elements, so a Repaint before
// new sections exist has nothing to call. A splitter is a sibling of its section, not its child,
// so it is deleted by hand, and first, while the section can still name it. The report's contents
// stay as they are, and a second call finds no sections left.
void TfrmReportDesigner::DetachBands()
{
    for (TBxBandSection* s : m_sections) {
        delete s->Splitter();
        delete s;
    }
    m_sections.clear();
    if (!m_report) {
        return;
    }
    for (TBxrBand* b : m_report->Bands()) {
        b->OnRepaint = nullptr;
        for (TBxrControl* c : b->Elements()) {
            c->OnRepaint = nullptr;
        }
    }
}

// Rebuilds the page from the report's present bands. Sections are not reused, so a TBxBandSection
// pointer kept from before the call is no longer valid. Without a report the page is left empty
// and the refreshes at the end are skipped.
void TfrmReportDesigner::ReCreateBands()
{
    DetachBands();
    if (!m_report) {
        return;
    }
    // The page as the report's printer settings give it, from the printer set up for them.
    TBxrPrinter saved;
    // Measuring below changes the settings of the shared printer; they are remembered here and put
    // back once the sizes are read.
    saved.GetPrinterSettings();
    TBxrPrinter* ps = m_report->PrinterSetting();
    // These sizes stand when asking the printer throws. At 96 dots per inch, 210 mm gives 793.7
    // and 297 mm gives 1122.5, hence 794 and 1123.
    int pageWidth = 794, pageHeight = 1123, left = 0, right = 0;
    try {
        ps->SetPrinterSettings(Printer());
        pageWidth = ps->GetPageWidth();
        pageHeight = ps->GetPageHeight();
        left = ps->GetPageOffsetLeft();
        right = ps->GetPageOffsetRight();
        saved.SetPrinterSettings(Printer());
    } catch (const std::exception&) {
        // no printer at all: an A4 page at the screen resolution
    }
    // A page of 794 with offsets of 38 on both sides leaves 718, and two bars make 1436. At least
    // one bar is counted, and the width never falls below 50.
    const int width = qMax(50, (pageWidth - left - right) * qMax(1, m_report->BarNumber()));
    m_pageWidth = width;
    BxRulerUp->SetMarginStart(left);
    BxRulerUp->SetMarginEnd(right);
    Q_UNUSED(pageHeight);
    // The unchecked cast relies on the constructor giving pnlContainer a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(pnlContainer->layout());
    const int shift = LanguageShift();
    for (TBxrBand* band : m_report->Bands()) {
        // The try is inside the loop, so a band that fails is reported and left out while the rest
        // still get their sections.
        try {
            // Each band starts at 0, 0 because it is drawn in its own section; the layout does the
            // stacking. Only the width is imposed, the height stays the band's own.
            band->SetBounds(0, 0, width, band->Height());
            auto* section = new TBxBandSection(band, this, pnlContainer);
            auto* splitter = new TBxBandSplitter(section, pnlContainer);
            splitter->setToolTip(
                QString(GetString(shift, T::ChangeHeight)).replace(QLatin1String("%s"), band->GetBandName()));
            section->SetSplitter(splitter);
            layout->addWidget(section);
            layout->addWidget(splitter);
            // Widgets created under a parent that is already visible start hidden.
            section->show();
            splitter->show();
            m_sections.append(section);
        } catch (const std::exception&) {
            QMessageBox::critical(this, GetString(shift, T::Error), GetString(shift, T::NoMemoryForBand));
        }
    }
    for (TBxBandSection* s : m_sections) {
        // The chosen palette tool outlives the rebuild, so the new views need its cursor again.
        s->View()->setCursor(DesignerOptions().ActiveTool > 0 ? Qt::CrossCursor : Qt::ArrowCursor);
    }
    LayOutPage();
    WMChangeSelected();
    RefreshExplorer();
}

// Null when the band has no section, as between DetachBands and ReCreateBands or after its section
// could not be made.
TBxBandSection* TfrmReportDesigner::SectionOf(const TBxrBand* band) const
{
    for (TBxBandSection* s : m_sections) {
        if (s->Band() == band) {
            return s;
        }
    }
    return nullptr;
}

// A band counts as its own band, so commands can treat a click on a band and on one of its
// elements alike. Null gives null.
TBxrBand* TfrmReportDesigner::BandOf(TBxrControl* c)
{
    if (auto* b = qobject_cast<TBxrBand*>(c)) {
        return b;
    }
    return c ? c->Band() : nullptr;
}

// Packs band index and element index into one number: the fifth element of the third band is 2 *
// 1000 + 4 = 2004. MoveControl takes it apart with / and %, which holds while element indexes stay
// below 1000. An element outside a report gives -1.
int TfrmReportDesigner::ElementCode(const TBxrControl* element)
{
    TBxrBand* band = element->Band();
    if (!band || !band->Report()) {
        return -1;
    }
    return int(band->Report()->Bands().indexOf(band)) * 1000 + band->GetElement(element);
}

// The order is that of the report, band by band, not the order of selecting. A selected band is
// not itself in the list.
QList<TBxrControl*> TfrmReportDesigner::SelectedControls() const
{
    QList<TBxrControl*> list;
    if (!m_report) {
        return list;
    }
    for (TBxrBand* b : m_report->Bands()) {
        for (TBxrControl* c : b->Elements()) {
            if (c->Selected()) {
                list.append(c);
            }
        }
    }
    return list;
}

// Measure() reads the unit back from BxRulerUp, so that ruler is where the window keeps it; the
// section rulers follow.
void TfrmReportDesigner::SetMeasure(TBxMeasure m)
{
    BxRulerUp->SetMeasure(m);
    for (TBxBandSection* s : m_sections) {
        s->Ruler()->SetMeasure(m);
    }
}

// ---- opening from the report --------------------------------------------------------------------

void InstallDesignerWindow()
{
    TBxReport::DesignerWindowProc = [](TBxReport* report) {
        // May be null when no window is active; the designer then opens without a parent.
        QWidget* parent = QApplication::activeWindow();
        TfrmReportDesigner w(parent);
        w.SetReport(report);
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
        w.exec();
        // Takes the window's callbacks off the report as soon as the dialog closes, before w is
        // destroyed.
        w.SetReport(nullptr);
    };
}

namespace {

// The window is installed when the library loads; nothing is created until a report asks.
const bool designerInstalled = [] {
    // May run before a QApplication exists, which works because it only stores a function. The
    // bool is there to give the load something to initialise.
    InstallDesignerWindow();
    return true;
}();

}   // namespace

}   // namespace Bxr
