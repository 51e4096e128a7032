#pragma once

#include "platform/core/BxrGlobal.h"

namespace Bxr {

// Text ids of the report model (English base ids of the text table).

// Default display names of new elements.
constexpr int sBxrNewControlName = 11013;   // "NewBxrControl"
constexpr int sBxrLabelName = 11014;   // "Text"
constexpr int sBxrExpressionName = 11015;   // "Expression"
constexpr int sBxrImageName = 11016;   // "Image"
constexpr int sBxrLineName = 11017;   // "Line"
constexpr int sBxrRectangleName = 11018;   // "Rectangle"
constexpr int sBxrEllipseName = 11019;   // "Ellipse"
constexpr int sBxrBarCodeName = 11020;   // "BarCode"
constexpr int sBxrRichTextName = 11021;   // "RichText"
constexpr int sBxrChartName = 16520;   // "Chart"
constexpr int sBxrSubReportName = 16650;   // "SubReport"
constexpr int sBxrSubReportEmbedded = 16651;   // "(report kept in this one)"

// Palette hints of the built-in element classes.
constexpr int sBxrHintAddLabel = 14301;   // "Add text label"
constexpr int sBxrHintAddExpression = 14302;   // "Add expression"
constexpr int sBxrHintAddSysData = 14303;   // "Add system data/variable"
constexpr int sBxrHintAddImage = 14304;   // "Add image"
constexpr int sBxrHintAddLine = 14305;   // "Add line"
constexpr int sBxrHintAddRectangle = 14306;   // "Add rectangle"
constexpr int sBxrHintAddEllipse = 14307;   // "Add ellipse"
constexpr int sBxrHintAddBarCode = 14308;   // "Add a barcode"
constexpr int sBxrHintAddRichText = 14309;   // "Add a richtext"
constexpr int sBxrHintAddChart = 16521;   // "Add a chart"
constexpr int sBxrHintAddSubReport = 16652;   // "Add a sub-report"

}   // namespace Bxr
