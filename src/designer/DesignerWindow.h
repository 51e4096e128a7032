#pragma once
// The report designer window: tool bars, element palette, rulers, the design surface of band
// sections, the status bar, and the commands behind them. It edits the live report; every
// edit goes through the undo stack and marks the report modified.
// Its code is split by concern: DesignerWindow.cpp (layout, band sections), ...Commands (tool
// bars, palette, menus), ...Properties (the property commands), ...Clipboard, ...Files (and the
// report's data, preview, print), ...Undo, ...Panels (dialogs and explorer), ...Events, ...Texts.

#include "controls/Ruler.h"
#include "designer/DesignerHooks.h"
#include "platform/core/BxrGlobal.h"
#include "platform/data/SqlDataSet.h"
#include "report/Band.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QDockWidget;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QScrollArea;
class QToolBar;
class QToolButton;
class QUndoStack;
class QVBoxLayout;

namespace Bxr {

class TBxBandSection;
class TBxBrushPenStyleCombo;
class TBxFontNamesCombo;
class TBxFontSizesCombo;
class TBxPropertyGrid;
struct TBxPropertyChange;
class TBxReport;
class TColorButton;

// The toolbar property commands, in their classic order.
enum TPropertySet {
    psFrameType,
    psFramePen,
    psFrameColor,
    psPenStyle,
    psBrushStyle,
    psBackColor,
    psFontColor,
    psFontName,
    psFontSize,
    psFontStyle,
    psAlignment,
    psBringToFront,
    psSendToBack,
    psSelectAll
};

// The element clipboard of the process: the copied elements as streams, taken at Copy time, so
// it never refers to an element that Cut or Delete freed since.
BXR_EXPORT QList<QByteArray>& lstClipboard();

class BXR_EXPORT TfrmReportDesigner : public QDialog, public TBxDesignerWindowLink {
    Q_OBJECT
public:
    explicit TfrmReportDesigner(QWidget* parent = nullptr);
    ~TfrmReportDesigner() override;

    void SetReport(TBxReport* report);
    TBxReport* Report() const { return m_report; }

    // ---- the window's operations
    void ReCreateBands() override;
    void SetProperty(TPropertySet PropertySet, const QList<QVariant>& Values = {});
    void AlignElements(int Tag);
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard(TBxrBand* Band);
    void DeleteSelected();
    virtual void FillStringsFromRes();
    void UpdateFlat();
    // Refreshes the tool bars and the element panel from the first selected element.
    void WMChangeSelected();
    // The palette returns to the arrow.
    void WMInsertedControl();
    void ChoosePaletteTool(int Tag);

    // ---- files; each asks first when unsaved edits would be lost
    bool NewReport();
    // What a report made from scratch starts with: 10 mm margins.
    static void SetNewReportDefaults(TBxReport* report);
    bool OpenReport();
    bool OpenReportFile(const QString& fileName);
    bool SaveReport();   // to the chosen file, asking for one the first time
    bool SaveReportAs();
    bool SaveReportTo(const QString& fileName);
    void PreviewReport();
    void PrintReport();
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& v);
    bool Modified() const;
    // "Save, discard or cancel" when modified; false when the user cancels (or saving fails).
    bool ConfirmDiscard();

    // ---- undo: every edit ends in Changed, which records the report's new state
    void Changed(const QString& what = QString());
    QUndoStack* UndoStack() const { return m_undo; }

    // ---- the window link
    void MoveControl(int sourceCode, int targetCode) override;
    void ExplorerShown(bool shown) override;
    void ReportChanged() override { Changed(); }
    QList<TBxrControl*> SelectedControls() const override;
    void BandsWillChange() override { DetachBands(); }

    // ---- from the design surface
    // pos in report pixels of the band view sender.
    void SurfaceMouseMoved(QWidget* sender, const QPoint& pos);
    void ShowControlMenu(TBxrControl* subject, const QPoint& globalPos);
    // The band menu's "Add band": a band of the type where the order of bands puts it (a group:
    // its header and footer around the details).
    void AddBandNear(TBandType type);
    // The data set of the sub-detail a band belongs to (else of the last sub-detail band), and
    // the first data set of the report that no sub-detail band prints yet.
    QString SubDetailDataSetNear(const TBxrControl* subject) const;
    QString UnprintedDataSet() const;
    // Arrow keys and Delete; true when handled.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    int LanguageShift() const;
    TBxMeasure Measure() const { return BxRulerUp->Measure(); }
    void SetMeasure(TBxMeasure m);
    const QList<TBxBandSection*>& Sections() const { return m_sections; }

