#pragma once
// The report's groups in nesting order (the first row is the outermost group): each group's
// expression and page options; closing with changes rebuilds the group bands.

#include "platform/core/BxrGlobal.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace Bxr {

class TBxNumberEdit;
class TBxReport;
class TBxrBand;

struct BXR_EXPORT TGroup {
    TBxrBand* Header = nullptr;
    TBxrBand* Footer = nullptr;
    bool NewPage = false;
    bool ReprintHeader = false;
    double LessThan = 0;
    QString Expression;
};

class BXR_EXPORT TfrmGroups : public QDialog {
    Q_OBJECT
public:
    TfrmGroups(TBxReport* report, QWidget* parent = nullptr);

    virtual void FillStringsFromRes();
    const QList<TGroup>& Groups() const { return m_groups; }
    bool Changed() const { return m_changed; }
    // Rebuilds the report's group bands from the rows; bands of deleted rows are freed.
    void Apply();
    // Moves a row (as a drop of one row onto another does).
    void MoveGroup(int from, int to);
    void AddGroup();
    // Deletes the chosen row after the confirmation.
    void DeleteGroup();

    QLabel* lblGroups;
    QListWidget* lbGroups;
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QPushButton* btnClose;
    QGroupBox* gbProperties;
    QLabel* lblData;
    QComboBox* cbData;
    QPushButton* btnData;
    QCheckBox* cbNewPage;
    QCheckBox* cbReprintHeader;
    QCheckBox* cbLessThan;
    TBxNumberEdit* edLessThan;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString rowText(const TGroup& g) const;
    void showGroup(int row);
    void expressionChosen(const QString& text);
    void selectExpression(const QString& text);
    void rowsMoved();
    void buildExpression();
    TGroup* current();
    // The less-than edit's value, held to 0..1000 (the edit reports a value out of range when it
    // is left).
    double lessThan() const;
    TBxReport* m_report;
    int m_shift;
    QList<TGroup> m_groups;
    bool m_changed = false;
    bool m_showing = false;
};

// The dialog on the report; true when it applied a change.
BXR_EXPORT bool EditReportGroups(TBxReport* report, QWidget* parent);

}   // namespace Bxr
