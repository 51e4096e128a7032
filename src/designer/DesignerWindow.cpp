#include "designer/DesignerWindow.h"

#include "controls/StyleCombos.h"
#include "controls/ColorPickers.h"
#include "designer/DesignerOptionsDialog.h"
#include "designer/ReportSettingsDialog.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerOptions.h"
#include "designer/DesignerTexts.h"
#include "designer/FormParts.h"
#include "designer/Glyphs.h"
#include "platform/component/Filer.h"
#include "platform/component/Resource.h"
#include "platform/data/StoredDataSet.h"
#include "platform/printer/Printer.h"
#include "print/PrinterSettings.h"
#include "report/Registry.h"
#include "report/Report.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace Bxr {

namespace T = BxDesignerText;

QList<QByteArray>& lstClipboard()
{
    static QList<QByteArray> list;
    return list;
}

std::function<TfrmReportDesigner::TSaveAnswer(QWidget*, const QString&)> TfrmReportDesigner::AskSaveHook;
std::function<QString(QWidget*, const QString&, bool)> TfrmReportDesigner::FileNameHook;
std::function<void(QWidget*, const QString&)> TfrmReportDesigner::MessageHook;

// One recorded edit: the report before and after it. Undo and redo put the whole report back,
// so every kind of edit (surface, commands, dialogs, bands) undoes the same way.
class TBxDesignCommand : public QUndoCommand {
public:
    TBxDesignCommand(TfrmReportDesigner* w, TfrmReportDesigner::TSnapshot before, TfrmReportDesigner::TSnapshot after,
                     const QString& text)
        : QUndoCommand(text), m_window(w), m_before(std::move(before)), m_after(std::move(after))
    {}
    void undo() override { m_window->RestoreSnapshot(m_before); }
    void redo() override
    {
        if (m_first) {
            m_first = false;   // the edit is already in the report
            return;
        }
        m_window->RestoreSnapshot(m_after);
    }

private:
    TfrmReportDesigner* m_window;
    TfrmReportDesigner::TSnapshot m_before;
    TfrmReportDesigner::TSnapshot m_after;
    bool m_first = true;
};

namespace {

// "Text (*.x)|*.x|Other|*.*" as the file dialog wants it: "Text (*.x);;Other".
QString dialogFilter(const QString& classic)
{
    const QStringList parts = classic.split('|', Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        out.append(parts[i]);
    }
    return out.join(QStringLiteral(";;"));
}

}   // namespace

// ---- construction -------------------------------------------------------------------------------

TfrmReportDesigner::TfrmReportDesigner(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    resize(1000, 700);
    setWindowIcon(BxGlyph(QStringLiteral("reportSet")));
    m_undo = new QUndoStack(this);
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
    BuildToolbars();

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    pnlElements = named(new QToolBar(this), "pnlElements");
    pnlElements->setOrientation(Qt::Vertical);
    pnlElements->setIconSize(QSize(20, 20));
    middle->addWidget(pnlElements);
    ScrollBox = named(new QScrollArea(this), "ScrollBox");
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
    sections->setSizeConstraint(QLayout::SetFixedSize);
    pageLayout->addWidget(pnlContainer);
    pageLayout->addStretch();
    ScrollBox->setWidget(pnlPage);
    ScrollBox->setWidgetResizable(false);
    middle->addWidget(ScrollBox, 1);
    top->addLayout(middle, 1);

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
    pnlLogo = named(new QWidget(pnlStatusBar), "pnlLogo");
    pnlLogo->setFixedWidth(180);
    lblLogo1 = named(new QLabel(pnlLogo), "lblLogo1");
    lblLogo2 = named(new QLabel(pnlLogo), "lblLogo2");
    // white under green, one pixel apart
    lblLogo1->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    lblLogo2->setStyleSheet(QStringLiteral("color: #006400; font-weight: bold;"));
    lblLogo1->setGeometry(5, 3, 175, 18);
    lblLogo2->setGeometry(4, 2, 175, 18);
    status->addWidget(pnlLogo);
    top->addWidget(pnlStatusBar);

    BuildMenu();
    connect(m_undo, &QUndoStack::cleanChanged, this, [this] { UpdateCaption(); });
    connect(m_undo, &QUndoStack::indexChanged, this, [this] { UpdateCommandStates(); });
    for (auto [seq, run] :
         {std::pair<QKeySequence, std::function<void()>>{QKeySequence::Undo, [this] { m_undo->undo(); }},
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { m_undo->redo(); }},
          {QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { m_undo->redo(); }},
          {QKeySequence::New, [this] { NewReport(); }},
          {QKeySequence::Open, [this] { OpenReport(); }},
          {QKeySequence::Save, [this] { SaveReport(); }},
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveReportAs(); }},
          {QKeySequence::Copy, [this] { CopyToClipboard(); }},
          {QKeySequence::Cut, [this] { CutToClipboard(); }},
          {QKeySequence::Paste, [this] { PasteFromClipboard(nullptr); }},
          {QKeySequence::SelectAll, [this] { SetProperty(psSelectAll, {0}); }}}) {
        auto* sc = new QShortcut(seq, this);
        connect(sc, &QShortcut::activated, this, run);
    }
    FillStringsFromRes();
}

TfrmReportDesigner::~TfrmReportDesigner()
{
    m_undo->disconnect(this);   // the stack, freed after this object, must not call back into it
    SaveLayout(DesignerOptions(), m_version);
    if (m_explorer) {
        m_explorer->hide();
    }
    DetachBands();
    if (m_report) {
        m_report->OnSelectionChanged = nullptr;
        m_report->OnElementInserted = nullptr;
    }
}

QToolButton* TfrmReportDesigner::AddButton(QToolBar* bar, const char* name, const char* glyph,
                                           std::function<void()> run)
{
    auto* b = named(new QToolButton(bar), name);
    b->setIcon(BxGlyph(QLatin1String(glyph)));
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(24, 24);
    b->setAutoRaise(DesignerOptions().Flat);
    b->installEventFilter(this);
    if (run) {
        connect(b, &QToolButton::clicked, this, [run] { run(); });
    }
    bar->addWidget(b);
    return b;
}

