#pragma once
// Page-range texts, dataset and field references, and small text helpers.

#include "expr/ExprTypes.h"
#include "platform/component/Strings.h"
#include "platform/core/BxrGlobal.h"
#include "platform/core/FormatSettings.h"

class QWidget;

namespace Bxr {

// The most pages a page-range text may name; longer lists raise EConvertError.
constexpr int MaxValidPages = 100000;

// Fills List with the page numbers named by Text ("1,3,5-12"), ascending, each once.
// A number too large for 32 bits, or more than MaxValidPages pages, raises EConvertError;
// the list then holds the pages added before.
BXR_EXPORT void GetValidPages(const QString& Text, TStrings& List);
// The same as numbers.
BXR_EXPORT QList<int> GetValidPageNumbers(const QString& Text);

// The first dataset whose name equals Name ignoring case; null when none.
BXR_EXPORT TDataSet* GetDSByName(const TDataSetList* DataSets, const QString& Name);
BXR_EXPORT QString GetDSName(const QString& Reference);   // "Orders.Qty" -> "Orders"; "Qty" -> "Qty"
BXR_EXPORT QString GetFieldName(const QString& Reference);   // "Orders.Qty" -> "Qty"; "Qty" -> ""
BXR_EXPORT QString SetExpression(const QString& DataSetName, const QString& FieldName);

// Text read as a number with the settings' separators; Default when empty, blank or no number.
BXR_EXPORT double StrToFloatDef(const QString& Text, double Default,
                                const TFormatSettings& fs = DefaultFormatSettings());
BXR_EXPORT QString PadLSpace(const QString& Text, int Width);
BXR_EXPORT QString PadRSpace(const QString& Text, int Width);
BXR_EXPORT QString ReplaceChr(const QString& Text, QChar From, QChar To);
// Lower case but the first character and every character after a blank, which are upper case.
BXR_EXPORT QString Proper(const QString& Text);
// From the 1-based position up to the next blank (or the end); a single blank when empty.
BXR_EXPORT QString GetNextSpace(const QString& Text, int Position);

// Gives every child widget of Container, and the children of those in turn, the container's
// own enabled state. Defined in the bxr_expr_gui module (src/expr/gui).
BXR_EXPORT void SetPanelEnabled(QWidget* Container);

}   // namespace Bxr
