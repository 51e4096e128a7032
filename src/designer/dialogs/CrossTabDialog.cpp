/*
 * Edits a cross-tab through a modal dialog that works on its own widgets until OK. The constructor
 * builds the widgets, loads the element into them and connects the signals last; the Add methods
 * and RemoveChosen then change the lists and the value table. On OK, accept asks Problem for a
 * fault and closes the dialog if there is none, after which EditCrossTab calls WriteTo to rebuild
 * the element's fields and values. m_lastUsed, the list or table touched last, tells RemoveChosen
 * where to delete.
 */
#include "designer/dialogs/CrossTabDialog.h"

#include "designer/dialogs/DialogKit.h"
#include "report/CrossTab.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Bxr {

namespace {

// Text ids of the dialog.
constexpr int sTitle = 16563;
constexpr int sDataSet = 16564;
constexpr int sOwnDataSet = 16565;
constexpr int sFields = 16566;
constexpr int sRows = 16567;
constexpr int sColumns = 16568;
constexpr int sValues = 16569;
constexpr int sAddRow = 16570;
constexpr int sAddColumn = 16571;
constexpr int sAddValue = 16572;
constexpr int sRemove = 16573;
constexpr int sExpressionHead = 16574;   // .. 16577: the value table's heads
constexpr int sAggregateSum = 16578;   // .. 16582: sum, count, average, lowest, highest
constexpr int sRowTotals = 16583;
constexpr int sColumnTotals = 16584;
constexpr int sTotalCaption = 16585;
constexpr int sNoExpression = 16586;
constexpr int sNeedsFieldAndValue = 16822;
constexpr int sPlace = 16587;   // "%1 %2: %3", with 16588 / 16589 / 16590 for row field, column field, value
constexpr int sTotals = 16591;
constexpr int sSubtotals = 16592;
constexpr int sSource = 16593;   // 16594, 16595: the two sources

// The aggregates in the order the combo box lists them.
constexpr TCalcType kAggregates[] = {ctSum, ctCount, ctAverage, ctLowest, ctHighest};

// Gives the position of the aggregate in kAggregates, which is also its position in the combo box:
// ctAverage gives 2. A type that is not in the table gives 0, the sum.
int aggregateIndex(TCalcType t)
{
    // The 5 is the length of kAggregates and the number of texts from sAggregateSum on; a new
    // aggregate has to be added in these places and in the combo box loop of AddValue.
    for (int i = 0; i < 5; ++i)
        if (kAggregates[i] == t) return i;
    return 0;
}

void addEditable(QListWidget* list, const QString& text)
{
    // Constructing the item with the list as parent appends it, and the list owns it from then on.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The new entry becomes the current one, so a Remove straight after an Add takes it out again.
    list->setCurrentItem(item);
}

// The captions the fields and values had, kept by expression so that a list edited in the
// dialog keeps what it does not show.
struct TKept {
    QString Caption, Format;
};

}   // namespace

