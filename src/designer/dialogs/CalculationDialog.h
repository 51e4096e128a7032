#pragma once
// The running calculation of an expression element: the method and when it starts over.

#include "expr/CalcType.h"
#include "platform/core/BxrGlobal.h"
#include "report/ReportTypes.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace Bxr {

class TBxrCalculation;

class BXR_EXPORT TfrmCalculation : public QDialog {
    Q_OBJECT
public:
    TfrmCalculation(int shift, QWidget* parent = nullptr);

    virtual void FillStringsFromRes();
    // The reset list: end of report, end of page and, when there are groups, a separator,
    // "End Of Group:" and the group expressions.
    void SetGroups(const QStringList& groups);
    void SetCalculation(const TBxrCalculation* calc);
    void GetCalculation(TBxrCalculation* calc) const;

    QGroupBox* rgMethod;
    QList<QRadioButton*> rbMethods;   // rbNothing .. rbHighest, in TCalcType order
    QLabel* lblReset;
    QComboBox* cbReset;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    static QString Separator();

private:
    void resetChosen(int index);
    int m_shift;
};

}   // namespace Bxr
