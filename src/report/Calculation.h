#pragma once
// The running calculation settings of an expression element (and of table column totals):
// how evaluated values are folded, and when the running value starts over.

#include "expr/CalcType.h"
#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"
#include "report/ReportTypes.h"

namespace Bxr {

/// How an expression element folds the values it evaluates (CalcType: sum, count, average,
/// lowest, highest) and when its running value starts over (ResetType). With ResetType
/// rtEndGroup, ResetGroup names the group by its expression, exactly as the group header band's
/// Expression is written ("Lines.order_id", the text given to TBxReport::AddGroup); an empty
/// ResetGroup or one that names no group never starts over.
class BXR_EXPORT TBxrCalculation : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString ResetGroup READ ResetGroup WRITE SetResetGroup)
    Q_PROPERTY(Bxr::BxrReportTypes::TResetType ResetType READ ResetType WRITE SetResetType)
    Q_PROPERTY(Bxr::BxrCalcTypes::TCalcType CalcType READ CalcType WRITE SetCalcType)
public:
    explicit TBxrCalculation(QObject* parent = nullptr);

    QString ResetGroup() const { return m_resetGroup; }
    void SetResetGroup(const QString& v) { m_resetGroup = v; }
    TResetType ResetType() const { return m_resetType; }
    void SetResetType(TResetType v) { m_resetType = v; }
    TCalcType CalcType() const { return m_calcType; }
    void SetCalcType(TCalcType v) { m_calcType = v; }

private:
    QString m_resetGroup;
    TCalcType m_calcType = ctNothing;
    TResetType m_resetType = rtEndReport;
};

}   // namespace Bxr
