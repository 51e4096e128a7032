#pragma once
// The new-report wizard: type and style, the data (only for a report that has none: a
// connection, a recent file or another file becomes a data set of the report), fields,
// grouping and calculations; on "Create" it replaces the report's layout with a generated one
// whose columns and totals fit the printable width.

#include "platform/core/BxrGlobal.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QWidget;

namespace Bxr {

class TBxReport;
class TDataSet;
class TField;

class BXR_EXPORT TfrmBxrWizard : public QDialog {
    Q_OBJECT
public:
    TfrmBxrWizard(TBxReport* report, QWidget* parent = nullptr);

    virtual void FillStringsFromRes();
    int Step() const { return m_step; }
    int LastStep() const { return m_lastStep; }
    bool Cancelled() const { return m_cancelled; }
    int ReportType() const;   // 0 blank, 1 columnar, 2 tabular
    int ReportStyle() const;   // 0 standard .. 3 corporative
    void Next();
    void Back();
    // The expression list of the group levels and of the calculation rows.
    QStringList Expressions() const { return m_expressions; }
    QStringList ResetEntries() const;
    // Sets a calculation row (1..19): expression, method text and reset text.
    void SetCalculation(int row, const QString& expression, int method, const QString& reset);

    // Lays out the report from the choices (NewReport first); W is the printable width.
    void Generate(int W);

    QLabel* lblStep;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnCancel;
    QStackedWidget* nbWizard;
    QGroupBox* rgReportType;
    QList<QRadioButton*> rbTypes;
    QGroupBox* rgReportStyle;
    QList<QRadioButton*> rbStyles;
    QWidget* pbSketch;
    QLabel* lblFields;
    QTreeWidget* lvFields;
    QLabel* lblGroupBy;
    QCheckBox* cbGroup[3];
    QComboBox* cbGroupBy[3];
    QLabel* lblCalculations;
    QTableWidget* sgCalculations;
    // The data step: sources, another file, the table of a database, the rows of a document.
    QLabel* lblSource;
    QListWidget* lbSources;
    QPushButton* btnOtherFile;
    QLabel* lblTable;
    QComboBox* cbTable;
    QLabel* lblRows;
    QLineEdit* edRows;

    QLabel* lblDetailTable;
    QComboBox* cbDetailTable;   // a database's second table, its rows under each record (entry 0: none)
    // Master and detail on the fields step (shown when the report has two data sets or more):
    // under each record of the master, the rows of the detail whose key equals the master's.
    QGroupBox* gbDetail;   // checkable
    QComboBox* cbMasterSet;
    QComboBox* cbMasterKey;
    QComboBox* cbDetailSet;
    QComboBox* cbDetailKey;

    // Whether the wizard offers the data step (the report had no data set when it opened).
    bool AsksForData() const { return m_asksForData; }
    // Selects Source in the list of sources, adding it (a file) when it is not there.
    void ChooseSource(const QString& source);
    // "Other file...": the file chooser, then that file chosen.
    void ChooseOtherFile();
    // The data set the data step made in the report (null: none yet).
    TDataSet* MadeDataSet() const { return m_made; }
    TDataSet* MadeDetailDataSet() const { return m_madeDetail; }
    // Chooses master and detail data sets by name and their key fields (the keys guessed when empty).
    void SetMasterDetail(const QString& master, const QString& detail, const QString& masterKey = QString(),
                         const QString& detailKey = QString());
    // Replaces the file chooser of "Other file..." (tests). Process-wide.
    static std::function<QString(QWidget*)>& OtherFileHook();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void stepChanged();
    void typeChanged();
    void groupClicked(int level);
    void rebuildResetList();
    void finish();
    void sourceChanged();
    // Makes (or keeps) the data set of the data step's choices; false, said, when it does not open.
    bool makeDataSet();
    void dropMadeDataSet();
    // The fields of the report's data sets into the field list, group and calculation choices.
    void fillFields();
    // The master-detail box from the report's data sets; the key lists of the chosen ones.
    void fillMasterDetail();
    void fillKeys();
    // After the layout: wizard-made database tables of master and detail read sorted by their keys.
    void sortMasterDetail();
    TDataSet* dataSetNamed(const QString& name) const;
    QList<TField*> checkedFields() const;
    QComboBox* cell(int row, int column) const;

    TBxReport* m_report;
    int m_shift;
    int m_step = 1;
    int m_lastStep = 1;
    bool m_asksForData = false;
    TDataSet* m_made = nullptr;
    TDataSet* m_madeDetail = nullptr;
    QString m_madeFrom;   // source, table and rows the made data set came from
    bool m_cancelled = true;
    bool m_closing = false;
    QStringList m_expressions;
    QList<TField*> m_fields;   // by row of lvFields
};

// The printable width of the report's page in layout pixels.
BXR_EXPORT int WizardPrintableWidth(TBxReport* report);
// Runs the wizard on the report; true when it generated a layout.
BXR_EXPORT bool RunReportWizard(TBxReport* report, QWidget* parent);

}   // namespace Bxr
