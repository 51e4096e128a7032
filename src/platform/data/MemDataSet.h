#pragma once
// A dataset whose fields are defined in code and whose rows are appended by the program:
// for host programs that hold their data themselves, and for tests.

#include "platform/core/BxrGlobal.h"
#include "platform/data/StoredDataSet.h"

#include <initializer_list>

namespace Bxr {

/// A data set whose records the program appends in memory: AddFieldDef for each field, then
/// AppendRecord for each record, then Open.
class BXR_EXPORT TMemDataSet : public TStoredDataSet {
    Q_OBJECT
public:
    explicit TMemDataSet(TComponent* owner = nullptr);

    /// Defines a field; only while the dataset is closed. Raises EDatabaseError for a name
    /// already defined.
    void AddFieldDef(const QString& name, TFieldType type, int size = 0);
    /// Appends a record, one value per field in definition order (Null for an empty field),
    /// each converted to its field's type. A wrong count or a value that does not convert
    /// raises EDatabaseError and appends nothing. The rows stay through Close and Open.
    void AppendRecord(const QList<Variant>& values);
    void AppendRecord(std::initializer_list<Variant> values) { AppendRecord(QList<Variant>(values)); }
    /// Removes every record (the field definitions stay).
    void EmptyDataSet();

    void SetFieldValue(int fieldIndex, const Variant& value) override;

protected:
    void LoadStore(TRowStore& store) override;
    void ReleaseStore(TRowStore&) override {}
};

}   // namespace Bxr
