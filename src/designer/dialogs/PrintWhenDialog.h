#pragma once
// Print conditions of an element: repeated values, the cases that print a value anyway, and the
// removal of blank lines.

#include "platform/core/BxrGlobal.h"
#include "report/ReportTypes.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace Bxr {

class BXR_EXPORT TfrmPrintWhen : public QDialog {
    Q_OBJECT
public:
    TfrmPrintWhen(int shift, QWidget* parent = nullptr);

    virtual void FillStringsFromRes();
    // The group expressions offered for "when this group changes"; with none that case is
    // disabled.
    void SetGroups(const QStringList& groups);
    void SetPrintWhen(const TBxPrintWhen& value);
    TBxPrintWhen GetPrintWhen() const;

    QGroupBox* rgRepeated;
    QRadioButton* rbRepeatedYes;
    QRadioButton* rbRepeatedNo;
    QGroupBox* gbAlsoPrint;
    QCheckBox* cbFirstBand;
    QCheckBox* cbGroupChange;
    QComboBox* cbGroupName;
    QCheckBox* cbOverflow;
    QCheckBox* cbRemoveBlank;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateEnabled();
    int m_shift;
    QString m_groupName;
};

}   // namespace Bxr
