#pragma once
// Horizontal text alignment, shared by fields, report elements and table columns. The
// enumeration lives in a gadget so that it streams by identifier.

#include "platform/core/BxrGlobal.h"

#include <QObject>

namespace Bxr {

class BXR_EXPORT BxAlignmentTypes {
    Q_GADGET
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
};

using TAlignment = BxAlignmentTypes::TAlignment;
constexpr TAlignment taLeftJustify = BxAlignmentTypes::taLeftJustify, taRightJustify = BxAlignmentTypes::taRightJustify,
                     taCenter = BxAlignmentTypes::taCenter;

}   // namespace Bxr
