/*
 * Keeps a report's ordered list of bands, works out which data sets the report reads, and moves
 * the report to and from files. Bands are placed by the rank of their type, and group headers and
 * footers refer to each other by list index, so inserting or deleting a band also shifts those
 * links. Stored data sets and parameters have no lists of their own: they are looked up each time
 * among the components the report owns. Before data is read, file locations are checked, parameter
 * values are bound and the data source list is rebuilt, in that order. Loading replaces the bands,
 * stored data sets and parameters the report had.
 */
#include "report/Report.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/SqlDataSet.h"

#include "expr/TextHelpers.h"
#include "platform/component/ClassRegistry.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/core/ClampedValues.h"

#include "platform/data/StoredDataSet.h"
#include "report/Band.h"
#include "report/Controls.h"
#include "report/RichText.h"
#include "report/SubReport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Bxr {

QString PlaceName(const TBxrBand* Band)
{
    if (!Band) return QString();
    if (!Band->Name().isEmpty()) return Band->Name();
    return Band->DisplayName().isEmpty() ? Band->GetBandName() : Band->DisplayName();
}

// Element must not be null, unlike in the band overload, which gives an empty string for a null
// band.
QString PlaceName(const TBxrControl* Element)
{
    return Element->Name().isEmpty() ? Element->DisplayName() : Element->Name();
}

std::function<void(TBxReport*)> TBxReport::DesignerWindowProc;

// One list shared by all reports of the process. It comes back by reference so that a host can
// fill it; while it is empty, FillDSList searches the report's owner instead.
QList<TComponent*>& TBxReport::ApplicationComponents()
{
    static QList<TComponent*> components;
    return components;
}

TBxReport::TBxReport(TComponent* owner) : TBxPrintComponent(owner), m_watermark(new TBxrWatermark(this))
{
    // The resolver captures this report, so nothing may call a copy of it after the report is
    // gone.
    m_resolver = [this](QObject* sender, const QString& name, bool& accept, TFieldType& type, Variant& value) {
        BxrGetVariable(sender, name, accept, type, value);
    };
    NewReport();
}

TBxReport::~TBxReport()
{
    Destroying();
    // The bands must go here, while m_bands still exists: the base class destructor runs only
    // after the members of this class are destroyed.
    DeleteAllBands();
}

void TBxReport::SetWatermark(TBxrWatermark* v)
{
    if (v != m_watermark) {
        m_watermark->Assign(v);
    }
}

// Takes no ownership. The free notification lets Notification clear the pointer when the data set
// is destroyed elsewhere.
void TBxReport::SetDataSet(TDataSet* v)
{
    if (v == m_dataSet) {
        return;
    }
    if (m_dataSet) {
        m_dataSet->RemoveFreeNotification(this);
    }
    m_dataSet = v;
    if (m_dataSet) {
        m_dataSet->FreeNotification(this);
    }
}

// Clears a data set that is being destroyed out of both places that may point to it, the main
// pointer and the source list. No other data set moves up in its place: the main one simply
// becomes null.
void TBxReport::Notification(TComponent* component, TOperation operation)
{
    TBxPrintComponent::Notification(component, operation);
    if (operation == TOperation::opRemove) {
        if (component == m_dataSet) {
            m_dataSet = nullptr;
        }
        // The component is half destroyed: compare addresses, never cast it.
        m_dataSources.removeIf([component](TDataSet* ds) { return static_cast<TComponent*>(ds) == component; });
    }
}

// ---- band list ------------------------------------------------------------------------------

void TBxReport::NewReport()
{
    // Only the bands and the state start over; the data set, the parameters and the file name stay
    // as they are.
    DeleteAllBands();
    AddBand(btPageHeader, true);
    AddBand(btDetail, true);
    AddBand(btPageFooter, true);
    m_state = rsNone;
}

TBxrBand* TBxReport::AddBand(TBandType BandType)
{
    return m_bands[AddBand(BandType, true)];
}

TBxrBand* TBxReport::FindBand(TBandType BandType) const
{
    return GetBand(GetIndexBand(BandType));
}

