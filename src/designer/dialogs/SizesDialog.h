#pragma once
// Position and size of the selected elements, typed in.

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class TBxNumberEdit;
class TBxrControl;

class TfrmControlSizes : public QDialog {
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
bool EditControlSizes(const QList<TBxrControl*>& controls, QWidget* parent);
