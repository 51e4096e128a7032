// The node store of the expression parser: node creation, name resolution and the checking
// walk over the finished tree.

#include "expr/ExprParser.h"

#include "platform/core/FormatSettings.h"

namespace Bxr {

namespace {

// Applied by FromName to everything after the first dot. In a three-part name the dataset and
// field parts share this limit, while a name without a dot is not cut.
constexpr int MaxFieldNameLength = 255;

// Number literals are written with "." whatever the locale.
const TFormatSettings& LiteralSettings()
{
    static const TFormatSettings fs;
    return fs;
}

// A date text in arithmetic counts as the date it was read as (comparisons keep the text).
void ReadDate(TExprNode* Node, double Value)
{
    // Both flags are set only when the constant is a text. For a value that is already a date
    // NumValue is still stored, but the flags are cleared.
    Node->HasNumber = Node->HasDate = Node->Data.isString();
    Node->NumValue = Value;
}

// Accepts an optional minus and at least one digit, so "-12" passes while "", "-", "1.0" and "1E3"
// fail. The size is not looked at here; the 64-bit conversion in CheckConstant decides that.
bool IsWholeLiteral(const QString& text)
{
    int i = text.startsWith('-') ? 1 : 0;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool IsComparison(BxCANOp op)
{
    return op == canEQ || op == canNE || op == canGT || op == canLT || op == canGE || op == canLE || op == canLIKE;
}

QString TagName(TExprDataType t)
{
    switch (t) {
    case dtDate: return QStringLiteral("Date");
    case dtTime: return QStringLiteral("Time");
    case dtDateTime: return QStringLiteral("DateTime");
    case dtBoolean: return QStringLiteral("Boolean");
    case dtSmallInt: return QStringLiteral("Smallint");
    case dtWord: return QStringLiteral("Word");
    case dtLargeInt: return QStringLiteral("Int64");
    case dtInteger: return QStringLiteral("Integer");
    case dtFloat: return QStringLiteral("Double");
    case dtBCD: return QStringLiteral("Currency");
    default: return QStringLiteral("Unknown");
    }
}

}   // namespace

// Unsigned 16-bit and 64-bit whole numbers are numbers like the others: a BIGINT column or a
// CSV column beyond 32 bits adds and compares.
bool IsNumericTag(TExprDataType t)
{
    return t == dtSmallInt || t == dtWord || t == dtInteger || t == dtLargeInt || t == dtFloat || t == dtBCD;
}

bool IsTemporalTag(TExprDataType t)
{
    return t == dtDate || t == dtTime || t == dtDateTime;
}

// Several field types fold into one tag, and SameShape relies on this for variables: ftInteger and
// ftAutoInc count as the same type. A type that ends as dtUnknown makes CheckConstant refuse a
// variable's value.
TExprDataType FieldTypeToExprType(TFieldType t)
{
    switch (t) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftVariant:
    case ftInterface:
    case ftIDispatch:
    case ftGuid: return dtString;
    case ftSmallint: return dtSmallInt;
    case ftInteger:
    case ftAutoInc: return dtInteger;
    case ftWord: return dtWord;
    case ftBoolean: return dtBoolean;
    case ftFloat:
    case ftCurrency: return dtFloat;
    case ftBCD: return dtBCD;
    case ftDate: return dtDate;
    case ftTime: return dtTime;
    case ftDateTime: return dtDateTime;
    case ftBytes: return dtBytes;
    case ftVarBytes: return dtVarBytes;
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob: return dtBlob;
    case ftCursor: return dtCursor;
    case ftLargeint: return dtLargeInt;
    case ftADT: return dtADT;
    case ftArray: return dtArray;
    case ftReference: return dtReference;
    case ftDataSet: return dtTable;
    default: return dtUnknown;
    }
}

TNameRef TNameRef::FromName(const QString& name)
{
    TNameRef ref;
    ref.Name = name;
    // "Own.Orders.Qty" splits first at index 3 into "Own" and "Orders.Qty", then at index 6 of the
    // rest into "Orders" and "Qty". Further dots stay in the field part: "A.B.C.D" gives dataset
    // "B" and field "C.D". Name keeps the full text for messages and for matching replayed
    // answers.
    const int dot = name.indexOf('.');
    if (dot < 0) {
        ref.FieldName = name;
        return ref;
    }
    ref.Qualified = true;
    ref.DataSetName = name.left(dot);
    ref.FieldName = name.mid(dot + 1, MaxFieldNameLength);
    // Owner.DataSet.Field: the owner part is not used.
    const int second = ref.FieldName.indexOf('.');
    if (second >= 0) {
        ref.DataSetName = ref.FieldName.left(second);
        ref.FieldName = ref.FieldName.mid(second + 1);
    }
    return ref;
}

TField* FindQualifiedField(const TDataSetList* DataSets, const TNameRef& Name)
{
    if (!DataSets || DataSets->isEmpty()) return nullptr;
    if (!Name.Qualified) {
        TDataSet* first = DataSets->first();
        return first ? first->FindField(Name.FieldName) : nullptr;
    }
    // The first dataset with a matching name decides. If it lacks the field the result is null,
    // even when a later dataset of the same name has it.
    for (TDataSet* ds : *DataSets)
        if (ds && ds->Name().compare(Name.DataSetName, Qt::CaseInsensitive) == 0) return ds->FindField(Name.FieldName);
    return nullptr;
}

TField* FindQualifiedField(const TDataSetList* DataSets, const QString& Name)
{
    return FindQualifiedField(DataSets, TNameRef::FromName(Name));
}

// Field pointers and variable values are left out because ApplyBinding can replace them in a
// finished tree. What is compared is what shaped the nodes: whether the name became a field or a
// constant, and its type. Two names that both resolved to nothing also match.
bool TNameBinding::SameShape(const TNameBinding& other) const
{
    if ((Field != nullptr) != (other.Field != nullptr)) return false;
    if (Field) return FieldType == other.FieldType && FieldKind == other.FieldKind;
    return Accepted == other.Accepted &&
        (!Accepted || FieldTypeToExprType(VariableType) == FieldTypeToExprType(other.VariableType));
}

// The dataset list is held by pointer, so it must outlive this object or be replaced through
// SetDataSets.
TFilterExpr::TFilterExpr(const TDataSetList* DataSets, TFilterOptions Options, TGetVariableEvent GetVariable)
    : m_getVariable(std::move(GetVariable)), m_dataSets(DataSets), m_options(Options)
{}

// Follows the Next chain, not the tree links, so a node is freed once however it is linked, and
// nodes that never reached the finished tree are freed too.
TFilterExpr::~TFilterExpr()
{
    while (m_nodes) {
        TExprNode* next = m_nodes->Next;
        delete m_nodes;
        m_nodes = next;
    }
}

TExprNode* TFilterExpr::NewNode(TExprNodeKind Kind, BxCANOp Operator, const Variant& Data, TExprNode* Left,
                                TExprNode* Right)
{
    auto* node = new TExprNode;
    // The node joins the chain before name resolution, which can throw below; the destructor then
    // still frees it.
    node->Next = m_nodes;
    m_nodes = node;
    node->Kind = Kind;
    node->Operator = Operator;
    node->Data = Data;
    node->Left = Left;
    node->Right = Right;
    if (Kind != enField) return node;

    const TNameRef ref = TNameRef::FromName(Data.rawString());
    const int index = int(m_bindings.size());
    // The number of bindings made so far is the position in the replay list. Both position and
    // name must agree, letter case included; otherwise the name is resolved afresh, which may call
    // the variable handler.
    const bool replayed = m_replay && index < m_replay->size() && m_replay->at(index).Name == ref.Name;
    const TNameBinding binding = replayed ? m_replay->at(index) : ResolveName(ref);
    node->IsName = true;
    if (binding.Field) {
        node->Field = binding.Field;
        node->DataType = FieldTypeToExprType(binding.Field->DataType());
    } else if (binding.Accepted) {
        // An accepted variable becomes a constant, with its value replacing the name in Data.
        // IsName stays true, which lets CheckConstant tell it from a NULL written in the
        // expression.
        node->Kind = enConst;
        node->Data = binding.Value;
        node->DataType = FieldTypeToExprType(binding.VariableType);
    } else {
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(ref.Name));
    }
    // The three lists grow together, so one index gives a name's node, reference and binding. A
    // name that is not found has thrown by now and enters none of them.
    m_nameNodes.append(node);
    m_nameRefs.append(ref);
    m_bindings.append(binding);
    return node;
}

