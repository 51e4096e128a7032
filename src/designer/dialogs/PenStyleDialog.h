#pragma once
// The frame pen of the selected elements: thickness and line style, each style shown as a
// sample line.

#include "platform/core/BxrGlobal.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace Bxr {

class TBxNumberEdit;

class BXR_EXPORT TfrmPenStyle : public QDialog {
    Q_OBJECT
public:
    TfrmPenStyle(int shift, QWidget* parent = nullptr);

    virtual void FillStringsFromRes();
    int Thickness() const;
    void SetThickness(int width);
    int PenStyle() const;   // TPenStyle ordinal, -1 when none is chosen
    void SetPenStyle(int style);

    QLabel* lblThickness;
    TBxNumberEdit* edThickness;
    QListWidget* lbPenStyle;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Refused, with a message, while the thickness is no whole number from 1 to 100.
    void accept() override;

private:
    int m_shift;
};

// The dialog on a width and a pen style index; true on OK with both updated.
BXR_EXPORT bool EditPenStyle(int& width, int& penStyle, int shift, QWidget* parent);

}   // namespace Bxr
