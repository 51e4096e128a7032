#pragma once
// The cross-tab's dialog: the data set, the row and column fields taken from its fields (or
// typed as expressions), the values with their aggregate, format and caption, and the totals.
// OK checks every expression and keeps the dialog open, with the reason, while one does not
// parse; Cancel changes nothing.

#include "platform/core/BxrGlobal.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace Bxr {

class TBxrCrossTab;
class TBxReport;

class BXR_EXPORT TfrmCrossTab : public QDialog {
    Q_OBJECT
public:
    TfrmCrossTab(TBxrCrossTab* crossTab, int shift, QWidget* parent = nullptr);

    QComboBox* cbSource;   // the whole data set, or the records of its band
    QComboBox* cbDataSet;
    QListWidget* lbFields;   // of the chosen data set
    QListWidget* lbRows;   // expressions, editable
    QListWidget* lbColumns;
    QTableWidget* twValues;   // expression, aggregate, format, caption
    QPushButton* btnAddRow;
    QPushButton* btnAddColumn;
    QPushButton* btnAddValue;
    QPushButton* btnRemove;
    QCheckBox* cbRowTotals;
    QCheckBox* cbColumnTotals;
    QCheckBox* cbSubtotals;
    QLineEdit* edTotalCaption;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The field chosen in lbFields (or the one given) goes to the rows, columns or values.
    void AddRow(const QString& expression = QString());
    void AddColumn(const QString& expression = QString());
    void AddValue(const QString& expression = QString(), int aggregate = -1);
    // Removes the chosen entry of the list or table last used.
    void RemoveChosen();
    void WriteTo(TBxrCrossTab* crossTab) const;
    void accept() override;

private:
    void FillFields();
    QString ChosenField() const;
    QString Problem() const;
    // The data set the fields come from, as the element names it ("" for the report's own).
    QString DataSetName() const;
    TBxReport* m_report;
    int m_shift;
    QWidget* m_lastUsed = nullptr;
};

// Runs the dialog on the element; true when OK wrote it back.
BXR_EXPORT bool EditCrossTab(TBxrCrossTab* crossTab, QWidget* parent);

}   // namespace Bxr
