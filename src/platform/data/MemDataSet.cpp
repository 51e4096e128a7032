/*
 * Keeps rows that the program supplies directly in the row store of the base class. Since the
 * store is itself the source, opening loads nothing and just requires at least one column. Changes
 * made while the dataset is open are followed by Refilter or NotifyChanged.
 */
#include "platform/data/MemDataSet.h"

namespace Bxr {

TMemDataSet::TMemDataSet(TComponent* owner) : TStoredDataSet(owner) {}

void TMemDataSet::AddFieldDef(const QString& name, TFieldType type, int size)
{
    if (Active()) {
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    }
    for (int c = 0; c < m_store.ColumnCount(); ++c) {
        if (m_store.ColumnName(c).compare(name, Qt::CaseInsensitive) == 0) {
            throw DataSetError(QStringLiteral("Duplicate field name '%1'").arg(name));
        }
    }
    m_store.AddColumn(name, type, size);
}

void TMemDataSet::AppendRecord(const QList<Variant>& values)
{
    if (values.size() != m_store.ColumnCount()) {
        throw DataSetError(
            QStringLiteral("%1 values given for %2 fields").arg(values.size()).arg(m_store.ColumnCount()));
    }
    // SetValue writes into an existing row, so a row of Nulls is completed first and then
    // overwritten. If a value fails to convert, that one row is removed and the store is as
    // before.
    for (int c = 0; c < m_store.ColumnCount(); ++c) {
        m_store.AppendNull(c);
    }
    m_store.EndRow();
    const int row = m_store.RowCount() - 1;
    for (int c = 0; c < m_store.ColumnCount(); ++c) {
        try {
            m_store.SetValue(c, row, values[c]);
        } catch (const std::exception& e) {
            m_store.RemoveLastRow();
            throw DataSetError(
                QStringLiteral("Field '%1': %2").arg(m_store.ColumnName(c), QString::fromUtf8(e.what())));
        }
    }
    if (Active()) {
        // A filter may exclude the new row, and without a current record there is no position to
        // keep; both need the visible rows worked out again.
        if (Filtered() || m_current < 0) {
            Refilter();
        } else {
            NotifyChanged();
        }
    }
}

void TMemDataSet::EmptyDataSet()
{
    m_store.ClearRows();
    if (Active()) {
        Refilter();
    }
}

void TMemDataSet::SetFieldValue(int fieldIndex, const Variant& value)
{
    try {
        m_store.SetValue(fieldIndex, m_row, value);
    } catch (const std::exception& e) {
        throw DataSetError(
            QStringLiteral("Field '%1': %2").arg(m_store.ColumnName(fieldIndex), QString::fromUtf8(e.what())));
    }
    NotifyChanged();
}

void TMemDataSet::LoadStore(TRowStore& store)
{
    if (store.ColumnCount() == 0) {
        throw DataSetError(QStringLiteral("No fields defined"));
    }
}

}   // namespace Bxr