TBxReport::TGroupBands TBxReport::AddGroup(const QString& Expression, bool NewPage, bool ReprintHeader, double LessThan)
{
    int header = -1, footer = -1;
    AddGroup(header, footer, NewPage, ReprintHeader, LessThan, Expression);
    return {m_bands[header], m_bands[footer]};
}

int TBxReport::AddBand(TBandType BandType, bool AfterSame)
{
    auto* band = new TBxrBand(this);
    band->SetBandType(BandType);
    if (BandType == btPageHeader || BandType == btPageFooter) {
        band->SetNewPage(true);
    }
    // The band learns its report before it gets its place; AppendBand then copes with a band that
    // is already in the list.
    band->SetReport(this);
    return AppendBand(band, AfterSame);
}

// Finds the place by rank. With ranks 1, 3, 3, 5 and a new band of rank 3, AfterSame gives index 3
// (the first higher rank), otherwise index 1 (the first equal or higher one).
int TBxReport::AppendBand(TBxrBand* Band, bool AfterSame)
{
    // A band that is already listed, as after AttachBand, is taken out first so that it cannot
    // stand in the list twice. Taking it from the end moves no other band, so the links stay
    // right.
    m_bands.removeOne(Band);
    const int t = BandOrder(Band->BandType());
    int pos = int(m_bands.size());
    // A report summary skips the search and goes to the very end, whatever its rank.
    if (Band->BandType() != btReportSummary) {
        for (int i = 0; i < m_bands.size(); ++i) {
            const int bt = BandOrder(m_bands[i]->BandType());
            if (AfterSame ? bt > t : bt >= t) {
                pos = i;
                break;
            }
        }
    }
    return InsertBandAt(Band, pos);
}

int TBxReport::InsertBandAt(TBxrBand* Band, int pos)
{
    // Appending moves no band, so no link needs a change.
    if (pos >= m_bands.size()) {
        m_bands.append(Band);
        return int(m_bands.size()) - 1;
    }
    // Links are list indices, so those at or past pos move up by one before the insertion. With a
    // header linked to a footer at 3, a band inserted at 2 pushes the footer to 4 and the link
    // follows. The new band's own link is left for the caller to set.
    for (TBxrBand* b : m_bands) {
        if (b->LinkedBand() >= pos) {
            b->SetLinkedBand(b->LinkedBand() + 1);
        }
    }
    m_bands.insert(pos, Band);
    return pos;
}

