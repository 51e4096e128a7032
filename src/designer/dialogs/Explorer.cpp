/*
 * Shows a report as three trees in a tool window: bands with their elements, data sets with their
 * fields, and system variables with the report's parameters. Nodes hold no pointers but numeric
 * codes and names, which are looked up in the report again when a node is used. The trees turn
 * nodes into drag data, and a drop on the report tree is passed through the designer window, after
 * which the tree is rebuilt. While the window is visible a timer compares signatures of the report
 * with those of the last fill, and refills a tree that has fallen behind.
 */
#include "designer/dialogs/Explorer.h"

#include "designer/DesignerHooks.h"
#include "designer/Glyphs.h"
#include "designer/dialogs/DataSourceDialog.h"
#include "designer/dialogs/DialogKit.h"
#include "designer/dialogs/ParametersDialog.h"
#include "platform/data/CsvDataSet.h"
#include "platform/data/SqlDataSet.h"
#include "platform/data/TreeDataSet.h"
#include "report/DetailWalk.h"
#include "report/Report.h"
#include "resources/TextTable.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace Bxr {

namespace {

// Item data: the element code of element nodes, the data-set or field index of data nodes.
constexpr int CodeRole = Qt::UserRole;
// Set on a data set's node of the data tree (a data set a sub-detail band prints sits under its
// master's node, beside the master's fields).
constexpr int DataSetNodeRole = Qt::UserRole + 4;

// Having a parent does not make a node a field, as a detail data set has one too; this flag tells
// them apart. A null item gives false.
bool IsDataSetNode(const QTreeWidgetItem* item)
{
    return item && item->data(0, DataSetNodeRole).toBool();
}
// Two more roles are used by offset: CodeRole + 2 holds a field's name and CodeRole + 3 a
// parameter's name. A new role must avoid these and the + 4 above.
constexpr int IsElementRole = Qt::UserRole + 1;

QFont boldFont(const QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}

}   // namespace

QString ExplorerGlyphName(TBandType type)
{
    switch (type) {
    case btReportTitle: return QStringLiteral("bandTitle");
    case btPageHeader:
    case btColumnHeader: return QStringLiteral("bandHeader");
    case btGroupHeader:
    case btGroupFooter: return QStringLiteral("bandGroup");
    case btPageFooter:
    case btColumnFooter: return QStringLiteral("bandFooter");
    case btReportSummary: return QStringLiteral("bandSummary");
    default: return QStringLiteral("bandDetail");
    }
}

// The casts give null for a null data set or one of another class, and both end at the general
// glyph.
QString ExplorerGlyphName(const TDataSet* dataSet)
{
    if (qobject_cast<const TSqlQuery*>(dataSet)) return QStringLiteral("query");
    if (qobject_cast<const TSqlTable*>(dataSet) || qobject_cast<const TCsvDataSet*>(dataSet) ||
        qobject_cast<const TTreeDataSet*>(dataSet))
        return QStringLiteral("table");
    return QStringLiteral("dataSet");
}

// ---- TBxrExplorerTree -----------------------------------------------------------------------

TBxrExplorerTree::TBxrExplorerTree(int kind, QWidget* parent) : QTreeWidget(parent), m_kind(kind)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    // Only the report tree (kind 0) takes drops, as its elements can be moved; the data and
    // variable trees are just sources to drag from.
    setDragDropMode(kind == 0 ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
    setAcceptDrops(kind == 0);
    setDropIndicatorShown(kind == 0);
    setProperty("tag", kind);
}

QStringList TBxrExplorerTree::mimeTypes() const
{
    return {QLatin1String(kBxMimeElement), QLatin1String(kBxMimeField), QLatin1String(kBxMimeSystemVar)};
}

// Builds the drag data for one node, or null when the node may not be dragged; Qt starts no drag
// on null. Top-level nodes are refused in every tree, and data set nodes also where they sit below
// a master. The caller owns the result.
QMimeData* TBxrExplorerTree::MimeFor(QTreeWidgetItem* item) const
{
    if (!item || !item->parent() || (m_kind == 1 && IsDataSetNode(item))) return nullptr;
    // A node the report has moved on from drags nothing: its code may name another element now.
    if (m_kind == 0 && IsCurrent && !IsCurrent(item)) return nullptr;
    auto* mime = new QMimeData;
    if (m_kind == 0) {
        mime->setData(QLatin1String(kBxMimeElement), QByteArray::number(item->data(0, CodeRole).toInt()));
    } else if (m_kind == 1) {
        // The field travels as data set name, dot, field name, for example "Orders.City". The name
        // comes from its own role because the node's text also carries the type and size.
        mime->setData(QLatin1String(kBxMimeField),
                      (item->parent()->text(0) + QLatin1Char('.') + item->data(0, CodeRole + 2).toString()).toUtf8());
    } else {
        if (item->parent()->indexOfChild(item) < 0 || item->data(0, CodeRole).toInt() < 0) {
            delete mime;
            return nullptr;
        }
        // The node's text itself is the payload, so the text given to a system variable node must
        // remain the name that a drop target expects.
        mime->setData(QLatin1String(kBxMimeSystemVar), item->text(0).toUtf8());
    }
    return mime;
}

