/*
 * Shows the print conditions of an element and turns the widgets' state back into a TBxPrintWhen.
 * SetGroups has to come before SetPrintWhen, because the group tick is accepted only when the list
 * already has entries, and the group's name is looked up in that list. updateEnabled keeps the
 * tick and the group box in step and runs after each change to either the list or the tick.
 */
#include "designer/dialogs/PrintWhenDialog.h"

#include "designer/dialogs/DialogKit.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Bxr {

TfrmPrintWhen::TfrmPrintWhen(int shift, QWidget* parent) : QDialog(parent), m_shift(shift)
{
    setObjectName(QStringLiteral("frmPrintWhen"));
    auto* main = new QVBoxLayout(this);

    // Radio buttons with the same parent exclude each other, so Yes and No need this box as their
    // common parent.
    rgRepeated = new QGroupBox(this);
    rgRepeated->setObjectName(QStringLiteral("rgRepeated"));
    rbRepeatedYes = new QRadioButton(rgRepeated);
    rbRepeatedYes->setObjectName(QStringLiteral("rbRepeatedYes"));
    rbRepeatedNo = new QRadioButton(rgRepeated);
    rbRepeatedNo->setObjectName(QStringLiteral("rbRepeatedNo"));
    auto* rep = new QHBoxLayout(rgRepeated);
    rep->addWidget(rbRepeatedYes);
    rep->addWidget(rbRepeatedNo);
    rep->addStretch(1);
    main->addWidget(rgRepeated);

    gbAlsoPrint = new QGroupBox(this);
    gbAlsoPrint->setObjectName(QStringLiteral("gbAlsoPrint"));
    cbFirstBand = new QCheckBox(gbAlsoPrint);
    cbFirstBand->setObjectName(QStringLiteral("cbFirstBand"));
    cbGroupChange = new QCheckBox(gbAlsoPrint);
    cbGroupChange->setObjectName(QStringLiteral("cbGroupChange"));
    cbGroupName = new QComboBox(gbAlsoPrint);
    cbGroupName->setObjectName(QStringLiteral("cbGroupName"));
    cbGroupName->setMinimumContentsLength(24);
    cbOverflow = new QCheckBox(gbAlsoPrint);
    cbOverflow->setObjectName(QStringLiteral("cbOverflow"));
    auto* also = new QVBoxLayout(gbAlsoPrint);
    also->addWidget(cbFirstBand);
    also->addWidget(cbGroupChange);
    auto* groupRow = new QHBoxLayout;
    groupRow->addSpacing(24);
    groupRow->addWidget(cbGroupName, 1);
    also->addLayout(groupRow);
    also->addWidget(cbOverflow);
    main->addWidget(gbAlsoPrint);

    cbRemoveBlank = new QCheckBox(this);
    cbRemoveBlank->setObjectName(QStringLiteral("cbRemoveBlank"));
    main->addWidget(cbRemoveBlank);

    main->addLayout(AddOkCancel(this, shift, btnOK, btnCancel));

    connect(cbGroupChange, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    rbRepeatedYes->setChecked(true);
    FillStringsFromRes();
    // The connection above reacts only to a change of the tick, so the first state, with no groups
    // yet, is set by hand.
    updateEnabled();
}

void TfrmPrintWhen::FillStringsFromRes()
{
    setWindowTitle(GetString(m_shift, 12000));
    rgRepeated->setTitle(GetString(m_shift, 12001));
    rbRepeatedYes->setText(GetString(m_shift, 12002));
    rbRepeatedNo->setText(GetString(m_shift, 12003));
    gbAlsoPrint->setTitle(GetString(m_shift, 12004));
    cbFirstBand->setText(GetString(m_shift, 12005));
    cbGroupChange->setText(GetString(m_shift, 12006));
    cbOverflow->setText(GetString(m_shift, 12007));
    cbRemoveBlank->setText(GetString(m_shift, 12008));
}

void TfrmPrintWhen::SetGroups(const QStringList& groups)
{
    cbGroupName->clear();
    cbGroupName->addItems(groups);
    updateEnabled();
}

void TfrmPrintWhen::SetPrintWhen(const TBxPrintWhen& value)
{
    (value.PrintRepeatedValues ? rbRepeatedYes : rbRepeatedNo)->setChecked(true);
    cbFirstBand->setChecked(value.AlsoInFirstBand);
    // With an empty list the tick is dropped, and GetPrintWhen then returns false for it whatever
    // the value said.
    cbGroupChange->setChecked(value.AlsoOnGroupChange && cbGroupName->count() > 0);
    cbOverflow->setChecked(value.AlsoOnOverflow);
    cbRemoveBlank->setChecked(value.RemoveBlankLine);
    m_groupName = value.GroupName;
    cbGroupName->setCurrentIndex(cbGroupName->findText(m_groupName));
    // The tick's signal came before the group was looked up. An unknown name has just set the
    // index to -1, and this call falls back on the first group if the tick is on.
    updateEnabled();
}

TBxPrintWhen TfrmPrintWhen::GetPrintWhen() const
{
    TBxPrintWhen v;
    v.PrintRepeatedValues = rbRepeatedYes->isChecked();
    v.AlsoInFirstBand = cbFirstBand->isChecked();
    v.AlsoOnGroupChange = cbGroupChange->isChecked();
    // The name is returned even while the tick is off; it is empty only when no group is selected.
    v.GroupName = cbGroupName->currentIndex() >= 0 ? cbGroupName->currentText() : QString();
    v.AlsoOnOverflow = cbOverflow->isChecked();
    v.RemoveBlankLine = cbRemoveBlank->isChecked();
    return v;
}

void TfrmPrintWhen::showEvent(QShowEvent* event)
{
    // Chooses the group from SetPrintWhen again, so it holds even if the list was refilled after
    // that call.
    cbGroupName->setCurrentIndex(cbGroupName->findText(m_groupName));
    updateEnabled();
    QDialog::showEvent(event);
}

void TfrmPrintWhen::updateEnabled()
{
    const bool haveGroups = cbGroupName->count() > 0;
    cbGroupChange->setEnabled(haveGroups);
    // Clearing a set tick emits toggled and enters this method once more; the second pass finds it
    // clear and goes no deeper.
    if (!haveGroups) cbGroupChange->setChecked(false);
    cbGroupName->setEnabled(haveGroups && cbGroupChange->isChecked());
    // A tick needs a group: with Country and City in the list and a stored name of Region, Country
    // is chosen.
    if (cbGroupName->isEnabled() && cbGroupName->currentIndex() < 0) cbGroupName->setCurrentIndex(0);
}

}   // namespace Bxr