void TfrmReportDesigner::BuildToolbars()
{
    auto* rows = new QVBoxLayout(pnlToolbar);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(0);
    auto bar = [this](const char* name) {
        auto* b = named(new QToolBar(pnlToolbar), name);
        b->setIconSize(QSize(18, 18));
        b->setFixedHeight(30);
        return b;
    };
    pnlMode = bar("pnlMode");
    btnNewReport = AddButton(pnlMode, "btnNewReport", "new", [this] { NewReport(); });
    btnWizardReport = AddButton(pnlMode, "btnWizardReport", "wizard", [this] { RunWizard(); });
    btnOpenReport = AddButton(pnlMode, "btnOpenReport", "open", [this] { OpenReport(); });
    btnSaveToFile = AddButton(pnlMode, "btnSaveToFile", "save", [this] { SaveReport(); });
    btnSaveAs = AddButton(pnlMode, "btnSaveAs", "saveAs", [this] { SaveReportAs(); });
    pnlMode->addSeparator();
    btnPrint = AddButton(pnlMode, "btnPrint", "print", [this] { PrintReport(); });
    btnPreview = AddButton(pnlMode, "btnPreview", "preview", [this] { PreviewReport(); });
    pnlMode->addSeparator();
    btnUndo = AddButton(pnlMode, "btnUndo", "undo", [this] { m_undo->undo(); });
    btnRedo = AddButton(pnlMode, "btnRedo", "redo", [this] { m_undo->redo(); });
    pnlMode->addSeparator();
    btnCut = AddButton(pnlMode, "btnCut", "cut", [this] { CutToClipboard(); });
    btnCopy = AddButton(pnlMode, "btnCopy", "copy", [this] { CopyToClipboard(); });
    btnPaste = AddButton(pnlMode, "btnPaste", "paste", [this] { PasteFromClipboard(nullptr); });
    btnClear = AddButton(pnlMode, "btnClear", "delete", [this] { DeleteSelected(); });
    pnlMode->addSeparator();
    btnFront = AddButton(pnlMode, "btnFront", "front", [this] { SetProperty(psBringToFront); });
    btnBack = AddButton(pnlMode, "btnBack", "back", [this] { SetProperty(psSendToBack); });
    btnGroup = AddButton(pnlMode, "btnGroup", "selectAll", [this] { SetProperty(psSelectAll, {0}); });
    btnUnGroup = AddButton(pnlMode, "btnUnGroup", "unselectAll", [this] { SetProperty(psSelectAll, {1}); });
    btnInvertGroup = AddButton(pnlMode, "btnInvertGroup", "invert", [this] { SetProperty(psSelectAll, {2}); });
    pnlMode->addSeparator();
    btnLayout = AddButton(pnlMode, "btnLayout", "layout", [this] { RunLayoutDialog(); });
    btnReportSet = AddButton(pnlMode, "btnReportSet", "reportSet", [this] { RunReportSetDialog(); });
    btnGroups = AddButton(pnlMode, "btnGroups", "groups", [this] { RunGroups(); });
    btnBxrExplorer = AddButton(pnlMode, "btnBxrExplorer", "explorer", [this] { ToggleExplorer(); });
    btnBxrExplorer->setCheckable(true);
    pnlMode->addSeparator();
    btnClose = AddButton(pnlMode, "btnClose", "close", [this] { close(); });
    rows->addWidget(pnlMode);

    pnlFont = bar("pnlFont");
    cbFont = named(new TBxFontNamesCombo(pnlFont), "cbFont");
    cbFont->SetDevice(fdBoth);
    cbFont->setFixedWidth(180);
    cbFontSize = named(new TBxFontSizesCombo(pnlFont), "cbFontSize");
    cbFontSize->setFixedWidth(52);
    cbFont->SetFontSizesCombo(cbFontSize);
    pnlFont->addWidget(cbFont);
    pnlFont->addWidget(cbFontSize);
    cbFont->OnChange = [this] { SetProperty(psFontName, {cbFont->FontName()}); };
    cbFontSize->OnChange = [this] { SetProperty(psFontSize, {cbFontSize->FontSize(8)}); };
    connect(cbFontSize->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { SetProperty(psFontSize, {cbFontSize->FontSize(8)}); });
    pnlFont->addSeparator();
    btnBold = AddButton(pnlFont, "btnBold", "bold", [this] { SetProperty(psFontStyle); });
    btnItalic = AddButton(pnlFont, "btnItalic", "italic", [this] { SetProperty(psFontStyle); });
    btnUnderline = AddButton(pnlFont, "btnUnderline", "underline", [this] { SetProperty(psFontStyle); });
    for (QToolButton* b : {btnBold, btnItalic, btnUnderline}) {
        b->setCheckable(true);
    }
    pnlFont->addSeparator();
    m_justifyGroup = new QButtonGroup(this);
    btnLeftJustify = AddButton(pnlFont, "btnLeftJustify", "justifyLeft", nullptr);
    btnCenterJustify = AddButton(pnlFont, "btnCenterJustify", "justifyCenter", nullptr);
    btnRightJustify = AddButton(pnlFont, "btnRightJustify", "justifyRight", nullptr);
    // the tag is the alignment ordinal
    m_justifyGroup->addButton(btnLeftJustify, 0);
    m_justifyGroup->addButton(btnCenterJustify, 2);
    m_justifyGroup->addButton(btnRightJustify, 1);
    for (QToolButton* b : {btnLeftJustify, btnCenterJustify, btnRightJustify}) {
        b->setCheckable(true);
    }
    btnLeftJustify->setChecked(true);
    connect(m_justifyGroup, &QButtonGroup::idClicked, this, [this](int id) { SetProperty(psAlignment, {id}); });
    pnlFont->addSeparator();
    auto colorButton = [this](const char* name, TColorType type, TPropertySet ps, TColor start) {
        auto* b = named(new TColorButton(pnlFont), name);
        b->SetColorType(type);
        b->setFixedSize(33, 24);
        b->SetColor(start);
        b->installEventFilter(this);
        connect(b, &TBxCustomColorBtn::clicked, this, [this, b, ps] { SetProperty(ps, {b->Color()}); });
        // a colour picked from the palette applies at once
        b->OnChange = [this, b, ps] {
            if (!m_refreshing) {
                SetProperty(ps, {b->Color()});
            }
        };
        pnlFont->addWidget(b);
        return b;
    };
    btnBackColor = colorButton("btnBackColor", ctcFill, psBackColor, clWhite);
    btnFrameColor = colorButton("btnFrameColor", ctcLine, psFrameColor, clBlack);
    btnFontColor = colorButton("btnFontColor", ctcText, psFontColor, clBlack);
    rows->addWidget(pnlFont);

    auto* third = new QHBoxLayout;
    third->setSpacing(4);
    pnlFrame = bar("pnlFrame");
    btnUpLine = AddButton(pnlFrame, "btnUpLine", "frameTop", [this] { SetProperty(psFrameType); });
    btnLeftLine = AddButton(pnlFrame, "btnLeftLine", "frameLeft", [this] { SetProperty(psFrameType); });
    btnDownLine = AddButton(pnlFrame, "btnDownLine", "frameBottom", [this] { SetProperty(psFrameType); });
    btnRightLine = AddButton(pnlFrame, "btnRightLine", "frameRight", [this] { SetProperty(psFrameType); });
    for (QToolButton* b : {btnUpLine, btnLeftLine, btnDownLine, btnRightLine}) {
        b->setCheckable(true);
    }
    btnTypeLine = AddButton(pnlFrame, "btnTypeLine", "lineType", [this] {
        int width = FrameWidth;
        int style = FramePenStyle;
        if (DesignerDialogs().EditPenStyle && DesignerDialogs().EditPenStyle(width, style, this)) {
            SetProperty(psFramePen, {width, style});
        }
    });
    cbPenStyle = named(new TBxBrushPenStyleCombo(pnlFrame), "cbPenStyle");
    cbPenStyle->SetBrushPenMode(bpmPen);
    cbPenStyle->SetShowNames(false);
    cbPenStyle->setFixedWidth(60);
    cbPenStyle->OnChange = [this] { SetProperty(psPenStyle, {int(cbPenStyle->PenStyle())}); };
    pnlFrame->addWidget(cbPenStyle);
    cbBrushStyle = named(new TBxBrushPenStyleCombo(pnlFrame), "cbBrushStyle");
    cbBrushStyle->SetBrushPenMode(bpmBrush);
    cbBrushStyle->SetShowNames(true);
    cbBrushStyle->setFixedWidth(150);
    cbBrushStyle->OnChange = [this] { SetProperty(psBrushStyle, {int(cbBrushStyle->BrushStyle())}); };
    pnlFrame->addWidget(cbBrushStyle);
    third->addWidget(pnlFrame);
    pnlAlign = bar("pnlAlign");
    static const char* const alignNames[] = {
        "btnAlignLeft", "btnAlignHCenter", "btnAlignHWinCenter", "btnAlignHSpace", "btnAlignRight",
        "btnAlignTop",  "btnAlignVCenter", "btnAlignVWinCenter", "btnAlignVSpace", "btnAlignBottom"};
    static const char* const alignGlyphs[] = {"alignLeft",   "alignHCenter", "alignHWinCenter", "alignHSpace",
                                              "alignRight",  "alignTop",     "alignVCenter",    "alignVWinCenter",
                                              "alignVSpace", "alignBottom"};
    for (int tag = 0; tag < 10; ++tag) {
        AlignButtons.append(
            AddButton(pnlAlign, alignNames[tag], alignGlyphs[tag], [this, tag] { AlignElements(tag); }));
        if (tag == 4) {
            pnlAlign->addSeparator();
        }
    }
    third->addWidget(pnlAlign);
    third->addStretch();
    rows->addLayout(third);
}

