#pragma once
// The report settings dialog: document properties, fixed bands, page setup, numbering,
// columns and bars, default font and two passes. Filled from the report when built; writes
// back only through Apply (the OK button).

#include "platform/core/BxrGlobal.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace Bxr {

class TBxColorsCombo;
class TBxFontNamesCombo;
class TBxFontSizesCombo;
class TBxNumberEdit;
class TBxReport;
class TColorButton;
class TfrmReportSet;

// The white page picture with margins and frame sides.
class BXR_EXPORT TBxPagePreview : public QWidget {
    Q_OBJECT
public:
    explicit TBxPagePreview(TfrmReportSet* dialog, QWidget* parent);
    enum TOrientationLayout { olDefault, olPortrait, olLandscape };
    void SetLayout(TOrientationLayout v);
    // The page box inside the widget.
    QRect PageBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TfrmReportSet* m_dialog;
    TOrientationLayout m_layout = olDefault;
};

class BXR_EXPORT TfrmReportSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportSet(TBxReport* report, QWidget* parent = nullptr);

    virtual void FillStringsFromRes();
    // Writes the dialog into the report; true when bands were added or removed or the number
    // of bars changed (the surface needs rebuilding). Raises when the background image fails
    // to load, after the settings before it are written.
    bool Apply();
    // Stays open on a watermark page list that does not read, saying why.
    void accept() override;
    TBxReport* Report() const { return m_report; }

    QTabWidget* pcReportSet;
    // Common
    QLineEdit* edTitle;
    QLineEdit* edAuthor;
    QLineEdit* edSubject;
    QLineEdit* edKeywords;
    QPlainTextEdit* mmComments;
    // Bands
    QCheckBox* cbReportTitle;
    QCheckBox* cbTitleNewPage;
    QCheckBox* cbPageHeader;
    QCheckBox* cbHeaderFirstPage;
    QCheckBox* cbPageFooter;
    QCheckBox* cbFooterLastPage;
    QCheckBox* cbReportSummary;
    QCheckBox* cbSummaryNewPage;
    // Page setup
    TBxPagePreview* pbPreview;
    QCheckBox* cbDefaultMargins;
    TBxNumberEdit* edMarginLeft;
    TBxNumberEdit* edMarginTop;
    TBxNumberEdit* edMarginRight;
    TBxNumberEdit* edMarginBottom;
    QTabWidget* pcPageSetup;
    QTreeWidget* lbPaperSize;
    TBxNumberEdit* edPaperWidth;
    TBxNumberEdit* edPaperHeight;
    QRadioButton* rbOrientDefault;
    QRadioButton* rbPortrait;
    QRadioButton* rbLandscape;
    QLabel* imgOrientation;   // the picture of the chosen orientation
    QListWidget* lbBins;
    QRadioButton* rbDuplexDefault;
    QRadioButton* rbDuplexNone;
    QRadioButton* rbDuplexHorizontal;
    QRadioButton* rbDuplexVertical;
    QCheckBox* cbFrameTop;
    QCheckBox* cbFrameBottom;
    QCheckBox* cbFrameLeft;
    QCheckBox* cbFrameRight;
    TBxColorsCombo* cbFrameColor;
    TBxColorsCombo* cbBackColor;
    QLineEdit* edImage;
    QPushButton* btnImage;
    QPushButton* btnImageRemove;
    QRadioButton* rbImageNone;
    QRadioButton* rbImageCenter;
    QRadioButton* rbImageStretch;
    QRadioButton* rbImageTile;
    // Other
    TBxNumberEdit* edStartAt;
    TBxNumberEdit* edCountBy;
    TBxFontNamesCombo* cbFont;
    TBxFontSizesCombo* cbFontSize;
    QToolButton* btnBold;
    QToolButton* btnItalic;
    QToolButton* btnUnderline;
    TColorButton* btnFontColor;
    TBxNumberEdit* edBarNumber;
    TBxNumberEdit* edColumnNumber;
    TBxNumberEdit* edColumnSpace;
    QCheckBox* cbTwoPass;
    // the watermark: its text expression, angle, opacity, pages and place
    QLineEdit* edWatermarkText;
    TBxNumberEdit* edWatermarkAngle;
    TBxNumberEdit* edWatermarkOpacity;
    QLineEdit* edWatermarkPages;
    QCheckBox* cbWatermarkOver;
    // a picture file for a watermark without text; empty keeps the one it has
    QLineEdit* edWatermarkImage;
    QPushButton* btnWatermarkImage;
    QPushButton* btnWatermarkImageRemove;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The index of "Custom Size" in the paper list.
    int CustomSizeIndex() const;

private:
    void Build();
    void Fill();
    void ShowOrientationPicture();
    void PaperSelected();
    void PaperSizeTyped();
    void UpdateBandSwitches();

    TBxReport* m_report;
    int m_shift;
    bool m_removeImage = false;
    bool m_removeWatermarkImage = false;
    bool m_filling = false;
    QList<QWidget*> m_texts;   // labels and groups whose captions FillStringsFromRes sets
};

}   // namespace Bxr