TBxrBand* TBxReport::AddSubDetailBand(TBandType BandType, const QString& DataSetName, const QString& MasterLink)
{
    if (!IsSubDetailType(BandType)) {
        throw EComponentError(QStringLiteral("AddSubDetailBand: %1 is no sub-detail band kind").arg(int(BandType)));
    }
    TBxrBand* band = AddBand(BandType);   // after every sub-detail kind
    band->SetDataSetName(DataSetName);
    band->SetMasterLink(BandType == btSubDetail ? MasterLink : QString());
    // The first and last band of the same data set, and its first sub-detail band, found by data
    // set name in any case; -1 means there is none.
    int first = -1, last = -1, rows = -1;
    for (int i = 0; i < m_bands.size(); ++i) {
        TBxrBand* b = m_bands[i];
        if (b == band || !IsSubDetailType(b->BandType()) ||
            b->DataSetName().compare(DataSetName, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (first < 0) first = i;
        last = i;
        if (b->BandType() == btSubDetail && rows < 0) rows = i;
    }
    // A sub-detail band, or the first band of its data set, already stands in the right place
    // after AddBand.
    if (BandType == btSubDetail || first < 0) {
        return band;
    }
    // Otherwise the band is taken out and put in again beside its data set's others, and the links
    // are shifted back here and forward again in InsertBandAt. With a sub-detail band of Lines at
    // 2 and one of Notes at 3, a new footer for Lines is added at 4 and then moved to 3.
    const int at = int(m_bands.indexOf(band));
    m_bands.removeAt(at);
    for (TBxrBand* b : m_bands) {
        if (b->LinkedBand() > at) {
            b->SetLinkedBand(b->LinkedBand() - 1);
        }
    }
    // The others of its data set all lie before where it was added.
    InsertBandAt(band, BandType == btSubDetailHeader ? (rows >= 0 ? rows : first) : last + 1);
    return band;
}

// An index outside the list is ignored.
void TBxReport::DeleteBand(int Index)
{
    if (Index < 0 || Index >= m_bands.size()) {
        return;
    }
    TBxrBand* band = m_bands.takeAt(Index);
    band->SetReport(nullptr);   // already out of the list
    delete band;
    // Links past the deleted band move down by one. A link to the deleted band itself keeps its
    // number, so a group's header and footer have to be deleted together, as DeleteGroup does.
    for (TBxrBand* b : m_bands) {
        if (b->LinkedBand() > Index) {
            b->SetLinkedBand(b->LinkedBand() - 1);
        }
    }
}

void TBxReport::DeleteAllBands()
{
    // Runs from the end, so that each deletion leaves the indices still to come valid.
    for (int i = int(m_bands.size()) - 1; i >= 0; --i) {
        DeleteBand(i);
    }
}

void TBxReport::AddGroup(int& HeaderIndex, int& FooterIndex, bool NewPage, bool ReprintHeader, double LessThan,
                         const QString& Expression)
{
    // The header goes after the existing group headers but the footer before the existing group
    // footers, which nests the new group inside the earlier ones. Adding A and then B gives the
    // headers A, B and the footers B, A.
    HeaderIndex = AddBand(btGroupHeader, true);
    TBxrBand* header = m_bands[HeaderIndex];
    header->SetNewPage(NewPage);
    header->SetReprintHeader(ReprintHeader);
    header->SetLessThan(LessThan);
    header->SetExpression(Expression);
    FooterIndex = AddBand(btGroupFooter, false);
    TBxrBand* footer = m_bands[FooterIndex];
    // Looked up again because inserting the footer may have moved the header. The links are set
    // only now, when both bands have their final places.
    HeaderIndex = int(m_bands.indexOf(header));
    header->SetLinkedBand(FooterIndex);
    footer->SetLinkedBand(HeaderIndex);
    footer->SetNewPage(NewPage);
    footer->SetReprintHeader(ReprintHeader);
    footer->SetLessThan(LessThan);
    footer->SetExpression(Expression);
}

// Deletes every group with this expression, in any case, together with its footer.
void TBxReport::DeleteGroup(const QString& Expression)
{
    for (int i = int(m_bands.size()) - 1; i >= 0; --i) {
        // Two bands may have gone in one step. With four bands, a header at 3 and its footer at 1,
        // two bands are left while i goes on to 2, which is now past the end.
        if (i >= m_bands.size()) {
            continue;
        }
        TBxrBand* b = m_bands[i];
        if (b->BandType() != btGroupHeader || b->Expression().compare(Expression, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const int header = i;
        const int footer = b->LinkedBand();
        // The link is followed only when it leads to a group footer; otherwise the header goes
        // alone, so that no unrelated band is deleted.
        const bool footerOk =
            footer >= 0 && footer < m_bands.size() && footer != header && m_bands[footer]->BandType() == btGroupFooter;
        if (footerOk) {
            // The higher index goes first, since deleting the lower one would shift the other
            // band.
            DeleteBand(qMax(header, footer));
            DeleteBand(qMin(header, footer));
        } else {
            DeleteBand(header);
        }
    }
}

int TBxReport::GetIndexBand(TBandType BandType) const
{
    for (int i = 0; i < m_bands.size(); ++i) {
        if (m_bands[i]->BandType() == BandType) {
            return i;
        }
    }
    return -1;
}

// Any index outside the list gives null, so FindBand can pass on the -1 of GetIndexBand unchecked.
TBxrBand* TBxReport::GetBand(int Index) const
{
    return Index >= 0 && Index < m_bands.size() ? m_bands[Index] : nullptr;
}

// Searches in band order, then in element order within a band. A selected band does not count,
// only its elements.
TBxrControl* TBxReport::GetFirstSelected() const
{
    for (TBxrBand* b : m_bands) {
        for (TBxrControl* e : b->Elements()) {
            if (e->Selected()) {
                return e;
            }
        }
    }
    return nullptr;
}

void TBxReport::SelectElements(int Mode)
{
    for (TBxrBand* b : m_bands) {
        switch (Mode) {
        case 0:
        case 1:
        case 2:
            for (TBxrControl* e : b->Elements()) {
                e->SetSelected(Mode == 0 ? true : Mode == 1 ? false : !e->Selected());
            }
            break;
        case 4:
            if (b->Selected()) {
                b->MouseState = scsNothing;
                // unselect without going through SetSelected, which would recurse here
                b->TBxrControl::SetSelected(false);
            }
            break;
        // Other numbers, 3 among them, change nothing.
        default: break;
        }
    }
}

// Without Clear the expressions are added to what List already holds. They come in band order,
// outer groups first, and repeated expressions are kept.
void TBxReport::AssignGroups(bool Clear, QStringList& List) const
{
    if (Clear) {
        List.clear();
    }
    for (TBxrBand* b : m_bands) {
        if (b->BandType() == btGroupHeader) {
            List.append(b->Expression());
        }
    }
}

// Gives one entry per field, not per data set, from the sources as FillDSList last collected them.
void TBxReport::AssignDataSets(QStringList& List) const
{
    List.clear();
    for (TDataSet* ds : m_dataSources) {
        for (TField* f : ds->Fields()) {
            List.append(SetExpression(ds->Name(), f->FieldName()));
        }
    }
}

QString TBxReport::GetUniqueName(const QString& Name) const
{
    QString result = Name;
    int n = 0;
    for (TBxrBand* b : m_bands) {
        for (TBxrControl* e : b->Elements()) {
            if (e->DisplayName() == result) {
                ++n;
                result = Name + QString::number(n);
            }
        }
    }
    return result;
}

// ---- data sources ---------------------------------------------------------------------------

static void collectDataSets(TComponent* owner, TDataSet* main, TDataSetList& list, int depth)
{
    // Bounds the recursion: components nested more than 64 levels deep are not searched.
    if (depth > 64) {
        return;
    }
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (auto* ds = qobject_cast<TDataSet*>(c)) {
            // The searched trees may overlap, as when the report sits below its owner and is
            // searched again for itself, so a data set already found is skipped.
            if (list.contains(ds)) {
                continue;
            }
            // The main data set goes to the front wherever it is found, and the later ones are
            // appended behind it.
            if (ds == main) {
                list.prepend(ds);
            } else {
                list.append(ds);
            }
        } else {
            collectDataSets(c, main, list, depth + 1);
        }
    }
}

void TBxReport::FillDSList()
{
    m_dataSources.clear();
    // Once the host has filled the application list, the owner is no longer searched outside the
    // designer.
    if (IsDesigning() || ApplicationComponents().isEmpty()) {
        if (Owner()) {
            collectDataSets(Owner(), m_dataSet, m_dataSources, 0);
        }
    } else {
        for (TComponent* c : ApplicationComponents()) {
            collectDataSets(c, m_dataSet, m_dataSources, 0);
        }
    }
    // The report's own data sets, wherever the report sits.
    collectDataSets(this, m_dataSet, m_dataSources, 0);
    // A data set the host supplies replaces the report's stored one of the same name, for
    // the expressions and as the main data set.
    const TDataSetList stored = StoredDataSets();
    for (TDataSet* own : stored) {
        for (TDataSet* given : std::as_const(m_dataSources)) {
            // Only a named data set that is not itself stored in the report can replace a stored
            // one.
            if (given == own || stored.contains(given) || given->Name().isEmpty() ||
                given->Name().compare(own->Name(), Qt::CaseInsensitive) != 0) {
                continue;
            }
            // This changes the list the inner loop runs over, so the break below must follow
            // before the next step.
            m_dataSources.removeOne(own);
            // While designing, the report's main data set stays its own stored one. Otherwise the
            // host's takes over and moves to the front, which keeps the main data set first.
            if (m_dataSet == own && !IsDesigning()) {
                SetDataSet(given);
                m_dataSources.removeOne(given);
                m_dataSources.prepend(given);
            }
            break;
        }
    }
    // The main data set may lie outside all the searched components; it is then the only source.
    if (m_dataSources.isEmpty() && m_dataSet) {
        m_dataSources.append(m_dataSet);
    }
    // Each listed data set reports its destruction, so that Notification can take it off the list.
    for (TDataSet* ds : m_dataSources) {
        ds->FreeNotification(this);
    }
}

// ---- designer and files ---------------------------------------------------------------------

void TBxReport::DesignReport()
{
    if (!DesignerWindowProc) {
        throw EBxPrintError(QStringLiteral("No designer window is available"));
    }
    m_state = rsDesign;
    FillDSList();
    // The state returns to rsNone on failure too; an exception from the designer would otherwise
    // leave the report in design state.
    try {
        DesignerWindowProc(this);
    } catch (...) {
        m_state = rsNone;
        throw;
    }
    m_state = rsNone;
}

// Looks only at components the report owns directly. The result is a separate list, so callers may
// delete the data sets while they go through it.
TDataSetList TBxReport::StoredDataSets() const
{
    TDataSetList list;
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* ds = qobject_cast<TDataSet*>(Components(i))) {
            list.append(ds);
        }
    }
    return list;
}

namespace {
// Path with its links followed as far as it exists: a link inside the root to a file outside
// it is outside.
QString realPath(const QString& path)
{
    QFileInfo info(path);
    if (info.exists()) {
        return info.canonicalFilePath();
    }
    const QString parent = info.absolutePath();
    // What does not exist yet keeps its name below the nearest existing folder. If /data links to
    // /srv and has no folder new, /data/new/out.csv becomes /srv/new/out.csv. The recursion ends
    // at the file system root, whose parent is itself.
    return parent == info.absoluteFilePath() ? parent : realPath(parent) + QLatin1Char('/') + info.fileName();
}
}   // namespace

void TBxReport::CheckDataRoot() const
{
    if (m_dataRoot.isEmpty()) {
        return;
    }
    // The root is resolved in the same way as the files, so that a root reached through a link
    // still matches them.
    const QString root = realPath(m_dataRoot);
    QStringList files;
    for (TDataSet* ds : StoredDataSets()) {
        if (auto* stored = qobject_cast<TStoredDataSet*>(ds)) {
            files += stored->NamedFiles();
        }
    }
    for (const TBxrBand* band : Bands()) {
        for (const TBxrControl* e : band->Elements()) {
            if (const auto* image = qobject_cast<const TBxrImage*>(e)) {
                files << image->FileName();
            } else if (const auto* rich = qobject_cast<const TBxRichText*>(e)) {
                files << rich->FileName();
            } else if (const auto* sub = qobject_cast<const TBxrSubReport*>(e); sub && !sub->IsEmbedded()) {
                try {
                    files << sub->ResolvedFileName(this);
                } catch (const EBxrSubReportError&) {
                    // a relative name with no report file to find it from: it fails when printed
                }
            }
        }
    }
    for (const QString& file : files) {
        if (file.isEmpty()) {
            continue;
        }
        const QString real = realPath(file);
        // The slash makes the comparison stop at a folder boundary: with the root /data, the file
        // /database/x is outside. A root that already ends in a slash, such as / itself, gets no
        // second one, since no path would begin with it.
        if (real != root && !real.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'))) {
            throw EBxPrintError(
                QStringLiteral("The report names the file \"%1\", which lies outside the data root \"%2\"")
                    .arg(file, m_dataRoot));
        }
    }
}

QList<TBxrParameter*> TBxReport::Parameters() const
{
    QList<TBxrParameter*> list;
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* p = qobject_cast<TBxrParameter*>(Components(i))) {
            list.append(p);
        }
    }
    return list;
}