void TfrmReportDesigner::BuildPalette()
{
    const QList<TBxrControlEntry>& entries = lstBxrControls();
    if (btnArrow && PaletteButtons.size() == entries.size()) {
        return;
    }
    pnlElements->clear();
    PaletteButtons.clear();
    m_paletteGroup = new QButtonGroup(this);
    btnArrow = AddButton(pnlElements, "btnArrow", "arrow", nullptr);
    btnArrow->setCheckable(true);
    btnArrow->setChecked(DesignerOptions().ActiveTool == 0);
    m_paletteGroup->addButton(btnArrow, 0);
    for (int i = 0; i < entries.size(); ++i) {
        const QByteArray name = "btn" + entries[i].ClassName.toLatin1();
        QToolButton* b = AddButton(pnlElements, name.constData(), entries[i].ClassName.toLatin1().constData(), nullptr);
        b->setCheckable(true);
        m_paletteGroup->addButton(b, i + 1);
        PaletteButtons.append(b);
    }
    connect(m_paletteGroup, &QButtonGroup::idClicked, this, &TfrmReportDesigner::ChoosePaletteTool);
}

void TfrmReportDesigner::BuildMenu()
{
    pmBxrControl = named(new QMenu(this), "pmBxrControl");
    auto item = [this](QMenu* menu, const char* name, std::function<void(TBxrControl*)> run) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, run] {
            if (m_menuSubject) {
                run(m_menuSubject);
            }
        });
        return a;
    };
    QAction* edit = item(pmBxrControl, "miEditProperties", [this](TBxrControl* c) {
        if (c->EditProperties(true)) {
            Changed();
            WMChangeSelected();
        }
    });
    pmBxrControl->setDefaultAction(edit);
    item(pmBxrControl, "miSizes", [this](TBxrControl* c) {
        QList<TBxrControl*> list = SelectedControls();
        if (!list.contains(c)) {
            list = {c};
        }
        if (DesignerDialogs().EditSizes && DesignerDialogs().EditSizes(list, this)) {
            Changed();
            WMChangeSelected();   // the status bar shows the new place and size
        }
    });
    pmBxrControl->addSeparator();
    item(pmBxrControl, "miBringToFront", [this](TBxrControl* c) {
        if (TBxrBand* b = BandOf(c)) {
            b->ChangeOrder(true);
            Changed();
        }
    })->setIcon(BxGlyph(QStringLiteral("front")));
    item(pmBxrControl, "miSendToBack", [this](TBxrControl* c) {
        if (TBxrBand* b = BandOf(c)) {
            b->ChangeOrder(false);
            Changed();
        }
    })->setIcon(BxGlyph(QStringLiteral("back")));
    pmBxrControl->addSeparator();
    item(pmBxrControl, "miCut", [this](TBxrControl*) { CutToClipboard(); })->setIcon(BxGlyph(QStringLiteral("cut")));
    item(pmBxrControl, "miCopy", [this](TBxrControl*) { CopyToClipboard(); })->setIcon(BxGlyph(QStringLiteral("copy")));
    item(pmBxrControl, "miPaste", [this](TBxrControl* c) {
        PasteFromClipboard(BandOf(c));
    })->setIcon(BxGlyph(QStringLiteral("paste")));
    item(pmBxrControl, "miDelete", [this](TBxrControl*) {
        DeleteSelected();
    })->setIcon(BxGlyph(QStringLiteral("delete")));
    pmBxrControl->addSeparator();
    item(pmBxrControl, "miSelectAll", [this](TBxrControl*) {
        SetProperty(psSelectAll, {0});
    })->setIcon(BxGlyph(QStringLiteral("selectAll")));
    item(pmBxrControl, "miUnselectAll", [this](TBxrControl*) {
        SetProperty(psSelectAll, {1});
    })->setIcon(BxGlyph(QStringLiteral("unselectAll")));
    item(pmBxrControl, "miInvertSelection", [this](TBxrControl*) {
        SetProperty(psSelectAll, {2});
    })->setIcon(BxGlyph(QStringLiteral("invert")));
    pmBxrControl->addSeparator();
    item(pmBxrControl, "miFont", [this](TBxrControl* c) {
        QFont start(c->Font()->Name());
        start.setPointSize(qMax(1, c->Font()->Size()));
        start.setBold(c->Font()->Style().testFlag(TFont::fsBold));
        start.setItalic(c->Font()->Style().testFlag(TFont::fsItalic));
        start.setUnderline(c->Font()->Style().testFlag(TFont::fsUnderline));
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, start, this);
        if (!ok) {
            return;
        }
        c->Font()->SetName(f.family());
        c->Font()->SetSize(qMax(1, f.pointSize()));
        TFont::TFontStyles st;
        if (f.bold()) st |= TFont::fsBold;
        if (f.italic()) st |= TFont::fsItalic;
        if (f.underline()) st |= TFont::fsUnderline;
        if (f.strikeOut()) st |= TFont::fsStrikeOut;
        c->Font()->SetStyle(st);
        c->Repaint();
        WMChangeSelected();
        Changed();
    })->setIcon(BxGlyph(QStringLiteral("font")));
    QMenu* frame = named(pmBxrControl->addMenu(QString()), "miFrame");
    frame->menuAction()->setObjectName(QStringLiteral("miFrameMenu"));
    static const TBxFrameType sides[] = {ftTop, ftLeft, ftBottom, ftRight};
    static const char* const sideNames[] = {"miFrameTop", "miFrameLeft", "miFrameBottom", "miFrameRight"};
    for (int i = 0; i < 4; ++i) {
        const TBxFrameType side = sides[i];
        QAction* a = item(frame, sideNames[i], [this, side](TBxrControl* c) {
            c->Frame()->SetFrameType(c->Frame()->FrameType() ^ side);
            c->Repaint();
            Changed();
        });
        a->setCheckable(true);
    }
    QAction* frameColor = frame->addAction(QString());
    frameColor->setObjectName(QStringLiteral("miFrameColor"));
    frameColor->setEnabled(false);
    pmBxrControl->addSeparator();
    QAction* stretch = item(pmBxrControl, "miStretch", [this](TBxrControl* c) {
        if (auto* b = qobject_cast<TBxrBand*>(c)) {
            b->SetStretch(!b->Stretch());
        } else if (auto* l = qobject_cast<TBxrLabel*>(c)) {
            l->SetStretch(!l->Stretch());
        }
        Changed();
    });
    stretch->setCheckable(true);
    QAction* transparent = item(pmBxrControl, "miTransparent", [this](TBxrControl* c) {
        c->SetTransparent(!c->Transparent());
        Changed();
    });
    transparent->setCheckable(true);
}

// ---- texts --------------------------------------------------------------------------------------

