#pragma once
// A dataset read from a JSON document: the rows are the values Path picks (see TreePath.h;
// empty: the root, an array standing for its elements), each object's members its fields, in
// the order the document first gives them. Numbers are integers or floating point as the
// values are, true/false Boolean, null Null, and texts that are all ISO dates (date-times,
// times) are dates (date-times, times); a field whose values are of different kinds is text.
// A malformed document fails with its place: "orders.json:12:7: missing value separator".

#include "platform/core/BxrGlobal.h"
#include "platform/data/TreeDataSet.h"

#include <QJsonDocument>

namespace Bxr {

class BXR_EXPORT TJsonDataSet : public TTreeDataSet {
    Q_OBJECT
public:
    explicit TJsonDataSet(TComponent* owner = nullptr);

    // A document the host holds, read in place of FileName and Data while it is not null.
    void SetJson(const QJsonDocument& document);
    QJsonDocument Json() const { return m_document; }

protected:
    void ReadRows(const QByteArray& bytes, TTreeRows& rows, TRowStore& store) override;
    void LoadStore(TRowStore& store) override;
    QString Kind() const override { return QStringLiteral("JSON data"); }

private:
    QJsonDocument m_document;
};

}   // namespace Bxr
