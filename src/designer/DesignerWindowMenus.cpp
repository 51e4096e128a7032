// The designer window's menu bar: File, Edit, View, Insert, Report and Help, holding every
// command of the tool bars with its shortcut, the panels, and the files opened last.
#include "designer/DesignerWindow.h"

#include "designer/DesignerHooks.h"
#include "designer/DesignerOptions.h"
#include "designer/DesignerTexts.h"
#include "designer/Glyphs.h"
#include "designer/PropertyGrid.h"
#include "platform/component/Resource.h"
#include "report/Registry.h"
#include "report/Report.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QToolButton>
#include <QUndoStack>

namespace Bxr {

namespace T = BxDesignerText;

namespace {

// Older names drop off the end of the list once it holds eight. FillRecentMenu puts the position
// behind an & as the access key, so a limit below ten keeps the keys distinct: a tenth entry would
// start with &1 again, like the first.
constexpr int kRecentFiles = 8;
const QString recentKey = QStringLiteral("Designer/RecentFiles");

// Opens the store anew at each call. QSettings objects on the same store within one process see
// each other's changes at once, so a list written by AddRecentFile is there for the next
// RecentFiles without a sync.
QSettings userSettings()
{
    return QSettings(QSettings::UserScope, QLatin1String(kBxSettingsOrganization),
                     QLatin1String(kBxSettingsApplication));
}

}   // namespace

// Creates the menus and actions without texts and gives them object names. FillMenuTexts later
// finds them by those names and writes the texts in the report's language, so a name changed here
// has to change there too, and in UpdateCommandStates where it is listed. dkProperties and
// PropertyGrid are used directly and must exist before this runs.
void TfrmReportDesigner::BuildMenuBar()
{
    mbMain = new QMenuBar(this);
    mbMain->setObjectName(QStringLiteral("mbMain"));
    auto menu = [this](const char* name) {
        QMenu* m = mbMain->addMenu(QString());
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // Adds one command to a menu. A null glyph leaves the entry without an icon and an empty key
    // sequence leaves it without a shortcut. The action is returned so that the caller can change
    // it further.
    auto item = [this](QMenu* m, const char* name, const char* glyph, QKeySequence keys, std::function<void()> run) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QLatin1String(name));
        if (glyph) {
            a->setIcon(BxGlyph(QLatin1String(glyph)));
        }
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
        }
        // The lambda keeps its own copy of run, which therefore outlives this method, and it drops
        // the checked flag that triggered passes along. With the window as context object the
        // connection ends when the window is destroyed.
        connect(a, &QAction::triggered, this, [run] { run(); });
        return a;
    };
    QMenu* file = menu("mnFile");
    item(file, "miFileNew", "new", QKeySequence::New, [this] { NewReport(); });
    item(file, "miFileWizard", "wizard", {}, [this] { RunWizard(); });
    item(file, "miFileOpen", "open", QKeySequence::Open, [this] { OpenReport(); });
    m_recentMenu = file->addMenu(QString());
    m_recentMenu->setObjectName(QStringLiteral("mnRecent"));
    m_recentMenu->menuAction()->setObjectName(QStringLiteral("miFileRecent"));
    // The list is read again each time the submenu opens, so files added since the last opening
    // show up without anyone having to refresh the menu.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
    item(file, "miFileSave", "save", QKeySequence::Save, [this] { SaveReport(); });
    item(file, "miFileSaveAs", "saveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveReportAs(); });
    file->addSeparator();
    item(file, "miFilePreview", "preview", QKeySequence(Qt::CTRL | Qt::Key_F2), [this] { PreviewReport(); });
    item(file, "miFilePrint", "print", QKeySequence::Print, [this] { PrintReport(); });
    file->addSeparator();
    item(file, "miFileClose", "close", {}, [this] { close(); });

    QMenu* edit = menu("mnEdit");
    item(edit, "miEditUndo", "undo", QKeySequence::Undo, [this] { m_undo->undo(); });
    QAction* redo = item(edit, "miEditRedo", "redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { m_undo->redo(); });
    // setShortcuts replaces the key given to item() above, so Ctrl+Y has to be named again beside
    // Ctrl+Shift+Z.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    item(edit, "miEditCut", "cut", QKeySequence::Cut, [this] { CutToClipboard(); });
    item(edit, "miEditCopy", "copy", QKeySequence::Copy, [this] { CopyToClipboard(); });
    item(edit, "miEditPaste", "paste", QKeySequence::Paste, [this] { PasteFromClipboard(nullptr); });
    item(edit, "miEditDelete", "delete", {}, [this] { DeleteSelected(); });
    edit->addSeparator();
    // The three selection commands share psSelectAll and differ in the number: 0, 1 or 2.
    // SetProperty hands it unchanged to the report's SelectElements and returns before it reaches
    // the code that alters elements.
    item(edit, "miEditSelectAll", "selectAll", QKeySequence::SelectAll, [this] { SetProperty(psSelectAll, {0}); });
    item(edit, "miEditUnselectAll", "unselectAll", {}, [this] { SetProperty(psSelectAll, {1}); });
    item(edit, "miEditInvert", "invert", {}, [this] { SetProperty(psSelectAll, {2}); });
    edit->addSeparator();
    item(edit, "miEditFront", "front", {}, [this] { SetProperty(psBringToFront); });
    item(edit, "miEditBack", "back", {}, [this] { SetProperty(psSendToBack); });

    QMenu* view = menu("mnView");
    // The dock widget supplies this action itself and keeps its check mark in step with the panel.
    // It belongs to the dock, not to the menu bar, which is why MenuAction searches dkProperties
    // as well.
    QAction* properties = dkProperties->toggleViewAction();
    properties->setObjectName(QStringLiteral("miViewProperties"));
    properties->setShortcut(QKeySequence(Qt::Key_F11));
    view->addAction(properties);
    item(view, "miViewExplorer", "explorer", QKeySequence(Qt::CTRL | Qt::Key_F11), [this] {
        // ToggleExplorer takes the wanted state from the button, so the button is flipped first.
        // If no explorer can be made, ToggleExplorer unchecks it again.
        btnBxrExplorer->setChecked(!btnBxrExplorer->isChecked());
        ToggleExplorer();
    });
    view->addSeparator();
    // Ctrl++ also as Ctrl+= (the plus of most layouts needs Shift)
    item(view, "miViewZoomIn", nullptr, QKeySequence::ZoomIn, [this] { ZoomIn(); })
        ->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    item(view, "miViewZoomOut", nullptr, QKeySequence::ZoomOut, [this] { ZoomOut(); });
    item(view, "miViewZoom100", nullptr, QKeySequence(Qt::CTRL | Qt::Key_0), [this] { SetZoom(1.0); });
    item(view, "miViewZoomFit", nullptr, {}, [this] { FitWidth(); });

    QMenu* insert = menu("mnInsert");
    const QList<TBxrControlEntry>& entries = lstBxrControls();
    // One entry per registered control, named miInsert plus its class name; FillMenuTexts builds
    // the same name to find it. A control registered after this loop has run gets no entry here.
    for (int i = 0; i < entries.size(); ++i) {
        QAction* a = insert->addAction(BxGlyph(entries[i].ClassName), QString());
        a->setObjectName(QStringLiteral("miInsert") + entries[i].ClassName);
        // the tool of the palette: the next click on a band puts the element there
        connect(a, &QAction::triggered, this, [this, i] { ChoosePaletteTool(i + 1); });
    }

    QMenu* report = menu("mnReport");
    item(report, "miReportSettings", "reportSet", {}, [this] { RunReportSetDialog(); });
    item(report, "miReportGroups", "groups", {}, [this] { RunGroups(); });
    item(report, "miReportParameters", nullptr, {}, [this] {
        // The hook is tested before it is called because it may not be installed. Changed() runs
        // only when there is a report and the dialog returns true, so a cancelled dialog that
        // returns false leaves the report's state alone.
        if (m_report && DesignerDialogs().EditParameters && DesignerDialogs().EditParameters(m_report, this)) {
            Changed();
        }
    });
    report->addSeparator();
    item(report, "miReportOptions", "layout", {}, [this] { RunLayoutDialog(); });

    QMenu* help = menu("mnHelp");
    item(help, "miHelpAbout", nullptr, QKeySequence::HelpContents, [this] {
        // The language is asked for at the click, so the box follows a report opened after the
        // menu was built. The title reuses the menu entry's text, from which the & of the access
        // key is taken out.
        const int s = LanguageShift();
        QMessageBox::about(this, GetString(s, T::ItemAbout).remove(QLatin1Char('&')), GetString(s, T::AboutText));
    });

    // Lets the property grid open the expression dialog without knowing the window or the report.
    // The text is passed by reference for the dialog to edit, and the result is false when no such
    // dialog is installed. m_report is read at the time of the call, so a report loaded later is
    // the one used.
    PropertyGrid->EditExpression = [this](QString& text, QWidget* parent) {
        return DesignerDialogs().EditExpression && DesignerDialogs().EditExpression(text, m_report, parent);
    };
}

// Finds an action by its object name, first among the menu bar's descendants, submenus included,
// then in the properties dock. The result is null for an unknown name; the loops in FillMenuTexts
// and UpdateCommandStates test for that. BuildMenuBar must have run, since mbMain is used
// unchecked.
QAction* TfrmReportDesigner::MenuAction(const QString& name) const
{
    for (QAction* a : mbMain->findChildren<QAction*>()) {
        if (a->objectName() == name) {
            return a;
        }
    }
    for (QAction* a : dkProperties->findChildren<QAction*>()) {
        if (a->objectName() == name) {
            return a;
        }
    }
    return dkProperties->toggleViewAction()->objectName() == name ? dkProperties->toggleViewAction() : nullptr;
}

// Writes the texts of the whole menu bar and the two dock titles in the current language, and
// enables the commands that depend on an installed dialog. FillStringsFromRes calls it, so it may
// run many times over the same actions; it creates none.
void TfrmReportDesigner::FillMenuTexts()
{
    const int s = LanguageShift();
    const QList<QPair<const char*, int>> menus = {
        {"mnFile", T::MenuFile},     {"mnEdit", T::MenuEdit}, {"mnView", T::MenuView},    {"mnInsert", T::MenuInsert},
        {"mnReport", T::MenuReport}, {"mnHelp", T::MenuHelp}, {"mnRecent", T::ItemRecent}};
    for (const auto& m : menus) {
        // findChild searches at every depth, so mnRecent is found although it hangs below the File
        // menu and not directly on the bar.
        if (auto* menu = mbMain->findChild<QMenu*>(QLatin1String(m.first))) {
            menu->setTitle(GetString(s, m.second));
        }
    }
    const QList<QPair<const char*, int>> items = {{"miFileNew", T::ItemNew},
                                                  {"miFileWizard", T::ItemWizard},
                                                  {"miFileOpen", T::ItemOpen},
                                                  {"miFileSave", T::ItemSave},
                                                  {"miFileSaveAs", T::ItemSaveAs},
                                                  {"miFilePreview", T::ItemPreview},
                                                  {"miFilePrint", T::ItemPrint},
                                                  {"miFileClose", T::ItemClose},
                                                  {"miEditUndo", T::ItemUndo},
                                                  {"miEditRedo", T::ItemRedo},
                                                  {"miEditCut", T::Cut},
                                                  {"miEditCopy", T::Copy},
                                                  {"miEditPaste", T::Paste},
                                                  {"miEditDelete", T::Delete},
                                                  {"miEditSelectAll", T::SelectAll},
                                                  {"miEditUnselectAll", T::UnselectAll},
                                                  {"miEditInvert", T::InvertSelection},
                                                  {"miEditFront", T::BringToFront},
                                                  {"miEditBack", T::SendToBack},
                                                  {"miViewProperties", T::PanelProperties},
                                                  {"miViewExplorer", T::PanelExplorer},
                                                  {"miViewZoomIn", T::ZoomIn},
                                                  {"miViewZoomOut", T::ZoomOut},
                                                  {"miViewZoom100", T::ZoomActual},
                                                  {"miViewZoomFit", T::ZoomFitWidth},
                                                  {"miReportSettings", T::ItemReportSettings},
                                                  {"miReportGroups", T::ItemGroups},
                                                  {"miReportParameters", 16420},
                                                  {"miReportOptions", T::ItemOptions},
                                                  {"miHelpAbout", T::ItemAbout}};
    for (const auto& i : items) {
        if (QAction* a = MenuAction(QLatin1String(i.first))) {
            a->setText(GetString(s, i.second));
        }
    }
    const QList<TBxrControlEntry>& entries = lstBxrControls();
    for (int i = 0; i < entries.size(); ++i) {
        if (QAction* a = MenuAction(QStringLiteral("miInsert") + entries[i].ClassName)) {
            const TBxrRegisterControl& info = entries[i].Info;
            // A HintId of 1 or more is a text number and is looked up in the current language.
            // With 0 or less the control brings its own Hint, which stays the same in all
            // languages.
            a->setText(info.HintId >= 1 ? GetString(s, info.HintId) : info.Hint);
        }
    }
    dkProperties->setWindowTitle(GetString(s, T::PanelProperties).remove(QLatin1Char('&')));
    dkExplorer->setWindowTitle(GetString(s, T::PanelExplorer).remove(QLatin1Char('&')));
    PropertyGrid->SetLanguageShift(s);
    const TBxDesignerDialogs& d = DesignerDialogs();
    // These four names are looked up without a null test, so BuildMenuBar must have created the
    // entries under exactly these names. An entry stays visible but greyed out when its dialog is
    // not installed.
    MenuAction(QStringLiteral("miFileWizard"))->setEnabled(bool(d.RunWizard));
    MenuAction(QStringLiteral("miReportGroups"))->setEnabled(bool(d.EditGroups));
    MenuAction(QStringLiteral("miReportParameters"))->setEnabled(bool(d.EditParameters));
    MenuAction(QStringLiteral("miViewExplorer"))->setEnabled(bool(d.CreateExplorer));
}

QStringList TfrmReportDesigner::RecentFiles() const
{
    // A key not yet written yields an invalid value, which toStringList turns into an empty list;
    // the first start needs no special case.
    return userSettings().value(recentKey).toStringList();
}

// Moves the file to the top of the list. With a, b, c stored, adding c gives c, a, b; with eight
// stored, adding a ninth drops the last.
void TfrmReportDesigner::AddRecentFile(const QString& fileName)
{
    QStringList files = RecentFiles();
    // The absolute path makes a file given once relative and once in full compare equal, so that
    // removeAll finds the older entry. It also keeps the entry valid after the working directory
    // changes.
    const QString file = QFileInfo(fileName).absoluteFilePath();
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > kRecentFiles) {
        files.removeLast();
    }
    userSettings().setValue(recentKey, files);
}

void TfrmReportDesigner::FillRecentMenu()
{
    // clear() also deletes the actions the menu owns, and their connections with them, so
    // reopening the submenu does not pile up entries.
    m_recentMenu->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        QAction* a = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()));
        a->setObjectName(QStringLiteral("miRecent%1").arg(i + 1));
        a->setToolTip(file);
        connect(a, &QAction::triggered, this, [this, file] {
            // The question about unsaved changes comes first; if it is answered with no, the
            // current report stays open and the file is not touched. The lambda holds its own copy
            // of the path, as the list is gone by the time of the click.
            if (ConfirmDiscard()) {
                OpenReportFile(file);
            }
        });
    }
    // Without files a greyed-out line takes the place of the entries, so the submenu does not open
    // empty.
    if (files.isEmpty()) {
        m_recentMenu->addAction(GetString(LanguageShift(), T::NoRecentFiles))->setEnabled(false);
    }
}

void TfrmReportDesigner::SaveWorkspace() const
{
    // saveState identifies docks and tool bars by their object names, so renaming one makes its
    // saved position unusable.
    userSettings().setValue(QStringLiteral("Designer/Workspace"), mwWorkspace->saveState());
}

}   // namespace Bxr