int TfrmReportDesigner::LanguageShift() const
{
    return m_report ? m_report->GetLanguageShift() : 0;
}

void TfrmReportDesigner::FillStringsFromRes()
{
    const int s = LanguageShift();
    setProperty("bxrLanguageShift", s);   // the dialogs opened without an element read it
    BuildPalette();
    const QList<QPair<QWidget*, int>> hints = {{btnNewReport, T::NewReport},
                                               {btnWizardReport, T::Wizard},
                                               {btnOpenReport, T::OpenReport},
                                               {btnSaveToFile, T::SaveReport},
                                               {btnSaveAs, T::SaveAs},
                                               {btnPrint, T::PrintReport},
                                               {btnPreview, T::PreviewReport},
                                               {btnUndo, T::Undo},
                                               {btnRedo, T::Redo},
                                               {btnCut, T::Cut},
                                               {btnCopy, T::Copy},
                                               {btnPaste, T::Paste},
                                               {btnClear, T::Delete},
                                               {btnFront, T::BringToFront},
                                               {btnBack, T::SendToBack},
                                               {btnGroup, T::SelectAll},
                                               {btnUnGroup, T::UnselectAll},
                                               {btnInvertGroup, T::InvertSelection},
                                               {btnLayout, T::Layout},
                                               {btnReportSet, T::ReportSet},
                                               {btnGroups, T::Groups},
                                               {btnBxrExplorer, T::Explorer},
                                               {btnClose, T::Close},
                                               {cbFont, T::Fonts},
                                               {cbFontSize, T::FontSizes},
                                               {btnBold, T::Bold},
                                               {btnItalic, T::Italic},
                                               {btnUnderline, T::Underline},
                                               {btnLeftJustify, T::LeftJustify},
                                               {btnCenterJustify, T::CenterJustify},
                                               {btnRightJustify, T::RightJustify},
                                               {btnBackColor, T::BackColor},
                                               {btnFrameColor, T::FrameColor},
                                               {btnFontColor, T::FontColor},
                                               {btnUpLine, T::FrameTop},
                                               {btnLeftLine, T::FrameLeft},
                                               {btnDownLine, T::FrameBottom},
                                               {btnRightLine, T::FrameRight},
                                               {btnTypeLine, T::LineType},
                                               {cbPenStyle, T::PenStyle},
                                               {cbBrushStyle, T::BrushStyle},
                                               {btnArrow, T::Arrow}};
    for (const auto& h : hints) {
        h.first->setToolTip(GetString(s, h.second));
    }
    for (int tag = 0; tag < AlignButtons.size(); ++tag) {
        AlignButtons[tag]->setToolTip(GetString(s, T::AlignFirst + tag));
    }
    QStringList brushNames, penNames;
    for (int i = 0; i < 8; ++i) {
        brushNames.append(GetString(s, T::BrushNames + i));
    }
    for (int i = 0; i < 6; ++i) {
        penNames.append(GetString(s, T::PenNames + i));
    }
    cbBrushStyle->SetBrushNames(brushNames);
    cbPenStyle->SetPenNames(penNames);
    // Some languages' brush names are longer than the box's usual width: room for the longest.
    int longest = 0;
    for (const QString& name : std::as_const(brushNames))
        longest = qMax(longest, cbBrushStyle->fontMetrics().horizontalAdvance(name));
    QStyleOptionComboBox box;
    box.initFrom(cbBrushStyle);
    const QSize contents(cbBrushStyle->iconSize().width() + 4 + longest, cbBrushStyle->fontMetrics().height());
    cbBrushStyle->setFixedWidth(
        qMax(150, cbBrushStyle->style()->sizeFromContents(QStyle::CT_ComboBox, &box, contents, cbBrushStyle).width()));
    const QList<TBxrControlEntry>& entries = lstBxrControls();
    for (int i = 0; i < PaletteButtons.size() && i < entries.size(); ++i) {
        const TBxrRegisterControl& info = entries[i].Info;
        PaletteButtons[i]->setToolTip(info.HintId >= 1 ? GetString(s, info.HintId) : info.Hint);
    }
    auto set = [this](const char* name, const QString& text) {
        if (auto* a = pmBxrControl->findChild<QAction*>(QLatin1String(name))) {
            a->setText(text);
        }
    };
    set("miEditProperties", GetString(s, T::EditProperties));
    set("miSizes", GetString(s, T::Sizes));
    set("miBringToFront", GetString(s, T::BringToFront));
    set("miSendToBack", GetString(s, T::SendToBack));
    set("miCut", GetString(s, T::Cut));
    set("miCopy", GetString(s, T::Copy));
    set("miPaste", GetString(s, T::Paste));
    set("miDelete", GetString(s, T::Delete));
    set("miSelectAll", GetString(s, T::SelectAll));
    set("miUnselectAll", GetString(s, T::UnselectAll));
    set("miInvertSelection", GetString(s, T::InvertSelection));
    set("miFont", GetString(s, T::Font));
    set("miFrameMenu", GetString(s, T::Frame));
    set("miFrameTop", GetString(s, T::FrameTop));
    set("miFrameLeft", GetString(s, T::FrameLeft));
    set("miFrameBottom", GetString(s, T::FrameBottom));
    set("miFrameRight", GetString(s, T::FrameRight));
    set("miFrameColor", GetString(s, T::FrameColor) + QStringLiteral("..."));
    set("miStretch", TextOr(s, T::Stretch, T::StretchOwn));
    set("miTransparent", TextOr(s, T::Transparent, T::TransparentOwn));
    if (QMenu* frame = pmBxrControl->findChild<QMenu*>(QStringLiteral("miFrame"))) {
        frame->setTitle(GetString(s, T::Frame));
    }
    const QString caption = m_report ? m_report->CaptionText() : QString();
    lblLogo1->setText(caption);
    lblLogo2->setText(caption);
    for (TBxBandSection* sec : m_sections) {
        if (sec->Splitter()) {
            sec->Splitter()->setToolTip(
                QString(GetString(s, T::ChangeHeight)).replace(QLatin1String("%s"), sec->Band()->GetBandName()));
        }
    }
    UpdateCaption();
    UpdateCommandStates();
}

void TfrmReportDesigner::UpdateCaption()
{
    const int s = LanguageShift();
    const QString name = m_fileName.isEmpty() ? GetString(s, T::Untitled) : QFileInfo(m_fileName).fileName();
    const QString caption = m_report ? m_report->CaptionText() : QString();
    setWindowTitle(caption.isEmpty() ? name + QStringLiteral("[*]") : name + QStringLiteral("[*] - ") + caption);
    setWindowModified(Modified());
}

void TfrmReportDesigner::UpdateCommandStates()
{
    const bool any = m_report && m_report->GetFirstSelected();
    btnCut->setEnabled(any);
    btnCopy->setEnabled(btnCut->isEnabled());
    btnClear->setEnabled(btnCut->isEnabled());
    btnPaste->setEnabled(!lstClipboard().isEmpty());
    btnUndo->setEnabled(m_undo->canUndo());
    btnRedo->setEnabled(m_undo->canRedo());
    const TBxDesignerDialogs& d = DesignerDialogs();
    btnWizardReport->setEnabled(bool(d.RunWizard));
    btnGroups->setEnabled(bool(d.EditGroups));
    btnBxrExplorer->setEnabled(bool(d.CreateExplorer));
    btnTypeLine->setEnabled(bool(d.EditPenStyle));
}

