#pragma once
// What would go wrong when a report is prepared, found without preparing it: group bands that
// are not linked to their partners, expressions that do not parse, field names the data does not
// have (errors); elements outside their band, an expression element whose stored display text
// differs from its expression, overlapping bands of one kind (warnings).

#include "expr/ExprTypes.h"
#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QString>

namespace Bxr {

class TBxReport;

struct BXR_EXPORT TReportProblem {
    bool Error = false;
    QString Band;   // the band's display name (or its kind), empty for the report itself
    QString Element;   // the element's display name, empty for a band
    QString Message;
    // "error: element 'E3' (band 'Detail'): ..." as the command line prints it.
    QString Text() const;
};

// DataSets: the data the report will run over; null checks the expressions' syntax only.
BXR_EXPORT QList<TReportProblem> CheckReport(TBxReport* Report, const TDataSetList* DataSets);

}   // namespace Bxr