    // ---- zoom: the page drawn at a scale; the report itself keeps its pixels
    static const QList<int>& ZoomSteps();   // in per cent, 25 to 400
    static constexpr double MinZoom = 0.25, MaxZoom = 4.0;
    double Zoom() const { return m_zoom; }
    // Sets the zoom (clamped to 25-400 %); the report point under anchor (a global position)
    // stays under it, else the page's top left stays where it is.
    void SetZoom(double zoom, const QPoint* anchor = nullptr);
    void ZoomIn();
    void ZoomOut();
    // The page's width fills the visible page area.
    void FitWidth();
    // Ctrl+wheel: one step in or out per notch, about the cursor.
    void WheelZoom(int angleDelta, const QPoint& globalPos);
    QComboBox* cbZoom;
    TBxBandSection* SectionOf(const TBxrBand* band) const;
    // The page holds its sections again after one of them changed its height.
    void FitPage();
    // The band of the element (its owner), or the element itself when it is a band.
    static TBxrBand* BandOf(TBxrControl* c);
    static int ElementCode(const TBxrControl* element);

    // Questions the window asks, replaceable so that tests can answer them.
    enum TSaveAnswer { saSave, saDiscard, saCancel };
    static std::function<TSaveAnswer(QWidget* parent, const QString& text)> AskSaveHook;
    static std::function<QString(QWidget* parent, const QString& title, bool save)> FileNameHook;
    // Shows an error or notice in place of the message box.
    static std::function<void(QWidget* parent, const QString& text)> MessageHook;

    // ---- controls (their given names are their object names)
    QWidget* pnlToolbar;
    QToolBar* pnlMode;
    QToolBar* pnlFont;
    QToolBar* pnlFrame;
    QToolBar* pnlAlign;
    QToolBar* pnlElements;
    QWidget* pnlStatusBar;
    QLabel* lblHint;
    QLabel* pnlControl;
    QLabel* pnlMousePos;
    QWidget* pnlLogo;
    QLabel* lblLogo1;
    QLabel* lblLogo2;
    QScrollArea* ScrollBox;
    QWidget* pnlPage;
    TBxRuler* BxRulerUp;
    QWidget* pnlContainer;

    QToolButton *btnNewReport, *btnWizardReport, *btnOpenReport, *btnSaveToFile, *btnSaveAs, *btnPrint, *btnPreview,
        *btnUndo, *btnRedo, *btnCut, *btnCopy, *btnPaste, *btnClear, *btnFront, *btnBack, *btnGroup, *btnUnGroup,
        *btnInvertGroup, *btnLayout, *btnReportSet, *btnGroups, *btnBxrExplorer, *btnClose;
    TBxFontNamesCombo* cbFont;
    TBxFontSizesCombo* cbFontSize;
    QToolButton *btnBold, *btnItalic, *btnUnderline, *btnLeftJustify, *btnCenterJustify, *btnRightJustify;
    TColorButton *btnBackColor, *btnFrameColor, *btnFontColor;
    QToolButton *btnUpLine, *btnLeftLine, *btnDownLine, *btnRightLine, *btnTypeLine;
    TBxBrushPenStyleCombo *cbPenStyle, *cbBrushStyle;
    QList<QToolButton*> AlignButtons;   // tags 0..9
    QToolButton* btnArrow;
    QList<QToolButton*> PaletteButtons;   // one per registered element class, tag = index + 1

    QMenu* pmBxrControl;

