#pragma once
// The type a column of text values fits, learnt one value at a time: what CSV and XML data
// (which hold only text) are read as.

#include "platform/core/BxrGlobal.h"
#include "platform/data/DataSet.h"

#include <QString>

namespace Bxr {

// The narrowest of integer, large integer, floating point, Boolean (true/false), ISO date,
// ISO date-time, time and text that every non-empty value fits; text when all are empty.
struct TTypeGuess {
    bool isInt = true, isInt32 = true, isNum = true, isBool = true, isDate = true, isDateTime = true, isTime = true;
    bool any = false;
    int maxLength = 0;

    void Add(const QString& raw);
    TFieldType Type() const;
};

}   // namespace Bxr
