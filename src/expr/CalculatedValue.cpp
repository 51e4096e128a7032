// GetCalculatedValue: parse, evaluate, turn into text, fold into the running calculation.
//
// Every call resolves the expression's names against the caller's datasets and asks the
// variable handler afresh, as a new parse would. The tree of a text parsed before is kept and
// reused when every name resolves to the same kind of thing (a field of the same type and
// kind, or a variable of the same type); otherwise the text is parsed again, and the answers
// already obtained in this call are handed to that parse so that nobody is asked twice.

#include "expr/ExprParser.h"
#include "expr/TextHelpers.h"
#include "expr/FormatCodes.h"
#include "expr/NumberText.h"

#include "platform/core/FormatSettings.h"

#include <QHash>

namespace Bxr {

namespace {

constexpr int MaxCachedTexts = 256;
constexpr int MaxCachedLength = 1024;   // longer texts are parsed for each call

struct TCachedParse {
    std::unique_ptr<TExprParser> Parser;
    bool Busy = false;   // in use further up the stack (a handler evaluating the same text)
};

QHash<QString, std::shared_ptr<TCachedParse>>& Cache()
{
    // One per thread: a tree holds the datasets of the report that parsed it last.
    thread_local QHash<QString, std::shared_ptr<TCachedParse>> cache;
    return cache;
}

// The binding now in name node Index, as ApplyBinding left it.
TNameBinding BindingOf(TFilterExpr& store, int Index)
{
    TNameBinding b = store.Bindings().at(Index);
    const TExprNode* node = store.NameNodes().at(Index);
    if (node->Kind == enField)
        b.Field = node->Field;
    else
        b.Value = node->Data;
    return b;
}

// Re-resolves the names of a cached tree; false at the first name that resolves differently,
// with the answers so far in Bindings.
bool Rebind(TExprParser& parser, const TDataSetList* DataSets, const TGetVariableEvent& GetVariable,
            QList<TNameBinding>& Bindings)
{
    TFilterExpr& store = parser.FilterExpr();
    const QList<TNameRef>& refs = store.NameRefs();
    for (int i = 0; i < refs.size(); ++i) {
        TNameBinding b = TFilterExpr::ResolveName(DataSets, refs.at(i), GetVariable);
        if (!b.SameShape(store.Bindings().at(i))) {
            // The answers so far go to the new parse, which must not ask again.
            for (int j = 0; j < i; ++j) Bindings.append(BindingOf(store, j));
            Bindings.append(std::move(b));
            return false;
        }
        store.ApplyBinding(store.NameNodes().at(i), b);
    }
    parser.SetDataSets(DataSets);
    store.GetFilterData(parser.Root());
    return true;
}

std::shared_ptr<TCachedParse> Parsed(const TDataSetList* DataSets, const QString& Expression,
                                     const TGetVariableEvent& GetVariable)
{
    auto& cache = Cache();
    std::shared_ptr<TCachedParse> entry = cache.value(Expression);
    QList<TNameBinding> answers;
    if ((entry && entry->Busy) || Expression.size() > MaxCachedLength) {
        auto once = std::make_shared<TCachedParse>();
        once->Parser = std::make_unique<TExprParser>(DataSets, Expression, TFilterOptions(), GetVariable);
        return once;
    }
    if (entry) {
        entry->Busy = true;
        bool same = false;
        try {
            same = Rebind(*entry->Parser, DataSets, GetVariable, answers);
        } catch (...) {
            entry->Busy = false;
            throw;
        }
        entry->Busy = false;
        if (same) return entry;
    }
    cache.remove(Expression);
    entry = std::make_shared<TCachedParse>();
    entry->Parser = std::make_unique<TExprParser>(DataSets, Expression, TFilterOptions(), GetVariable, &answers);
    if (cache.size() >= MaxCachedTexts) cache.clear();
    cache.insert(Expression, entry);
    return entry;
}

}   // namespace

// Folds the text S of this record's value into the running calculation. A Null value (empty
// S) takes no part: the count still counts it, a sum adds nothing and the other kinds keep
// their running value.
Variant FoldRunningValue(TCalcType CalcType, const QString& S, const Variant& CurValue, TCalcRunning& State)
{
    if (CalcType == ctNothing) return Variant(S);
    const double x = StrToFloatDef(CurValue.toString(), 0);
    if (CalcType == ctCount) return Variant(GeneralNumberText(x + 1));
    if (S.isEmpty()) return CalcType == ctSum ? Variant(GeneralNumberText(x)) : CurValue;
    const double c = StrToFloatDef(S, 0);
    const bool first = State.Values == 0;
    double r = 0;
    switch (CalcType) {
    case ctSum: r = x + c; break;
    case ctAverage: r = (State.Sum + c) / double(State.Values + 1); break;
    case ctLowest: r = first ? c : std::min(x, c); break;
    case ctHighest: r = first ? c : std::max(x, c); break;
    default: break;
    }
    const QString text = GeneralNumberText(r);   // fails on a result out of range
    State.Values += 1;
    State.Sum += c;
    return Variant(text);
}

Variant GetCalculatedValue(const TDataSetList* DataSets, const QString& Expression, const QString& Format,
                           TCalcType CalcType, const Variant& PrevValue, const Variant& CurValue,
                           const TGetVariableEvent& GetVariable, TCalcRunning* Running, QString* Error, Variant* Value,
                           QString* NullWarning)
{
    if (Value) *Value = Variant::null();
    if (Error) Error->clear();
    if (NullWarning) NullWarning->clear();
    if (!DataSets) return CurValue;
    // Without the caller's state a running value that is already there counts as one value.
    TCalcRunning local;
    if (!Running) {
        local.Values = CurValue.isNullOrEmpty() ? 0 : 1;
        local.Sum = StrToFloatDef(CurValue.toString(), 0);
        Running = &local;
    } else if (CurValue.isNullOrEmpty() && PrevValue.isNullOrEmpty()) {
        *Running = TCalcRunning();   // a new period
    }
    const std::shared_ptr<TCachedParse> entry = Parsed(DataSets, Expression, GetVariable);
    entry->Busy = true;
    Variant result;
    try {
        const Variant v = entry->Parser->Evaluate();
        if (NullWarning && v.isNull() && entry->Parser->MetNullInArithmetic())
            *NullWarning = QStringLiteral("Null value in arithmetic");
        const QString s = v.isNull() ? QString() : GetValueStr(v, Format);
        result = FoldRunningValue(CalcType, s, CurValue, *Running);
        if (Value)
            *Value = CalcType == ctNothing    ? v
                : result.toString().isEmpty() ? Variant::null()
                                              : Variant(StrToFloatDef(result.toString(), 0));
    } catch (const std::exception& e) {
        // The record shows nothing; a running calculation skips it.
        result = CalcType == ctNothing ? Variant(QString()) : CurValue;
        if (Error) {
            *Error = QString::fromUtf8(e.what());
            if (Error->isEmpty()) *Error = QStringLiteral("Evaluation failed");
        }
    }
    entry->Busy = false;
    return result;
}

}   // namespace Bxr
