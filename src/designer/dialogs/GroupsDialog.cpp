/*
 * Lets the user edit a report's groups as a list of rows and turns the result back into header and
 * footer bands. The constructor copies the options of each group header band into m_groups, whose
 * order matches the rows of lbGroups, and the controls on the right show and edit the entry of the
 * current row. All edits stay in m_groups and raise m_changed, while m_showing tells the signal
 * handlers that the controls are being filled by code. The bands are untouched until Apply, which
 * EditReportGroups calls after the dialog has closed with changes.
 */
#include "designer/dialogs/GroupsDialog.h"

#include "designer/DesignerHooks.h"

#include "controls/NumberEdit.h"
#include "designer/dialogs/DialogKit.h"
#include "designer/dialogs/ExpressionBuilder.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Bxr {

TfrmGroups::TfrmGroups(TBxReport* report, QWidget* parent)
    : QDialog(parent), m_report(report), m_shift(LanguageShiftOf(report))
{
    setObjectName(QStringLiteral("frmGroups"));
    auto* main = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    lblGroups = new QLabel(this);
    lbGroups = new QListWidget(this);
    lbGroups->setObjectName(QStringLiteral("lbGroups"));
    lbGroups->setDragDropMode(QAbstractItemView::InternalMove);
    lbGroups->setDefaultDropAction(Qt::MoveAction);
    lbGroups->setMinimumSize(220, 200);
    left->addWidget(lblGroups);
    left->addWidget(lbGroups, 1);
    main->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    gbProperties = new QGroupBox(this);
    gbProperties->setObjectName(QStringLiteral("gbProperties"));
    auto* grid = new QGridLayout(gbProperties);
    lblData = new QLabel(gbProperties);
    cbData = new QComboBox(gbProperties);
    cbData->setObjectName(QStringLiteral("cbData"));
    cbData->setEditable(true);
    // Without NoInsert, pressing Enter would add the typed text to the list, which
    // selectExpression expects to hold one free slot at index 0 followed by the report's
    // expressions.
    cbData->setInsertPolicy(QComboBox::NoInsert);
    cbData->setMinimumContentsLength(26);
    lblData->setBuddy(cbData);
    btnData = new QPushButton(QStringLiteral("..."), gbProperties);
    btnData->setObjectName(QStringLiteral("btnData"));
    btnData->setFixedWidth(32);
    cbNewPage = new QCheckBox(gbProperties);
    cbNewPage->setObjectName(QStringLiteral("cbNewPage"));
    cbReprintHeader = new QCheckBox(gbProperties);
    cbReprintHeader->setObjectName(QStringLiteral("cbReprintHeader"));
    cbLessThan = new QCheckBox(gbProperties);
    cbLessThan->setObjectName(QStringLiteral("cbLessThan"));
    edLessThan = new TBxNumberEdit(gbProperties);
    edLessThan->setObjectName(QStringLiteral("edLessThan"));
    edLessThan->SetMinValue(0);
    edLessThan->SetMaxValue(1000);
    edLessThan->setMaximumWidth(90);
    grid->addWidget(lblData, 0, 0);
    grid->addWidget(cbData, 0, 1);
    grid->addWidget(btnData, 0, 2);
    grid->addWidget(cbNewPage, 1, 0, 1, 3);
    grid->addWidget(cbReprintHeader, 2, 0, 1, 3);
    grid->addWidget(cbLessThan, 3, 0, 1, 2);
    grid->addWidget(edLessThan, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    right->addLayout(buttons);
    right->addWidget(gbProperties, 1);
    main->addLayout(right, 2);

    // Fill: the expressions, then a row per group header in band order.
    QStringList expressions;
    if (m_report) {
        OpenDataSources(m_report);
        m_report->AssignDataSets(expressions);
    }
    // Item 0 is a slot kept for an expression that is not among the report's own; selectExpression
    // rewrites it for the group being shown.
    cbData->addItem(QString());
    cbData->addItems(expressions);
    if (m_report) {
        for (TBxrBand* b : m_report->Bands()) {
            if (b->BandType() != btGroupHeader) continue;
            TGroup g;
            g.Header = b;
            g.Footer = m_report->GetBand(b->LinkedBand());
            // LinkedBand is an index into the report's bands and may lead to a band that is no
            // group footer. Such a link is dropped here, and Apply then gives the header a new
            // footer.
            if (g.Footer && g.Footer->BandType() != btGroupFooter) g.Footer = nullptr;
            g.NewPage = b->NewPage();
            g.ReprintHeader = b->ReprintHeader();
            g.LessThan = b->LessThan();
            g.Expression = b->Expression();
            m_groups.append(g);
        }
    }
    for (const TGroup& g : m_groups) lbGroups->addItem(rowText(g));
    FillStringsFromRes();

    // The signals are connected after the filling, so that loading the combo box and the rows runs
    // no handlers.
    connect(lbGroups, &QListWidget::currentRowChanged, this, &TfrmGroups::showGroup);
    connect(lbGroups->model(), &QAbstractItemModel::rowsMoved, this, &TfrmGroups::rowsMoved);
    connect(cbData, &QComboBox::currentTextChanged, this, &TfrmGroups::expressionChosen);
    connect(btnData, &QPushButton::clicked, this, &TfrmGroups::buildExpression);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmGroups::AddGroup);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmGroups::DeleteGroup);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cbNewPage, &QCheckBox::toggled, this, [this](bool on) {
        if (TGroup* g = current(); g && !m_showing) {
            g->NewPage = on;
            m_changed = true;
        }
    });
    connect(cbReprintHeader, &QCheckBox::toggled, this, [this](bool on) {
        if (TGroup* g = current(); g && !m_showing) {
            g->ReprintHeader = on;
            m_changed = true;
        }
    });
    // A limit of 0 stands for the option being off. With 12 in the edit, ticking the box stores
    // 12, and unticking it stores 0 while the edit still shows 12. Enabling the edit comes before
    // the m_showing test, so it also follows the box when showGroup sets it.
    connect(cbLessThan, &QCheckBox::toggled, this, [this](bool on) {
        edLessThan->setEnabled(on);
        if (TGroup* g = current(); g && !m_showing) {
            g->LessThan = on ? lessThan() : 0;
            m_changed = true;
        }
    });
    // The number is stored when the edit is left or Enter is pressed, not on each keystroke, and
    // counts just while the box is ticked.
    connect(edLessThan, &QLineEdit::editingFinished, this, [this] {
        if (TGroup* g = current(); g && cbLessThan->isChecked()) {
            g->LessThan = lessThan();
            m_changed = true;
        }
    });
    lbGroups->setCurrentRow(m_groups.isEmpty() ? -1 : 0);
    // With no groups the current row stays -1 and no signal comes, so this call is what disables
    // the properties and the delete button.
    showGroup(lbGroups->currentRow());
}

