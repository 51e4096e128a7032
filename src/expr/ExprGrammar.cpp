// The grammar of the expression parser: seven levels, loosest first, and the type rules
// applied while the tree is built.

#include "expr/ExprParser.h"
#include "expr/ExprFunctions.h"

namespace Bxr {

namespace {

// Deeper trees are refused so that parsing, checking and evaluation stay within the stack.
constexpr int MaxDepth = 1000;

// ApplyPredicateTags refuses operands of these types except in blank tests and in LIKE on a blob.
bool IsBlobOrBytes(TExprDataType t)
{
    return t == dtBlob || t == dtBytes;
}

// A missing child counts as 0, which lets NewOperator treat unary and binary operators alike.
int DepthOf(const TExprNode* n)
{
    return n ? n->Depth : 0;
}

}   // namespace

TExprParser::TExprParser(const TDataSetList* DataSets, const QString& Text, TFilterOptions Options,
                         TGetVariableEvent GetVariable)
    : TExprParser(DataSets, Text, Options, std::move(GetVariable), nullptr)
{}

TExprParser::TExprParser(const TDataSetList* DataSets, const QString& Text, TFilterOptions Options,
                         TGetVariableEvent GetVariable, const QList<TNameBinding>* Replay)
    : m_filter(std::make_unique<TFilterExpr>(DataSets, Options, std::move(GetVariable))),
      m_strTrue(QStringLiteral("True")), m_strFalse(QStringLiteral("False")), m_dataSets(DataSets)
{
    // The replayed answers belong to the caller and are needed only while names are resolved
    // during this parse, so the pointer is dropped right after it. An empty text is not parsed at
    // all.
    m_filter->SetReplay(Replay);
    if (!Text.isEmpty()) Parse(Text);
    m_filter->SetReplay(nullptr);
}

TExprParser::~TExprParser() = default;

// Both objects hold the pointer: the filter for its own work, the parser for looking up unbound
// fields in EvalNode. They must change together when a kept tree moves to other datasets.
void TExprParser::SetDataSets(const TDataSetList* DataSets)
{
    m_dataSets = DataSets;
    m_filter->SetDataSets(DataSets);
}

void TExprParser::Parse(const QString& Text)
{
    m_text = Text;
    m_pos = 0;
    // The parse methods share one convention: on entry the current token is the first of their
    // construct, on return it is the one after it. ParseListItems differs and stops on the closing
    // bracket.
    NextToken();
    m_root = ParseExpr();
    // The grammar stops at the first token it cannot use, so this test is what refuses leftovers,
    // as in "a = b = c" after "a = b".
    if (m_tokenKind != etEnd) Error(QStringLiteral("Expression incorrectly terminated"));
    // The checking walk needs the finished tree with its tags, so it comes last; Rebind repeats it
    // when the names of a kept tree get new bindings.
    m_filter->GetFilterData(m_root);
}

TExprNode* TExprParser::NewOperator(BxCANOp op, TExprNode* left, TExprNode* right)
{
    TExprNode* node = m_filter->NewNode(enOperator, op, Variant(), left, right);
    // In a left-associative run each operator adds a level on top of the one before, so a long
    // flat sum reaches the limit just as nested operators do.
    node->Depth = 1 + std::max(DepthOf(left), DepthOf(right));
    if (node->Depth > MaxDepth) Error(QStringLiteral("Expression is too complex"));
    return node;
}

// A left-associative run of operand (keyword operand)*, the boolean OR and AND levels.
TExprNode* TExprParser::ParseBooleanChain(const char* keyword, BxCANOp op, TExprNode* (TExprParser::*operand)())
{
    // The tree leans left: a OR b OR c becomes (a OR b) OR c. The operands' own tags are not
    // checked here, only the result is tagged.
    TExprNode* left = (this->*operand)();
    while (TokenSymbolIs(keyword)) {
        NextToken();
        TExprNode* right = (this->*operand)();
        left = NewOperator(op, left, right);
        left->DataType = dtBoolean;
    }
    return left;
}

TExprNode* TExprParser::ParseExpr()
{
    return ParseBooleanChain("OR", canOR, &TExprParser::ParseExpr2);
}

TExprNode* TExprParser::ParseExpr2()
{
    return ParseBooleanChain("AND", canAND, &TExprParser::ParseExpr3);
}

TExprNode* TExprParser::ParseExpr3()
{
    if (!TokenSymbolIs("NOT")) return ParseExpr4();
    NextToken();
    // The operand is a whole predicate, so NOT a = b means NOT (a = b), while NOT a AND b means
    // (NOT a) AND b.
    TExprNode* node = NewOperator(canNOT, ParseExpr4(), nullptr);
    node->DataType = dtBoolean;
    return node;
}

TExprNode* TExprParser::ParseExpr4()
{
    // At most one predicate is taken per call, because the right side is read one level tighter
    // and there is no loop. A second comparison needs brackets around the first.
    TExprNode* left = ParseExpr5();
    BxCANOp op;
    switch (m_tokenKind) {
    case etEQ: op = canEQ; break;
    case etNE: op = canNE; break;
    case etGE: op = canGE; break;
    case etLE: op = canLE; break;
    case etGT: op = canGT; break;
    case etLT: op = canLT; break;
    case etLIKE: op = canLIKE; break;
    case etISNULL: op = canISBLANK; break;
    case etISNOTNULL: op = canNOTBLANK; break;
    case etIN: op = canIN; break;
    default: return left;
    }
    NextToken();
    if (op == canIN) return ParseInList(left);
    // Blank tests have no right operand, and ApplyPredicateTags and NewOperator both accept
    // nullptr for it.
    TExprNode* right = (op == canISBLANK || op == canNOTBLANK) ? nullptr : ParseExpr5();
    ApplyPredicateTags(op, left, right);
    TExprNode* node = NewOperator(op, left, right);
    node->DataType = dtBoolean;
    return node;
}

TExprNode* TExprParser::ParseInList(TExprNode* left)
{
    ExpectToken(etLParen, "'(' expected but %1 found");
    NextToken();
    if (m_tokenKind == etRParen) Error(QStringLiteral("IN predicate list may not be empty"));
    QList<TExprNode*> items;
    // ParseListItems leaves the closing bracket as the current token; the NextToken below steps
    // over it.
    const int depth = std::max(DepthOf(left), ParseListItems(items));
    // Against a date or time the items take the left side's tag, which ApplyPredicateTags cannot
    // do as it is given no right operand.
    if (IsTemporalTag(left->DataType))
        for (TExprNode* item : items) item->DataType = left->DataType;
    NextToken();
    ApplyPredicateTags(canIN, left, nullptr);
    TExprNode* node = NewOperator(canIN, left, nullptr);
    node->Args = items;
    // NewOperator has seen only the left operand. With a left depth of 1 and a deepest item of 4
    // it sets 2, and this raises it to 5 so that enclosing operators count the items too.
    node->Depth = std::max(node->Depth, depth + 1);
    node->DataType = dtBoolean;
    return node;
}

// Tags of a predicate's operands: a constant compared with a field takes the field's tag, a
// text compared with a date takes the date's tag, and large objects compare only by LIKE.
void TExprParser::ApplyPredicateTags(BxCANOp op, TExprNode* left, TExprNode* right)
{
    // This must run before the tests below, which work on the tags it sets.
    if (right && left->Kind == enField && right->Kind == enConst)
        right->DataType = left->DataType;
    else if (right && right->Kind == enField && left->Kind == enConst)
        left->DataType = right->DataType;

    // A constant pattern goes back to being text, since the step above has just given it the blob
    // tag of the field.
    if (left->DataType == dtBlob && op == canLIKE) {
        if (right && right->Kind == enConst) right->DataType = dtString;
    } else if (op != canISBLANK && op != canNOTBLANK) {
        if (IsBlobOrBytes(left->DataType) || (right && IsBlobOrBytes(right->DataType)))
            Error(QStringLiteral("Type mismatch in expression"));
    }

    // Blank tests and IN end here, as they pass no right operand.
    if (!right) return;
    if (IsTemporalTag(left->DataType) && right->DataType == dtString)
        right->DataType = left->DataType;
    else if (IsTemporalTag(right->DataType) && left->DataType == dtString)
        left->DataType = right->DataType;
}

// A left-associative run of operand (op operand)* over the two operators of one arithmetic level.
TExprNode* TExprParser::ParseArithChain(TExprToken first, BxCANOp firstOp, TExprToken second, BxCANOp secondOp,
                                        TExprNode* (TExprParser::*operand)())
{
    // Grouping from the left matters for - and /: 10 - 4 - 3 is (10 - 4) - 3 = 3, not 10 - (4 - 3)
    // = 9.
    TExprNode* left = (this->*operand)();
    while (m_tokenKind == first || m_tokenKind == second) {
        const BxCANOp op = m_tokenKind == first ? firstOp : secondOp;
        NextToken();
        TExprNode* right = (this->*operand)();
        left = NewOperator(op, left, right);
        // Checked at each step, as the tag of this result is the left tag of the next operator in
        // the run.
        TypeCheckArithOp(left);
    }
    return left;
}

TExprNode* TExprParser::ParseExpr5()
{
    return ParseArithChain(etADD, canADD, etSUB, canSUB, &TExprParser::ParseExpr6);
}

TExprNode* TExprParser::ParseExpr6()
{
    return ParseArithChain(etMUL, canMUL, etDIV, canDIV, &TExprParser::ParseExpr7);
}

TExprNode* TExprParser::ParseExpr7()
{
    TExprNode* node = nullptr;
    switch (m_tokenKind) {
    case etSymbol:
        // A function name counts as one only when a bracket follows, so a field called Year can
        // still be used by its plain name. ParseFunction has already moved past its closing
        // bracket, hence the direct return.
        if (NextIsLParen() && FunctionByName(m_token) != efNone) return ParseFunction();
        if (TokenSymbolIs("NULL")) {
            node = m_filter->NewNode(enConst, canNOTDEFINED, Variant::null(), nullptr, nullptr);
        } else if (TokenSymbolIs("True") || TokenSymbolIs("False")) {
            // Truth values are stored as the numbers 1 and 0; only the tag marks them as boolean.
            const bool isTrue = m_token.compare(m_strTrue, Qt::CaseInsensitive) == 0;
            node = m_filter->NewNode(enConst, canNOTDEFINED, Variant(isTrue ? 1 : 0), nullptr, nullptr);
            node->DataType = dtBoolean;
            node->Unchecked = true;
        } else {
            node = m_filter->NewNode(enField, canNOTDEFINED, Variant(m_token), nullptr, nullptr);
        }
        break;
    case etName: node = m_filter->NewNode(enField, canNOTDEFINED, Variant(m_token), nullptr, nullptr); break;
    case etLiteral:
        // The literal is kept as its text even when it is a number; the tag and IsNumLiteral tell
        // 5 from '5'.
        node = m_filter->NewNode(enConst, canNOTDEFINED, Variant(m_token), nullptr, nullptr);
        node->DataType = m_numericLit ? dtFloat : dtString;
        node->IsNumLiteral = m_numericLit;
        break;
    case etSUB: {
        // A sign: -Qty is 0 - Qty, under the type rules of a subtraction.
        if (++m_nesting > MaxDepth) Error(QStringLiteral("Expression is too complex"));
        NextToken();
        TExprNode* zero = m_filter->NewNode(enConst, canNOTDEFINED, Variant(QStringLiteral("0")), nullptr, nullptr);
        zero->DataType = dtFloat;
        zero->IsNumLiteral = true;
        // The sign takes a single operand of this tightest level, so -2 * 3 is (0 - 2) * 3. A
        // signed text or date is refused by the type check, as the zero on the left is a number.
        node = NewOperator(canSUB, zero, ParseExpr7());
        TypeCheckArithOp(node);
        --m_nesting;
        // The operand has already moved past its last token, so the NextToken at the end of this
        // method must be skipped.
        return node;
    }
    case etLParen:
        // Brackets alone build no node and leave Depth unchanged, so the recursion they cause is
        // limited by this counter instead.
        if (++m_nesting > MaxDepth) Error(QStringLiteral("Expression is too complex"));
        NextToken();
        node = ParseExpr();
        ExpectToken(etRParen, "')' expected but %1 found");
        --m_nesting;
        break;
    default: Error(QStringLiteral("Expression expected but %1 found").arg(TokenName()));
    }
    NextToken();
    return node;
}

TExprNode* TExprParser::ParseFunction()
{
    if (++m_nesting > MaxDepth) Error(QStringLiteral("Expression is too complex"));
    // Copied because NextToken replaces m_token.
    QString name = m_token;
    NextToken();
    ExpectToken(etLParen, "'(' expected but %1 found");
    NextToken();
    // The star arrives as a multiplication token. The name becomes "COUNT(*)", by which
    // GetFuncResultInfo tells this form from COUNT with arguments.
    if (name.compare(QLatin1String("count"), Qt::CaseInsensitive) == 0 && m_tokenKind == etMUL) {
        name = QStringLiteral("COUNT(*)");
        NextToken();
    }
    TExprNode* node = m_filter->NewNode(enFunc, canNOTDEFINED, Variant(name), nullptr, nullptr);
    // An empty list is accepted here; GetFuncResultInfo decides which functions may have none.
    const int depth = m_tokenKind == etRParen ? 0 : ParseListItems(node->Args);
    // Function nodes do not go through NewOperator, so their depth is set here, one above the
    // deepest argument.
    node->Depth = depth + 1;
    GetFuncResultInfo(node);
    --m_nesting;
    NextToken();
    return node;
}

// Parses expr {, expr} up to the closing ')', which stays the current token; appends the
// expressions to items and returns the greatest of their depths.
int TExprParser::ParseListItems(QList<TExprNode*>& items)
{
    // At least one expression is expected, so callers deal with an empty list first. A comma just
    // before the closing bracket fails in ParseExpr.
    int depth = 0;
    for (;;) {
        TExprNode* item = ParseExpr();
        items.append(item);
        depth = std::max(depth, DepthOf(item));
        if (m_tokenKind == etComma)
            NextToken();
        else if (m_tokenKind == etRParen)
            return depth;
        else
            Error(QStringLiteral("')' or ',' expected but %1 found").arg(TokenName()));
    }
}

// Only tests the current token; moving past it is left to the caller.
void TExprParser::ExpectToken(TExprToken token, const char* message)
{
    if (m_tokenKind != token) Error(QString::fromLatin1(message).arg(TokenName()));
}

void TExprParser::GetFuncResultInfo(TExprNode* node)
{
    const QString& name = node->Data.rawString();
    const TExprFunction f = name == QLatin1String("COUNT(*)") ? efCountAll : FunctionByName(name);
    node->Function = f;
    // Apart from the second argument of IIF, only an empty list is refused here; a call with too
    // few arguments fails later, in Arg, when it is evaluated.
    if (node->Args.isEmpty() && f != efGETDATE && f != efCountAll) Error(QStringLiteral("Type mismatch in expression"));
    switch (f) {
    case efSUM:
    case efAVG: node->DataType = dtFloat; break;
    case efMIN:
    // The first argument alone sets the tag, even if later ones differ.
    case efMAX: node->DataType = node->Args.first()->DataType; break;
    case efCOUNT:
    case efCountAll:
    case efYEAR:
    case efMONTH:
    case efDAY:
    case efHOUR:
    case efMINUTE:
    case efSECOND:
    case efINT:
    case efROUND: node->DataType = dtInteger; break;
    case efGETDATE: node->DataType = dtDateTime; break;
    case efDATE: node->DataType = dtDate; break;
    case efTIME: node->DataType = dtTime; break;
    case efUPPER:
    case efLOWER:
    case efSUBSTRING:
    case efTRIM:
    case efTRIMLEFT:
    case efTRIMRIGHT:
    case efSTR:
    case efFORMAT: node->DataType = dtString; break;
    case efIIF:
        // The second argument must exist because its tag becomes the tag of the result.
        if (node->Args.size() < 2) Error(QStringLiteral("Type mismatch in expression"));
        node->DataType = node->Args.at(1)->DataType;
        break;
    // The remaining functions, such as SIN, POWER and RANDOM, count as numbers.
    default: node->DataType = dtFloat;
    }
}

// The result tag of +, -, * and /; the first matching rule wins.
void TExprParser::TypeCheckArithOp(TExprNode* node)
{
    TExprNode* left = node->Left;
    const TExprDataType l = left->DataType;
    const TExprDataType r = node->Right->DataType;
    const BxCANOp op = node->Operator;
    // A pair that no rule covers is refused, such as a number plus a date: the date must stand on
    // the left. Adding a number to a date or time gives a date-time, while subtracting one keeps
    // the left tag.
    if (IsNumericTag(l) && IsNumericTag(r))
        node->DataType = dtFloat;
    else if (l == dtString && r == dtString && op == canADD)
        node->DataType = dtString;
    else if (IsTemporalTag(l) && IsNumericTag(r) && op == canADD)
        node->DataType = dtDateTime;
    else if (IsTemporalTag(l) && IsNumericTag(r) && op == canSUB)
        node->DataType = l;
    else if (IsTemporalTag(l) && IsTemporalTag(r) && op == canSUB)
        node->DataType = dtFloat;
    else if (l == dtString && IsTemporalTag(r) && op == canSUB) {
        // The text takes the tag of the date it is subtracted from or with, so both sides are
        // temporal and the difference is a number, as for two dates.
        left->DataType = r;
        node->DataType = dtFloat;
    } else if (l == dtString && IsNumericTag(r) && left->Kind == enConst) {
        // Only a constant text is retagged as a date-time; a text field combined with a number
        // falls through to the error.
        left->DataType = dtDateTime;
        node->DataType = dtDateTime;
    } else
        Error(QStringLiteral("Type mismatch in expression"));
}

}   // namespace Bxr
