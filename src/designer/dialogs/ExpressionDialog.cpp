/*
 * Extends the label dialog with the fields of expression and system-data controls; the kind given
 * at construction decides which of the two it serves. FillFrom loads a control into the widgets
 * and its calculation into a working copy, the nested format, calculation and builder dialogs
 * change just those, and WriteTo puts the result back into the control. Problem tells what is
 * wrong with the current input. The control itself stays untouched between FillFrom and WriteTo.
 */
#include "designer/dialogs/CalculationDialog.h"
#include "designer/dialogs/ControlDialog.h"
#include "designer/dialogs/ExpressionBuilder.h"
#include "designer/dialogs/FormatDialog.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Bxr {

// The widgets of both kinds are created whichever kind is asked for, and the unneeded ones are
// hidden, so the other methods can use them without testing for null.
TfrmExpression::TfrmExpression(TfrmTypeControl kind, int shift, QWidget* parent) : TfrmLabel(kind, shift, parent)
{
    setObjectName(kind == tcSysData ? QStringLiteral("frmSysData") : QStringLiteral("frmExpression"));
    Calculation = new TBxrCalculation(this);
    lblDisplayName->hide();
    edDisplayName->hide();

    auto* grid = new QGridLayout;
    lblExpression = new QLabel(tsGeneral);
    lblExpression->setObjectName(QStringLiteral("lblExpression"));
    cbExpression = new QComboBox(tsGeneral);
    cbExpression->setObjectName(QStringLiteral("cbExpression"));
    cbExpression->setEditable(true);
    // Typed text must not become a new list item: SelectExpression relies on item 0 being the slot
    // for free text and on the fields starting at item 1.
    cbExpression->setInsertPolicy(QComboBox::NoInsert);
    cbExpression->setMinimumContentsLength(28);
    btnExpression = new QPushButton(QStringLiteral("..."), tsGeneral);
    btnExpression->setObjectName(QStringLiteral("btnExpression"));
    btnExpression->setFixedWidth(32);
    cbSysData = new QComboBox(tsGeneral);
    cbSysData->setObjectName(QStringLiteral("cbSysData"));
    lblFormat = new QLabel(tsGeneral);
    lblFormat->setObjectName(QStringLiteral("lblFormat"));
    edFormat = new QLineEdit(tsGeneral);
    edFormat->setObjectName(QStringLiteral("edFormat"));
    MakeReadOnlyTextEdit(edFormat);
    btnFormat = new QPushButton(QStringLiteral("..."), tsGeneral);
    btnFormat->setObjectName(QStringLiteral("btnFormat"));
    btnFormat->setFixedWidth(32);
    btnCalculation = new QPushButton(tsGeneral);
    btnCalculation->setObjectName(QStringLiteral("btnCalculation"));

    grid->addWidget(lblExpression, 0, 0);
    if (kind == tcSysData) {
        grid->addWidget(cbSysData, 0, 1, 1, 2);
        cbExpression->hide();
        btnExpression->hide();
        btnCalculation->hide();
        lblExpression->setBuddy(cbSysData);
        for (int i = 0; i < BxrSysDataTypeCount; ++i) cbSysData->addItem(GetSysDataName(shift, TBxrSysDataType(i)));
        // Connected after the list is filled, because adding the first item already changes the
        // current index and would run sysDataChanged during construction.
        connect(cbSysData, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmExpression::sysDataChanged);
    } else {
        grid->addWidget(cbExpression, 0, 1);
        grid->addWidget(btnExpression, 0, 2);
        cbSysData->hide();
        lblExpression->setBuddy(cbExpression);
    }
    grid->addWidget(lblFormat, 1, 0);
    grid->addWidget(edFormat, 1, 1);
    grid->addWidget(btnFormat, 1, 2);
    if (kind != tcSysData) grid->addWidget(btnCalculation, 2, 1, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    m_extra->insertLayout(0, grid);

    connect(btnFormat, &QPushButton::clicked, this, &TfrmExpression::editFormat);
    connect(btnCalculation, &QPushButton::clicked, this, &TfrmExpression::editCalculation);
    connect(btnExpression, &QPushButton::clicked, this, &TfrmExpression::buildExpression);
    FillStringsFromRes();
}

TfrmExpression::~TfrmExpression() = default;

void TfrmExpression::FillStringsFromRes()
{
    TfrmLabel::FillStringsFromRes();
    if (!Calculation) return;
    const int s = LanguageShift();
    lblExpression->setText(GetString(s, Kind() == tcSysData ? 11305 : 11301));
    lblFormat->setText(GetString(s, 11302));
    btnCalculation->setText(GetString(s, 11303));
}

// Item 0 is the slot for an expression that is not a listed field. With fields A and B at 1 and 2,
// "B" selects item 2 and empties the slot, while "A+B" is not found (-1) and goes into the slot.
// Case matters in the comparison.
void TfrmExpression::SelectExpression(const QString& expression)
{
    const int at = cbExpression->findText(expression, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at >= 1) {
        cbExpression->setItemText(0, QString());
        cbExpression->setCurrentIndex(at);
    } else {
        cbExpression->setItemText(0, expression);
        cbExpression->setCurrentIndex(0);
    }
    // setCurrentIndex does nothing when the index is already current, so the edit text is set
    // explicitly to replace whatever was typed.
    cbExpression->setEditText(expression);
}

void TfrmExpression::FillFrom(TBxrControl* control)
{
    TfrmLabel::FillFrom(control);
    if (m_report) m_report->AssignGroups(true, m_groups);
    if (auto* sys = qobject_cast<TBxrSysData*>(control)) {
        SetReadOnlyText(edFormat, sys->Format());
        m_sysData = int(sys->SysData());
        // With signals blocked, loading does not run sysDataChanged, which could replace the
        // control's own format; m_sysData is set by hand above for that reason.
        QSignalBlocker block(cbSysData);
        cbSysData->setCurrentIndex(m_sysData);
        return;
    }
    auto* expr = qobject_cast<TBxrExpression*>(control);
    if (!expr) return;
    QStringList fields;
    if (m_report) {
        OpenDataSources(m_report);
        m_report->AssignDataSets(fields);
    }
    cbExpression->clear();
    // The empty item 0 must exist before SelectExpression is called, which writes to it.
    cbExpression->addItem(QString());
    cbExpression->addItems(fields);
    SelectExpression(expr->Expression());
    SetReadOnlyText(edFormat, expr->Format());
    Calculation->Assign(expr->Calculation());
}

// The label's own problem takes precedence. System data has no expression to parse; otherwise the
// parser's message is put into the translated text. An empty result means there is no problem.
QString TfrmExpression::Problem() const
{
    const QString label = TfrmLabel::Problem();
    if (!label.isEmpty() || Kind() == tcSysData) return label;
    const QString error = ExpressionError(m_report, cbExpression->currentText());
    return error.isEmpty() ? QString() : GetString(LanguageShift(), 11310).arg(error);
}

void TfrmExpression::WriteTo(TBxrControl* control)
{
    TfrmLabel::WriteTo(control);
    if (auto* sys = qobject_cast<TBxrSysData*>(control)) {
        sys->SetFormat(edFormat->text());
        if (cbSysData->currentIndex() >= 0) sys->SetSysData(TBxrSysDataType(cbSysData->currentIndex()));
        return;
    }
    if (auto* expr = qobject_cast<TBxrExpression*>(control)) {
        const QString text = cbExpression->currentText();
        expr->SetExpression(text);
        // The edit for the display name is hidden in this dialog, so the name follows the
        // expression.
        expr->SetDisplayName(text);
        expr->SetFormat(edFormat->text());
        expr->Calculation()->Assign(Calculation);
    }
}

// Replaces the format along with the data type while it is empty or still the default of the
// previous type; a format that differs from that default is kept. m_sysData holds the previous
// index for this comparison, so it is updated last.
void TfrmExpression::sysDataChanged(int index)
{
    const QString format = edFormat->text();
    const bool wasDefault =
        format.isEmpty() || (m_sysData >= 0 && format == QLatin1String(arrSysDataFormat[size_t(m_sysData)]));
    if (wasDefault && index >= 0) SetReadOnlyText(edFormat, QLatin1String(arrSysDataFormat[size_t(index)]));
    m_sysData = index;
}

void TfrmExpression::editFormat()
{
    QString format = edFormat->text();
    if (EditFormat(format, LanguageShift(), this)) SetReadOnlyText(edFormat, format);
}

void TfrmExpression::editCalculation()
{
    TfrmCalculation dlg(LanguageShift(), this);
    dlg.SetGroups(m_groups);
    dlg.SetCalculation(Calculation);
    // On Cancel the working copy keeps its former values.
    if (dlg.exec() == QDialog::Accepted) dlg.GetCalculation(Calculation);
}

void TfrmExpression::buildExpression()
{
    QString text = cbExpression->currentText();
    if (ExpressionBuilder(text, LanguageShift(), m_report ? m_report->DataSources() : TDataSetList(), m_report, this))
        SelectExpression(text);
}

}   // namespace Bxr