TBxrParameter* TBxReport::FindParameter(const QString& name) const
{
    for (TBxrParameter* p : Parameters()) {
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0) {
            return p;
        }
    }
    return nullptr;
}

QStringList TBxReport::MissingParameters() const
{
    QStringList names;
    for (const TBxrParameter* p : Parameters()) {
        if (!p->HasValue()) {
            names << p->Name();
        }
    }
    return names;
}

void TBxReport::BindParameters()
{
    const QList<TBxrParameter*> params = Parameters();
    // Without declared parameters the queries keep whatever values were set on them directly.
    if (params.isEmpty()) return;
    QHash<QString, Variant> values;
    for (const TBxrParameter* p : params) {
        Variant v = Variant::null();
        try {
            if (p->HasValue()) v = p->Value();
        } catch (const EConvertError&) {
            // A default not of the type: bxr check names it, preparing refuses it.
        }
        // Upper-case keys make the names independent of case.
        values.insert(p->Name().toUpper(), v);
    }
    // Types count as well as texts, so a number 1 and a string "1" are different values and cause
    // a new read.
    const auto same = [](const QHash<QString, Variant>& a, const QHash<QString, Variant>& b) {
        if (a.size() != b.size()) return false;
        for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
            const auto other = b.constFind(it.key());
            if (other == b.constEnd() || other->type() != it->type() || other->toString() != it->toString()) {
                return false;
            }
        }
        return true;
    };
    for (TDataSet* ds : StoredDataSets()) {
        auto* sql = qobject_cast<TSqlDataSet*>(ds);
        // A query that already holds these values stays open and is not read again.
        if (!sql || same(sql->ParamValues(), values)) continue;
        sql->Close();   // read again with the new values
        // Cleared first, so that no value of a parameter the report no longer declares stays
        // behind.
        sql->ClearParams();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) sql->SetParamValue(it.key(), *it);
    }
}

