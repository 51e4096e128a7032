/*
 * Holds a dataset and an enabled flag for others to follow, and emits dataSetReplaced when either
 * changes or the dataset goes away.
 */
#include "platform/grids/GridDataSource.h"

#include "platform/component/ClassRegistry.h"
#include "platform/data/DataSet.h"

namespace Bxr {

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource()
{
    Destroying();
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    // Setting the same dataset again stays silent.
    if (dataSet == m_dataSet) {
        return;
    }
    if (m_dataSet) {
        m_dataSet->RemoveFreeNotification(this);
    }
    m_dataSet = dataSet;
    if (m_dataSet) {
        m_dataSet->FreeNotification(this);
    }
    emit dataSetReplaced();
}

void TDataSource::SetEnabled(bool on)
{
    if (on != m_enabled) {
        m_enabled = on;
        emit dataSetReplaced();
    }
}

void TDataSource::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == m_dataSet) {
        m_dataSet = nullptr;
        // The pointer is cleared in any case, but listeners are not called while the data source
        // itself is being destroyed.
        if (!IsDestroying()) {
            emit dataSetReplaced();
        }
    }
}

namespace {
// Registers the class during static initialization; the comma expression only supplies a value for
// the constant.
const bool registered = (RegisterClass<TDataSource>(), true);
}

}   // namespace Bxr
