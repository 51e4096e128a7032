#pragma once
// A sub-detail band's data: the data set it prints, its master, and how its rows belong to a
// master record (a pair of key fields, or a parameter of its query). The band and the header,
// footer and no-rows bands of its data set are changed on OK, after the link has been checked.

#include "platform/core/BxrGlobal.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Bxr {

class TBxReport;
class TBxrBand;
class TDataSet;

class BXR_EXPORT TfrmBxrSubDetail : public QDialog {
    Q_OBJECT
public:
    TfrmBxrSubDetail(TBxrBand* band, QWidget* parent = nullptr);

    QComboBox* cbDataSet;
    QComboBox* cbMaster;
    QRadioButton* rbKeys;
    QRadioButton* rbQuery;
    QComboBox* cbField;
    QComboBox* cbMasterField;
    QLineEdit* edLink;
    QLabel* lblQuery;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Writes the band's data set and link; a link that does not read or names a field the data
    // sets lack is said and keeps the dialog open.
    void accept() override;

private:
    TDataSet* DataSetNamed(const QString& name) const;
    void FillFields();
    void ComposeLink();
    void ShowForm();
    QString Problem() const;
    TBxrBand* m_band;
    TBxReport* m_report;
    int m_shift;
};

// The dialog on a sub-detail band; true when it changed the band.
BXR_EXPORT bool EditSubDetailBand(TBxrBand* band, QWidget* parent);

}   // namespace Bxr
