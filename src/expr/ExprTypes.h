#pragma once
// The building blocks of a parsed expression: tokens, operators, type tags and nodes.

#include "platform/core/BxrGlobal.h"
#include "platform/core/Variant.h"
#include "platform/data/DataSet.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace Bxr {

using TDataSetList = QList<TDataSet*>;

enum TExprNodeKind { enField, enConst, enOperator, enFunc };

enum BxCANOp {
    canNOTDEFINED,
    canISBLANK,
    canNOTBLANK,
    canEQ,
    canNE,
    canGT,
    canLT,
    canGE,
    canLE,
    canNOT,
    canAND,
    canOR,
    canFIELD2,
    canCONST2,
    canMINUS,
    canADD,
    canSUB,
    canMUL,
    canDIV,
    canMOD,
    canSUM,
    canCOUNT,
    canMIN,
    canMAX,
    canAVG,
    canLIKE,
    canIN,
    canFUNC2,
    canLISTELEM2,
    canASSIGN
};

enum TExprToken {
    etEnd,
    etSymbol,
    etName,
    etLiteral,
    etLParen,
    etRParen,
    etEQ,
    etNE,
    etGE,
    etLE,
    etGT,
    etLT,
    etADD,
    etSUB,
    etMUL,
    etDIV,
    etComma,
    etLIKE,
    etISNULL,
    etISNOTNULL,
    etIN
};

enum TExprDataType {
    dtUnknown = 0,
    dtString = 1,
    dtDate = 2,
    dtBlob = 3,
    dtBoolean = 4,
    dtSmallInt = 5,
    dtInteger = 6,
    dtFloat = 7,
    dtBCD = 8,
    dtBytes = 9,
    dtTime = 10,
    dtDateTime = 11,
    dtWord = 12,
    dtVarBytes = 15,
    dtCursor = 17,
    dtLargeInt = 18,
    dtADT = 20,
    dtArray = 21,
    dtReference = 22,
    dtTable = 23
};

BXR_EXPORT bool IsNumericTag(TExprDataType t);   // smallint, word, integer, large integer, float, BCD
BXR_EXPORT bool IsTemporalTag(TExprDataType t);   // date, time, date-time
BXR_EXPORT TExprDataType FieldTypeToExprType(TFieldType t);

// Passed through to the node store; no option changes how expressions are parsed.
enum TFilterOption { foCaseInsensitive = 1, foNoPartialCompare = 2 };
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

// Asked for every name that is not a field. Sender is empty when the parser asks.
using TGetVariableEvent = std::function<void(QObject* Sender, const QString& VariableName, bool& Accept,
                                             TFieldType& VariableType, Variant& Value)>;

struct BXR_EXPORT TExprNode {
    TExprNode* Next = nullptr;
    TExprNodeKind Kind = enConst;
    BxCANOp Operator = canNOTDEFINED;
    Variant Data;
    TExprNode* Left = nullptr;
    TExprNode* Right = nullptr;
    TExprDataType DataType = dtUnknown;
    QList<TExprNode*> Args;

    // Working state beside the classic fields.
    TField* Field = nullptr;   // the field a field node was bound to at this parse
    bool IsName = false;   // made from a name (field or accepted variable)
    bool Unchecked = false;   // True / False keywords skip the constant check
    bool IsNumLiteral = false;   // a number written in the text
    bool HasNumber = false;   // ... and it reads as a number: NumValue holds it
    bool HasDate = false;   // a text read as a date and time: NumValue holds it
    bool HasWhole = false;   // a number literal written as a whole number: WholeValue holds it
    double NumValue = 0.0;
    qint64 WholeValue = 0;
    int Function = -1;   // TExprFunction of a function node
    int Depth = 1;   // height of the subtree, bounded by the parser
};

}   // namespace Bxr