void TfrmReportDesigner::UpdateFlat()
{
    const bool flat = DesignerOptions().Flat;
    for (QToolButton* b : findChildren<QToolButton*>()) {
        b->setAutoRaise(flat);
    }
    for (TBxCustomColorBtn* b : findChildren<TBxCustomColorBtn*>()) {
        b->SetFlat(flat);
    }
}

// ---- the report and its surface -----------------------------------------------------------------

void TfrmReportDesigner::SetReport(TBxReport* report)
{
    if (m_report) {
        m_report->OnSelectionChanged = nullptr;
        m_report->OnElementInserted = nullptr;
    }
    DetachBands();
    m_report = report;
    if (m_report) {
        m_version = m_report->CaptionText();
        m_report->SetState(rsDesign);
        m_report->OnSelectionChanged = [this](TBxrControl*) {
            if (!m_restoring) {
                WMChangeSelected();
            }
        };
        m_report->OnElementInserted = [](TBxrControl*) {};
    }
    m_undo->clear();
    m_state = TakeSnapshot();
    m_undo->setClean();
    FillStringsFromRes();
    OpenReportData(true);
    ReCreateBands();
}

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

void TfrmReportDesigner::ReCreateBands()
{
    DetachBands();
    if (!m_report) {
        return;
    }
    // The page as the report's printer settings give it, from the printer set up for them.
    TBxrPrinter saved;
    saved.GetPrinterSettings();
    TBxrPrinter* ps = m_report->PrinterSetting();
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
    const int width = qMax(50, (pageWidth - left - right) * qMax(1, m_report->BarNumber()));
    BxRulerUp->setFixedWidth(BxRulerUp->OffsetStart() + width);
    BxRulerUp->SetMarginStart(left);
    BxRulerUp->SetMarginEnd(right);
    Q_UNUSED(pageHeight);
    auto* layout = static_cast<QVBoxLayout*>(pnlContainer->layout());
    const int shift = LanguageShift();
    for (TBxrBand* band : m_report->Bands()) {
        try {
            band->SetBounds(0, 0, width, band->Height());
            auto* section = new TBxBandSection(band, this, pnlContainer);
            section->setFixedWidth(width + 25);
            auto* splitter = new TBxBandSplitter(section, pnlContainer);
            splitter->setFixedWidth(width + 25);
            splitter->setToolTip(
                QString(GetString(shift, T::ChangeHeight)).replace(QLatin1String("%s"), band->GetBandName()));
            section->SetSplitter(splitter);
            layout->addWidget(section);
            layout->addWidget(splitter);
            section->show();
            splitter->show();
            m_sections.append(section);
        } catch (const std::exception&) {
            QMessageBox::critical(this, GetString(shift, T::Error), GetString(shift, T::NoMemoryForBand));
        }
    }
    for (TBxBandSection* s : m_sections) {
        s->View()->setCursor(DesignerOptions().ActiveTool > 0 ? Qt::CrossCursor : Qt::ArrowCursor);
    }
    pnlContainer->layout()->activate();
    pnlContainer->adjustSize();
    pnlPage->layout()->activate();
    pnlPage->adjustSize();
    WMChangeSelected();
    RefreshExplorer();
}

TBxBandSection* TfrmReportDesigner::SectionOf(const TBxrBand* band) const
{
    for (TBxBandSection* s : m_sections) {
        if (s->Band() == band) {
            return s;
        }
    }
    return nullptr;
}

TBxrBand* TfrmReportDesigner::BandOf(TBxrControl* c)
{
    if (auto* b = qobject_cast<TBxrBand*>(c)) {
        return b;
    }
    return c ? c->Band() : nullptr;
}

int TfrmReportDesigner::ElementCode(const TBxrControl* element)
{
    TBxrBand* band = element->Band();
    if (!band || !band->Report()) {
        return -1;
    }
    return int(band->Report()->Bands().indexOf(band)) * 1000 + band->GetElement(element);
}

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

void TfrmReportDesigner::SetMeasure(TBxMeasure m)
{
    BxRulerUp->SetMeasure(m);
    for (TBxBandSection* s : m_sections) {
        s->Ruler()->SetMeasure(m);
    }
}

// ---- undo ---------------------------------------------------------------------------------------

TfrmReportDesigner::TSnapshot TfrmReportDesigner::TakeSnapshot() const
{
    TSnapshot s;
    if (!m_report) {
        return s;
    }
    QBuffer buf(&s.Bytes);
    buf.open(QIODevice::WriteOnly);
    WriteReportFile(buf, QByteArrayLiteral("Bxr Report File"), m_report);
    for (TBxrControl* c : SelectedControls()) {
        s.Selected.append(ElementCode(c));
    }
    for (TDataSet* ds : m_report->StoredDataSets()) {
        if (auto* stored = qobject_cast<TStoredDataSet*>(ds)) {
            s.Bases.insert(ds->Name(), stored->BaseDirectory());
        }
    }
    return s;
}

QString TfrmReportDesigner::ReportFolder() const
{
    return m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).absolutePath();
}

void TfrmReportDesigner::OpenReportData(bool tell)
{
    if (!m_report) {
        return;
    }
    m_report->FillDSList();
    QStringList failed;
    for (TDataSet* ds : m_report->DataSources()) {
        if (ds->Active()) {
            continue;
        }
        try {
            ds->Open();
        } catch (const std::exception& e) {
            failed << QStringLiteral("%1: %2").arg(ds->Name(), QString::fromUtf8(e.what()));
        }
    }
    if (tell && !failed.isEmpty()) {
        ShowError(GetString(LanguageShift(), T::DataNotOpened) + QStringLiteral("\n\n") + failed.join(QLatin1Char('\n')));
    }
}

