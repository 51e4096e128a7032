// Dataset Filter texts are expressions: a record passes when the expression is true for it.

#include "expr/ExprParser.h"

#include <memory>

namespace Bxr {

namespace {

TFilterPredicate CompileFilter(TDataSet& dataSet, const QString& filter)
{
    auto lists = std::make_shared<TDataSetList>(TDataSetList{&dataSet});
    auto parser = std::make_shared<TExprParser>(lists.get(), filter, TFilterOptions(), TGetVariableEvent());
    return [lists, parser](TDataSet&) {
        try {
            return parser->Evaluate().toBool();
        } catch (const std::exception&) {
            return false;   // a record whose value cannot be computed does not pass
        }
    };
}

const bool Installed = (SetFilterCompiler(&CompileFilter), true);

}   // namespace

}   // namespace Bxr
