#pragma once
// A dataset read from an XML document: the rows are the elements Path picks (see TreePath.h;
// empty: the children of the root element), their attributes and the text of their child
// elements its fields (<order id="7"><customer>Acme</customer></order>: id and customer), an
// element that has only text the field "value". Every value is text, so a field's type is the
// narrowest that all its values fit, as in a CSV file. A malformed document fails with its
// place: "orders.xml:3:14: Opening and ending tag mismatch."

#include "platform/core/BxrGlobal.h"
#include "platform/data/TreeDataSet.h"

namespace Bxr {

class BXR_EXPORT TXmlDataSet : public TTreeDataSet {
    Q_OBJECT
public:
    explicit TXmlDataSet(TComponent* owner = nullptr);

    // How deep elements may nest; a deeper document is refused.
    static constexpr int MaxDepth = 1000;

protected:
    void ReadRows(const QByteArray& bytes, TTreeRows& rows, TRowStore& store) override;
    QString Kind() const override { return QStringLiteral("XML data"); }
};

}   // namespace Bxr
