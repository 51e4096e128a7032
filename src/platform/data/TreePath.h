#pragma once
// The paths that pick the rows out of a JSON or XML document: a small common subset of
// JSONPath and XPath.
//
//     $.orders[*]          JSON: each element of the array "orders" of the root object
//     $..lines[*]          JSON: each element of every array "lines", at any depth
//     /orders/order        XML: each element "order" under the root element "orders"
//     //line               XML: each element "line", at any depth
//
// Steps are separated by '.' or '/'; '..' or '//' before a step looks at any depth. A step is
// a name, '*' (any name) or a quoted name (['unit price']), followed by any number of [*]
// (every item) or [N] (item N: from 0 in JSON, from 1 in XML, as each language counts). A
// leading '$' (JSON) or '/' (XML) stands for the document and may be left out.

#include "platform/core/BxrGlobal.h"

#include <QString>
#include <vector>

namespace Bxr {

struct TTreeStep {
    bool descendant = false;   // '..' or '//': at any depth below
    bool anyName = false;   // '*'
    bool self = false;   // no name ('$[*]'): the items of what the previous step chose
    QString name;
    std::vector<int> items;   // one entry per bracket: -1 for [*], else N
};

// Raises EDatabaseError "bad path 'TEXT' at column N: why" for a malformed path.
BXR_EXPORT std::vector<TTreeStep> ParseTreePath(const QString& text);

}   // namespace Bxr