void TfrmGroups::FillStringsFromRes()
{
    const int s = m_shift;
    setWindowTitle(GetString(s, 11900));
    lblGroups->setText(GetString(s, 11911));
    lbGroups->setToolTip(GetString(s, 11901));
    btnAdd->setText(GetString(s, 11902));
    btnDelete->setText(GetString(s, 11903));
    btnClose->setText(GetString(s, 11904));
    gbProperties->setTitle(GetString(s, 11912));
    lblData->setText(GetString(s, 11907));
    cbNewPage->setText(GetString(s, 11908));
    cbReprintHeader->setText(GetString(s, 11909));
    cbLessThan->setText(GetString(s, 11910));
}

void TfrmGroups::showEvent(QShowEvent* event)
{
    // Each show event clears the flag, so Changed tells of edits made since the dialog was last
    // shown.
    m_changed = false;
    QDialog::showEvent(event);
}

// The row's text is the group caption, followed by a slash and the expression unless that is
// empty. rowsMoved finds the group of a row by comparing this text, so a row must be rewritten
// whenever its group's expression changes.
QString TfrmGroups::rowText(const TGroup& g) const
{
    const QString group = GetString(m_shift, 11905);
    return g.Expression.isEmpty() ? group : group + QLatin1Char('/') + g.Expression;
}