void TfrmReportDesigner::RestoreSnapshot(const TSnapshot& s)
{
    if (!m_report || s.Bytes.isEmpty()) {
        return;
    }
    m_restoring = true;
    DetachBands();
    TDataSet* data = m_report->DataSet();
    const QString name = m_report->Name();
    // A stream leaves out what is at its default: put the defaults back first, so that an undo
    // to a default value really restores it.
    try {
        TComponent scratch;
        auto* fresh = new TBxReport(&scratch);
        m_report->TPersistent::Assign(fresh);
    } catch (const std::exception&) {}
    m_report->SetName(name);
    QBuffer buf;
    buf.setData(s.Bytes);
    buf.open(QIODevice::ReadOnly);
    try {
        ReadReportFile(buf, m_report);
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
    if (!m_report->DataSet() && data) {
        m_report->SetDataSet(data);
    }
    // The data sets read back mean the files they meant when recorded, kept relative to the
    // report's folder of now (a Save As may have moved it since).
    const QString folder = ReportFolder();
    for (TDataSet* ds : m_report->StoredDataSets()) {
        if (auto* stored = qobject_cast<TStoredDataSet*>(ds)) {
            stored->SetBaseDirectory(s.Bases.value(ds->Name(), folder));
            if (!folder.isEmpty()) {
                stored->RebaseFiles(folder);
            }
        }
    }
    m_report->SetState(rsDesign);
    for (int code : s.Selected) {
        if (TBxrBand* b = m_report->GetBand(code / 1000)) {
            if (code % 1000 < b->Elements().size()) {
                b->Elements()[code % 1000]->SetSelected(true);
            }
        }
    }
    m_restoring = false;
    m_state = TakeSnapshot();
    OpenReportData(false);
    ReCreateBands();
}

void TfrmReportDesigner::Changed(const QString& what)
{
    if (!m_report || m_restoring) {
        return;
    }
    TSnapshot now = TakeSnapshot();
    if (now.Bytes == m_state.Bytes) {
        m_state.Selected = now.Selected;
        return;
    }
    TSnapshot before = m_state;
    m_state = now;
    m_undo->push(new TBxDesignCommand(this, std::move(before), std::move(now), what));
    UpdateCaption();
    RefreshExplorer();
}

bool TfrmReportDesigner::Modified() const
{
    return !m_undo->isClean();
}

// ---- selection and tool bars ----------------------------------------------------------------------

void TfrmReportDesigner::WMChangeSelected()
{
    if (!m_report) {
        return;
    }
    m_refreshing = true;
    TBxrControl* c = m_report->GetFirstSelected();
    if (c) {
        cbFont->SetFontName(c->Font()->Name());
        cbFontSize->setEditText(QString::number(c->Font()->Size()));
        btnBold->setChecked(c->Font()->Style().testFlag(TFont::fsBold));
        btnItalic->setChecked(c->Font()->Style().testFlag(TFont::fsItalic));
        btnUnderline->setChecked(c->Font()->Style().testFlag(TFont::fsUnderline));
        switch (c->Alignment()) {
        case taLeftJustify: btnLeftJustify->setChecked(true); break;
        case taRightJustify: btnRightJustify->setChecked(true); break;
        case taCenter: btnCenterJustify->setChecked(true); break;
        }
        TBxrFrame* f = c->Frame();
        btnUpLine->setChecked(f->TopSide());
        btnLeftLine->setChecked(f->LeftSide());
        btnDownLine->setChecked(f->BottomSide());
        btnRightLine->setChecked(f->RightSide());
        btnBackColor->SetColor(c->BackColor());
        btnFrameColor->SetColor(f->Color());
        btnFontColor->SetColor(c->Font()->Color());
        FrameWidth = f->Width();
        FramePenStyle = int(f->Style());
        cbPenStyle->SetPenStyle(f->Style());
        cbBrushStyle->SetBrushStyle(c->BrushStyle());
        pnlControl->setText(QString::asprintf("(L:%d,T:%d),(W:%d,H:%d)", c->Left(), c->Top(), c->Width(), c->Height()));
    } else {
        pnlControl->clear();
    }
    m_refreshing = false;
    UpdateCommandStates();
}

void TfrmReportDesigner::WMInsertedControl()
{
    btnArrow->setChecked(true);
    ChoosePaletteTool(0);
}

void TfrmReportDesigner::ChoosePaletteTool(int Tag)
{
    DesignerOptions().ActiveTool = Tag;
    if (QAbstractButton* b = m_paletteGroup->button(Tag)) {
        b->setChecked(true);
    }
    for (TBxBandSection* s : m_sections) {
        s->View()->setCursor(Tag > 0 ? Qt::CrossCursor : Qt::ArrowCursor);
    }
}

void TfrmReportDesigner::ApplyToControl(TBxrControl* c, TPropertySet ps, const QList<QVariant>& v)
{
    if (!c->Selected()) {
        return;
    }
    TBxrFrame* f = c->Frame();
    switch (ps) {
    case psFrameType: {
        TBxFrameTypes sides;
        if (btnUpLine->isChecked()) sides |= ftTop;
        if (btnDownLine->isChecked()) sides |= ftBottom;
        if (btnLeftLine->isChecked()) sides |= ftLeft;
        if (btnRightLine->isChecked()) sides |= ftRight;
        f->SetFrameType(sides);
        break;
    }
    case psFramePen:
        f->SetWidth(v.value(0).toInt());
        f->SetStyle(TPenStyle(v.value(1).toInt()));
        FrameWidth = f->Width();
        FramePenStyle = int(f->Style());
        break;
    case psFrameColor: f->SetColor(v.value(0).toInt()); break;
    case psPenStyle: f->SetStyle(TPenStyle(v.value(0).toInt())); break;
    case psBrushStyle: c->SetBrushStyle(TBrushStyle(v.value(0).toInt())); break;
    case psBackColor: c->SetBackColor(v.value(0).toInt()); break;
    case psFontColor: c->Font()->SetColor(v.value(0).toInt()); break;
    case psFontName: c->Font()->SetName(v.value(0).toString()); break;
    case psFontSize: c->Font()->SetSize(v.value(0).toInt()); break;
    case psFontStyle: {
        TFont::TFontStyles st = c->Font()->Style() & TFont::fsStrikeOut;
        if (btnBold->isChecked()) st |= TFont::fsBold;
        if (btnItalic->isChecked()) st |= TFont::fsItalic;
        if (btnUnderline->isChecked()) st |= TFont::fsUnderline;
        c->Font()->SetStyle(st);
        break;
    }
    case psAlignment: c->SetAlignment(TAlignment(v.value(0).toInt())); break;
    case psBringToFront:
    case psSendToBack:
    case psSelectAll: break;
    }
    c->Repaint();
}

void TfrmReportDesigner::SetProperty(TPropertySet PropertySet, const QList<QVariant>& Values)
{
    if (!m_report) {
        return;
    }
    if (PropertySet == psSelectAll) {
        m_report->SelectElements(Values.value(0).toInt());
        WMChangeSelected();
        return;
    }
    for (TBxrBand* band : m_report->Bands()) {
        ApplyToControl(band, PropertySet, Values);
        if (PropertySet == psBringToFront) {
            band->ChangeOrder(true);
        } else if (PropertySet == psSendToBack) {
            band->ChangeOrder(false);
        } else {
            const QList<TBxrControl*>& list = band->Elements();
            for (int i = int(list.size()) - 1; i >= 0; --i) {
                ApplyToControl(list[i], PropertySet, Values);
            }
        }
    }
    Changed();
    WMChangeSelected();
}

void TfrmReportDesigner::AlignElements(int Tag)
{
    if (!m_report) {
        return;
    }
    const QList<TBxrControl*> sel = SelectedControls();
    const int n = int(sel.size());
    if (n == 0) {
        return;
    }
    int minL = 2147483647, maxL = -2147483647, maxR = -2147483647;
    int minT = 2147483647, maxT = -2147483647, maxB = -2147483647;
    for (TBxrControl* c : sel) {
        minL = qMin(minL, c->Left());
        maxL = qMax(maxL, c->Left());
        maxR = qMax(maxR, c->Left() + c->Width());
        minT = qMin(minT, c->Top());
        maxT = qMax(maxT, c->Top());
        maxB = qMax(maxB, c->Top() + c->Height());
    }
    const int hstep = (maxL - minL) / n;
    const int vstep = (maxT - minT) / n;
    int px = minL;
    int py = minT;
    int k = 0;
    for (TBxrControl* c : sel) {
        ++k;
        TBxrBand* band = c->Band();
        const int cw = band ? band->Width() : 0;
        const int ch = band ? band->Height() : 0;
        switch (Tag) {
        case 0: c->SetLeft(minL); break;
        case 1: c->SetLeft((minL + maxR - c->Width()) / 2); break;
        case 2: c->SetLeft((cw - c->Width()) / 2); break;
        case 3:
            if (k > 1 && k < n) {
                c->SetLeft(px + hstep);
                px = c->Left();
            }
            break;
        case 4: c->SetLeft(maxR - c->Width()); break;
        case 5: c->SetTop(minT); break;
        case 6: c->SetTop((minT + maxB - c->Height()) / 2); break;
        case 7: c->SetTop((ch - c->Height()) / 2); break;
        case 8:
            if (k > 1 && k < n) {
                c->SetTop(py + vstep);
                py = c->Top();
            }
            break;
        case 9: c->SetTop(maxB - c->Height()); break;
        default: break;
        }
    }
    Changed();
    WMChangeSelected();
}

// ---- clipboard ----------------------------------------------------------------------------------

void TfrmReportDesigner::CopyToClipboard()
{
    lstClipboard().clear();
    for (TBxrControl* c : SelectedControls()) {
        QByteArray bytes;
        TWriter w(bytes);
        w.WriteRootComponent(c);
        lstClipboard().append(bytes);
    }
    UpdateCommandStates();
}

void TfrmReportDesigner::CutToClipboard()
{
    CopyToClipboard();
    DeleteSelected();
}

void TfrmReportDesigner::PasteFromClipboard(TBxrBand* Band)
{
    if (!m_report || lstClipboard().isEmpty()) {
        return;
    }
    if (!Band) {
        // the toolbar pastes into the band of the first selected element, or the selected band
        TBxrControl* first = m_report->GetFirstSelected();
        Band = first ? first->Band() : nullptr;
        for (TBxrBand* b : m_report->Bands()) {
            if (!Band && b->Selected()) {
                Band = b;
            }
        }
        if (!Band) {
            Band = m_report->GetBand(m_report->GetIndexBand(btDetail));
        }
        if (!Band) {
            Band = m_report->GetBand(0);
        }
        if (!Band) {
            return;
        }
    }
    m_report->SelectElements(1);
    for (const QByteArray& bytes : lstClipboard()) {
        try {
            TReader r(bytes);
            auto* c = qobject_cast<TBxrControl*>(r.ReadRootComponent(nullptr, Band));
            if (!c) {
                continue;
            }
            c->SetReport(m_report);
            Band->AttachElement(c);
            c->SetSelected(true);
        } catch (const std::exception& e) {
            ShowError(QString::fromStdString(e.what()));
        }
    }
    ReCreateBands();
    WMInsertedControl();
    Changed();
}

void TfrmReportDesigner::DeleteSelected()
{
    if (!m_report) {
        return;
    }
    bool any = false;
    for (TBxrBand* band : m_report->Bands()) {
        for (int i = int(band->Elements().size()) - 1; i >= 0; --i) {
            TBxrControl* c = band->Elements()[i];
            if (c->Selected()) {
                c->OnRepaint = nullptr;
                delete c;   // leaves the band's list by itself
                any = true;
            }
        }
    }
    if (any) {
        ReCreateBands();
        Changed();
    }
}

void TfrmReportDesigner::MoveControl(int sourceCode, int targetCode)
{
    if (!m_report) {
        return;
    }
    TBxrBand* from = m_report->GetBand(sourceCode / 1000);
    TBxrBand* to = m_report->GetBand(targetCode / 1000);
    if (!from || !to || sourceCode % 1000 >= from->Elements().size()) {
        return;
    }
    TBxrControl* c = from->Elements()[sourceCode % 1000];
    DetachBands();
    if (from != to) {
        from->RemoveElement(c);
        to->InsertComponent(c);
        c->SetReport(m_report);
    }
    to->InsertElement(targetCode % 1000, c);
    ReCreateBands();
    Changed();
}

void TfrmReportDesigner::ExplorerShown(bool shown)
{
    btnBxrExplorer->setChecked(shown);
}

// ---- keys and mouse -----------------------------------------------------------------------------

bool TfrmReportDesigner::HandleKey(int key, Qt::KeyboardModifiers mods)
{
    if (!m_report) {
        return false;
    }
    if (key == Qt::Key_Delete) {
        DeleteSelected();
        return true;
    }
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
        return false;
    }
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    if (shift && ctrl) {
        return true;
    }
    for (TBxrBand* band : m_report->Bands()) {
        const QList<TBxrControl*>& list = band->Elements();
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            TBxrControl* c = list[i];
            if (!c->Selected()) {
                continue;
            }
            if (!shift) {
                if (key == Qt::Key_Left && c->Width() > 1) c->SetWidth(c->Width() - 1);
                if (key == Qt::Key_Up && c->Height() > 1) c->SetHeight(c->Height() - 1);
                if (key == Qt::Key_Right) c->SetWidth(c->Width() + 1);
                if (key == Qt::Key_Down) c->SetHeight(c->Height() + 1);
            } else {
                if (key == Qt::Key_Left) c->SetLeft(c->Left() - 1);
                if (key == Qt::Key_Up) c->SetTop(c->Top() - 1);
                if (key == Qt::Key_Right) c->SetLeft(c->Left() + 1);
                if (key == Qt::Key_Down) c->SetTop(c->Top() + 1);
            }
        }
    }
    Changed();
    WMChangeSelected();
    return true;
}

