// The designer window's commands and menus: the tool bars, the element palette and the element
// menu, each entry bound to its command.
#include "designer/DesignerWindow.h"

#include "controls/ColorPickers.h"
#include "controls/StyleCombos.h"
#include "designer/DesignerOptions.h"
#include "designer/DesignerTexts.h"
#include "designer/FormParts.h"
#include "designer/Glyphs.h"
#include "report/Registry.h"
#include "report/Report.h"

#include <QButtonGroup>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace Bxr {

// Creates the tool bars, the element palette and the element menu, and ties their entries to the
// window's commands. Tool buttons are made by AddButton, which sets their look, lets the window
// filter their events and connects the click; a button given no function belongs to a button
// group, whose signal carries the command instead. Menu entries act on m_menuSubject, which
// ShowControlMenu sets before it adjusts the entries and opens the menu. Handlers that edit the
// report directly finish with Changed, so the edit can be undone.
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

// Fills pnlToolbar with three rows: pnlMode, pnlFont, and pnlFrame beside pnlAlign. pnlToolbar
// must exist and the options must be loaded before, since AddButton reads Flat for each button's
// look. Buttons get object names here but no texts.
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
    // A tool bar click names no band, so null leaves the choice to PasteFromClipboard; the menu
    // entry passes the band that was clicked.
    btnPaste = AddButton(pnlMode, "btnPaste", "paste", [this] { PasteFromClipboard(nullptr); });
    btnClear = AddButton(pnlMode, "btnClear", "delete", [this] { DeleteSelected(); });
    pnlMode->addSeparator();
    btnFront = AddButton(pnlMode, "btnFront", "front", [this] { SetProperty(psBringToFront); });
    btnBack = AddButton(pnlMode, "btnBack", "back", [this] { SetProperty(psSendToBack); });
    // The value picks the action: 0 selects all, 1 unselects all, 2 inverts. The menu entries use
    // the same numbers.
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
    // The three style buttons send the same command without a value, so the call does not tell
    // which one was clicked; the wanted styles are in the buttons' checked states. The four frame
    // side buttons below work the same way.
    btnBold = AddButton(pnlFont, "btnBold", "bold", [this] { SetProperty(psFontStyle); });
    btnItalic = AddButton(pnlFont, "btnItalic", "italic", [this] { SetProperty(psFontStyle); });
    btnUnderline = AddButton(pnlFont, "btnUnderline", "underline", [this] { SetProperty(psFontStyle); });
    for (QToolButton* b : {btnBold, btnItalic, btnUnderline}) {
        b->setCheckable(true);
    }
    pnlFont->addSeparator();
    // A button group is exclusive by default, so checking one alignment releases the other two.
    m_justifyGroup = new QButtonGroup(this);
    btnLeftJustify = AddButton(pnlFont, "btnLeftJustify", "justifyLeft", nullptr);
    btnCenterJustify = AddButton(pnlFont, "btnCenterJustify", "justifyCenter", nullptr);
    btnRightJustify = AddButton(pnlFont, "btnRightJustify", "justifyRight", nullptr);
    // the tag is the alignment ordinal
    m_justifyGroup->addButton(btnLeftJustify, 0);
    // The ids do not follow the order on the bar: the middle button sends 2 and the right one 1.
    m_justifyGroup->addButton(btnCenterJustify, 2);
    m_justifyGroup->addButton(btnRightJustify, 1);
    for (QToolButton* b : {btnLeftJustify, btnCenterJustify, btnRightJustify}) {
        b->setCheckable(true);
    }
    btnLeftJustify->setChecked(true);
    // idClicked comes from a user's click and not from setChecked, so showing the alignment of a
    // selected element on these buttons does not write it back.
    connect(m_justifyGroup, &QButtonGroup::idClicked, this, [this](int id) { SetProperty(psAlignment, {id}); });
    pnlFont->addSeparator();
    // Makes a colour button with two ways to apply: a click sends the colour the button already
    // shows, and a newly picked colour goes through OnChange. The handlers capture b and ps by
    // value because they outlive this call.
    auto colorButton = [this](const char* name, TColorType type, TPropertySet ps, TColor start) {
        auto* b = named(new TColorButton(pnlFont), name);
        b->SetColorType(type);
        b->setFixedSize(33, 24);
        b->SetColor(start);
        b->installEventFilter(this);
        connect(b, &TBxCustomColorBtn::clicked, this, [this, b, ps] { SetProperty(ps, {b->Color()}); });
        // a colour picked from the palette applies at once
        b->OnChange = [this, b, ps] {
            // A colour set while m_refreshing is on comes from the window showing the selection,
            // not from the user, and must not become an edit.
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
    // Works on copies, so a dialog that returns false leaves FrameWidth and FramePenStyle as they
    // were. The dialog is an optional hook; while none is set, the click does nothing.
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
    // The values travel as QVariant, so the enum is passed as a plain int.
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
    // The position in this list is the tag given to AlignElements, and alignGlyphs must keep the
    // same order. Entry 6, for example, is btnAlignVCenter with the glyph alignVCenter, and calls
    // AlignElements(6).
    static const char* const alignNames[] = {
        "btnAlignLeft", "btnAlignHCenter", "btnAlignHWinCenter", "btnAlignHSpace", "btnAlignRight",
        "btnAlignTop",  "btnAlignVCenter", "btnAlignVWinCenter", "btnAlignVSpace", "btnAlignBottom"};
    static const char* const alignGlyphs[] = {"alignLeft",   "alignHCenter", "alignHWinCenter", "alignHSpace",
                                              "alignRight",  "alignTop",     "alignVCenter",    "alignVWinCenter",
                                              "alignVSpace", "alignBottom"};
    for (int tag = 0; tag < 10; ++tag) {
        AlignButtons.append(
            AddButton(pnlAlign, alignNames[tag], alignGlyphs[tag], [this, tag] { AlignElements(tag); }));
        // Tags 0 to 4 align horizontally and 5 to 9 vertically; the separator goes between them.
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
    // Lets the method be called again at little cost: the palette is made anew only when the
    // number of registered classes differs from the number of buttons. Only the counts are
    // compared.
    if (btnArrow && PaletteButtons.size() == entries.size()) {
        return;
    }
    pnlElements->clear();
    PaletteButtons.clear();
    m_paletteGroup = new QButtonGroup(this);
    btnArrow = AddButton(pnlElements, "btnArrow", "arrow", nullptr);
    btnArrow->setCheckable(true);
    // A tool already active in the options keeps the arrow unchecked when the palette is made.
    btnArrow->setChecked(DesignerOptions().ActiveTool == 0);
    m_paletteGroup->addButton(btnArrow, 0);
    for (int i = 0; i < entries.size(); ++i) {
        const QByteArray name = "btn" + entries[i].ClassName.toLatin1();
        QToolButton* b = AddButton(pnlElements, name.constData(), entries[i].ClassName.toLatin1().constData(), nullptr);
        b->setCheckable(true);
        // Id 0 is the arrow, so the first registered class gets 1. ChoosePaletteTool receives this
        // id, one more than the index in lstBxrControls().
        m_paletteGroup->addButton(b, i + 1);
        PaletteButtons.append(b);
    }
    connect(m_paletteGroup, &QButtonGroup::idClicked, this, &TfrmReportDesigner::ChoosePaletteTool);
}

// Builds the menu's entries once, without texts; ShowControlMenu adjusts them at each opening. It
// finds them by the object names given here, so a name changed in one place must be changed in the
// other.
void TfrmReportDesigner::BuildMenu()
{
    pmBxrControl = named(new QMenu(this), "pmBxrControl");
    // Wraps a command so that it gets the control the menu was opened on. The subject is read when
    // the entry is triggered, not when it is built, and without one nothing runs.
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
        // Only a true result is recorded, so a dialog that changed nothing leaves no undo step.
        if (c->EditProperties(true)) {
            Changed();
            WMChangeSelected();
        }
    });
    pmBxrControl->setDefaultAction(edit);
    item(pmBxrControl, "miSizes", [this](TBxrControl* c) {
        // With A and B selected, the entry resizes both when the menu was opened on A, but only C
        // when it was opened on an unselected C.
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
        // Works on the band of the clicked control, while the tool bar's buttons go through
        // SetProperty.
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
        // QFont accepts only point sizes above zero.
        start.setPointSize(qMax(1, c->Font()->Size()));
        start.setBold(c->Font()->Style().testFlag(TFont::fsBold));
        start.setItalic(c->Font()->Style().testFlag(TFont::fsItalic));
        start.setUnderline(c->Font()->Style().testFlag(TFont::fsUnderline));
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, start, this);
        // Leaving here on cancel keeps the font untouched and records nothing.
        if (!ok) {
            return;
        }
        c->Font()->SetName(f.family());
        // pointSize is -1 for a font whose size is given in pixels; the lower limit keeps that out
        // of the report.
        c->Font()->SetSize(qMax(1, f.pointSize()));
        // Built from an empty set, so a style switched off in the dialog is really removed from
        // the element.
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
    // A submenu and the action that opens it are separate objects, each with its own name.
    frame->menuAction()->setObjectName(QStringLiteral("miFrameMenu"));
    // sides and sideNames are read with the same index and must stay in step.
    static const TBxFrameType sides[] = {ftTop, ftLeft, ftBottom, ftRight};
    static const char* const sideNames[] = {"miFrameTop", "miFrameLeft", "miFrameBottom", "miFrameRight"};
    for (int i = 0; i < 4; ++i) {
        const TBxFrameType side = sides[i];
        QAction* a = item(frame, sideNames[i], [this, side](TBxrControl* c) {
            // The exclusive or flips this one side and keeps the others: with top and left drawn,
            // choosing top leaves left alone.
            c->Frame()->SetFrameType(c->Frame()->FrameType() ^ side);
            c->Repaint();
            Changed();
        });
        // The click flips the check mark by itself, but the mark is only a display:
        // ShowControlMenu sets it from the frame at each opening.
        a->setCheckable(true);
    }
    QAction* frameColor = frame->addAction(QString());
    frameColor->setObjectName(QStringLiteral("miFrameColor"));
    frameColor->setEnabled(false);
    pmBxrControl->addSeparator();
    // Only bands and labels can stretch. For other controls ShowControlMenu disables the entry, so
    // Changed is not reached without an edit.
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
    // A sub-detail band's data set and link.
    item(pmBxrControl, "miSubDetail", [this](TBxrControl* c) {
        auto* band = qobject_cast<TBxrBand*>(c);
        // Does nothing for an element, or while no dialog is set; a cancelled dialog records
        // nothing.
        if (band && DesignerDialogs().EditSubDetail && DesignerDialogs().EditSubDetail(band, this)) {
            Changed();
            update();
        }
    });
    // Bands next to the one clicked: the ones a report has once, and a group around the details.
    pmBxrControl->addSeparator();
    QMenu* bands = named(pmBxrControl->addMenu(QString()), "mnAddBand");
    // ShowControlMenu looks for an action called miAddBand, so it is this name that counts there,
    // not mnAddBand, the menu's own.
    bands->menuAction()->setObjectName(QStringLiteral("miAddBand"));
    for (TBandType type : {btReportTitle, btPageHeader, btColumnHeader, btGroupHeader, btColumnFooter, btPageFooter,
                           btReportSummary, btSubDetail, btSubDetailHeader, btSubDetailFooter, btSubDetailEmpty}) {
        // The order of the list matters: the separator before btSubDetail divides the report's own
        // bands from the sub-detail kinds that follow it.
        if (type == btSubDetail) {
            bands->addSeparator();
        }
        QAction* a = bands->addAction(QString());
        a->setObjectName(QStringLiteral("miAddBand%1").arg(int(type)));
        // ShowControlMenu reads the type back from here to decide whether the entry is enabled.
        a->setData(int(type));
        connect(a, &QAction::triggered, this, [this, type] { AddBandNear(type); });
    }
}

// Adds the band between DetachBands and ReCreateBands, since the sections on the page refer to the
// bands as they were. Where the new band goes is left to the report's methods; the place of the
// click only matters for the sub-detail kinds.
void TfrmReportDesigner::AddBandNear(TBandType type)
{
    if (!m_report) {
        return;
    }
    DetachBands();
    if (type == btGroupHeader) {
        // a new innermost group: its header and footer around the details, linked
        int header = -1, footer = -1;
        m_report->AddGroup(header, footer, false, false, 0, QString());
    } else if (type == btSubDetail) {
        // the first data set no band prints yet; its link is the user's to give (grid, dialog)
        m_report->AddSubDetailBand(type, UnprintedDataSet());
    } else if (IsSubDetailType(type)) {
        // A header, footer or empty band joins a sub-detail that is already there and takes its
        // data set, whereas a new btSubDetail band above looks for one not yet printed. That is
        // why btSubDetail is tested before the general IsSubDetailType.
        m_report->AddSubDetailBand(type, SubDetailDataSetNear(m_menuSubject));
    } else {
        m_report->AddBand(type, true);
    }
    ReCreateBands();
    Changed();
}

// The clicked band decides when it is of a sub-detail kind and names a data set; an element,
// another band or null falls back to the last btSubDetail band. With sub-details for Orders and
// then Items, a click on the header of Orders gives Orders and one on the page header gives Items.
// Empty when there is no sub-detail. Needs a report, which both callers check for.
QString TfrmReportDesigner::SubDetailDataSetNear(const TBxrControl* subject) const
{
    const auto* band = qobject_cast<const TBxrBand*>(subject);
    if (band && IsSubDetailType(band->BandType()) && !band->DataSetName().isEmpty()) {
        return band->DataSetName();
    }
    QString last;
    for (const TBxrBand* b : m_report->Bands()) {
        // No break here: each match overwrites the one before, so the last sub-detail band wins.
        if (b->BandType() == btSubDetail) last = b->DataSetName();
    }
    return last;
}

// Returns the first match in the order of the report's list, or an empty name when each candidate
// is printed already. Needs a report.
QString TfrmReportDesigner::UnprintedDataSet() const
{
    // Fills the list before it is read, so the search does not depend on an earlier call having
    // done so.
    m_report->FillDSList();
    for (const TDataSet* ds : m_report->DataSources()) {
        // The report's main data set is left out, as is one without a name, which a band could not
        // refer to.
        if (ds == m_report->DataSet() || ds->Name().isEmpty()) continue;
        // Names are compared without regard to case, so a band on "orders" counts as printing
        // Orders.
        const bool printed = std::any_of(m_report->Bands().cbegin(), m_report->Bands().cend(), [&](const TBxrBand* b) {
            return b->BandType() == btSubDetail && b->DataSetName().compare(ds->Name(), Qt::CaseInsensitive) == 0;
        });
        if (!printed) return ds->Name();
    }
    return QString();
}

// Fits the one shared menu to the clicked control and opens it. subject must not be null. It is
// kept in m_menuSubject because popup returns at once and the chosen entry runs later.
void TfrmReportDesigner::ShowControlMenu(TBxrControl* subject, const QPoint& globalPos)
{
    m_menuSubject = subject;
    const bool isBand = qobject_cast<TBxrBand*>(subject) != nullptr;
    // findChild also searches submenus, which is how the frame sides are found. The result is used
    // unchecked, so each name asked for must exist in BuildMenu.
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
        // Enabled state and check are both reset, since the menu still carries what the previous
        // subject left on it.
        stretch->setEnabled(false);
        stretch->setChecked(false);
    }
    find("miTransparent")->setChecked(subject->Transparent());
    const auto* clickedBand = qobject_cast<TBxrBand*>(subject);
    // Hidden for anything but the sub-detail band itself, its header and footer included; with no
    // dialog set it is visible but disabled.
    find("miSubDetail")->setVisible(clickedBand && clickedBand->BandType() == btSubDetail);
    find("miSubDetail")->setEnabled(bool(DesignerDialogs().EditSubDetail));
    QAction* addBand = find("miAddBand");
    addBand->setVisible(isBand);
    if (isBand && m_report) {
        // Worked out once for the whole submenu; AddBandNear asks with the same subject, so the
        // entries are enabled for the data set the new band will get.
        const QString dataSet = SubDetailDataSetNear(subject);
        for (QAction* a : addBand->menu()->actions()) {
            // A separator has no band type in its data, and toInt would turn that into 0 and so
            // into a type.
            if (a->isSeparator()) continue;
            const auto type = TBandType(a->data().toInt());
            if (type == btSubDetail) {
                // A report may hold several sub-details, so this entry is never used up.
                a->setEnabled(true);
            } else if (IsSubDetailType(type)) {
                // one of each kind for the sub-detail the band belongs to (else the last one)
                bool taken = dataSet.isEmpty();
                // Without a data set there is no sub-detail to belong to, so taken starts true and
                // the entry is disabled. Otherwise only a band of the same type and data set
                // blocks it: a header for Orders does not prevent one for Items.
                for (const TBxrBand* b : m_report->Bands()) {
                    taken = taken ||
                        (b->BandType() == type && b->DataSetName().compare(dataSet, Qt::CaseInsensitive) == 0);
                }
                a->setEnabled(!taken);
            } else {
                // one of each but groups
                a->setEnabled(type == btGroupHeader || m_report->GetIndexBand(type) < 0);
            }
        }
    }
    pmBxrControl->popup(globalPos);
}

}   // namespace Bxr
