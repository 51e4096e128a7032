/*
 * Edits a report's parameters on copies and writes them back when the user confirms. The
 * constructor loads one entry per parameter into m_entries, in the same order as the rows of
 * lbParameters, and m_current is the row whose entry the controls hold. Moving to another row runs
 * Keep, which stores the controls in the old entry, and then Show, which loads the new one. On OK,
 * accept keeps the last edits, has Problem check all entries, and only then deletes, renames,
 * creates and fills the report's parameters.
 */
#include "designer/dialogs/ParametersDialog.h"

#include "designer/dialogs/DialogKit.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace Bxr {

TfrmBxrParameterList::TfrmBxrParameterList(TBxReport* report, QWidget* parent)
    : QDialog(parent), m_report(report), m_shift(LanguageShiftOf(report))
{
    setObjectName(QStringLiteral("frmBxrParameterList"));
    const int s = m_shift;
    setWindowTitle(GetString(s, 16410));
    auto* main = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    lbParameters = new QListWidget(this);
    lbParameters->setObjectName(QStringLiteral("lbParameters"));
    lbParameters->setMinimumWidth(150);
    left->addWidget(lbParameters, 1);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(GetString(s, 16426), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(GetString(s, 16427), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    left->addLayout(buttons);
    body->addLayout(left);
    auto* form = new QFormLayout;
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    // The items follow the enum's order, so an item's index is the type's value; Show and Keep
    // convert between them by a plain cast.
    for (int t = 0; t <= int(ptBoolean); ++t) cbType->addItem(GetString(s, 16430 + t));
    edCaption = new QLineEdit(this);
    edCaption->setObjectName(QStringLiteral("edCaption"));
    edDefault = new QLineEdit(this);
    edDefault->setObjectName(QStringLiteral("edDefault"));
    edDefault->setPlaceholderText(QStringLiteral("2024-01-31, 12.5, True"));
    cbChoices = new QComboBox(this);
    cbChoices->setObjectName(QStringLiteral("cbChoices"));
    // The empty first item means that no data set supplies choices.
    cbChoices->addItem(QString());
    if (report) {
        for (const TDataSet* ds : report->StoredDataSets()) cbChoices->addItem(ds->Name());
    }
    form->addRow(GetString(s, 16421), edName);
    form->addRow(GetString(s, 16422), cbType);
    form->addRow(GetString(s, 16423), edCaption);
    form->addRow(GetString(s, 16424), edDefault);
    form->addRow(GetString(s, 16425), cbChoices);
    body->addLayout(form, 1);
    main->addLayout(body, 1);
    main->addLayout(AddOkCancel(this, s, btnOK, btnCancel));

    if (report) {
        for (TBxrParameter* p : report->Parameters()) {
            // The last member, Original, ties the entry to its stored parameter; it stays null for
            // parameters added in the dialog.
            m_entries.append({p->Name(), p->Caption(), p->DefaultValue(), p->ChoicesDataSet(), p->ParamType(), p});
            lbParameters->addItem(p->Name());
        }
    }
    connect(lbParameters, &QListWidget::currentRowChanged, this, [this](int row) {
        // Keep has to run first, while m_current still names the row being left and the controls
        // still hold its values.
        Keep();
        Show(row);
    });
    // textEdited comes from the user's typing and not from setText, so loading an entry does not
    // rewrite the row's label.
    connect(edName, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (QListWidgetItem* item = lbParameters->item(m_current)) item->setText(t);
    });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmBxrParameterList::AddParameter);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmBxrParameterList::DeleteParameter);
    lbParameters->setCurrentRow(m_entries.isEmpty() ? -1 : 0);
    // Needed for an empty list, where no row change is signalled and the controls would stay
    // enabled.
    Show(lbParameters->currentRow());
}

void TfrmBxrParameterList::Show(int row)
{
    m_current = row;
    const bool any = row >= 0 && row < m_entries.size();
    for (QWidget* w :
         {static_cast<QWidget*>(edName), static_cast<QWidget*>(cbType), static_cast<QWidget*>(edCaption),
          static_cast<QWidget*>(edDefault), static_cast<QWidget*>(cbChoices), static_cast<QWidget*>(btnDelete)})
        w->setEnabled(any);
    // Without a valid row a default entry is shown, which blanks the controls.
    const TEntry e = any ? m_entries[row] : TEntry();
    edName->setText(e.Name);
    cbType->setCurrentIndex(int(e.Type));
    edCaption->setText(e.Caption);
    edDefault->setText(e.Default);
    const int choice = cbChoices->findText(e.Choices, Qt::MatchFixedString);
    // Keep reads the choice back from the combo box, so a name missing there would be lost as soon
    // as the row is left. Adding it as an item preserves it.
    if (choice < 0 && !e.Choices.isEmpty()) cbChoices->addItem(e.Choices);   // a data set not stored here
    // The search ignores case, so a stored "orders" selects an item "Orders", and Keep then stores
    // the item's spelling.
    cbChoices->setCurrentIndex(qMax(0, cbChoices->findText(e.Choices, Qt::MatchFixedString)));
}