double TfrmGroups::lessThan() const
{
    // A typed 1500 is taken as 1000 and -5 as 0, even when the box is ticked before the edit has
    // corrected itself.
    return qBound(0.0, edLessThan->Value(), 1000.0);
}

// The pointer leads into m_groups and holds only until that list is changed; it is null when no
// row is current.
TGroup* TfrmGroups::current()
{
    const int row = lbGroups->currentRow();
    return row >= 0 && row < m_groups.size() ? &m_groups[row] : nullptr;
}

void TfrmGroups::showGroup(int row)
{
    const bool any = row >= 0 && row < m_groups.size();
    gbProperties->setEnabled(any);
    btnDelete->setEnabled(any);
    if (!any) return;
    // Setting the controls emits the same signals as a user's edit. The flag keeps the handlers
    // from writing half-loaded values into the group and from marking the dialog as changed.
    m_showing = true;
    const TGroup& g = m_groups[row];
    cbNewPage->setChecked(g.NewPage);
    cbReprintHeader->setChecked(g.ReprintHeader);
    edLessThan->SetValue(g.LessThan);
    cbLessThan->setChecked(g.LessThan > 0);
    // Set directly as well, because toggled is not emitted when the box already had this state.
    edLessThan->setEnabled(g.LessThan > 0);
    selectExpression(g.Expression);
    m_showing = false;
}

void TfrmGroups::selectExpression(const QString& text)
{
    // The earlier state is restored at the end rather than cleared, since showGroup calls this
    // with the flag already set and goes on relying on it.
    const bool was = m_showing;
    m_showing = true;
    const int at = cbData->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A match from index 1 on is one of the report's expressions, so the free slot is emptied.
    // Other text goes into slot 0, also when it is empty or already there. The comparison takes
    // the whole text and is case-sensitive, so "total" does not select "Total".
    if (at >= 1) {
        cbData->setItemText(0, QString());
        cbData->setCurrentIndex(at);
    } else {
        cbData->setItemText(0, text);
        cbData->setCurrentIndex(0);
    }
    cbData->setEditText(text);
    m_showing = was;
}

void TfrmGroups::expressionChosen(const QString& text)
{
    TGroup* g = current();
    // Equal text is ignored, so choosing the same expression again does not count as a change.
    if (!g || m_showing || g->Expression == text) return;
    g->Expression = text;
    lbGroups->currentItem()->setText(rowText(*g));
    m_changed = true;
}

void TfrmGroups::buildExpression()
{
    TGroup* g = current();
    if (!g) return;
    QString text = cbData->currentText();
    if (ExpressionBuilder(text, m_shift, m_report ? m_report->DataSources() : TDataSetList(), m_report, this)) {
        // selectExpression silences the combo box's signal, so expressionChosen has to be called
        // by hand to store the text and rewrite the row.
        selectExpression(text);
        expressionChosen(text);
    }
}

void TfrmGroups::AddGroup()
{
    // The group is appended before its row becomes current, because selecting the row calls
    // showGroup, which looks the group up by row number. Its null Header and Footer make Apply
    // create both bands.
    m_groups.append(TGroup());
    lbGroups->addItem(rowText(m_groups.last()));
    lbGroups->setCurrentRow(int(m_groups.size()) - 1);
    m_changed = true;
}

void TfrmGroups::DeleteGroup()
{
    const int row = lbGroups->currentRow();
    if (row < 0 || row >= m_groups.size() || !AskDialogYesNo(this, GetString(m_shift, 11906))) return;
    // Only the entry and its row go here; the bands stay in the report until Apply.
    m_groups.removeAt(row);
    delete lbGroups->takeItem(row);
    // The row above becomes current: deleting row 2 selects row 1, and deleting row 0 selects the
    // new row 0. No signal comes if that row is already current, hence the direct showGroup call,
    // which loads the group that has moved up.
    lbGroups->setCurrentRow(m_groups.isEmpty() ? -1 : qMax(0, row - 1));
    showGroup(lbGroups->currentRow());
    m_changed = true;
}