QMimeData* TBxrExplorerTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    // Only the first of the dragged items counts; one element, field or variable moves at a time.
    return items.isEmpty() ? nullptr : MimeFor(items.first());
}

bool TBxrExplorerTree::canDrop(const QMimeData* mime, QTreeWidgetItem* target) const
{
    if (m_kind != 0 || !target || !mime || !mime->hasFormat(QLatin1String(kBxMimeElement))) return false;
    const int code = mime->data(QLatin1String(kBxMimeElement)).toInt();
    // Refuses a drop of an element on itself. The parent test is needed because a band shares its
    // code with its first element: 2000 is band 2 as well as element 0 in it, and that element may
    // still be dropped on its band.
    return !(target->parent() && target->data(0, CodeRole).toInt() == code);
}

void TBxrExplorerTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_kind == 0 && event->mimeData()->hasFormat(QLatin1String(kBxMimeElement)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TBxrExplorerTree::dragMoveEvent(QDragMoveEvent* event)
{
    // Checked again at each move, since the answer depends on the node under the cursor, while
    // entering the tree only needs the right format.
    if (canDrop(event->mimeData(), itemAt(event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TBxrExplorerTree::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (!canDrop(event->mimeData(), target)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);   // the tree is rebuilt from the report, not moved by Qt
    event->accept();
    // The handler rebuilds the tree, which frees target, so nothing may use that item after this
    // call.
    if (OnMoveElement) OnMoveElement(event->mimeData()->data(QLatin1String(kBxMimeElement)).toInt(), target);
}

// ---- TfrmBxrExplorer ------------------------------------------------------------------------

TfrmBxrExplorer::TfrmBxrExplorer(TBxReport* report, TBxDesignerWindowLink* window, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_report(report), m_window(window),
      m_shift(LanguageShiftOf(report))
{
    setObjectName(QStringLiteral("frmBxrExplorer"));
    auto* main = new QVBoxLayout(this);
    pcExplorer = new QTabWidget(this);
    pcExplorer->setObjectName(QStringLiteral("pcExplorer"));
    main->addWidget(pcExplorer);

    tvReport = new TBxrExplorerTree(0, this);
    tvReport->setObjectName(QStringLiteral("tvReport"));
    pcExplorer->addTab(tvReport, QString());

    // Builds a page with a tree above its three buttons and stores them in the members passed by
    // reference. The prefix goes into the object names: "Var" gives btnVarAdd, and an empty one
    // gives btnAdd.
    auto makePage = [this](TBxrExplorerTree*& tree, int kind, const char* name, QPushButton*& add, QPushButton*& edit,
                           QPushButton*& del, const char* prefix) {
        auto* page = new QWidget(this);
        auto* l = new QVBoxLayout(page);
        tree = new TBxrExplorerTree(kind, page);
        tree->setObjectName(QLatin1String(name));
        l->addWidget(tree, 1);
        auto* row = new QHBoxLayout;
        add = new QPushButton(page);
        edit = new QPushButton(page);
        del = new QPushButton(page);
        add->setObjectName(QStringLiteral("btn%1Add").arg(QLatin1String(prefix)));
        edit->setObjectName(QStringLiteral("btn%1Edit").arg(QLatin1String(prefix)));
        del->setObjectName(QStringLiteral("btn%1Delete").arg(QLatin1String(prefix)));
        for (QPushButton* b : {add, edit, del}) row->addWidget(b);
        row->addStretch(1);
        l->addLayout(row);
        pcExplorer->addTab(page, QString());
    };
    // The order in which the pages are added fixes their tab indexes, 1 and 2 after the report
    // tree's 0; FillStringsFromRes sets the tab captions by these numbers.
    makePage(tvDataSources, 1, "tvDataSources", btnAdd, btnEdit, btnDelete, "");
    makePage(tvVariables, 2, "tvVariables", btnVarAdd, btnVarEdit, btnVarDelete, "Var");
    btnVarAdd->setEnabled(m_report != nullptr);
    btnVarEdit->setEnabled(m_report != nullptr);
    btnVarDelete->setEnabled(false);
    FillStringsFromRes();
    setMinimumSize(520, 460);

    // The timer is only prepared here; showEvent starts it and hideEvent stops it, so a hidden
    // explorer does no polling.
    m_watch = new QTimer(this);
    m_watch->setInterval(500);
    connect(m_watch, &QTimer::timeout, this, &TfrmBxrExplorer::CheckForChanges);
    tvReport->OnMoveElement = [this](int code, QTreeWidgetItem* target) { MoveElement(code, target); };
    tvReport->IsCurrent = [this](const QTreeWidgetItem* item) { return IsCurrentNode(item); };
    connect(tvDataSources, &QTreeWidget::currentItemChanged, this, &TfrmBxrExplorer::updateButtons);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmBxrExplorer::AddDataSet);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmBxrExplorer::EditDataSet);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmBxrExplorer::DeleteDataSet);
    connect(btnVarAdd, &QPushButton::clicked, this, [this] { EditParameters(true); });
    connect(btnVarEdit, &QPushButton::clicked, this, [this] { EditParameters(false); });
    connect(btnVarDelete, &QPushButton::clicked, this, &TfrmBxrExplorer::DeleteParameter);
    // Only parameter nodes carry a value in CodeRole + 3, so its presence is what allows deleting;
    // headings and system variables leave the button disabled.
    connect(tvVariables, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { btnVarDelete->setEnabled(item && item->data(0, CodeRole + 3).isValid()); });
    // Comes last because filling the trees also sets the state of buttons, which must exist by
    // then.
    Refill();
}

void TfrmBxrExplorer::FillStringsFromRes()
{
    const int s = m_shift;
    setWindowTitle(GetString(s, 13000));
    pcExplorer->setTabText(0, GetString(s, 13001));
    pcExplorer->setTabText(1, GetString(s, 13002));
    pcExplorer->setTabText(2, GetString(s, 13003));
    for (QPushButton* b : {btnAdd, btnVarAdd}) b->setText(GetString(s, 11902));
    for (QPushButton* b : {btnEdit, btnVarEdit}) b->setText(GetString(s, 13006));
    for (QPushButton* b : {btnDelete, btnVarDelete}) b->setText(GetString(s, 11903));
}

void TfrmBxrExplorer::Refill()
{
    FillReportTree();
    FillDataTree();
    FillVariablesTree();
}

// Condenses the bands and elements into one string, so that a change is found by a single
// comparison. It covers each band's type, expression and data set name and each element's display
// name, in order; a property that should refresh the tree when it changes has to be added here.
QString TfrmBxrExplorer::structureSignature() const
{
    QString s;
    if (!m_report) return s;
    // The elements' addresses too: an undo puts back equal elements as new objects.
    auto address = [](const void* p) { return QString::number(quintptr(p), 16); };
    for (TBxrBand* b : m_report->Bands()) {
        s += address(b) + QString::number(int(b->BandType())) + b->Expression() + b->DataSetName() + QLatin1Char('{');
        for (TBxrControl* e : b->Elements()) s += address(e) + e->DisplayName() + QLatin1Char('\x1f');
        s += QLatin1Char('}');
    }
    return s;
}

void TfrmBxrExplorer::CheckForChanges()
{
    // A signature alone could miss a replacement: a new element may get the address of a freed one
    // and bear the same name. The guarded pointers turn null when their element dies, which shows
    // that case.
    const bool freed = std::any_of(m_nodeElements.cbegin(), m_nodeElements.cend(),
                                   [](const QPointer<TBxrControl>& e) { return e.isNull(); });
    // Refilling only on a difference matters, because a rebuild drops the selection, and this runs
    // twice a second.
    if (freed || structureSignature() != m_signature) FillReportTree();
    // data sets made or taken away elsewhere (the wizard, an undo)
    if (dataSignature() != m_dataSignature) FillDataTree();
}

QString TfrmBxrExplorer::dataSignature()
{
    QString s;
    if (!m_report) return s;
    // The list is brought up to date before it is read, so that data sets added or removed
    // elsewhere show in the signature and no stale pointer is followed.
    m_report->FillDSList();
    for (const TDataSet* ds : m_report->DataSources())
        s += QString::number(quintptr(ds), 16) + ds->Name() + QString::number(ds->FieldCount()) + QLatin1Char('\x1f');
    // which data set hangs under which: the sub-detail bands' links
    for (const TBxrBand* b : m_report->Bands()) {
        if (b->BandType() == btSubDetail) s += b->DataSetName() + QLatin1Char('=') + b->MasterLink() + QLatin1Char('\x1f');
    }
    return s;
}

// Tells whether a node's code still leads to the element it was made for. Code 3002 means band 3,
// element 2; the element found there must be the very object remembered for the node. Band nodes,
// freed elements and indexes beyond the band's elements give false.
bool TfrmBxrExplorer::IsCurrentNode(const QTreeWidgetItem* item) const
{
    if (!item || !item->parent() || !m_report) return false;
    const QPointer<TBxrControl> element = m_nodeElements.value(item);
    if (!element) return false;
    const int code = item->data(0, CodeRole).toInt();
    TBxrBand* band = m_report->GetBand(code / 1000);
    return band && band->Elements().value(code % 1000) == element.data();
}

void TfrmBxrExplorer::FillReportTree()
{
    tvReport->clear();
    // The keys are addresses of tree items that clear() has just freed. Kept, they could match new
    // items at the same addresses and tie them to the wrong elements.
    m_nodeElements.clear();
    m_signature = structureSignature();
    if (!m_report) return;
    const QList<TBxrBand*>& bands = m_report->Bands();
    for (int b = 0; b < bands.size(); ++b) {
        TBxrBand* band = bands[b];
        QString text = band->GetBandName();
        if (band->IsGroup()) text += QStringLiteral(": ") + band->Expression();
        if (IsSubDetailType(band->BandType()) && !band->DataSetName().isEmpty())
            text += QStringLiteral(": ") + band->DataSetName();
        auto* node = new QTreeWidgetItem(tvReport, {text});
        node->setIcon(0, BxGlyph(ExplorerGlyphName(band->BandType())));
        node->setFont(0, boldFont(tvReport));
        // Codes are band index times 1000 plus element index, so the scheme holds for up to 1000
        // elements in a band. MoveElement and IsCurrentNode take them apart with / 1000 and %
        // 1000.
        node->setData(0, CodeRole, b * 1000);
        // Bands can be dropped on but not dragged; only elements get the drag flag.
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
        const QList<TBxrControl*>& elements = band->Elements();
        for (int e = 0; e < elements.size(); ++e) {
            auto* child = new QTreeWidgetItem(node, {elements[e]->DisplayName()});
            child->setIcon(0, BxGlyph(ClassicName(elements[e]->metaObject())));
            child->setData(0, CodeRole, b * 1000 + e);
            child->setData(0, IsElementRole, true);
            m_nodeElements.insert(child, elements[e]);
            child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        }
    }
    tvReport->expandAll();
}

// Gives for instance "City  Text (30)"; a size of 0 or less is left out.
QString TfrmBxrExplorer::fieldDescription(const TField* f) const
{
    QString text = f->DisplayName() + QStringLiteral("  ") + FriendlyTypeName(m_shift, f->DataType());
    if (f->Size() > 0) text += QStringLiteral(" (%1)").arg(f->Size());
    return text;
}

void TfrmBxrExplorer::FillDataTree()
{
    tvDataSources->clear();
    if (!m_report) return;
    // Opening comes first: a data set that is still closed may have no fields to list yet.
    OpenDataSources(m_report);
    const TDataSetList& list = m_report->DataSources();
    // The data sets sub-detail bands print, by their masters.
    QHash<const TDataSet*, const TDataSet*> masterOf;
    QList<TBxrDetailProblem> problems;
    for (const TBxrSubDetail& sub : ResolveSubDetails(*m_report, &list, problems)) {
        // A band whose data set or master could not be resolved adds no link, and neither does a
        // data set named as its own master; such a data set stays at the top level.
        if (sub.DataSet && sub.Master && sub.Master != sub.DataSet) masterOf.insert(sub.DataSet, sub.Master);
    }
    QHash<const TDataSet*, QTreeWidgetItem*> nodes;
    // Makes the node of data set d, after making that of its master, so a detail can come earlier
    // in the list than its master. The master's fields are already in place by then, and the
    // detail's node follows them.
    std::function<QTreeWidgetItem*(int, int)> nodeFor = [&](int d, int depth) -> QTreeWidgetItem* {
        TDataSet* ds = list[d];
        // A data set may have been reached before as the master of another one; its node is then
        // used again.
        if (QTreeWidgetItem* made = nodes.value(ds)) return made;
        const int master = int(list.indexOf(const_cast<TDataSet*>(masterOf.value(ds))));
        // The depth limit ends the recursion when masters form a loop. Without a master, value()
        // gives null, indexOf gives -1 and the node goes to the top level.
        QTreeWidgetItem* parent = master >= 0 && depth < list.size() ? nodeFor(master, depth + 1) : nullptr;
        auto* node = parent ? new QTreeWidgetItem(parent, {ds->Name()}) : new QTreeWidgetItem(tvDataSources, {ds->Name()});
        nodes.insert(ds, node);
        node->setIcon(0, BxGlyph(ExplorerGlyphName(ds)));
        node->setFont(0, boldFont(tvDataSources));
        node->setData(0, CodeRole, d);
        node->setData(0, DataSetNodeRole, true);
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        for (int f = 0; f < ds->FieldCount(); ++f) {
            TField* field = ds->Fields()[f];
            auto* child = new QTreeWidgetItem(node, {fieldDescription(field)});
            child->setIcon(0, BxGlyph(QStringLiteral("field")));
            child->setData(0, CodeRole, f);
            child->setData(0, CodeRole + 2, field->FieldName());
            child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        return node;
    };
    for (int d = 0; d < list.size(); ++d) nodeFor(d, 0);
    tvDataSources->expandAll();
    updateButtons();
    // Taken last, because opening the data sets can change their field counts. A signature from
    // before would differ at the next tick and cause a needless refill.
    m_dataSignature = dataSignature();
}

void TfrmBxrExplorer::FillVariablesTree()
{
    tvVariables->clear();
    auto* system = new QTreeWidgetItem(tvVariables, {GetString(m_shift, 13004)});
    system->setIcon(0, BxGlyph(QStringLiteral("variables")));
    system->setFont(0, boldFont(tvVariables));
    system->setFlags(Qt::ItemIsEnabled);
    for (int k = 0; k < BxrSysDataTypeCount; ++k) {
        // Names are taken with shift 0 and not m_shift: the text is what a drag carries, so it
        // must not vary with the report's language, unlike the heading above.
        auto* child = new QTreeWidgetItem(system, {GetSysDataName(0, TBxrSysDataType(k))});
        child->setIcon(0, BxGlyph(QStringLiteral("variable")));
        child->setData(0, CodeRole, k);
        child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    auto* custom = new QTreeWidgetItem(tvVariables, {GetString(m_shift, 13005)});
    custom->setIcon(0, BxGlyph(QStringLiteral("variables")));
    custom->setFont(0, boldFont(tvVariables));
    custom->setFlags(Qt::ItemIsEnabled);
    if (m_report) {
        for (const TBxrParameter* p : m_report->Parameters()) {
            const QString shown =
                p->Caption().isEmpty() ? p->Name() : QStringLiteral("%1 (%2)").arg(p->Name(), p->Caption());
            // The text may include the caption, as in "From (Start date)", so the bare name is
            // kept in its own role for finding the parameter again. These nodes have no drag flag.
            auto* child = new QTreeWidgetItem(custom, {shown});
            child->setIcon(0, BxGlyph(QStringLiteral("variable")));
            child->setData(0, CodeRole + 3, p->Name());
            child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    }
    tvVariables->expandAll();
    btnVarDelete->setEnabled(false);
}

void TfrmBxrExplorer::EditParameters(bool add)
{
    if (!m_report) return;
    TfrmBxrParameterList dlg(m_report, this);
    if (add) {
        dlg.AddParameter();
    } else if (QTreeWidgetItem* item = tvVariables->currentItem()) {
        // Selects in the dialog the parameter that is current in the tree. A heading or system
        // variable carries no parameter name, so the dialog then normally keeps its own selection.
        const QList<QListWidgetItem*> found =
            dlg.lbParameters->findItems(item->data(0, CodeRole + 3).toString(), Qt::MatchExactly);
        if (!found.isEmpty()) dlg.lbParameters->setCurrentItem(found.first());
    }
    if (dlg.exec() != QDialog::Accepted) return;
    FillVariablesTree();
    if (m_window) m_window->ReportChanged();
}

void TfrmBxrExplorer::DeleteParameter()
{
    QTreeWidgetItem* item = tvVariables->currentItem();
    if (!m_report || !item) return;
    // Looked up by name at the time of the click; a node that is no parameter, or whose parameter
    // has gone, finds nothing and the call ends without a change.
    TBxrParameter* p = m_report->FindParameter(item->data(0, CodeRole + 3).toString());
    if (!p) return;
    delete p;
    FillVariablesTree();
    if (m_window) m_window->ReportChanged();
}

void TfrmBxrExplorer::MoveElement(int sourceCode, QTreeWidgetItem* target)
{
    if (!m_report || !target || !m_window) return;
    // A drop on a node of an element that is gone (or moved) would land in the wrong place.
    if (target->parent() && !IsCurrentNode(target)) {
        FillReportTree();
        return;
    }
    // A drop on an element aims at that element's place, a drop on a band at the place after its
    // last element: band 2 with three elements gives 2003.
    int targetCode =
        target->parent() ? target->data(0, CodeRole).toInt() : target->data(0, CodeRole).toInt() + target->childCount();
    if (target->parent() && targetCode == sourceCode) return;
    // The window takes the element out of its band before it inserts it: within one band a
    // place after the element's own moves up by one.
    if (targetCode / 1000 == sourceCode / 1000 && targetCode > sourceCode) --targetCode;
    m_window->MoveControl(sourceCode, targetCode);
    FillReportTree();
}

// Edit and delete serve the report's own tables and queries.
void TfrmBxrExplorer::updateButtons()
{
    QTreeWidgetItem* item = tvDataSources->currentItem();
    bool editable = false;
    // A field node, or no current node, leaves both buttons disabled.
    if (IsDataSetNode(item) && m_report) {
        const int d = item->data(0, CodeRole).toInt();
        const TDataSetList& list = m_report->DataSources();
        if (d >= 0 && d < list.size())
            editable = qobject_cast<TSqlDataSet*>(list[d]) || qobject_cast<TCsvDataSet*>(list[d]) ||
                qobject_cast<TTreeDataSet*>(list[d]);
        // A data set that is only listed by the report but owned elsewhere can be neither edited
        // nor deleted here. The index is used again only if editable is already true, which
        // implies that it was in range.
        editable = editable && list[d]->Owner() == m_report;
    }
    btnEdit->setEnabled(editable);
    btnDelete->setEnabled(editable);
}

void TfrmBxrExplorer::AddDataSet()
{
    if (EditReportDataSet(m_report, nullptr, this)) {
        FillDataTree();
        if (m_window) m_window->ReportChanged();
    }
}

void TfrmBxrExplorer::EditDataSet()
{
    QTreeWidgetItem* item = tvDataSources->currentItem();
    // The button's state stands for the checks in updateButtons, so a direct call of this method
    // obeys the same rules as a click.
    if (!IsDataSetNode(item) || !btnEdit->isEnabled()) return;
    TDataSet* ds = m_report->DataSources().value(item->data(0, CodeRole).toInt());
    if (ds && EditReportDataSet(m_report, ds, this)) {
        FillDataTree();
        if (m_window) m_window->ReportChanged();
    }
}

void TfrmBxrExplorer::DeleteDataSet()
{
    QTreeWidgetItem* item = tvDataSources->currentItem();
    if (!IsDataSetNode(item) || !btnDelete->isEnabled() || !AskDialogYesNo(this, GetString(m_shift, 13007))) return;
    TDataSet* ds = m_report->DataSources().value(item->data(0, CodeRole).toInt());
    if (!ds) return;
    // A stored data set belongs to the report alone: removing it frees it.
    delete ds;
    // Lists the data sets anew so that the freed one is not met while the tree is being rebuilt.
    m_report->FillDSList();
    FillDataTree();
    if (m_window) m_window->ReportChanged();
}

void TfrmBxrExplorer::showEvent(QShowEvent* event)
{
    // Nothing was watched while the window was hidden, so all trees are refilled before the timer
    // takes over. The designer window is told last, when the contents are current.
    Refill();
    QWidget::showEvent(event);
    m_watch->start();
    if (m_window) m_window->ExplorerShown(true);
}

void TfrmBxrExplorer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_watch->stop();
    if (m_window) m_window->ExplorerShown(false);
}

QWidget* CreateReportExplorer(TBxReport* report, TBxDesignerWindowLink* window, QWidget* parent)
{
    // The parent, if given, owns the explorer and deletes it; with a null parent that is left to
    // the caller.
    return new TfrmBxrExplorer(report, window, parent);
}

}   // namespace Bxr