TNameBinding TFilterExpr::ResolveName(const TNameRef& Name) const
{
    return ResolveName(m_dataSets, Name, m_getVariable);
}

TNameBinding TFilterExpr::ResolveName(const TDataSetList* DataSets, const TNameRef& Name,
                                      const TGetVariableEvent& GetVariable)
{
    TNameBinding b;
    b.Name = Name.Name;
    // A field hides a variable of the same name: the handler is not asked once a field is found.
    b.Field = FindQualifiedField(DataSets, Name);
    if (b.Field) {
        b.FieldType = b.Field->DataType();
        b.FieldKind = b.Field->FieldKind();
        return b;
    }
    if (GetVariable) GetVariable(nullptr, Name.Name, b.Accepted, b.VariableType, b.Value);
    return b;
}

void TFilterExpr::ApplyBinding(TExprNode* Node, const TNameBinding& Binding)
{
    // Kind and DataType stay as the parse set them, so the new binding must have the same shape as
    // the old one. Numbers that CheckConstant stored in the node are not refreshed here; that
    // takes another GetFilterData walk.
    if (Node->Kind == enField)
        Node->Field = Binding.Field;
    else
        Node->Data = Binding.Value;
}

TField* TFilterExpr::FieldFromNode(TExprNode* Node)
{
    TField* field = Node->Field;
    if (!field) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(Node->Data.toString()));
    const TFieldKind kind = field->FieldKind();
    if (kind == fkCalculated || kind == fkLookup || kind == fkAggregate)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be used in an expression").arg(field->FieldName()));
    return field;
}

void TFilterExpr::GetFilterData(TExprNode* Root)
{
    if (Root) CheckNode(Root);
}

