#pragma once
// The designer options dialog: grid, snapping, band titles, ruler units and flat buttons.

#include "controls/Ruler.h"
#include "designer/DesignerOptions.h"
#include "platform/core/BxrGlobal.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QGroupBox;
class QLabel;

namespace Bxr {

class TBxNumberEdit;

class BXR_EXPORT TfrmLayout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLayout(int languageShift, QWidget* parent = nullptr);

    virtual void FillStringsFromRes();
    void Fill(const TBxDesignerOptions& options, TBxMeasure measure);
    // The dialog's values written into options (the palette choice is kept) and measure.
    void Apply(TBxDesignerOptions& options, TBxMeasure& measure) const;

    QTabWidget* pcLayout;
    QWidget* tsPreferences;
    QWidget* tsSave;
    QWidget* tsToolbars;
    QCheckBox* cbDisplayGrid;
    QCheckBox* cbShowBandTitle;
    QCheckBox* cbSnapToGrid;
    TBxNumberEdit* edGridSizeX;
    TBxNumberEdit* edGridSizeY;
    QRadioButton* rbCentimetre;
    QRadioButton* rbInch;
    QRadioButton* rbPixels;
    QCheckBox* cbBackup;
    QCheckBox* cbSaveOnExit;
    QCheckBox* cbStandardToolbar;
    QCheckBox* cbFontToolbar;
    QCheckBox* cbFrameToolbar;
    QCheckBox* cbElementToolbar;
    QCheckBox* cbAlignToolbar;
    QCheckBox* cbFlat;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    int m_shift;
    QGroupBox* m_gbGrid;
    QGroupBox* m_gbRulers;
    QLabel* m_lblGridX;
    QLabel* m_lblGridY;
};

}   // namespace Bxr
