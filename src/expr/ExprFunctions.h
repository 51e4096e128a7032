#pragma once
// The function library of the expression language, by name.

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

enum TExprFunction {
    efNone = -1,
    efUPPER,
    efLOWER,
    efSUBSTRING,
    efIIF,
    efTRIM,
    efTRIMLEFT,
    efTRIMRIGHT,
    efYEAR,
    efMONTH,
    efDAY,
    efHOUR,
    efMINUTE,
    efSECOND,
    efGETDATE,
    efDATE,
    efTIME,
    efSUM,
    efMIN,
    efMAX,
    efAVG,
    efCOUNT,
    efSIN,
    efARCSIN,
    efCOS,
    efARCCOS,
    efTAN,
    efARCTAN,
    efEXP,
    efFRAC,
    efINT,
    efROUND,
    efLN,
    efLOG,
    efSQR,
    efSQRT,
    efABS,
    efPOWER,
    efRANDOM,
    efSTR,   // the text of a value
    efFORMAT,   // the text of a value under display format codes
    efCountAll   // COUNT(*)
};

// The function of that name, ignoring case; efNone for any other name.
BXR_EXPORT TExprFunction FunctionByName(const QString& name);

}   // namespace Bxr