void TBxReport::OpenStoredDataSets()
{
    // Comes before anything is opened, so that no stored data set reads a file outside the data
    // root.
    CheckDataRoot();
    const QList<TBxrParameter*> params = Parameters();
    if (!params.isEmpty()) {
        const QStringList missing = MissingParameters();
        if (!missing.isEmpty()) {
            throw EBxPrintError(
                QStringLiteral("The report parameter '%1' has no value and no default").arg(missing.first()));
        }
        // Each value is converted once here only to raise the error: BindParameters catches the
        // same failure and would bind Null instead.
        for (const TBxrParameter* p : params) {
            try {
                p->Value();
            } catch (const EConvertError& e) {
                throw EBxPrintError(QStringLiteral("The report parameter '%1': %2").arg(p->Name(), e.message()));
            }
        }
        BindParameters();
    }
    // Must come before the opening loop, which tells from the rebuilt list which stored data sets
    // the host has replaced.
    FillDSList();
    for (TDataSet* ds : StoredDataSets()) {
        // One the host replaced by a data set of its name is never read.
        if (!ds->Active() && m_dataSources.contains(ds)) {
            // Which of the report's data sets failed, as bxr check names it.
            try {
                ds->Open();
            } catch (const EDatabaseError& e) {
                throw EDatabaseError(QStringLiteral("data set '%1' cannot be opened: %2").arg(ds->Name(), e.message()));
            }
        }
    }
}

