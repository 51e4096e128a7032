#pragma once
// A document made of the documents of other print components, prepared one after the other;
// their pages follow each other and are renumbered across the members. The composite only
// refers to its members and their pages; it owns neither, and drops a page as soon as its member
// frees it, leaves the composite or is destroyed.

#include "platform/core/BxrGlobal.h"
#include "print/PrintComponent.h"

namespace Bxr {

class BXR_EXPORT TBxrCompositeReport : public TBxPrintBaseComponent {
    Q_OBJECT

public:
    explicit TBxrCompositeReport(TComponent* owner = nullptr);
    ~TBxrCompositeReport() override;

    const QList<TBxPrintBaseComponent*>& Reports() const { return m_reports; }
    // Raises for a null report, the composite itself or a report that is already a member.
    void AddReport(TBxPrintBaseComponent* Report);
    void RemoveReport(int Index);
    void ClearReports();

    void PrepareReport() override;
    // Empties the store; only the composite's own empty page is freed.
    void FreePages() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void CollectMembers();
    // Takes pages that are freed or leave a member out of this document.
    void DropPages(const QList<TPageInfo*>& Pages);
    QList<TBxPrintBaseComponent*> m_reports;
    TPageInfo* m_ownPage = nullptr;
    bool m_preparing = false;
};

}   // namespace Bxr
