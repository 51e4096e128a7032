#pragma once
// Position and size of the selected elements, typed in.

#include "platform/core/BxrGlobal.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace Bxr {

class TBxNumberEdit;
class TBxrControl;

class BXR_EXPORT TfrmControlSizes : public QDialog {
    Q_OBJECT
public:
    TfrmControlSizes(int shift, QWidget* parent = nullptr);

    virtual void FillStringsFromRes();
    void SetFrom(const TBxrControl* control);
    // Top, Left, Width and Height, in that order, to every control.
    void WriteTo(const QList<TBxrControl*>& controls) const;

    TBxNumberEdit* edTop;
    TBxNumberEdit* edLeft;
    TBxNumberEdit* edWidth;
    TBxNumberEdit* edHeight;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void accept() override;

private:
    bool readValues(int values[4]) const;
    int m_shift;
    QLabel* m_labels[4];
};

// The dialog on the given elements (the first one fills it); true when it changed them.
BXR_EXPORT bool EditControlSizes(const QList<TBxrControl*>& controls, QWidget* parent);

}   // namespace Bxr
