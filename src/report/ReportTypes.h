#pragma once
// Enumerations and small records of the report model. Each enumeration lives in a gadget so that
// it streams by identifier; the classic global names follow.

#include "platform/core/BxrGlobal.h"

#include <QObject>
#include <QString>

namespace Bxr {

class BXR_EXPORT BxrReportTypes {
    Q_GADGET
public:
    // The band list is kept sorted by BandOrder (this order, but for the sub-detail kinds, which
    // came later and sort between the detail and the group footers).
    enum TBandType {
        btNone,
        btReportTitle,
        btPageHeader,
        btColumnHeader,
        btGroupHeader,
        btDetail,
        btGroupFooter,
        btColumnFooter,
        btPageFooter,
        btReportSummary,
        // A second data set printed for each record of its master (the detail band's data set or
        // another sub-detail's), with its own header and footer and a band for a master without
        // rows; the four of a data set are tied together by the band's DataSetName.
        btSubDetailHeader,
        btSubDetail,
        btSubDetailFooter,
        btSubDetailEmpty
    };
    Q_ENUM(TBandType)
    enum TBxrObjectPosition { opDesigned, opTopBand, opBottomBand, opCenterBand };
    Q_ENUM(TBxrObjectPosition)
    enum TShapeStretch { ssNoStretch, ssTallest, ssHeight };
    Q_ENUM(TShapeStretch)
    enum TLineType { ltTop, ltBottom, ltLeft, ltRight, ltLeftDiagonal, ltRightDiagonal, ltHCenter, ltVCenter };
    Q_ENUM(TLineType)
    enum TRectangleType { rtRectangle, rtRoundRect, rtSquare, rtRoundSquare };
    Q_ENUM(TRectangleType)
    enum TEllipseType { etEllipse, etCircle };
    Q_ENUM(TEllipseType)
    enum TResetType { rtEndReport, rtEndPage, rtEndGroup };
    // Unscoped enumerators share the scope of the class, so the rt names here must differ from
    // those of TRectangleType.
    Q_ENUM(TResetType)
};

using TBandType = BxrReportTypes::TBandType;
constexpr TBandType btNone = BxrReportTypes::btNone, btReportTitle = BxrReportTypes::btReportTitle,
                    btPageHeader = BxrReportTypes::btPageHeader, btColumnHeader = BxrReportTypes::btColumnHeader,
                    btGroupHeader = BxrReportTypes::btGroupHeader, btDetail = BxrReportTypes::btDetail,
                    btGroupFooter = BxrReportTypes::btGroupFooter, btColumnFooter = BxrReportTypes::btColumnFooter,
                    btPageFooter = BxrReportTypes::btPageFooter, btReportSummary = BxrReportTypes::btReportSummary,
                    btSubDetailHeader = BxrReportTypes::btSubDetailHeader,
                    btSubDetail = BxrReportTypes::btSubDetail,
                    btSubDetailFooter = BxrReportTypes::btSubDetailFooter,
                    btSubDetailEmpty = BxrReportTypes::btSubDetailEmpty;

/// A band of the sub-detail kinds (header, rows, footer, no rows).
constexpr bool IsSubDetailType(TBandType t)
{
    return t >= btSubDetailHeader && t <= btSubDetailEmpty;
}

/// The place of a band kind in the report's band list: the type's order, with the sub-detail
/// kinds (all of one rank, kept in the order they were added) right after the detail band.
constexpr int BandOrder(TBandType t)
{
    return IsSubDetailType(t) ? 2 * int(btDetail) + 1 : 2 * int(t);
}
using TBxrObjectPosition = BxrReportTypes::TBxrObjectPosition;
constexpr TBxrObjectPosition opDesigned = BxrReportTypes::opDesigned, opTopBand = BxrReportTypes::opTopBand,
                             opBottomBand = BxrReportTypes::opBottomBand, opCenterBand = BxrReportTypes::opCenterBand;
using TShapeStretch = BxrReportTypes::TShapeStretch;
constexpr TShapeStretch ssNoStretch = BxrReportTypes::ssNoStretch, ssTallest = BxrReportTypes::ssTallest,
                        ssHeight = BxrReportTypes::ssHeight;
using TLineType = BxrReportTypes::TLineType;
constexpr TLineType ltTop = BxrReportTypes::ltTop, ltBottom = BxrReportTypes::ltBottom, ltLeft = BxrReportTypes::ltLeft,
                    ltRight = BxrReportTypes::ltRight, ltLeftDiagonal = BxrReportTypes::ltLeftDiagonal,
                    ltRightDiagonal = BxrReportTypes::ltRightDiagonal, ltHCenter = BxrReportTypes::ltHCenter,
                    ltVCenter = BxrReportTypes::ltVCenter;
using TRectangleType = BxrReportTypes::TRectangleType;
constexpr TRectangleType rtRectangle = BxrReportTypes::rtRectangle, rtRoundRect = BxrReportTypes::rtRoundRect,
                         rtSquare = BxrReportTypes::rtSquare, rtRoundSquare = BxrReportTypes::rtRoundSquare;
using TEllipseType = BxrReportTypes::TEllipseType;
constexpr TEllipseType etEllipse = BxrReportTypes::etEllipse, etCircle = BxrReportTypes::etCircle;
using TResetType = BxrReportTypes::TResetType;
constexpr TResetType rtEndReport = BxrReportTypes::rtEndReport, rtEndPage = BxrReportTypes::rtEndPage,
                     rtEndGroup = BxrReportTypes::rtEndGroup;

// Not published: the engine decides on these while it prepares.
enum TBxReportState { rsNone, rsDesign, rsPrepare, rsPrint };
enum TUpdateValue { uvAllBand, uvWithoutGroupFooter, uvOnlyGroupFooter };
enum TShapeType { stLine, stRectangle, stEllipse };
// Values run row by row around a rectangle: top 0 to 2, sides 3 and 4, bottom 5 to 7. Because
// scrNone is 8, a zeroed variable means scrLeftTop, so "no handle" has to be set explicitly.
enum TBxrControlResize {
    scrLeftTop,
    scrTop,
    scrRightTop,
    scrLeft,
    scrRight,
    scrLeftBottom,
    scrBottom,
    scrRightBottom,
    scrNone
};
enum TBxrControlState { scsNothing, scsResize, scsMove };

// Print conditions of an element, edited in the print-when dialog; not stored in report files.
struct BXR_EXPORT TBxPrintWhen {
    // A fresh record has this one flag set, the others clear and no group name.
    bool PrintRepeatedValues = true;
    bool AlsoInFirstBand = false;
    bool AlsoOnGroupChange = false;
    QString GroupName;
    bool AlsoOnOverflow = false;
    bool RemoveBlankLine = false;
};

// The measuring flag of text drawing: measure, paint nothing.
constexpr unsigned BXR_MEASURE = 0x400;

}   // namespace Bxr
