#pragma once
// The display format dialog: builds a format text of display format codes by choices, reads
// an existing one back into its controls and shows a live sample.

#include "platform/core/BxrGlobal.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace Bxr {

class BXR_EXPORT TfrmFormat : public QDialog {
    Q_OBJECT
public:
    TfrmFormat(int shift, QWidget* parent = nullptr);

    // The texts, then the locale's defaults.
    void UpdateStrings();
    virtual void FillStringsFromRes();
    // The format text the dialog reads into its controls when it is shown.
    void SetFormat(const QString& text);
    // The format text of the current choices, also put into edFormat.
    QString GetFormat();
    QString GetFormatString() const;
    // Reads edFormat into the controls (also done on every showing).
    void ReadFormat();
    void SetSampleText();

    QLabel* lblFormat;
    QLineEdit* edFormat;
    QRadioButton* rbCharacter;
    QRadioButton* rbNumber;
    QRadioButton* rbDateTime;
    QTabWidget* pcFormat;
    QWidget* tsString;
    QWidget* tsNumber;
    QWidget* tsCurrency;
    QWidget* tsDate;
    QWidget* tsTime;
    QGroupBox* gbSample;
    QLabel* lblSample;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QLabel* imgFormat;
    // String page
    QRadioButton* rbStringNone;
    QRadioButton* rbUpperCase;
    QRadioButton* rbLowerCase;
    QRadioButton* rbProperCase;
    QCheckBox* cbTrim;
    // Number page
    QCheckBox* cbDefaultNumber;
    QWidget* pnlNumber;
    QLabel* lblDecimals;
    QComboBox* cbDecimals;
    QLabel* lblNegatives;
    QComboBox* cbNegatives;
    QLabel* lblDecimalSeparator;
    QLineEdit* edDecimalSeparator;
    QCheckBox* cbThousands;
    QLineEdit* edThousandSeparator;
    QGroupBox* gbRoundBy;
    QComboBox* cbRoundBy;
    QCheckBox* cbBlankZero;
    QCheckBox* cbLeadingZeros;
    QCheckBox* cbScientific;
    QCheckBox* cbCurrencySign;
    // Currency page
    QCheckBox* cbDefaultCurrency;
    QWidget* pnlCurrency;
    QLabel* lblCurrencySymbol;
    QLineEdit* edCurrencySymbol;
    QLabel* lblCurrencyPosition1;
    QComboBox* cbCurrencyPosition1;
    QLabel* lblCurrencyPosition2;
    QComboBox* cbCurrencyPosition2;
    // Date page
    QComboBox* cbDateType;
    QWidget* pnlDate;
    QLabel* lblDateSeparator;
    QLineEdit* edDateSeparator;
    QLabel* lblDateOrder;
    QComboBox* cbDateOrder;
    QLabel* lblDateDay;
    QComboBox* cbDateDay;
    QLabel* lblDateMonth;
    QComboBox* cbDateMonth;
    QLabel* lblDateYear;
    QComboBox* cbDateYear;
    QGroupBox* gbDayOfWeek;
    QComboBox* cbDateDW;
    QLabel* lblDWSeparator;
    QLineEdit* edDWSeparator;
    // Time page
    QComboBox* cbTimeType;
    QWidget* pnlTime;
    QRadioButton* rbHour24;
    QRadioButton* rbHour12;
    QLabel* lblStringAM;
    QLineEdit* edStringAM;
    QLabel* lblStringPM;
    QLineEdit* edStringPM;
    QLabel* lblAMPMPosition;
    QComboBox* cbAMPMPosition;
    QLabel* lblTimeSeparator;
    QLineEdit* edTimeSeparator;
    QLabel* lblTimeHour;
    QComboBox* cbTimeHour;
    QLabel* lblTimeMinute;
    QComboBox* cbTimeMinute;
    QLabel* lblTimeSecond;
    QComboBox* cbTimeSecond;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void familyChanged();
    void panelsChanged();
    void fillLists();
    int m_shift;
    bool m_reading = false;
};

// The dialog on a format text; true on OK with the text replaced.
BXR_EXPORT bool EditFormat(QString& format, int shift, QWidget* parent);

}   // namespace Bxr
