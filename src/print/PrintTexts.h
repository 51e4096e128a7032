#pragma once
// Text ids of the print framework and the system data kinds.
//
// Every text is looked up with GetString(Shift, Id): Id is the English base id, Shift the
// language ordinal of the component (0 English, 1 Russian, 2 Ukrainian, 3 German, 4 French).

#include "platform/core/BxrGlobal.h"
#include "resources/TextTable.h"

#include <QObject>
#include <QString>
#include <array>
#include <initializer_list>

namespace Bxr {

// System data names, by TBxrSysDataType ordinal.
constexpr int sBxrSysDataNameBase = 11030;
// Band type names, by band type ordinal ("None", "ReportTitle", ...).
constexpr int sBxrBandTypeNameBase = 11050;
// The sub-detail band kinds (types 10 to 13) came later; their names have ids of their own.
constexpr int sBxrSubDetailBandNameBase = 16600;
constexpr int BandTypeNameId(int BandType)
{
    return BandType >= 10 ? sBxrSubDetailBandNameBase + BandType - 10 : sBxrBandTypeNameBase + BandType;
}
// Shared button caption of the dialogs and of the progress form.
constexpr int sBxrCancel = 11113;
// Paper size captions, by TBxrPaperSize ordinal; paper source captions, by TBxrBin ordinal.
constexpr int sBxrPaperSizeNameBase = 15000;
constexpr int sBxrBinNameBase = 15400;
// Progress texts.
constexpr int sBxrPreparing = 15500;   // "Preparing..."
constexpr int sBxrPrinting = 15501;   // "Printing..."
constexpr int sBxrCantCreateProcessDlg = 15502;   // "Can't create a process dialog!"
constexpr int sBxrPreparingPage = 15503;   // "Preparing %d page on the %dst bar..."
constexpr int sBxrPrintingPage = 15504;   // "Printing %d page on the %dst bar (copy #%d)..."
constexpr int sBxrFirstPass = 15514;   // "First pass: "
constexpr int sBxrSecondPass = 15515;   // "Second pass: "
constexpr int sBxrExporting = 15524;   // "Exporting..."
constexpr int sBxrExportingPage = 15525;   // "Exporting %d page on the %dst bar..."

// Holder of the enumeration so that it streams by identifier.
class BXR_EXPORT BxrCnst {
    Q_GADGET
public:
    enum TBxrSysDataType {
        sdDate,
        sdTime,
        sdDateTime,
        sdAuthor,
        sdReportTitle,
        sdSubject,
        sdKeywords,
        sdPageNo,
        sdPageCount,
        sdBarNo,
        sdBarCount,
        sdColumnNo,
        sdColumnCount
    };
    Q_ENUM(TBxrSysDataType)
};

using TBxrSysDataType = BxrCnst::TBxrSysDataType;
constexpr TBxrSysDataType sdDate = BxrCnst::sdDate, sdTime = BxrCnst::sdTime, sdDateTime = BxrCnst::sdDateTime,
                          sdAuthor = BxrCnst::sdAuthor, sdReportTitle = BxrCnst::sdReportTitle,
                          sdSubject = BxrCnst::sdSubject, sdKeywords = BxrCnst::sdKeywords,
                          sdPageNo = BxrCnst::sdPageNo, sdPageCount = BxrCnst::sdPageCount, sdBarNo = BxrCnst::sdBarNo,
                          sdBarCount = BxrCnst::sdBarCount, sdColumnNo = BxrCnst::sdColumnNo,
                          sdColumnCount = BxrCnst::sdColumnCount;
constexpr int BxrSysDataTypeCount = 13;

// Default display format of each system data kind (display format codes).
BXR_EXPORT extern const std::array<const char*, BxrSysDataTypeCount> arrSysDataFormat;

// The name of a system data kind in the language Shift; the English names are also the
// variable names that expressions use.
BXR_EXPORT QString GetSysDataName(int Shift, TBxrSysDataType Kind);
// The page, bar and column numbers and counts: whole numbers that the layout sets.
BXR_EXPORT inline bool IsLayoutCounter(TBxrSysDataType Kind)
{
    return Kind >= sdPageNo && Kind <= sdColumnCount;
}

// The text with each "%d" replaced by the next of Args ("%%" gives "%"), as the message texts
// of the table use them.
BXR_EXPORT QString FormatInts(const QString& Format, std::initializer_list<int> Args);

}   // namespace Bxr