void TBxReport::SaveReport(const QString& FileName)
{
    // The old folder has to be read before the file name changes; the sub-reports' file names are
    // carried from the old folder to the new one.
    const QString was = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).absolutePath();
    m_fileName = FileName;
    const QString folder = QFileInfo(FileName).absolutePath();
    TBxrSubReport::RebaseAll(this, was, folder);
    for (TDataSet* ds : StoredDataSets()) {
        // The data sets are written as closed, even when they are open now.
        ds->SetStoreActive(false);
        if (auto* stored = qobject_cast<TStoredDataSet*>(ds)) {
            stored->RebaseFiles(folder);
        }
    }
    // A ".txt" name is read back as the text form, so that is what it gets.
    QByteArray bytes;
    {
        // The report is first written to memory, so an error while streaming it leaves the target
        // untouched.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        WriteReportFile(buffer, QByteArrayLiteral("Bxr Report File"), this);
    }
    if (FileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) {
        bytes = ObjectBinaryToText(ExtractComponentStream(bytes)).toUtf8();
    }
    // A device or FIFO is written as it is: replacing it would turn /dev/null into a file.
    const QFileInfo target(FileName);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile device(FileName);
        if (!device.open(QIODevice::WriteOnly)) {
            throw EComponentError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, device.errorString()));
        }
        device.write(bytes);
        // Flushing brings out errors of buffered writes while they can still be reported.
        if (!device.flush() || device.error() != QFileDevice::NoError) {
            throw EComponentError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, device.errorString()));
        }
        return;
    }
    // Written to a temporary file that replaces the target only when complete, so that a
    // failed save never destroys an existing report (through a link, its target is replaced).
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EComponentError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    }
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the target as it was.
    file.write(bytes);
    if (!file.commit()) {
        throw EComponentError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, file.errorString()));
    }
}