    // ---- the workspace: menu bar, docked panels (their places kept in the settings)
    QMenuBar* mbMain;
    QMainWindow* mwWorkspace;
    QDockWidget* dkProperties;
    TBxPropertyGrid* PropertyGrid;
    QDockWidget* dkExplorer;
    // The menu bar's actions by object name ("miFileNew", ...); the files opened last, newest first.
    QAction* MenuAction(const QString& name) const;
    QStringList RecentFiles() const;
    // The property grid shows the selected elements, else the selected band.
    void RefreshPropertyGrid();
    // The frame pen the line type dialog starts from.
    int FrameWidth = 1;
    int FramePenStyle = 0;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbars();
    void BuildPalette();
    void BuildMenu();
    void BuildMenuBar();
    void FillMenuTexts();
    void AddRecentFile(const QString& fileName);
    void FillRecentMenu();
    void SaveWorkspace() const;
    void BuildZoom();
    void FillZoomTexts();
    // Sizes the rulers, sections and page to the band widths at the zoom.
    void LayOutPage();
    QToolButton* AddButton(QToolBar* bar, const char* name, const char* glyph, std::function<void()> run);
    void DetachBands();
    void UpdateCaption();
    void UpdateCommandStates();
    void ApplyToControl(TBxrControl* c, TPropertySet ps, const QList<QVariant>& values);
    void RunLayoutDialog();
    void RunReportSetDialog();
    void RunWizard();
    void RunGroups();
    void ToggleExplorer();
    void RefreshExplorer();
    void ShowError(const QString& message);
    // Report state for undo: the file bytes, the selected element codes, and the folder each
    // stored data set's relative file names were relative to (by data set name).
    struct TSnapshot {
        QByteArray Bytes;
        QList<int> Selected;
        QHash<QString, QString> Bases;
        QString Folder;   // the report file's folder when taken: its sub-reports' names are relative to it
    };
    // The folder of the report file; empty before the report is first saved.
    QString ReportFolder() const;
    // Lists the report's data sets afresh and opens the closed ones; Tell shows those that
    // cannot be opened, and why.
    void OpenReportData(bool tell);
    // Preview and print: over the data set render would take, or says why there is none.
    void RunReport(const std::function<void()>& run);
    TSnapshot TakeSnapshot() const;
    void RestoreSnapshot(const TSnapshot& s);
    friend class TBxDesignCommand;
    friend class TBxPropertyCommand;
    // An edit in the property grid, recorded as the property's values before and after: undone
    // by writing them back, not by reading the whole report again.
    void PropertyEdited(const QString& path, const QList<TBxPropertyChange>& changes, const QVariant& value);
    // An edit a grid edit brings along, already written: the subject's code, the path, the
    // value before and after.
    struct TFollowingEdit {
        int Code;
        QString Path;
        QVariant Before;
        QVariant After;
    };
    // Writes and returns what follows from a grid edit: a group band's expression goes to its
    // linked band too; a running total first given in a group footer starts over at that group.
    QList<TFollowingEdit> FollowingEdits(const QString& path, const QList<TBxPropertyChange>& changes,
                                         const QVariant& value);
    // The element (or band) of an ElementCode, or of -1 - band index, or the report; null when gone.
    QObject* ControlOfCode(int code) const;
    int ControlCode(const QObject* c) const;
    static constexpr int kReportCode = -1000000;   // the report itself
    // After a property command wrote its values: the report recorded and shown anew.
    void PropertyWritten(bool bands);

    TBxReport* m_report = nullptr;
    QList<TBxBandSection*> m_sections;
    QUndoStack* m_undo;
    TSnapshot m_state;   // the report as last recorded
    bool m_restoring = false;
    QString m_fileName;
    QString m_version;   // the caption text of the last report, stored with the options
    TBxrControl* m_menuSubject = nullptr;
    QPointer<QWidget> m_explorer;
    // The data sets stay open while the window is: read whole, they hold nothing open on a server.
    std::unique_ptr<TSqlReadWholeScope> m_readWhole;
    QMenu* m_recentMenu = nullptr;
    double m_zoom = 1.0;
    int m_pageWidth = 0;   // the page's printable width in report pixels, all bars
    QButtonGroup* m_justifyGroup;
    QButtonGroup* m_paletteGroup;
    bool m_refreshing = false;
};

// Installs the designer window as the report's DesignerWindowProc; done when the library loads.
BXR_EXPORT void InstallDesignerWindow();

}   // namespace Bxr
