#pragma once
// The report's declared parameters, added, changed and deleted: name, type, caption, default
// and the data set the choices come from. The changes are made on a copy and written to the
// report on OK, after every name and default has been checked.

#include "platform/core/BxrGlobal.h"
#include "report/Parameter.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Bxr {

class TBxReport;

class BXR_EXPORT TfrmBxrParameterList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBxrParameterList(TBxReport* report, QWidget* parent = nullptr);

    QListWidget* lbParameters;
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QLineEdit* edName;
    QComboBox* cbType;
    QLineEdit* edCaption;
    QLineEdit* edDefault;
    QComboBox* cbChoices;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void AddParameter();
    void DeleteParameter();
    // Writes the parameters to the report; a bad name or default is said and keeps it open.
    void accept() override;

private:
    struct TEntry {
        QString Name, Caption, Default, Choices;
        TBxrParamType Type = ptText;
        TBxrParameter* Original = nullptr;
    };
    void Show(int row);
    void Keep();
    QString Problem() const;
    TBxReport* m_report;
    QList<TEntry> m_entries;
    int m_current = -1;
    int m_shift;
};

// The dialog on the report; true when it changed the parameters.
BXR_EXPORT bool EditReportParameters(TBxReport* report, QWidget* parent);

}   // namespace Bxr