void TFilterExpr::CheckNode(TExprNode* Node)
{
    switch (Node->Kind) {
    case enField: FieldFromNode(Node); break;
    case enConst: CheckConstant(Node); break;
    case enOperator:
        // A comparison goes through CheckComparison because a NULL beside a field needs its own
        // rules; other operators just have their operands checked.
        if (IsComparison(Node->Operator) && Node->Right)
            CheckComparison(Node);
        else {
            if (Node->Left) CheckNode(Node->Left);
            if (Node->Right) CheckNode(Node->Right);
        }
        break;
    case enFunc: break;
    }
    // Runs for all node kinds, which is how the arguments of a function get checked although its
    // case above does nothing.
    for (TExprNode* arg : std::as_const(Node->Args)) CheckNode(arg);
}

// A field compared with NULL: "=" and "<>" take it as it is, LIKE refuses it, the ordering
// comparisons check it as a constant of the field's type.
void TFilterExpr::CheckComparison(TExprNode* Node)
{
    TExprNode* l = Node->Left;
    TExprNode* r = Node->Right;
    const bool fieldLeft = l->Kind == enField && r->Kind == enConst && r->Data.isNull();
    const bool fieldRight = r->Kind == enField && l->Kind == enConst && l->Data.isNull();
    if (fieldLeft || fieldRight) {
        if (Node->Operator == canEQ || Node->Operator == canNE) {
            // The NULL side is skipped on purpose: with a typed constant, CheckConstant would
            // reject the Null and "Qty = NULL" would fail.
            CheckNode(fieldLeft ? l : r);
            return;
        }
        if (Node->Operator == canLIKE && fieldLeft)
            throw EDatabaseError(QStringLiteral("NULL only allowed with '=' and '<>'"));
    }
    CheckNode(l);
    CheckNode(r);
}

void TFilterExpr::CheckConstant(TExprNode* Node)
{
    const Variant& v = Node->Data;
    if (Node->IsNumLiteral) {
        // Done before the early returns, so literals tagged as text get their numbers too. "12"
        // sets both the double and the whole value, "1.5" just the double, and
        // "99999999999999999999" also just the double because it exceeds 64 bits.
        Node->HasNumber = TryStrToFloat(v.rawString(), Node->NumValue, LiteralSettings());
        // Whole numbers stay exact beyond the 53 bits of a double.
        Node->HasWhole = IsWholeLiteral(v.rawString()) && TryStrToInt64(v.rawString(), Node->WholeValue);
    }
    if (Node->Unchecked || Node->DataType == dtString) return;
    // An untyped NULL literal passes. A variable with a Null value and unknown type goes on and is
    // refused by the default case.
    if (v.isNull() && Node->DataType == dtUnknown && !Node->IsName) return;
    const bool isText = v.isString();
    const QString text = isText ? v.rawString() : QString();
    const TFormatSettings& fs = DefaultFormatSettings();
    // Apart from dates and times, the converted values are dropped; the conversions run to see
    // whether they fail. Both conversion exceptions leave as EDatabaseError, the type
    // GetFilterData promises.
    try {
        // An empty value fails here like a Null, before a conversion could report it differently.
        if (v.isNullOrEmpty() && Node->DataType != dtUnknown)
            throw EDatabaseError(
                QStringLiteral("Could not convert variant of type (Null) into type (%1)").arg(TagName(Node->DataType)));
        switch (Node->DataType) {
        case dtDate: ReadDate(Node, isText ? StrToDate(text, fs) : v.toDateTime()); break;
        case dtTime: ReadDate(Node, isText ? StrToTime(text, fs) : v.toDateTime()); break;
        case dtDateTime: ReadDate(Node, isText ? StrToDateTime(text, fs) : v.toDateTime()); break;
        case dtBoolean: v.toBool(); break;
        case dtSmallInt: {
            const int i = isText ? StrToInt(text) : v.toInt();
            // The value is read as a 32-bit integer first, then held to the narrower range: 40000
            // fails here but passes as dtWord.
            if (i < -32768 || i > 32767) throw EDatabaseError(QStringLiteral("Constant out of range"));
            break;
        }
        case dtWord: {
            const int i = isText ? StrToInt(text) : v.toInt();
            if (i < 0 || i > 65535) throw EDatabaseError(QStringLiteral("Constant out of range"));
            break;
        }
        case dtInteger: isText ? StrToInt(text) : v.toInt(); break;
        case dtLargeInt: isText ? StrToInt64(text) : v.toInt64(); break;
        // Floating-point texts need "." as the decimal mark, whereas currency, date and time texts
        // follow the default format settings.
        case dtFloat: isText ? StrToFloat(text, LiteralSettings()) : v.toDouble(); break;
        case dtBCD: isText ? StrToCurr(text, fs) : v.toCurrency().scaled; break;
        default: throw EDatabaseError(QStringLiteral("Constant is not correct type %1").arg(v.toString()));
        }
    } catch (const EConvertError& e) {
        throw EDatabaseError(e.message());
    } catch (const EVariantError& e) {
        throw EDatabaseError(e.message());
    }
}

}   // namespace Bxr
