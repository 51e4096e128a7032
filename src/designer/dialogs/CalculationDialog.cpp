/*
 * Lets the user pick a calculation method and the point where it starts over, and carries both
 * between the widgets and a TBxrCalculation. The caller gives the groups with SetGroups first and
 * then calls SetCalculation, because SetGroups rebuilds the reset list and selects its first
 * entry. GetCalculation turns positions back into values, so the order of the radio buttons and of
 * the reset list carries the meaning.
 */
#include "designer/dialogs/CalculationDialog.h"

#include "designer/dialogs/DialogKit.h"
#include "report/Calculation.h"
#include "resources/TextTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Bxr {

namespace {
const char* const methodNames[] = {"rbNothing", "rbCount", "rbSum", "rbAverage", "rbLowest", "rbHighest"};
// Entries 0 and 1 are end of report and end of page, 2 is the separator and 3 the group heading,
// so the first group stands at 4.
constexpr int firstGroupEntry = 4;
}   // namespace

QString TfrmCalculation::Separator()
{
    return QString(34, QChar(0x2014));
}

TfrmCalculation::TfrmCalculation(int shift, QWidget* parent) : QDialog(parent), m_shift(shift)
{
    setObjectName(QStringLiteral("frmCalculation"));
    auto* main = new QVBoxLayout(this);
    rgMethod = new QGroupBox(this);
    rgMethod->setObjectName(QStringLiteral("rgMethod"));
    auto* methods = new QVBoxLayout(rgMethod);
    for (const char* name : methodNames) {
        auto* rb = new QRadioButton(rgMethod);
        rb->setObjectName(QLatin1String(name));
        methods->addWidget(rb);
        rbMethods.append(rb);
    }
    rbMethods.first()->setChecked(true);
    main->addWidget(rgMethod);
    auto* form = new QFormLayout;
    cbReset = new QComboBox(this);
    cbReset->setObjectName(QStringLiteral("cbReset"));
    cbReset->setMinimumContentsLength(24);
    lblReset = new QLabel(this);
    lblReset->setObjectName(QStringLiteral("lblReset"));
    form->addRow(lblReset, cbReset);
    main->addLayout(form);
    main->addLayout(AddOkCancel(this, shift, btnOK, btnCancel));
    FillStringsFromRes();
    SetGroups({});
    // QComboBox sends activated on a user's choice, not on setCurrentIndex, so the correction in
    // resetChosen does not call itself again.
    connect(cbReset, qOverload<int>(&QComboBox::activated), this, &TfrmCalculation::resetChosen);
}

void TfrmCalculation::FillStringsFromRes()
{
    setWindowTitle(GetString(m_shift, 12100));
    rgMethod->setTitle(GetString(m_shift, 12101));
    for (int i = 0; i < rbMethods.size(); ++i) rbMethods[i]->setText(GetString(m_shift, 12111 + i));
    lblReset->setText(GetString(m_shift, 12105));
}

void TfrmCalculation::SetGroups(const QStringList& groups)
{
    cbReset->clear();
    cbReset->addItem(GetString(m_shift, 12102));
    cbReset->addItem(GetString(m_shift, 12103));
    if (!groups.isEmpty()) {
        cbReset->addItem(Separator());
        cbReset->addItem(GetString(m_shift, 12104));
        cbReset->addItems(groups);
    }
    cbReset->setCurrentIndex(0);
}

void TfrmCalculation::resetChosen(int index)
{
    // The separator and the heading are no reset points; choosing either moves on to the first
    // group.
    if ((index == 2 || index == 3) && cbReset->count() > firstGroupEntry) cbReset->setCurrentIndex(firstGroupEntry);
}

void TfrmCalculation::SetCalculation(const TBxrCalculation* calc)
{
    const int method = int(calc->CalcType());
    if (method >= 0 && method < rbMethods.size()) rbMethods[method]->setChecked(true);
    switch (calc->ResetType()) {
    case rtEndReport: cbReset->setCurrentIndex(0); break;
    case rtEndPage: cbReset->setCurrentIndex(1); break;
    case rtEndGroup: {
        // With groups "A" and "B", a reset group "B" is found at 5. One that is not listed falls
        // to the first group, or to end of report when there are no groups. The lower limit keeps
        // a group text from matching one of the fixed entries.
        const int i = cbReset->findText(calc->ResetGroup());
        cbReset->setCurrentIndex(i >= firstGroupEntry ? i : (cbReset->count() > firstGroupEntry ? firstGroupEntry : 0));
        break;
    }
    }
}

void TfrmCalculation::GetCalculation(TBxrCalculation* calc) const
{
    for (int i = 0; i < rbMethods.size(); ++i)
        if (rbMethods[i]->isChecked()) calc->SetCalcType(TCalcType(i));
    const int reset = cbReset->currentIndex();
    // An index of -1, nothing selected, counts as end of report.
    if (reset <= 0) {
        calc->SetResetType(rtEndReport);
    } else if (reset == 1) {
        calc->SetResetType(rtEndPage);
    } else {
        calc->SetResetType(rtEndGroup);
        calc->SetResetGroup(cbReset->currentText());
    }
}

}   // namespace Bxr
