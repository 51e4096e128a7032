#pragma once
// A data set of the report, added or changed: a table (with its index order) or a query on a
// database of the session (an SQLite file or a named connection), a CSV file, or the rows a
// path picks out of a JSON or XML file; with a filter.
// The data sets made here belong to the report and are stored with its file.

#include "platform/core/BxrGlobal.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace Bxr {

class TBxReport;
class TComponent;
class TDataSet;

class BXR_EXPORT TfrmEditDS : public QDialog {
    Q_OBJECT
public:
    // DataSet null: a new one.
    TfrmEditDS(TBxReport* report, TDataSet* dataSet, QWidget* parent = nullptr);

    virtual void FillStringsFromRes();
    // The data set made or changed on OK.
    TDataSet* DataSet() const { return m_dataSet; }

    QLabel* lblName;
    QLineEdit* edName;
    QGroupBox* rgDataType;
    QRadioButton* rbTable;
    QRadioButton* rbQuery;
    QRadioButton* rbCsv;
    QRadioButton* rbJson;
    QRadioButton* rbXml;
    QLabel* lblDatabaseName;
    QComboBox* cbDatabaseName;
    QPushButton* btnDatabase;
    QGroupBox* gbTable;
    QLabel* lblTableName;
    QComboBox* cbTableName;
    QLabel* lblIndexName;
    QComboBox* cbIndexName;
    QGroupBox* gbQuery;
    QPlainTextEdit* memoSQL;
    QGroupBox* gbCsv;
    QLabel* lblDelimiter;
    QLineEdit* edDelimiter;
    QGroupBox* gbTree;
    QLabel* lblPath;
    QLineEdit* edPath;
    // A master data set's path, for nested rows (its Path is then taken under each row).
    QLabel* lblMasterPath;
    QLineEdit* edMasterPath;
    QLabel* lblFilter;
    QLineEdit* edFilter;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnCheck;
    QPushButton* btnRows;

    // "Check connection": opens the data set as chosen (the report's own stays as it is) and
    // says how many fields and rows it has, or why it does not open.
    void CheckConnection();
    // "Preview rows": the first 50 rows as chosen, in a table.
    void PreviewRows();
    // Replaces the row window's exec (tests look at the window and close it). Process-wide.
    static std::function<void(QDialog*)>& PreviewRowsHook();

    // Lists the tables of the database in the combo (and selects the first).
    void ListTables();
    void ListIndexes();

    // Makes or changes the data set; on failure shows why and keeps the dialog open (a new
    // data set that does not open is freed).
    void accept() override;

private:
    // The file or database name as chosen, resolved as the data set keeps it.
    QString chosenFile() const;
    // The data set of the choices: Ds changed in place when of the chosen kind, else a new one
    // owned by Owner; its name is left alone.
    TDataSet* configure(TDataSet* ds, TComponent* owner, const QString& file) const;
    // A data set of the choices of the dialog's own, opened; null with Error when it does not open.
    std::unique_ptr<TDataSet> OpenProbe(QString& error) const;
    void typeChanged();
    void browse();
    QString problem() const;
    TBxReport* m_report;
    TDataSet* m_dataSet;
    int m_shift;
};

// The editor on a data set of the report (null: add one); true when it changed the report's
// data sets.
BXR_EXPORT bool EditReportDataSet(TBxReport* report, TDataSet* dataSet, QWidget* parent);

}   // namespace Bxr