void TfrmReportDesigner::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(event->key(), event->modifiers())) {
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        return;   // closing goes through the close button, which asks about unsaved edits
    }
    QDialog::keyPressEvent(event);
}

void TfrmReportDesigner::SurfaceMouseMoved(QWidget* sender, const QPoint& pos)
{
    BxRulerUp->SetPosition(BxRulerUp->OffsetStart() + pos.x());
    for (TBxBandSection* s : m_sections) {
        if (s->View() == sender) {
            s->Ruler()->SetPosition(pos.y());
        } else {
            s->Ruler()->SetPosition(-1);
        }
    }
    pnlMousePos->setText(QString::asprintf("X:%d,Y:%d", pos.x(), pos.y()));
}

void TfrmReportDesigner::ShowControlMenu(TBxrControl* subject, const QPoint& globalPos)
{
    m_menuSubject = subject;
    const bool isBand = qobject_cast<TBxrBand*>(subject) != nullptr;
    auto find = [this](const char* name) { return pmBxrControl->findChild<QAction*>(QLatin1String(name)); };
    find("miEditProperties")->setEnabled(!isBand);
    find("miSizes")->setEnabled(!isBand && bool(DesignerDialogs().EditSizes));
    find("miPaste")->setEnabled(!lstClipboard().isEmpty());
    TBxrFrame* f = subject->Frame();
    find("miFrameTop")->setChecked(f->TopSide());
    find("miFrameLeft")->setChecked(f->LeftSide());
    find("miFrameBottom")->setChecked(f->BottomSide());
    find("miFrameRight")->setChecked(f->RightSide());
    QAction* stretch = find("miStretch");
    if (auto* b = qobject_cast<TBxrBand*>(subject)) {
        stretch->setEnabled(true);
        stretch->setChecked(b->Stretch());
    } else if (auto* l = qobject_cast<TBxrLabel*>(subject)) {
        stretch->setEnabled(true);
        stretch->setChecked(l->Stretch());
    } else {
        stretch->setEnabled(false);
        stretch->setChecked(false);
    }
    find("miTransparent")->setChecked(subject->Transparent());
    pmBxrControl->popup(globalPos);
}

bool TfrmReportDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            lblHint->setText(w->toolTip());
        }
    } else if (event->type() == QEvent::Leave) {
        lblHint->clear();
    }
    return QDialog::eventFilter(watched, event);
}

// ---- dialogs ------------------------------------------------------------------------------------

void TfrmReportDesigner::RunLayoutDialog()
{
    TfrmLayout dlg(LanguageShift(), this);
    dlg.Fill(DesignerOptions(), Measure());
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    TBxMeasure m = Measure();
    dlg.Apply(DesignerOptions(), m);
    UpdateFlat();
    SetMeasure(m);
    for (TBxBandSection* s : m_sections) {
        s->View()->update();
    }
}

