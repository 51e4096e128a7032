#pragma once
// The designer window opens the designer's dialogs from its buttons and menus, but they live in
// their own module (designer/dialogs), which installs them here when the library loads. A hook
// left empty keeps its button or menu item disabled.
//
// Drag and drop between the explorer and the design surface uses the formats below.

#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace Bxr {

class TBxReport;
class TBxrBand;
class TBxrControl;

// What the explorer and the dialogs may ask of the open designer window.
class BXR_EXPORT TBxDesignerWindowLink {
public:
    virtual ~TBxDesignerWindowLink() = default;
    // Moves an element between bands; codes are band index * 1000 + element index.
    virtual void MoveControl(int sourceCode, int targetCode) = 0;
    // The explorer was shown or hidden (the window keeps its toggle button in step).
    virtual void ExplorerShown(bool shown) = 0;
    // The report's bands changed behind the window's back: rebuild the surface.
    virtual void ReCreateBands() = 0;
    // Marks the report modified (and records the change for undo when the window can).
    virtual void ReportChanged() = 0;
    virtual QList<TBxrControl*> SelectedControls() const = 0;
    // A dialog is about to change the report's bands (after its OK): the surface lets go of
    // them. Until then the surface stays drawn behind the dialog.
    virtual void BandsWillChange() {}

    // The window link of a dialog's parent, if it is a designer window.
    static TBxDesignerWindowLink* Of(QWidget* parent);
};

struct BXR_EXPORT TBxDesignerDialogs {
    // New-report wizard; true when it generated a report into the given one.
    std::function<bool(TBxReport* report, QWidget* parent)> RunWizard;
    // Groups dialog; true when the user applied a change to the report's groups.
    std::function<bool(TBxReport* report, QWidget* parent)> EditGroups;
    // The report's declared parameters; true when they changed.
    std::function<bool(TBxReport* report, QWidget* parent)> EditParameters;
    // A sub-detail band's data set and link.
    std::function<bool(TBxrBand* band, QWidget* parent)> EditSubDetail;
    // Data-source editor; true when the report's data sets changed.
    std::function<bool(TBxReport* report, QWidget* parent)> EditDataSources;
    // The expression builder on Text over the report's data sets; true with Text replaced on OK.
    std::function<bool(QString& text, TBxReport* report, QWidget* parent)> EditExpression;
    // Line type dialog: frame width and pen style index in and out; true on OK.
    std::function<bool(int& width, int& penStyle, QWidget* parent)> EditPenStyle;
    // Sizes dialog for the selected elements; true when it changed them.
    std::function<bool(const QList<TBxrControl*>& controls, QWidget* parent)> EditSizes;
    // The explorer: a tool window beside the designer, created once per designer window and
    // owned by `parent`; refreshed through its own slots when the report changes.
    std::function<QWidget*(TBxReport* report, TBxDesignerWindowLink* window, QWidget* parent)> CreateExplorer;
    // Called by the window after every change of the report's bands or elements (delete, cut,
    // paste, undo, a new band, the wizard, the groups dialog, ...): the explorer refills its
    // report tree, so that no node outlives the element it shows.
    std::function<void(QWidget* explorer)> RefreshExplorer;
};

// The one set of hooks of the process.
BXR_EXPORT TBxDesignerDialogs& DesignerDialogs();

// Drag and drop formats.
inline constexpr char kBxMimeField[] = "application/x-bxr-field";   // "Dataset.Field" (UTF-8)
inline constexpr char kBxMimeSystemVar[] = "application/x-bxr-sysvar";   // a system data name, e.g. "PageNo"
inline constexpr char kBxMimeElement[] = "application/x-bxr-element";   // element code as decimal text

}   // namespace Bxr
