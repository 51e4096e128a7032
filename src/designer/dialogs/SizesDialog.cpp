/*
 * Asks for one position and size and gives it to a whole selection of controls. EditControlSizes
 * fills the boxes from the first control, runs the dialog and, on OK, has WriteTo store the four
 * values in every control of the list. Top, left, width, height is the fixed order that ties the
 * edits, their names, the labels and the value array together. Both accept and WriteTo go through
 * readValues, so what is written has passed the same check.
 */
#include "designer/dialogs/SizesDialog.h"

#include "controls/NumberEdit.h"

#include "designer/dialogs/DialogKit.h"
#include "report/Controls.h"
#include "resources/TextTable.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Bxr {

TfrmControlSizes::TfrmControlSizes(int shift, QWidget* parent) : QDialog(parent), m_shift(shift)
{
    setObjectName(QStringLiteral("frmControlSizes"));
    auto* main = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    TBxNumberEdit** edits[] = {&edTop, &edLeft, &edWidth, &edHeight};
    const char* names[] = {"edTop", "edLeft", "edWidth", "edHeight"};
    for (int i = 0; i < 4; ++i) {
        *edits[i] = new TBxNumberEdit(this);
        (*edits[i])->setObjectName(QLatin1String(names[i]));
        (*edits[i])->SetIntegerOnly(true);
        (*edits[i])->setMaxLength(7);
        m_labels[i] = new QLabel(this);
        form->addRow(m_labels[i], *edits[i]);
    }
    main->addLayout(form);
    main->addLayout(AddOkCancel(this, shift, btnOK, btnCancel));
    FillStringsFromRes();
}

void TfrmControlSizes::FillStringsFromRes()
{
    setWindowTitle(GetString(m_shift, 12950));
    for (int i = 0; i < 4; ++i) m_labels[i]->setText(GetString(m_shift, 12951 + i));
}

void TfrmControlSizes::SetFrom(const TBxrControl* c)
{
    edTop->setText(QString::number(c->Top()));
    edLeft->setText(QString::number(c->Left()));
    edWidth->setText(QString::number(c->Width()));
    edHeight->setText(QString::number(c->Height()));
}

// Stops at the first text that is not a whole number, an empty one included, and leaves the later
// entries unset, so the values must not be used after false. Top and left may be negative: -5, 0,
// 100, 0 passes, while a width of -1 fails.
bool TfrmControlSizes::readValues(int values[4]) const
{
    const TBxNumberEdit* edits[] = {edTop, edLeft, edWidth, edHeight};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = edits[i]->text().trimmed().toInt(&ok);
        if (!ok) return false;
    }
    return values[2] >= 0 && values[3] >= 0;
}

void TfrmControlSizes::accept()
{
    int v[4];
    if (!readValues(v)) {
        ShowDialogError(this, GetString(m_shift, 11311));
        return;
    }
    QDialog::accept();
}

void TfrmControlSizes::WriteTo(const QList<TBxrControl*>& controls) const
{
    int v[4];
    if (!readValues(v)) return;
    for (TBxrControl* c : controls) {
        c->SetTop(v[0]);
        c->SetLeft(v[1]);
        c->SetWidth(v[2]);
        c->SetHeight(v[3]);
        c->Repaint();
    }
}

bool EditControlSizes(const QList<TBxrControl*>& controls, QWidget* parent)
{
    // first() needs a list that is not empty.
    if (controls.isEmpty()) return false;
    TfrmControlSizes dlg(LanguageShiftOf(controls.first()), parent);
    dlg.SetFrom(controls.first());
    if (dlg.exec() != QDialog::Accepted) return false;
    dlg.WriteTo(controls);
    return true;
}

}   // namespace Bxr