void TfrmReportDesigner::RunReportSetDialog()
{
    if (!m_report) {
        return;
    }
    TfrmReportSet dlg(m_report, this);
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    bool structural = false;
    DetachBands();   // bands may go away in Apply
    try {
        structural = dlg.Apply();
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
    Q_UNUSED(structural);
    ReCreateBands();
    Changed();
    FillStringsFromRes();
}

void TfrmReportDesigner::RunWizard()
{
    if (!m_report || !DesignerDialogs().RunWizard || !ConfirmDiscard()) {
        return;
    }
    DetachBands();
    const bool made = DesignerDialogs().RunWizard(m_report, this);
    ReCreateBands();
    if (made) {
        Changed();
    }
}

void TfrmReportDesigner::RunGroups()
{
    if (!m_report || !DesignerDialogs().EditGroups) {
        return;
    }
    DetachBands();
    const bool changed = DesignerDialogs().EditGroups(m_report, this);
    ReCreateBands();
    if (changed) {
        Changed();
    }
}

void TfrmReportDesigner::ToggleExplorer()
{
    if (!m_report || !DesignerDialogs().CreateExplorer) {
        btnBxrExplorer->setChecked(false);
        return;
    }
    if (!m_explorer) {
        m_explorer = DesignerDialogs().CreateExplorer(m_report, this, this);
    }
    if (!m_explorer) {
        btnBxrExplorer->setChecked(false);
        return;
    }
    m_explorer->setVisible(btnBxrExplorer->isChecked());
}

void TfrmReportDesigner::RefreshExplorer()
{
    if (m_explorer && DesignerDialogs().RefreshExplorer) {
        DesignerDialogs().RefreshExplorer(m_explorer);
    }
}

void TfrmReportDesigner::ShowError(const QString& message)
{
    if (MessageHook) {
        MessageHook(this, message);
        return;
    }
    QMessageBox::critical(this, GetString(LanguageShift(), T::Error), message);
}

// ---- files --------------------------------------------------------------------------------------

void TfrmReportDesigner::SetFileName(const QString& v)
{
    m_fileName = v;
    UpdateCaption();
}

bool TfrmReportDesigner::ConfirmDiscard()
{
    if (!Modified()) {
        return true;
    }
    const int s = LanguageShift();
    const QString name = m_fileName.isEmpty() ? GetString(s, T::Untitled) : QFileInfo(m_fileName).fileName();
    const QString text = QString(GetString(s, T::Modified)).replace(QLatin1String("%s"), name);
    TSaveAnswer answer = saCancel;
    if (AskSaveHook) {
        answer = AskSaveHook(this, text);
    } else {
        const auto b =
            QMessageBox::question(this, windowTitle(), text,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        answer = b == QMessageBox::Save ? saSave : b == QMessageBox::Discard ? saDiscard : saCancel;
    }
    switch (answer) {
    case saSave: return SaveReport();
    case saDiscard: return true;
    case saCancel: break;
    }
    return false;
}

bool TfrmReportDesigner::NewReport()
{
    if (!m_report || !ConfirmDiscard()) {
        return false;
    }
    DetachBands();
    m_report->NewReport();
    m_report->SetState(rsDesign);
    m_fileName.clear();
    m_undo->clear();
    m_state = TakeSnapshot();
    m_undo->setClean();
    OpenReportData(false);
    ReCreateBands();
    UpdateCaption();
    return true;
}

bool TfrmReportDesigner::OpenReport()
{
    if (!m_report || !ConfirmDiscard()) {
        return false;
    }
    const int s = LanguageShift();
    QString name;
    if (FileNameHook) {
        name = FileNameHook(this, GetString(s, T::OpenTitle), false);
    } else {
        name = QFileDialog::getOpenFileName(this, GetString(s, T::OpenTitle),
                                            m_fileName.isEmpty() ? QStringLiteral("Report.bxr") : m_fileName,
                                            dialogFilter(GetString(s, T::ReportFilter)));
    }
    if (name.isEmpty()) {
        return false;
    }
    return OpenReportFile(name);
}

bool TfrmReportDesigner::OpenReportFile(const QString& fileName)
{
    if (!m_report) {
        return false;
    }
    const TSnapshot before = TakeSnapshot();
    DetachBands();
    try {
        m_report->LoadReport(fileName);
    } catch (const std::exception& e) {
        // a failed load leaves the report as it was
        RestoreSnapshot(before);
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
    m_report->SetState(rsDesign);
    m_fileName = fileName;
    m_undo->clear();
    m_state = TakeSnapshot();
    m_undo->setClean();
    ReCreateBands();
    FillStringsFromRes();
    OpenReportData(true);
    return true;
}

bool TfrmReportDesigner::SaveReport()
{
    if (m_fileName.isEmpty()) {
        return SaveReportAs();
    }
    return SaveReportTo(m_fileName);
}

bool TfrmReportDesigner::SaveReportAs()
{
    const int s = LanguageShift();
    QString name;
    if (FileNameHook) {
        name = FileNameHook(this, GetString(s, T::SaveTitle), true);
    } else {
        QFileDialog dlg(
            this, GetString(s, T::SaveTitle), m_fileName.isEmpty() ? QStringLiteral("Report.bxr") : m_fileName,
            dialogFilter(GetString(s, T::ReportFilter) + QLatin1Char('|') + TextOr(s, T::AllFiles, T::AllFilesOwn)));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("bxr"));
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            name = dlg.selectedFiles().first();
        }
    }
    if (name.isEmpty()) {
        return false;
    }
    return SaveReportTo(name);
}

bool TfrmReportDesigner::SaveReportTo(const QString& fileName)
{
    if (!m_report) {
        return false;
    }
    try {
        m_report->SaveReport(fileName);
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
    m_fileName = fileName;
    // Saving rebased the data sets' file names on the file's folder: the same report, not an edit.
    m_state = TakeSnapshot();
    m_undo->setClean();
    UpdateCaption();
    return true;
}

void TfrmReportDesigner::PreviewReport()
{
    RunReport([this] { m_report->Preview(); });
}

void TfrmReportDesigner::PrintReport()
{
    RunReport([this] { m_report->Print(); });
}

void TfrmReportDesigner::RunReport(const std::function<void()>& run)
{
    if (!m_report) {
        return;
    }
    OpenReportData(false);
    // A report that names no data set runs over the first one it has, as `bxr render` runs it
    // over the first it is given (else its first stored one); the report itself keeps none.
    TDataSet* const chosen = m_report->DataSet();
    if (!chosen) {
        const TDataSetList& sets = m_report->DataSources();
        if (sets.isEmpty()) {
            ShowError(GetString(LanguageShift(), T::NoDataSet));
            return;
        }
        m_report->SetDataSet(sets.first());
    }
    try {
        run();
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
    if (!chosen) {
        m_report->SetDataSet(nullptr);
    }
    m_report->SetState(rsDesign);
    ReCreateBands();
}

// ---- window events ------------------------------------------------------------------------------

void TfrmReportDesigner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

void TfrmReportDesigner::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FillStringsFromRes();
        if (m_report) {
            m_report->SetState(rsDesign);
        }
    }
    QDialog::changeEvent(event);
}

void TfrmReportDesigner::closeEvent(QCloseEvent* event)
{
    if (!ConfirmDiscard()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---- opening from the report --------------------------------------------------------------------

void InstallDesignerWindow()
{
    TBxReport::DesignerWindowProc = [](TBxReport* report) {
        QWidget* parent = QApplication::activeWindow();
        TfrmReportDesigner w(parent);
        w.SetReport(report);
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
        w.exec();
        w.SetReport(nullptr);
    };
}

namespace {

// The window is installed when the library loads; nothing is created until a report asks.
const bool designerInstalled = [] {
    InstallDesignerWindow();
    return true;
}();

}   // namespace

}   // namespace Bxr