// The report may be null: the data set list then holds only its first entry and lbFields stays
// empty, but expressions can still be typed.
TfrmCrossTab::TfrmCrossTab(TBxrCrossTab* crossTab, int shift, QWidget* parent)
    : QDialog(parent), m_report(crossTab->Report()), m_shift(shift)
{
    setObjectName(QStringLiteral("frmCrossTab"));
    const int s = shift;
    setWindowTitle(GetString(s, sTitle));
    auto* main = new QVBoxLayout(this);

    auto* top = new QFormLayout;
    cbSource = new QComboBox(this);
    cbSource->setObjectName(QStringLiteral("cbSource"));
    cbSource->addItem(GetString(s, sSource + 1));
    cbSource->addItem(GetString(s, sSource + 2));
    top->addRow(GetString(s, sSource), cbSource);
    cbDataSet = new QComboBox(this);
    cbDataSet->setObjectName(QStringLiteral("cbDataSet"));
    // The empty item data stands for the report's own data set. DataSetName returns the data, not
    // the shown text, so the caption can be translated freely.
    cbDataSet->addItem(GetString(s, sOwnDataSet), QString());
    if (m_report) {
        for (const TDataSet* ds : m_report->DataSources()) cbDataSet->addItem(ds->Name(), ds->Name());
    }
    top->addRow(GetString(s, sDataSet), cbDataSet);
    main->addLayout(top);

    auto* grid = new QGridLayout;
    const auto heading = [&](int id, QWidget* buddy) {
        auto* l = new QLabel(GetString(s, id), this);
        l->setBuddy(buddy);
        return l;
    };
    lbFields = new QListWidget(this);
    lbFields->setObjectName(QStringLiteral("lbFields"));
    lbRows = new QListWidget(this);
    lbRows->setObjectName(QStringLiteral("lbRows"));
    lbColumns = new QListWidget(this);
    lbColumns->setObjectName(QStringLiteral("lbColumns"));
    for (QListWidget* l : {lbFields, lbRows, lbColumns}) l->setMinimumHeight(110);
    grid->addWidget(heading(sFields, lbFields), 0, 0);
    grid->addWidget(lbFields, 1, 0, 3, 1);
    auto* buttons = new QVBoxLayout;
    btnAddRow = new QPushButton(GetString(s, sAddRow), this);
    btnAddRow->setObjectName(QStringLiteral("btnAddRow"));
    btnAddColumn = new QPushButton(GetString(s, sAddColumn), this);
    btnAddColumn->setObjectName(QStringLiteral("btnAddColumn"));
    btnAddValue = new QPushButton(GetString(s, sAddValue), this);
    btnAddValue->setObjectName(QStringLiteral("btnAddValue"));
    btnRemove = new QPushButton(GetString(s, sRemove), this);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    for (QPushButton* b : {btnAddRow, btnAddColumn, btnAddValue, btnRemove}) {
        // Push buttons in a dialog are auto-default, so Enter could press one of these while the
        // user is typing; they are left to explicit clicks.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1, 3, 1);
    grid->addWidget(heading(sRows, lbRows), 0, 2);
    grid->addWidget(lbRows, 1, 2);
    grid->addWidget(heading(sColumns, lbColumns), 2, 2);
    grid->addWidget(lbColumns, 3, 2);
    main->addLayout(grid);

    twValues = new QTableWidget(0, 4, this);
    twValues->setObjectName(QStringLiteral("twValues"));
    twValues->setHorizontalHeaderLabels({GetString(s, sExpressionHead), GetString(s, sExpressionHead + 1),
                                         GetString(s, sExpressionHead + 2), GetString(s, sExpressionHead + 3)});
    twValues->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    twValues->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    twValues->verticalHeader()->hide();
    twValues->setMinimumHeight(100);
    main->addWidget(heading(sValues, twValues));
    main->addWidget(twValues);

    auto* totals = new QGroupBox(GetString(s, sTotals), this);
    auto* tl = new QFormLayout(totals);
    cbRowTotals = new QCheckBox(GetString(s, sRowTotals), totals);
    cbRowTotals->setObjectName(QStringLiteral("cbRowTotals"));
    cbColumnTotals = new QCheckBox(GetString(s, sColumnTotals), totals);
    cbColumnTotals->setObjectName(QStringLiteral("cbColumnTotals"));
    cbSubtotals = new QCheckBox(GetString(s, sSubtotals), totals);
    cbSubtotals->setObjectName(QStringLiteral("cbSubtotals"));
    edTotalCaption = new QLineEdit(totals);
    edTotalCaption->setObjectName(QStringLiteral("edTotalCaption"));
    // The placeholder shows the standard caption while the field is empty; the field itself stays
    // empty and is written back as such.
    edTotalCaption->setPlaceholderText(GetString(s, sBxrCrossTabTotal));
    tl->addRow(cbRowTotals);
    tl->addRow(cbColumnTotals);
    tl->addRow(cbSubtotals);
    tl->addRow(GetString(s, sTotalCaption), edTotalCaption);
    main->addWidget(totals);
    main->addLayout(AddOkCancel(this, s, btnOK, btnCancel));

    // The element's values.
    const int ds = cbDataSet->findData(crossTab->DataSetName(), Qt::UserRole, Qt::MatchFixedString);
    // The lookup ignores case and gives -1 when no entry carries the element's data set name. An
    // empty name belongs to entry 0, so it needs no entry of its own.
    if (ds >= 0) {
        cbDataSet->setCurrentIndex(ds);
    } else if (!crossTab->DataSetName().isEmpty()) {
        cbDataSet->addItem(crossTab->DataSetName(), crossTab->DataSetName());   // kept though not there now
        cbDataSet->setCurrentIndex(cbDataSet->count() - 1);
    }
    // The enum value serves as the combo box index, and WriteTo casts the index back, so the two
    // entries must stay in the order of TCrossTabSource.
    cbSource->setCurrentIndex(int(crossTab->Source()));
    // Set by hand because the handler that couples the two combo boxes is connected further down.
    cbDataSet->setEnabled(crossTab->Source() == BxrCrossTabTypes::csDataSet);
    for (int i = 0; i < crossTab->RowFields()->Count(); ++i)
        addEditable(lbRows, crossTab->RowFields()->Fields(i)->Expression());
    for (int i = 0; i < crossTab->ColumnFields()->Count(); ++i)
        addEditable(lbColumns, crossTab->ColumnFields()->Fields(i)->Expression());
    for (int i = 0; i < crossTab->Values()->Count(); ++i) {
        const TBxrCrossTabValue* v = crossTab->Values()->Values(i);
        // An aggregate of 0 or more makes AddValue append a row even for an empty expression, so
        // row i exists for the two lines below. lbFields is still empty here, so an empty
        // expression stays empty instead of being replaced by a chosen field; FillFields must
        // therefore come after this loop.
        AddValue(v->Expression(), aggregateIndex(v->Aggregate()));
        // Replaces the default format AddValue has just put in, also when the stored format is
        // empty.
        twValues->item(i, 2)->setText(v->Format());
        twValues->item(i, 3)->setText(v->Caption());
    }
    cbRowTotals->setChecked(crossTab->RowTotals());
    cbColumnTotals->setChecked(crossTab->ColumnTotals());
    cbSubtotals->setChecked(crossTab->Subtotals());
    edTotalCaption->setText(crossTab->TotalCaption());
    FillFields();

    connect(cbDataSet, &QComboBox::currentIndexChanged, this, [this] { FillFields(); });
    // The band's records are the report's own: its data set gives the fields then.
    connect(cbSource, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Going back to entry 0 fires the data set handler if the index changes, and that refills
        // lbFields. The combo box is locked afterwards, so the name written back is empty for this
        // source.
        if (i == 1) cbDataSet->setCurrentIndex(0);
        cbDataSet->setEnabled(i == 0);
    });
    connect(btnAddRow, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(btnAddColumn, &QPushButton::clicked, this, [this] { AddColumn(); });
    connect(btnAddValue, &QPushButton::clicked, this, [this] { AddValue(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { RemoveChosen(); });
    connect(lbFields, &QListWidget::itemDoubleClicked, this, [this] { AddValue(); });
    // Pressing Remove can take the focus away from the list, so the focus cannot tell what to
    // remove from. The three handlers record the place whenever its current entry changes.
    connect(lbRows, &QListWidget::currentRowChanged, this, [this] { m_lastUsed = lbRows; });
    connect(lbColumns, &QListWidget::currentRowChanged, this, [this] { m_lastUsed = lbColumns; });
    connect(twValues, &QTableWidget::currentCellChanged, this, [this] { m_lastUsed = twValues; });
    resize(560, 600);
}

QString TfrmCrossTab::DataSetName() const
{
    return cbDataSet->currentData().toString();
}

// Lists the fields as "Name.Field", for example "Orders.Amount", the form in which they are used
// as expressions and in which AddValue looks up their type. An empty name picks the report's own
// data set by pointer; another name is compared without regard to case. A name the report does not
// have leaves the list empty.
void TfrmCrossTab::FillFields()
{
    lbFields->clear();
    if (!m_report) return;
    const QString name = DataSetName();
    for (TDataSet* ds : m_report->DataSources()) {
        const bool chosen = name.isEmpty() ? ds == m_report->DataSet() : ds->Name().compare(name, Qt::CaseInsensitive) == 0;
        if (!chosen) continue;
        for (const TField* f : ds->Fields()) lbFields->addItem(ds->Name() + QLatin1Char('.') + f->FieldName());
    }
    // With a field already chosen, the Add buttons work at once.
    if (lbFields->count() > 0) lbFields->setCurrentRow(0);
}

// The empty string means that no field is chosen; AddRow and AddColumn then add nothing.
QString TfrmCrossTab::ChosenField() const
{
    const QListWidgetItem* item = lbFields->currentItem();
    return item ? item->text() : QString();
}

// An empty expression means the field chosen in lbFields. Duplicates are accepted, so the same
// field can be added twice.
void TfrmCrossTab::AddRow(const QString& expression)
{
    const QString e = expression.isEmpty() ? ChosenField() : expression;
    if (e.isEmpty()) return;
    addEditable(lbRows, e);
    // Set directly as well as through the signal, so that RemoveChosen finds the list whatever the
    // signal did.
    m_lastUsed = lbRows;
}

void TfrmCrossTab::AddColumn(const QString& expression)
{
    const QString e = expression.isEmpty() ? ChosenField() : expression;
    if (e.isEmpty()) return;
    addEditable(lbColumns, e);
    m_lastUsed = lbColumns;
}

// Appends a row with the expression, a combo box for the aggregate, a format and an empty caption.
// A negative aggregate asks the method to choose one by the type of the field.
void TfrmCrossTab::AddValue(const QString& expression, int aggregate)
{
    const QString e = expression.isEmpty() ? ChosenField() : expression;
    // Nothing is added when no field is chosen and the caller gave neither an expression nor an
    // aggregate. An aggregate given by the caller forces the row, which the constructor relies on.
    if (e.isEmpty() && expression.isNull() && aggregate < 0) return;
    const int row = twValues->rowCount();
    twValues->insertRow(row);
    twValues->setItem(row, 0, new QTableWidgetItem(e));
    // The table takes ownership of the combo box with setCellWidget. Column 1 has no item, so its
    // value has to be read through cellWidget, as WriteTo does.
    auto* kind = new QComboBox(twValues);
    for (int i = 0; i < 5; ++i) kind->addItem(GetString(m_shift, sAggregateSum + i));
    // A text field is counted, a number summed, unless the caller says.
    int chosen = aggregate;
    // The expression has to equal "Name.Field" exactly. If Orders.City is a string field it gets
    // 1, the count; a computed expression such as "Orders.Amount * 2" equals no field and stays at
    // 0, the sum.
    if (chosen < 0) {
        chosen = 0;
        if (m_report) {
            for (TDataSet* ds : m_report->DataSources()) {
                for (const TField* f : ds->Fields()) {
                    if (ds->Name() + QLatin1Char('.') + f->FieldName() == e && f->DataType() == ftString) chosen = 1;
                }
            }
        }
    }
    kind->setCurrentIndex(chosen);
    twValues->setCellWidget(row, 1, kind);
    // A count starts without a format, the other aggregates with this default. Changing the combo
    // box later does not touch the format.
    twValues->setItem(row, 2, new QTableWidgetItem(chosen == 1 ? QString() : QStringLiteral("@N @ND2 @NT, ")));
    twValues->setItem(row, 3, new QTableWidgetItem());
    twValues->setCurrentCell(row, 0);
    m_lastUsed = twValues;
}

// Does nothing when no list or table has been used yet or when it has no current entry.
void TfrmCrossTab::RemoveChosen()
{
    if (m_lastUsed == twValues) {
        if (twValues->currentRow() >= 0) twValues->removeRow(twValues->currentRow());
    } else if (auto* list = qobject_cast<QListWidget*>(m_lastUsed)) {
        // Deleting a QListWidgetItem also takes it out of its list, and deleting a null pointer
        // has no effect, so an empty list needs no test.
        delete list->currentItem();
    }
}

// Returns the first fault found, with its place, or an empty string. The rows are checked before
// the columns and the columns before the values.
QString TfrmCrossTab::Problem() const
{
    const auto check = [&](int what, int index, const QString& expression) -> QString {
        // arg fills the lowest numbered marker left, so these two calls fill %1 and %2 and leave
        // %3 for the reason. The index is shown counted from 1: index 0 of the rows reads as row
        // field 1.
        const QString place = GetString(m_shift, sPlace).arg(GetString(m_shift, what)).arg(index + 1);
        if (expression.trimmed().isEmpty()) return place.arg(GetString(m_shift, sNoExpression));
        const QString error = ExpressionError(m_report, expression);
        return error.isEmpty() ? QString() : place.arg(error);
    };
    // Without a field to group by and a value to gather, the table has no cells.
    if ((lbRows->count() == 0 && lbColumns->count() == 0) || twValues->rowCount() == 0)
        return GetString(m_shift, sNeedsFieldAndValue);
    for (int i = 0; i < lbRows->count(); ++i)
        if (const QString p = check(sPlace + 1, i, lbRows->item(i)->text()); !p.isEmpty()) return p;
    for (int i = 0; i < lbColumns->count(); ++i)
        if (const QString p = check(sPlace + 2, i, lbColumns->item(i)->text()); !p.isEmpty()) return p;
    for (int i = 0; i < twValues->rowCount(); ++i)
        if (const QString p = check(sPlace + 3, i, twValues->item(i, 0)->text()); !p.isEmpty()) return p;
    return QString();
}

// A fault returns before QDialog::accept, so the dialog stays open with what was entered. The
// element is not written here but by the caller of exec.
void TfrmCrossTab::accept()
{
    const QString bad = Problem();
    if (!bad.isEmpty()) {
        ShowDialogError(this, bad);
        return;
    }
    QDialog::accept();
}

// Replaces the element's fields and values with the dialog's content. Call it after OK, when
// Problem has passed the expressions.
void TfrmCrossTab::WriteTo(TBxrCrossTab* crossTab) const
{
    // Captions and formats of fields still there are kept (the dialog shows the expressions).
    const auto rewrite = [](TBxrCrossTabFields* fields, const QListWidget* list) {
        // Has to be filled before Clear removes the fields it reads. If two fields share an
        // expression, the later one's caption and format are kept and both get them.
        QHash<QString, TKept> kept;
        for (int i = 0; i < fields->Count(); ++i)
            kept.insert(fields->Fields(i)->Expression(), {fields->Fields(i)->Caption(), fields->Fields(i)->Format()});
        fields->Clear();
        for (int i = 0; i < list->count(); ++i) {
            const QString e = list->item(i)->text().trimmed();
            // An expression that was edited or added finds no entry, and value then gives an empty
            // caption and format.
            TBxrCrossTabField* f = fields->Add(e, kept.value(e).Caption);
            f->SetFormat(kept.value(e).Format);
        }
    };
    crossTab->SetSource(BxrCrossTabTypes::TCrossTabSource(cbSource->currentIndex()));
    crossTab->SetDataSetName(DataSetName());
    rewrite(crossTab->RowFields(), lbRows);
    rewrite(crossTab->ColumnFields(), lbColumns);
    crossTab->Values()->Clear();
    for (int i = 0; i < twValues->rowCount(); ++i) {
        const auto* kind = qobject_cast<const QComboBox*>(twValues->cellWidget(i, 1));
        // The table holds the caption and format of a value, so nothing has to be carried over as
        // for the fields. A row without a combo box would count as a sum.
        crossTab->Values()->Add(twValues->item(i, 0)->text().trimmed(), kAggregates[kind ? kind->currentIndex() : 0],
                                twValues->item(i, 2)->text(), twValues->item(i, 3)->text());
    }
    crossTab->SetRowTotals(cbRowTotals->isChecked());
    crossTab->SetColumnTotals(cbColumnTotals->isChecked());
    crossTab->SetSubtotals(cbSubtotals->isChecked());
    crossTab->SetTotalCaption(edTotalCaption->text());
    crossTab->Repaint();
}

// Returns false without touching the element when it is null or the dialog is cancelled.
bool EditCrossTab(TBxrCrossTab* crossTab, QWidget* parent)
{
    if (!crossTab) return false;
    // Comes before the dialog is built, because the constructor lists the fields of the data sets.
    OpenDataSources(crossTab->Report());
    TfrmCrossTab dlg(crossTab, LanguageShiftOf(crossTab), parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    dlg.WriteTo(crossTab);
    return true;
}

}   // namespace Bxr
