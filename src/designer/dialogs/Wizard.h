#pragma once
// The new-report wizard: type and style, fields, grouping and calculations in up to four
// steps; on "Create" it replaces the report's layout with a generated one.

#include "platform/core/BxrGlobal.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QWidget;

namespace Bxr {

class TBxReport;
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

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void stepChanged();
    void typeChanged();
    void groupClicked(int level);
    void rebuildResetList();
    void finish();
    QList<TField*> checkedFields() const;
    QComboBox* cell(int row, int column) const;

    TBxReport* m_report;
    int m_shift;
    int m_step = 1;
    int m_lastStep = 1;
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
