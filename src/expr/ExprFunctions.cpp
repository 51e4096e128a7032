/*
 * Looks a function name up in a table, ignoring case, and returns its position there as the
 * TExprFunction value.
 */
#include "expr/ExprFunctions.h"

namespace Bxr {

namespace {

// In the order of TExprFunction.
const char* const FunctionNames[] = {
    "UPPER", "LOWER",  "SUBSTRING", "IIF",     "TRIM",   "TRIMLEFT", "TRIMRIGHT", "YEAR",  "MONTH", "DAY",
    "HOUR",  "MINUTE", "SECOND",    "GETDATE", "DATE",   "TIME",     "SUM",       "MIN",   "MAX",   "AVG",
    "COUNT", "SIN",    "ARCSIN",    "COS",     "ARCCOS", "TAN",      "ARCTAN",    "EXP",   "FRAC",  "INT",
    "ROUND", "LN",     "LOG",       "SQR",     "SQRT",   "ABS",      "POWER",     "RANDOM",
    "STR",   "FORMAT"};

}   // namespace

TExprFunction FunctionByName(const QString& name)
{
    // "LOWER" stands at position 1, which is efLOWER, so a name inserted out of step shifts the
    // ones after it. COUNT(*) has no entry; the grammar assigns efCountAll itself.
    for (int i = 0; i < int(std::size(FunctionNames)); ++i)
        if (name.compare(QLatin1String(FunctionNames[i]), Qt::CaseInsensitive) == 0) return TExprFunction(i);
    return efNone;
}

}   // namespace Bxr