void TfrmBxrParameterList::Keep()
{
    // Nothing is stored when no entry is loaded, as after a deletion, which sets m_current to -1.
    if (m_current < 0 || m_current >= m_entries.size()) return;
    TEntry& e = m_entries[m_current];
    e.Name = edName->text().trimmed();
    e.Type = TBxrParamType(cbType->currentIndex());
    e.Caption = edCaption->text();
    e.Default = edDefault->text().trimmed();
    e.Choices = cbChoices->currentText();
}

void TfrmBxrParameterList::AddParameter()
{
    // Brings a name just typed into m_entries, so that the search for a free name takes it into
    // account.
    Keep();
    // Numbering starts one past the count and goes up to the first free name: with Parameter1 and
    // Parameter3 it starts at 3, finds that taken and gives Parameter4. Names of the report's
    // other components count as taken too.
    int n = m_entries.size() + 1;
    auto taken = [this](const QString& name) {
        for (const TEntry& e : m_entries)
            if (e.Name.compare(name, Qt::CaseInsensitive) == 0) return true;
        return m_report && m_report->FindComponent(name);
    };
    while (taken(QStringLiteral("Parameter%1").arg(n))) ++n;
    TEntry e;
    e.Name = QStringLiteral("Parameter%1").arg(n);
    m_entries.append(e);
    lbParameters->addItem(e.Name);
    // The entry must already be in m_entries, since this runs Keep and Show through the row
    // change.
    lbParameters->setCurrentRow(m_entries.size() - 1);
    edName->setFocus();
    edName->selectAll();
}

void TfrmBxrParameterList::DeleteParameter()
{
    const int row = m_current;
    if (row < 0 || row >= m_entries.size()) return;
    // Taking the item out can change the current row and so run Keep, which would write the
    // deleted entry's values over a neighbour.
    m_current = -1;   // nothing to keep of the one that goes
    m_entries.removeAt(row);
    delete lbParameters->takeItem(row);
    // Loads the entry by the final row numbers and sets m_current to match. The stored parameter
    // itself is freed only in accept.
    Show(lbParameters->currentRow());
}

// Returns the message for the first problem found, or an empty text when all entries can be
// stored.
QString TfrmBxrParameterList::Problem() const
{
    // "Total_2" passes, while "2Total", "Net price" and an empty name do not.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (int i = 0; i < m_entries.size(); ++i) {
        const TEntry& e = m_entries[i];
        if (!identifier.match(e.Name).hasMatch()) return GetString(m_shift, 16428);
        // Names are compared without case, so "rate" and "Rate" clash. Looking only at earlier
        // entries tests each pair once.
        for (int j = 0; j < i; ++j)
            if (m_entries[j].Name.compare(e.Name, Qt::CaseInsensitive) == 0)
                return GetString(m_shift, 16429).arg(e.Name);
        TComponent* same = m_report ? m_report->FindComponent(e.Name) : nullptr;
        // Finding the entry's own parameter under its name is no clash; finding some other
        // component is.
        if (same && same != e.Original) return GetString(m_shift, 16429).arg(e.Name);
        if (!e.Default.isEmpty()) {
            // A temporary parameter of the entry's type tries to read the default, so bad text is
            // reported through its exception before the report is touched. An empty default is
            // accepted unread.
            TBxrParameter probe;
            probe.SetParamType(e.Type);
            try {
                probe.FromText(e.Default);
            } catch (const std::exception& x) {
                return GetString(m_shift, 16436).arg(e.Name, QString::fromUtf8(x.what()));
            }
        }
    }
    return QString();
}

void TfrmBxrParameterList::accept()
{
    Keep();
    const QString bad = Problem();
    if (!bad.isEmpty()) {
        ShowDialogError(this, bad);
        // Returning without QDialog::accept keeps the dialog open with all entries as they were
        // typed.
        return;
    }
    if (m_report) {
        for (TBxrParameter* p : m_report->Parameters()) {
            bool kept = false;
            // A stored parameter that no entry points to was deleted in the list and is freed
            // here.
            for (const TEntry& e : m_entries) kept = kept || e.Original == p;
            if (!kept) delete p;
        }
        // Renamed in two steps, so that two parameters may swap their names.
        int n = 0;
        for (const TEntry& e : m_entries) {
            if (e.Original && e.Original->Name() != e.Name)
                e.Original->SetName(QStringLiteral("bxrRenaming%1").arg(++n));
        }
        for (const TEntry& e : m_entries) {
            // Entries without an original become new parameters owned by the report. The type is
            // set before the default, as in the check in Problem.
            TBxrParameter* p = e.Original ? e.Original : new TBxrParameter(m_report);
            if (p->Name() != e.Name) p->SetName(e.Name);
            p->SetParamType(e.Type);
            p->SetCaption(e.Caption);
            p->SetDefaultValue(e.Default);
            p->SetChoicesDataSet(e.Choices);
        }
    }
    QDialog::accept();
}

bool EditReportParameters(TBxReport* report, QWidget* parent)
{
    if (!report) return false;
    TfrmBxrParameterList dlg(report, parent);
    // True means OK was pressed, even if nothing was altered; after Cancel the report is
    // unchanged, since the edits lived in the entries alone.
    return dlg.exec() == QDialog::Accepted;
}

}   // namespace Bxr
