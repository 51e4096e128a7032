#pragma once
// TfrmBxPreview: the modal window in which the end user looks at a prepared document: the
// preview control with a tool bar (print, save, scale, click zoom, lens, margins, grid, close),
// a status bar (page and bar navigation), a keyboard map and a floating magnifier.

#include "platform/core/BxrGlobal.h"
#include "print/PrintComponent.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QToolButton;

namespace Bxr {

class TBxNumberEdit;
class TBxrPreview;
class TfrmBxLens;

class BXR_EXPORT TfrmBxPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBxPreview(QWidget* parent = nullptr);
    ~TfrmBxPreview() override;

    // The document shown; set before the window is shown. Not owned.
    void SetPrintComponent(TBxPrintBaseComponent* Component);
    TBxPrintBaseComponent* PrintComponent() const { return m_component; }
    int LanguageShift() const;

    virtual void FillStringsFromRes();
    // Page 1, bar 1 at fit-to-width, with the counts and bar controls for the document: on the
    // first showing and after the window's own dialogs.
    void ResetView();

    // The scale list entry chosen by the user (index into cbScale).
    void ScaleChosen(int Index);
    // The remembered scale of the "custom" entry.
    int CustomScale() const { return m_customScale; }
    // Page or bar navigation by button tag: 1 first, 2 previous, 3 next, 4 last.
    void NavigatePage(int Tag);
    void NavigateBar(int Tag);
    void PrintDocument();
    void SaveToFile();
    void ToggleLens();
    TfrmBxLens* Lens() const { return m_lens; }
    // The part of the page area the lens magnifies for a mouse point (page-area coordinates).
    QRect LensSourceRect(int X, int Y) const;
    // Refreshes the lens for the mouse at (X, Y) of the page area.
    void UpdateLens(int X, int Y);
    const QPixmap& LensBitmap() const { return m_lensBitmap; }

    // Called once the window is shown (tests answer the window through it). Process-wide.
    static void SetShownHook(std::function<void(TfrmBxPreview*)> Hook);
    // Shows the window on a prepared component, modal and maximised, and frees it.
    static void Execute(TBxPrintBaseComponent* Component);
    // Shows the window at once and prepares the component in it: page 1 shows as soon as it is
    // made (in a report of two passes, in the second), the page count and the navigation grow
    // as pages come, and closing the window stops the layout (orCancelled). Then as Execute
    // (orDone).
    static TBxOutputResult PrepareAndExecute(TBxPrintBaseComponent* Component);
    // The layout has made progress (Progress: its status text, empty at the end).
    void PagesArrived(const QString& Progress);
    // While PrepareAndExecute prepares: opens the window when there is something to see and
    // shows the progress; false once the window was closed (the layout then stops).
    bool LayoutProgress(const QString& Progress);

    QFrame* pnlButton;
    QToolButton* btnPrint;
    QToolButton* btnSaveToFile;
    QToolButton* btnOnePage;
    QToolButton* btnManyPages;
    QComboBox* cbScale;
    QToolButton* btnZoomIn;
    QToolButton* btnZoomOut;
    QToolButton* btnLens;
    QToolButton* btnRuler;
    QToolButton* btnGrid;
    QToolButton* btnClose;
    QToolButton* btnHelp;
    QFrame* pnlStatus;
    QToolButton* btnFirstPage;
    QToolButton* btnPrevPage;
    QToolButton* btnNextPage;
    QToolButton* btnLastPage;
    QLabel* lblPages;
    TBxNumberEdit* edNumPage;
    QLabel* lblNumPages;
    QToolButton* btnFirstBar;
    QToolButton* btnPrevBar;
    QToolButton* btnNextBar;
    QToolButton* btnLastBar;
    QLabel* lblBars;
    TBxNumberEdit* edNumBar;
    QLabel* lblNumBars;
    TBxrPreview* BxrPreview;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ZoomChanged();
    void ShowBars();
    void PageChanged();
    void BarChanged();
    // Goes to the page (or bar) typed into its field.
    void GoToTypedNumber(TBxNumberEdit* edit);
    void ZoomButtonClicked(QToolButton* Sender);
    bool HandleKey(QKeyEvent* e);
    // Runs one of the window's own dialogs; the view starts afresh after it.
    void RunOwnDialog(const std::function<void()>& Dialog);

    QPointer<TBxPrintBaseComponent> m_component;
    int m_customScale = 75;
    bool m_resetOnActivation = true;
    int m_shownPages = 0;   // the page count on display
    QString m_title;   // of the window, without the layout's progress
    bool m_opened = false;   // shown while preparing
    QElapsedTimer m_preparing;
    QElapsedTimer m_sinceShown;   // since the progress was last shown
    TfrmBxLens* m_lens = nullptr;
    QPixmap m_lensBitmap;
};

// The floating magnifier of the preview window.
class BXR_EXPORT TfrmBxLens : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBxLens(TfrmBxPreview* Owner);
    // Factor of the selected item: "x10" gives 10; 6 when the item does not read as a number.
    int Factor() const;
    QComboBox* cbFactor;
    QWidget* pbLens;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    TfrmBxPreview* m_owner;
};

}   // namespace Bxr
