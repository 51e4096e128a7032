#pragma once
// The link between a dataset and the controls that show it: grids name a data source, and the
// data source names the dataset.

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"

namespace Bxr {

class TDataSet;

class BXR_EXPORT TDataSource : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("Default:Enabled", "True")
public:
    explicit TDataSource(TComponent* owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);

    void Notification(TComponent* component, TOperation operation) override;

Q_SIGNALS:
    // The dataset was replaced (or forgotten because it was destroyed), or Enabled changed.
    void dataSetReplaced();

private:
    TDataSet* m_dataSet = nullptr;
    bool m_enabled = true;
};

}   // namespace Bxr