void TfrmGroups::MoveGroup(int from, int to)
{
    if (from < 0 || from >= m_groups.size() || to < 0 || to >= m_groups.size() || from == to) return;
    // The target is the index after the move, for the groups and the rows alike: moving 0 to 2
    // turns A, B, C into B, C, A.
    m_groups.move(from, to);
    QSignalBlocker block(lbGroups->model());
    QListWidgetItem* item = lbGroups->takeItem(from);
    lbGroups->insertItem(to, item);
    lbGroups->setCurrentRow(to);
    m_changed = true;
}

// A row dropped by the list's own drag and drop: the groups follow the rows' new order.
void TfrmGroups::rowsMoved()
{
    QList<TGroup> reordered;
    // Rows may share the same text, for instance two groups without an expression. Marking the
    // groups already taken gives each row a group of its own.
    QList<bool> used(m_groups.size(), false);
    for (int i = 0; i < lbGroups->count(); ++i) {
        const QString text = lbGroups->item(i)->text();
        for (int j = 0; j < m_groups.size(); ++j) {
            if (!used[j] && rowText(m_groups[j]) == text) {
                used[j] = true;
                reordered.append(m_groups[j]);
                break;
            }
        }
    }
    // If a row found no group, the order is incomplete and the old one is kept, so that no group
    // gets lost.
    if (reordered.size() == m_groups.size()) {
        m_groups = reordered;
        m_changed = true;
    }
}

void TfrmGroups::Apply()
{
    if (!m_report) return;
    QList<TBxrBand*> old;
    // Group bands are taken out of the report but not freed, and old remembers them. Going from
    // the last index down keeps the removals from shifting bands still to be visited.
    for (int i = m_report->BandCount() - 1; i >= 0; --i) {
        TBxrBand* b = m_report->GetBand(i);
        if (b->IsGroup()) {
            old.append(b);
            m_report->RemoveBand(b);
        }
    }
    // Bands go back in row order, outermost group first, and reused ones leave old. The loop works
    // on references, so newly created bands are stored in m_groups for the linking below.
    for (TGroup& g : m_groups) {
        if (g.Header && g.Footer) {
            m_report->AppendBand(g.Header, true);
            m_report->AppendBand(g.Footer, false);
            old.removeAll(g.Header);
            old.removeAll(g.Footer);
        } else {
            if (g.Header) {   // a header without its footer keeps its elements
                m_report->AppendBand(g.Header, true);
                old.removeAll(g.Header);
            } else {
                g.Header = m_report->GetBand(m_report->AddBand(btGroupHeader, true));
            }
            g.Footer = m_report->GetBand(m_report->AddBand(btGroupFooter, false));
        }
        // Header and footer carry the same options and expression.
        for (TBxrBand* b : {g.Header, g.Footer}) {
            b->SetNewPage(g.NewPage);
            b->SetReprintHeader(g.ReprintHeader);
            b->SetLessThan(g.LessThan);
            b->SetExpression(g.Expression);
        }
    }
    // Links are band indexes, so they are set in a second pass, once every group band has its
    // final place; a band added later could otherwise shift an index already stored.
    for (const TGroup& g : m_groups) {
        g.Header->SetLinkedBand(int(m_report->Bands().indexOf(g.Footer)));
        g.Footer->SetLinkedBand(int(m_report->Bands().indexOf(g.Header)));
    }
    // What is left in old are the bands of deleted rows and group footers that no header was
    // paired with.
    for (TBxrBand* b : old) {
        b->SetReport(nullptr);
        delete b;
    }
}

bool EditReportGroups(TBxReport* report, QWidget* parent)
{
    if (!report) return false;
    OpenDataSources(report);
    TfrmGroups dlg(report, parent);
    dlg.exec();
    // The result of exec is not used: closing with Escape applies the changes just as the close
    // button does.
    if (!dlg.Changed()) return false;
    // The designer window, if the parent belongs to one, has to be told before Apply takes the
    // first band out.
    if (TBxDesignerWindowLink* window = TBxDesignerWindowLink::Of(parent)) window->BandsWillChange();
    dlg.Apply();
    return true;
}

}   // namespace Bxr
