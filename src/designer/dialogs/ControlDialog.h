#pragma once
// The element property dialogs: the base form with what every element shares (display name,
// vertical position, transparency, print conditions, description) and the forms of labels,
// expressions and system data, shapes, and images, rich text and barcodes.
//
// Each form is filled from its element (FillFrom), shown modally and, on OK, written back
// (WriteTo); Cancel changes nothing. OK is refused, with a message, while a value would not
// hold (an expression that does not parse, an angle out of range).

#include "designer/dialogs/DialogKit.h"
#include "platform/core/BxrGlobal.h"
#include "report/ReportTypes.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace Bxr {

class TBxNumberEdit;
class TBxrCalculation;
class TBxrControl;
class TBxReport;
class TfrmPrintWhen;

class BXR_EXPORT TfrmControl : public QDialog {
    Q_OBJECT
public:
    TfrmControl(TfrmTypeControl kind, int shift, QWidget* parent = nullptr);
    ~TfrmControl() override;

    // The picture of the kind, then the texts.
    void UpdateStrings();
    virtual void FillStringsFromRes();
    virtual void FillFrom(TBxrControl* control);
    virtual void WriteTo(TBxrControl* control);

    TfrmTypeControl Kind() const { return m_kind; }
    int LanguageShift() const { return m_shift; }

    QLabel* imgKind;
    QTabWidget* pcElement;
    QWidget* tsGeneral;
    QWidget* tsDescription;
    QLabel* lblDisplayName;
    QLineEdit* edDisplayName;
    QPushButton* btnDisplayText;   // label dialogs: edit the text in a memo
    QGroupBox* rgPosition;
    QList<QRadioButton*> rbPositions;   // in TBxrObjectPosition order
    QCheckBox* cbTransparent;
    QPushButton* btnPrintWhen;
    QPlainTextEdit* memoDescription;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TfrmPrintWhen* frmPrintWhen;

    TBxPrintWhen PrintWhen;

    void accept() override;

protected:
    // Where inherited forms put their own groups on the "General" page.
    QVBoxLayout* m_extra;
    // The reason OK is refused, empty when the values hold.
    virtual QString Problem() const { return QString(); }
    TBxReport* m_report = nullptr;

private:
    void editPrintWhen();
    TfrmTypeControl m_kind;
    int m_shift;
};

// Labels, and the shared " Size " group of labels, expressions and system data.
class BXR_EXPORT TfrmLabel : public TfrmControl {
    Q_OBJECT
public:
    TfrmLabel(TfrmTypeControl kind, int shift, QWidget* parent = nullptr);
    void FillStringsFromRes() override;
    void FillFrom(TBxrControl* control) override;
    void WriteTo(TBxrControl* control) override;

    QGroupBox* gbSize = nullptr;
    QCheckBox* cbStretch;
    QCheckBox* cbWordWrap;
    QLabel* lblAngle;
    TBxNumberEdit* edAngle;

protected:
    QString Problem() const override;

private:
    void editText();
};

// Expressions (kind tcExpression) and system data (tcSysData).
class BXR_EXPORT TfrmExpression : public TfrmLabel {
    Q_OBJECT
public:
    TfrmExpression(TfrmTypeControl kind, int shift, QWidget* parent = nullptr);
    ~TfrmExpression() override;
    void FillStringsFromRes() override;
    void FillFrom(TBxrControl* control) override;
    void WriteTo(TBxrControl* control) override;

    QLabel* lblExpression;
    QComboBox* cbExpression;   // expressions: slot 0 and the field expressions
    QPushButton* btnExpression;   // the expression builder
    QComboBox* cbSysData;   // system data: the 13 kinds
    QLabel* lblFormat;
    QLineEdit* edFormat;
    QPushButton* btnFormat;
    QPushButton* btnCalculation;
    TBxrCalculation* Calculation = nullptr;   // kept until OK

    // The expression list: the element's expression selected, at the head when it is no field
    // expression (then slot 0 holds it), else slot 0 empty.
    void SelectExpression(const QString& expression);

protected:
    QString Problem() const override;

private:
    void sysDataChanged(int index);
    void editFormat();
    void editCalculation();
    void buildExpression();
    QStringList m_groups;
    int m_sysData = -1;
};

class BXR_EXPORT TfrmShape : public TfrmControl {
    Q_OBJECT
public:
    TfrmShape(int shift, QWidget* parent = nullptr);
    void FillStringsFromRes() override;
    void FillFrom(TBxrControl* control) override;
    void WriteTo(TBxrControl* control) override;

    QGroupBox* rgStretch;
    QList<QRadioButton*> rbStretch;
    QGroupBox* rgLineStyle;
    QList<QRadioButton*> rbLineStyles;   // in list order (see the .cpp for their values)
    QGroupBox* rgRectangleStyle;
    QList<QRadioButton*> rbRectangleStyles;
    QGroupBox* rgEllipseStyle;
    QList<QRadioButton*> rbEllipseStyles;
};

// Images (tcImage), rich text (tcRichText) and barcodes (tcBarCode).
class BXR_EXPORT TfrmImage : public TfrmControl {
    Q_OBJECT
public:
    TfrmImage(TfrmTypeControl kind, int shift, QWidget* parent = nullptr);
    void FillStringsFromRes() override;
    void FillFrom(TBxrControl* control) override;
    void WriteTo(TBxrControl* control) override;

    QGroupBox* rgSource;
    QRadioButton* rbFile = nullptr;   // "Value" for barcodes
    QRadioButton* rbField;
    QLineEdit* edFileName;
    QPushButton* btnFileName;
    QComboBox* cbField;
    QGroupBox* gbImageSize;
    QCheckBox* cbStretchImage;
    QCheckBox* cbCenterImage;
    QGroupBox* gbParameters;
    QLabel* lblBarCodeType;
    QComboBox* cbBarCodeType;
    QCheckBox* cbVertical;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sourceChanged();
    void browse();
};

// Runs the dialog of the element's kind; true when the user pressed OK. Bands have none.
BXR_EXPORT bool EditControlProperties(TBxrControl* control, QWidget* parent);

}   // namespace Bxr