void TBxReport::LoadReport(const QString& FileName)
{
    // Has to exist before the file is read, so that it can collect the values clamped on the way.
    TClampedValueLog clamped;
    ReadReportFile(FileName, this, &m_unresolved);
    // Set only after a successful read, so a file that cannot be read leaves the earlier name in
    // place.
    m_fileName = FileName;
    m_clamped = clamped.Take();
    if (m_onlyGivenData) {
        // The main data set, when it was a stored one, is the host's of that name, else unset
        // and named as unresolved (as a reference the file gave and no component answered).
        QString mainName;
        // Each stored data set is deleted, but the main one's name is kept to look for the host's
        // data set of that name.
        for (TDataSet* ds : StoredDataSets()) {
            if (m_dataSet == ds) {
                mainName = ds->Name();
                SetDataSet(nullptr);
            }
            delete ds;
        }
        if (!mainName.isEmpty()) {
            // The list is rebuilt after the deletions, so it can offer only data sets the host
            // supplies.
            FillDSList();
            for (TDataSet* ds : m_dataSources) {
                if (ds->Name().compare(mainName, Qt::CaseInsensitive) == 0) {
                    SetDataSet(ds);
                    break;
                }
            }
            if (!m_dataSet) {
                m_unresolved.append({this, Name(), QStringLiteral("DataSet"), mainName});
            }
        }
    }
    const QString folder = QFileInfo(FileName).absolutePath();
    for (TDataSet* ds : StoredDataSets()) {
        ds->SetStoreActive(false);
        if (auto* stored = qobject_cast<TStoredDataSet*>(ds)) {
            stored->SetBaseDirectory(folder);
        }
    }
    // Comes last because relative names are looked up from the file name and base folders set
    // above. When it raises, the report has already been read in.
    CheckDataRoot();
}

// Low values are corrected, high ones refused: with a maximum of 1000, 0 gives 1 and 1001 raises
// an error, which leaves the property at its old value.
static int checkedCount(const char* property, int v, int most)
{
    if (v > most) {
        throw EComponentError(
            QStringLiteral("%1 %2 is out of range: at most %3").arg(QLatin1String(property)).arg(v).arg(most));
    }
    return qMax(1, v);
}

void TBxReport::SetBarNumber(int v)
{
    m_barNumber = checkedCount("BarNumber", v, MaxBarNumber);
}
void TBxReport::SetColumnNumber(int v)
{
    m_columnNumber = checkedCount("ColumnNumber", v, MaxColumnNumber);
}

QString TBxReport::UnresolvedName(const QString& property) const
{
    for (const TUnresolvedReference& r : m_unresolved) {
        if (r.Instance == this && r.Property == property) {
            return r.Name;
        }
    }
    return QString();
}

// ---- streaming ------------------------------------------------------------------------------

void TBxReport::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    TBxPrintComponent::GetChildren(proc, root);
    // Hands out the data sets, then the parameters, then the bands in list order. The band order
    // matters: AttachBand appends without sorting, and the group links are indices into this
    // order.
    for (TDataSet* ds : StoredDataSets()) {
        proc(ds);
    }
    for (TBxrParameter* p : Parameters()) {
        proc(p);
    }
    for (TBxrBand* b : m_bands) {
        proc(b);
    }
}

void TBxReport::ReadState(TReader& reader)
{
    // Everything the file brings along is removed first, as reading would otherwise add to the old
    // bands, data sets and parameters.
    DeleteAllBands();
    // The file's data sets replace the ones stored before.
    for (TDataSet* ds : StoredDataSets()) {
        delete ds;
    }
    for (TBxrParameter* p : Parameters()) {
        delete p;
    }
    TBxPrintComponent::ReadState(reader);
}

// Appends without sorting or shifting links, so bands have to arrive in their final order. A band
// that is already listed keeps its place.
void TBxReport::AttachBand(TBxrBand* Band)
{
    if (!m_bands.contains(Band)) {
        m_bands.append(Band);
    }
}

// Only takes the band off the list: it neither deletes it nor adjusts links. For a band DeleteBand
// has already taken out, it does nothing.
void TBxReport::RemoveBand(TBxrBand* Band)
{
    m_bands.removeOne(Band);
}

}   // namespace Bxr
