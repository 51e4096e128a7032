#pragma once
// The expression language: a parser that turns an expression text into a checked tree of
// nodes, and its evaluator. GetCalculatedValue is the entry the rest of the system uses.

#include "expr/CalcType.h"
#include "expr/ExprTypes.h"
#include "platform/core/BxrGlobal.h"

#include <memory>

namespace Bxr {

// A name as written, split once into its dataset and field parts.
struct BXR_EXPORT TNameRef {
    QString Name;
    QString DataSetName;   // empty for an unqualified name
    QString FieldName;
    bool Qualified = false;
    static TNameRef FromName(const QString& name);
};

// What one name resolved to: a field, an accepted variable, or nothing.
struct BXR_EXPORT TNameBinding {
    QString Name;
    TField* Field = nullptr;
    TFieldType FieldType = ftUnknown;   // kept by value: the field may be gone by the next use
    TFieldKind FieldKind = fkData;
    bool Accepted = false;
    TFieldType VariableType = ftString;
    Variant Value;
    // Same field type and kind, or same acceptance and variable type: the parse that
    // follows takes the same course.
    bool SameShape(const TNameBinding& other) const;
};

// Finds a field by a plain or qualified name: "Field" in the first dataset, "DataSet.Field"
// (or "Owner.DataSet.Field") in the first dataset of that name. Null when not found.
BXR_EXPORT TField* FindQualifiedField(const TDataSetList* DataSets, const QString& Name);
BXR_EXPORT TField* FindQualifiedField(const TDataSetList* DataSets, const TNameRef& Name);

// The node store: owns every node made during one parse.
class BXR_EXPORT TFilterExpr {
public:
    TFilterExpr(const TDataSetList* DataSets, TFilterOptions Options, TGetVariableEvent GetVariable);
    ~TFilterExpr();
    TFilterExpr(const TFilterExpr&) = delete;
    TFilterExpr& operator=(const TFilterExpr&) = delete;

    TExprNode* NewNode(TExprNodeKind Kind, BxCANOp Operator, const Variant& Data, TExprNode* Left, TExprNode* Right);
    // The checking walk over the finished tree; raises EDatabaseError.
    void GetFilterData(TExprNode* Root);
    TField* FieldFromNode(TExprNode* Node);

    // Resolves a name: a field of the datasets, else the variable handler (asked once).
    TNameBinding ResolveName(const TNameRef& Name) const;
    static TNameBinding ResolveName(const TDataSetList* DataSets, const TNameRef& Name,
                                    const TGetVariableEvent& GetVariable);
    // Puts a fresh binding into a name node made earlier from the same name.
    void ApplyBinding(TExprNode* Node, const TNameBinding& Binding);

    const TDataSetList* DataSets() const { return m_dataSets; }
    TFilterOptions Options() const { return m_options; }
    // Name nodes in the order they were resolved, with their names and bindings.
    const QList<TExprNode*>& NameNodes() const { return m_nameNodes; }
    const QList<TNameRef>& NameRefs() const { return m_nameRefs; }
    const QList<TNameBinding>& Bindings() const { return m_bindings; }
    // Answers already obtained in this evaluation, used in order instead of asking again.
    void SetReplay(const QList<TNameBinding>* Replay) { m_replay = Replay; }
    void SetDataSets(const TDataSetList* DataSets) { m_dataSets = DataSets; }

private:
    void CheckNode(TExprNode* Node);
    void CheckConstant(TExprNode* Node);
    void CheckComparison(TExprNode* Node);

    TGetVariableEvent m_getVariable;
    const TDataSetList* m_dataSets;
    TFilterOptions m_options;
    TExprNode* m_nodes = nullptr;
    QList<TExprNode*> m_nameNodes;
    QList<TNameRef> m_nameRefs;
    QList<TNameBinding> m_bindings;
    const QList<TNameBinding>* m_replay = nullptr;
};

class BXR_EXPORT TExprParser {
public:
    // Parses Text at once (when it is not empty); parse errors raise EDatabaseError.
    TExprParser(const TDataSetList* DataSets, const QString& Text, TFilterOptions Options,
                TGetVariableEvent GetVariable);
    // The same, taking the first answers for names from Replay.
    TExprParser(const TDataSetList* DataSets, const QString& Text, TFilterOptions Options,
                TGetVariableEvent GetVariable, const QList<TNameBinding>* Replay);
    ~TExprParser();
    TExprParser(const TExprParser&) = delete;
    TExprParser& operator=(const TExprParser&) = delete;

    // The value of the tree for the current records; Null without a tree.
    Variant Evaluate();
    // Whether the last Evaluate met a Null operand of + - * / (which made that operation Null).
    bool MetNullInArithmetic() const { return m_nullArithmetic; }
    Variant EvalNode(const TExprNode* Node);

