// The designer window's texts in the report's language, its caption, and the states of its
// commands.
#include "designer/DesignerWindow.h"

#include "controls/ColorPickers.h"
#include "controls/StyleCombos.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerOptions.h"
#include "designer/DesignerTexts.h"
#include "platform/component/Resource.h"
#include "print/PrintTexts.h"
#include "report/Registry.h"
#include "report/Report.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QUndoStack>

namespace Bxr {

namespace T = BxDesignerText;

// ---- texts --------------------------------------------------------------------------------------

int TfrmReportDesigner::LanguageShift() const
{
    // The offset that GetString takes to choose the language. Without a report it is 0, so texts
    // can be fetched before one is loaded.
    return m_report ? m_report->GetLanguageShift() : 0;
}

// Rewrites the window's texts for the report's language: hints, name lists, context menu, menu bar
// and caption. RunReportSetDialog calls it after the report's settings were applied. The widgets,
// both menus and the undo stack must exist by then, as most of them are used without a test.
void TfrmReportDesigner::FillStringsFromRes()
{
    const int s = LanguageShift();
    setProperty("bxrLanguageShift", s);   // the dialogs opened without an element read it
    // Comes before the hints because the loop over PaletteButtons further down labels the buttons
    // this call provides.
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
    // The hint's number is counted up from AlignFirst, so the buttons must stand in the list in
    // the order of the texts: the button at place 3 gets text AlignFirst + 3. Inserting a button
    // in the middle shifts the hints of those behind it.
    for (int tag = 0; tag < AlignButtons.size(); ++tag) {
        AlignButtons[tag]->setToolTip(GetString(s, T::AlignFirst + tag));
    }
    QStringList brushNames, penNames;
    // The eight brush names and, below, the six pen names lie under consecutive numbers. Their
    // order has to match the order of the styles in the two boxes.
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
    // The option carries the box's state and font to the style, which then works out how much room
    // its frame and arrow need. That differs from one platform style to another and cannot be a
    // fixed number.
    QStyleOptionComboBox box;
    box.initFrom(cbBrushStyle);
    // The icon, a gap of 4 and the longest name side by side: an icon 32 wide and a name of 120
    // give 156, to which sizeFromContents adds the frame and the arrow. The result is used from
    // 150 upwards, so short names do not shrink the box, and a change of language can make it
    // narrower again.
    const QSize contents(cbBrushStyle->iconSize().width() + 4 + longest, cbBrushStyle->fontMetrics().height());
    cbBrushStyle->setFixedWidth(
        qMax(150, cbBrushStyle->style()->sizeFromContents(QStyle::CT_ComboBox, &box, contents, cbBrushStyle).width()));
    const QList<TBxrControlEntry>& entries = lstBxrControls();
    // Buttons and registered controls are matched by position. The loop ends at the shorter of the
    // two lists, so neither is read past its end.
    for (int i = 0; i < PaletteButtons.size() && i < entries.size(); ++i) {
        const TBxrRegisterControl& info = entries[i].Info;
        PaletteButtons[i]->setToolTip(info.HintId >= 1 ? GetString(s, info.HintId) : info.Hint);
    }
    auto set = [this](const char* name, const QString& text) {
        // An entry that the context menu does not contain is passed over, so a text without its
        // action does no harm.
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
    set("miSubDetail", GetString(s, 16618));
    if (QMenu* bands = pmBxrControl->findChild<QMenu*>(QStringLiteral("mnAddBand"))) {
        bands->setTitle(GetString(s, T::AddBand));
        // Each entry holds its band type as data, from which the text number is derived. New band
        // entries therefore need the type in data() and no line of their own here.
        for (QAction* a : bands->actions()) {
            // a separator given a text shows it as a heading ("None")
            if (!a->isSeparator()) a->setText(GetString(s, BandTypeNameId(a->data().toInt())));
        }
    }
    if (QMenu* frame = pmBxrControl->findChild<QMenu*>(QStringLiteral("miFrame"))) {
        frame->setTitle(GetString(s, T::Frame));
    }
    const QString caption = m_report ? m_report->CaptionText() : QString();
    lblLogo1->setText(caption);
    lblLogo2->setText(caption);
    for (TBxBandSection* sec : m_sections) {
        // A section may have no splitter and then gets no hint.
        if (sec->Splitter()) {
            // The text marks the place of the band's name with %s, which QString::arg does not
            // know, hence the plain replace.
            sec->Splitter()->setToolTip(
                QString(GetString(s, T::ChangeHeight)).replace(QLatin1String("%s"), sec->Band()->GetBandName()));
        }
    }
    // The menu texts come first and the command states last. The two enable different entries:
    // FillMenuTexts those that depend on an installed dialog, UpdateCommandStates those that
    // follow the selection, the clipboard and the undo stack.
    FillMenuTexts();
    FillZoomTexts();
    UpdateCaption();
    UpdateCommandStates();
}

// Builds the title from the file's name without its path, or the text for an untitled report, and
// the report's caption if it has one. A file sales.rpt with the caption Sales gives "sales.rpt[*]
// - Sales".
void TfrmReportDesigner::UpdateCaption()
{
    const int s = LanguageShift();
    const QString name = m_fileName.isEmpty() ? GetString(s, T::Untitled) : QFileInfo(m_fileName).fileName();
    const QString caption = m_report ? m_report->CaptionText() : QString();
    setWindowTitle(caption.isEmpty() ? name + QStringLiteral("[*]") : name + QStringLiteral("[*] - ") + caption);
    // Qt shows the [*] in the title as a star while the window is marked modified and hides it
    // otherwise. The title is set first because the mark needs that placeholder.
    setWindowModified(Modified());
}

// Sets which commands can be used at the moment. It has to run again whenever the selection, the
// clipboard or the undo stack changes; WMChangeSelected calls it for the selection.
void TfrmReportDesigner::UpdateCommandStates()
{
    // False without a report as well as with nothing selected; cut, copy and delete all hang on
    // it. Paste does not need a selection, just something on the designer's clipboard.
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
    // the menu bar's entries of the same commands
    const QList<QPair<const char*, QToolButton*>> same = {{"miEditCut", btnCut},     {"miEditCopy", btnCopy},
                                                          {"miEditPaste", btnPaste}, {"miEditDelete", btnClear},
                                                          {"miEditUndo", btnUndo},   {"miEditRedo", btnRedo}};
    // The menu entries take over the state of the tool buttons, so a condition is written once, at
    // the button. This has to stay behind the lines that set the buttons, or the menu would lag
    // one call behind.
    for (const auto& p : same) {
        if (QAction* a = MenuAction(QLatin1String(p.first))) {
            a->setEnabled(p.second->isEnabled());
        }
    }
}

// Brings the buttons in line with the Flat option. RunLayoutDialog calls it after writing the
// options, since it reads the stored value and not the dialog.
void TfrmReportDesigner::UpdateFlat()
{
    const bool flat = DesignerOptions().Flat;
    // The search covers buttons at any depth below the window, but just those that exist now;
    // buttons made later need another call.
    for (QToolButton* b : findChildren<QToolButton*>()) {
        b->setAutoRaise(flat);
    }
    // The colour buttons have a flat setting of their own and are therefore handled in a second
    // pass.
    for (TBxCustomColorBtn* b : findChildren<TBxCustomColorBtn*>()) {
        b->SetFlat(flat);
    }
}

}   // namespace Bxr
