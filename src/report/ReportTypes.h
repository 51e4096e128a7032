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
    // The band list is kept sorted by this order.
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
        btReportSummary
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
    Q_ENUM(TResetType)
};

using TBandType = BxrReportTypes::TBandType;
constexpr TBandType btNone = BxrReportTypes::btNone, btReportTitle = BxrReportTypes::btReportTitle,
                    btPageHeader = BxrReportTypes::btPageHeader, btColumnHeader = BxrReportTypes::btColumnHeader,
                    btGroupHeader = BxrReportTypes::btGroupHeader, btDetail = BxrReportTypes::btDetail,
                    btGroupFooter = BxrReportTypes::btGroupFooter, btColumnFooter = BxrReportTypes::btColumnFooter,
                    btPageFooter = BxrReportTypes::btPageFooter, btReportSummary = BxrReportTypes::btReportSummary;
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
