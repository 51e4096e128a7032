#pragma once
// The dialog that asks for a report's declared parameters: one row per parameter not given for
// the run, its caption and an editor of its type (a date picker for dates, a number edit for
// numbers, a check box for Booleans, a list for one with choices, else a text), its default
// filled in. OK sets the values into the parameters.

#include "platform/core/BxrGlobal.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace Bxr {

class TBxReport;
class TBxrParameter;

class BXR_EXPORT TfrmBxrParameters : public QDialog {
    Q_OBJECT
public:
    TfrmBxrParameters(TBxReport* report, QWidget* parent = nullptr);

    // The editor of each parameter asked for, in the report's order.
    const QList<QWidget*>& Editors() const { return m_editors; }
    const QList<TBxrParameter*>& Asked() const { return m_asked; }
    QLabel* lblIntro;
    QLabel* lblProblem;   // why OK did not close the dialog
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Sets the values; a value missing or not converting is said in the dialog, which stays open.
    void accept() override;

private:
    void Refuse(QWidget* editor, const QString& why);
    QWidget* EditorFor(TBxrParameter* p);
    TBxReport* m_report;
    QList<TBxrParameter*> m_asked;
    QList<QWidget*> m_editors;
    int m_shift;
};

// Asks for the parameters of Report that were not given (when there are any); false when the
// person cancels. Call it before Preview() or Print() of a report whose parameters the program
// does not set itself.
BXR_EXPORT bool AskReportParameters(TBxReport* report, QWidget* parent = nullptr);

}   // namespace Bxr