    TExprNode* Root() const { return m_root; }
    void SetDataSets(const TDataSetList* DataSets);
    TFilterExpr& FilterExpr() { return *m_filter; }

private:
    // Reading.
    void Parse(const QString& Text);
    void NextToken();
    void SkipBlanks();
    bool SkipComment();
    void ReadName();
    void ReadIsRule();
    QString ReadWord();
    void ReadBracketName();
    void ReadString();
    void ReadNumber();
    bool TokenSymbolIs(const char* keyword) const;
    QString TokenName() const;
    [[noreturn]] void Error(const QString& message) const;

    // Grammar, loosest level first.
    TExprNode* NewOperator(BxCANOp op, TExprNode* left, TExprNode* right);
    TExprNode* ParseExpr();
    TExprNode* ParseExpr2();
    TExprNode* ParseExpr3();
    TExprNode* ParseExpr4();
    TExprNode* ParseExpr5();
    TExprNode* ParseExpr6();
    TExprNode* ParseExpr7();
    TExprNode* ParseInList(TExprNode* left);
    TExprNode* ParseFunction();
    TExprNode* ParseBooleanChain(const char* keyword, BxCANOp op, TExprNode* (TExprParser::*operand)());
    TExprNode* ParseArithChain(TExprToken first, BxCANOp firstOp, TExprToken second, BxCANOp secondOp,
                               TExprNode* (TExprParser::*operand)());
    int ParseListItems(QList<TExprNode*>& items);
    void ExpectToken(TExprToken token, const char* message);
    void ApplyPredicateTags(BxCANOp op, TExprNode* left, TExprNode* right);
    void TypeCheckArithOp(TExprNode* node);
    void GetFuncResultInfo(TExprNode* node);
    bool NextIsLParen() const;

    // Evaluation.
    Variant EvalOperator(const TExprNode* Node);
    Variant EvalFunction(const TExprNode* Node);
    Variant EvalConverted(const TExprNode* Node);
    double ArgFloat(const TExprNode* Node, int index);
    double ArgDateTime(const TExprNode* Node, int index);
    const TExprNode* Arg(const TExprNode* Node, int index) const;

    std::unique_ptr<TFilterExpr> m_filter;
    QString m_text;
    int m_pos = 0;
    int m_tokenStart = 0;
    QString m_token;
    QString m_strTrue;
    QString m_strFalse;
    TExprToken m_tokenKind = etEnd;
    TExprToken m_prevTokenKind = etEnd;
    bool m_numericLit = false;
    bool m_nullArithmetic = false;
    int m_nesting = 0;
    const TDataSetList* m_dataSets;
    TExprNode* m_root = nullptr;
};

// Parses Expression, evaluates it for the current records and returns its text (GetValueStr
// with Format; only the format's emptiness matters), folded into the running calculation
// CalcType. The caller stores the result as its new CurValue.
//
// Running calculations, with CurValue the running result as text:
//   ctCount    every record counts, a Null value too;
//   ctSum      adds the value; a Null adds nothing;
//   ctAverage  the mean of the period's values (Null left out);
//   ctLowest, ctHighest  the smallest / largest of the period's values (Null left out).
// A value that is a text and no number counts as 0. Running is the caller's state for the
// period (see TCalcRunning); it is cleared when CurValue and PrevValue are both Null or
// empty, which is how a caller starts a new period. Without Running the running value
// already in CurValue counts as one value.
//
// Failures: parse errors raise EDatabaseError. An evaluation that fails (division by zero, a
// Null where a number is needed, ...) gives the empty text with ctNothing, so the record
// shows nothing, and CurValue unchanged with a running calculation, so the record is
// skipped; its message goes to Error (cleared on success). Without a dataset list CurValue
// is returned untouched and nothing is parsed. Value, when given, gets the evaluated value
// itself (Null after a failed evaluation); with a running calculation, the running result as
// a number. NullWarning, when given, gets "Null value in arithmetic" when the value is Null
// because an operand of + - * / was (the record shows nothing; the evaluation succeeded), else
// it is cleared.
// The fold step of GetCalculatedValue alone: S is this record's value as text (empty for Null),
// CurValue the running result so far; returns the new one. For callers that evaluate once and
// fold into several running results (a cross-tab's cell and its totals).
BXR_EXPORT Variant FoldRunningValue(TCalcType CalcType, const QString& S, const Variant& CurValue,
                                    TCalcRunning& State);

BXR_EXPORT Variant GetCalculatedValue(const TDataSetList* DataSets, const QString& Expression, const QString& Format,
                                      TCalcType CalcType, const Variant& PrevValue, const Variant& CurValue,
                                      const TGetVariableEvent& GetVariable, TCalcRunning* Running = nullptr,
                                      QString* Error = nullptr, Variant* Value = nullptr,
                                      QString* NullWarning = nullptr);

}   // namespace Bxr
