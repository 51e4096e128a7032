#include "print/CompositeReport.h"

#include "platform/component/ClassRegistry.h"

#include <utility>

namespace Bxr {

// Host forms and report files name it.
static const bool registered = (RegisterClass<TBxrCompositeReport>(), true);

TBxrCompositeReport::TBxrCompositeReport(TComponent* owner) : TBxPrintBaseComponent(owner)
{
    SetAnimatedStatus(false);
}

TBxrCompositeReport::~TBxrCompositeReport()
{
    // The base destructor would free the members' pages.
    TBxrCompositeReport::FreePages();
    ClearReports();
}

void TBxrCompositeReport::AddReport(TBxPrintBaseComponent* Report)
{
    if (!Report) {
        throw EBxPrintError(QStringLiteral("Cannot add a nil report"));
    }
    if (Report == this) {
        throw EBxPrintError(QStringLiteral("A composite report cannot contain itself"));
    }
    if (m_reports.contains(Report)) {
        throw EBxPrintError(QStringLiteral("Report %1 is already a member").arg(Report->Name()));
    }
    m_reports.append(Report);
    FreeNotification(Report);
    connect(Report, &TBxPrintBaseComponent::PagesReleased, this, &TBxrCompositeReport::DropPages);
}

void TBxrCompositeReport::RemoveReport(int Index)
{
    if (Index < 0 || Index >= m_reports.size()) {
        throw EBxPrintError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    }
    TBxPrintBaseComponent* report = m_reports.takeAt(Index);
    // The free notification stays: it links both ways, and the removed report may itself hold
    // this one as a member (it must still hear when this one goes). A notice about a component
    // that is no member any more is ignored.
    disconnect(report, &TBxPrintBaseComponent::PagesReleased, this, &TBxrCompositeReport::DropPages);
    // Its next prepare would free them behind our back.
    DropPages(report->Pages());
}

void TBxrCompositeReport::ClearReports()
{
    for (int i = int(m_reports.size()) - 1; i >= 0; --i) {
        RemoveReport(i);
    }
}

void TBxrCompositeReport::Notification(TComponent* component, TOperation operation)
{
    TBxPrintBaseComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) {
        return;
    }
    // The component may be half destroyed (no longer a print component): find it by address.
    TBxPrintBaseComponent* report = nullptr;
    for (TBxPrintBaseComponent* r : m_reports) {
        if (static_cast<TComponent*>(r) == component) {
            report = r;
        }
    }
    if (!report) {
        return;
    }
    m_reports.removeAll(report);
    disconnect(report, &TBxPrintBaseComponent::PagesReleased, this, &TBxrCompositeReport::DropPages);
    // Its pages go with it.
    DropPages(report->Pages());
}

void TBxrCompositeReport::DropPages(const QList<TPageInfo*>& Pages)
{
    // The cache may hold pages the list no longer does (a failed collection).
    ForgetCachedPages(Pages);
    QList<TPageInfo*> dropped;
    for (TPageInfo* p : Pages) {
        if (m_pages.removeAll(p) > 0) {
            dropped.append(p);
        }
    }
    // A composite that holds this one refers to the same pages.
    if (!dropped.isEmpty()) {
        PagesChanged();
        emit PagesReleased(dropped);
    }
}

void TBxrCompositeReport::FreePages()
{
    const QList<TPageInfo*> pages = std::exchange(m_pages, {});
    TBxPrintBaseComponent::FreePages();   // frees the canvas; the list is already empty
    if (!pages.isEmpty()) {
        emit PagesReleased(pages);
    }
    delete m_ownPage;
    m_ownPage = nullptr;
}

void TBxrCompositeReport::CollectMembers()
{
    QList<QList<TPageInfo*>> joined;
    int offset = 0;
    for (TBxPrintBaseComponent* report : m_reports) {
        report->Prepare();
        const int n = report->GetNumPages();
        for (TPageInfo* p : report->Pages()) {
            p->PageNo += offset;
            m_pages.append(p);
        }
        if (offset != 0) {
            report->PagesChanged();
        }
        joined.append(report->Pages());
        offset += n;
    }
    // A member prepared again by a later member has freed the pages joined before.
    for (int i = 0; i < m_reports.size(); ++i) {
        if (m_reports[i]->Pages() != joined[i]) {
            m_pages.clear();
            PagesChanged();
            throw EBxPrintError(
                QStringLiteral("Report %1 was prepared twice in one composite report").arg(m_reports[i]->Name()));
        }
    }
}

void TBxrCompositeReport::PrepareReport()
{
    if (m_preparing) {
        throw EBxPrintError(QStringLiteral("A composite report cannot contain itself"));
    }
    m_preparing = true;
    try {
        TBxPrintBaseComponent::PrepareReport();
        BeginDoc();
        if (m_reports.isEmpty()) {
            NewPage(false);
            m_ownPage = m_pages.last();
        } else {
            SetCurPage(0);
            CollectMembers();
        }
        EndDoc();
    } catch (...) {
        m_preparing = false;
        throw;
    }
    m_preparing = false;
}

}   // namespace Bxr
