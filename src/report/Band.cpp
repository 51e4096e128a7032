/*
 * Keeps the ordered list of elements in a report band and works out the outline level and reset
 * period that follow from the band's type. The list order is the drawing order, and each element's
 * m_listed flag mirrors its membership, so methods that add or remove an element change list and
 * flag together. On destruction the band deletes its listed elements, then leaves its report. A
 * band may also exist without a report.
 */
#include "report/Band.h"

#include "platform/component/ClassRegistry.h"
#include "platform/core/SetIfChanged.h"
#include "report/Report.h"

namespace Bxr {

TBxrBand::TBxrBand(TComponent* owner) : TBxrControl(owner)
{
    SetReport(qobject_cast<TBxReport*>(owner));
    SetHeight(100);
    SetTransparent(true);
    m_prevValue = Variant::null();
}

TBxrBand::~TBxrBand()
{
    Destroying();
    // Done here because m_elements is already gone when the base destructor runs.
    DeleteAllElements();
    if (TBxReport* report = Report()) {
        report->RemoveBand(this);
    }
}

void TBxrBand::SetBandType(TBandType v)
{
    if (SetIfChanged(m_bandType, v)) Repaint();
}
void TBxrBand::SetStretch(bool v)
{
    if (SetIfChanged(m_stretch, v)) Repaint();
}
void TBxrBand::SetExpression(const QString& v)
{
    if (SetIfChanged(m_expression, v)) Repaint();
}

void TBxrBand::SetDataSetName(const QString& v)
{
    if (SetIfChanged(m_dataSetName, v)) Repaint();
}
void TBxrBand::SetMasterLink(const QString& v)
{
    if (SetIfChanged(m_masterLink, v)) Repaint();
}

int TBxrBand::OutlineLevel() const
{
    const TBxReport* report = Report();
    if (!report) {
        return 1;
    }
    // A group footer takes the level of its linked header; with a broken link it stands for
    // itself, matches no header below and gets 1. For title, header A, header B, detail, footer B,
    // footer A the levels are 1, 1, 2, 3, 2, 1.
    const TBxrBand* own = m_bandType == btGroupFooter ? report->GetBand(m_linkedBand) : this;
    if (m_bandType == btGroupFooter && (!own || own->BandType() != btGroupHeader)) {
        own = this;
    }
    // Group headers come outer first: a header's level is its place among them; the detail
    // band lies inside all of them.
    int headers = 0;
    for (const TBxrBand* b : report->Bands()) {
        if (b == own && own->BandType() == btGroupHeader) {
            return headers + 1;
        }
        if (b->BandType() == btGroupHeader) {
            ++headers;
        }
    }
    return m_bandType == btDetail ? headers + 1 : 1;
}

int TBxrBand::AddElement(const QMetaObject* ControlClass)
{
    // newInstance returns null when the class has no invokable constructor taking a TComponent*;
    // the cast then gives null too, and deleting null does nothing before the throw.
    QObject* obj = ControlClass->newInstance(Q_ARG(TComponent*, this));
    auto* element = qobject_cast<TBxrControl*>(obj);
    if (!element) {
        delete obj;
        throw EComponentError(QStringLiteral("%1 is not a report element class").arg(ClassicName(ControlClass)));
    }
    if (Report()) {
        element->SetDisplayName(Report()->GetUniqueName(element->DisplayName()));
    }
    m_elements.append(element);
    element->m_listed = true;
    if (Report() && Report()->OnElementInserted) {
        Report()->OnElementInserted(element);
    }
    return int(m_elements.size()) - 1;
}

void TBxrBand::DeleteAllElements()
{
    // First to last: each one is then first in its owner's lists, found at once.
    while (!m_elements.isEmpty()) {
        TBxrControl* e = m_elements.takeFirst();
        // Cleared before the delete, so a RemoveElement call during destruction returns without a
        // search.
        e->m_listed = false;
        delete e;
    }
}

void TBxrBand::ChangeOrder(bool ToFront)
{
    if (ToFront) {
        // Going down, each move shifts only positions already visited. With A and C selected, A,
        // B, C, D becomes B, D, C, A. The other branch goes up for the same reason.
        for (int i = int(m_elements.size()) - 1; i >= 0; --i) {
            if (m_elements[i]->Selected()) {
                m_elements.append(m_elements.takeAt(i));
            }
        }
    } else {
        for (int i = 0; i < m_elements.size(); ++i) {
            if (m_elements[i]->Selected()) {
                m_elements.prepend(m_elements.takeAt(i));
            }
        }
    }
    Repaint();
}

QString TBxrBand::GetBandName() const
{
    return GetString(Report() ? Report()->GetLanguageShift() : 0, BandTypeNameId(int(m_bandType)));
}

const QMetaObject* TBxrBand::GetClassByName(const QString& Name)
{
    const QMetaObject* mo = GetClass(Name);
    return mo && mo->inherits(&TBxrControl::staticMetaObject) ? mo : nullptr;
}

// Each element knows whether it is in its band's list, so that loading thousands of elements
// does not search the list for every one.
void TBxrBand::AttachElement(TBxrControl* Element)
{
    if (!Element->m_listed) {
        m_elements.append(Element);
        Element->m_listed = true;
    }
}

void TBxrBand::InsertElement(int Index, TBxrControl* Element)
{
    // An element already listed is moved, not doubled, and Index counts without it: putting A at 2
    // in A, B, C gives B, C, A.
    m_elements.removeOne(Element);
    m_elements.insert(qBound(0, Index, int(m_elements.size())), Element);
    Element->m_listed = true;
}

void TBxrBand::RemoveElement(TBxrControl* Element)
{
    if (!Element->m_listed) {
        return;
    }
    // Searching from the end finds a recently added element soonest.
    const qsizetype at = m_elements.lastIndexOf(Element);
    if (at >= 0) {
        m_elements.removeAt(at);
    }
    Element->m_listed = false;
}

void TBxrBand::GetChildren(const TGetChildProc& proc, TComponent*)
{
    for (TBxrControl* e : m_elements) {
        proc(e);
    }
}

void TBxrBand::SetParentComponent(TComponent* parent)
{
    if (auto* report = qobject_cast<TBxReport*>(parent)) {
        SetReport(report);
        report->AttachBand(this);
    }
}

TResetType ResetOfBand(const TBxrBand* Band, QString* Group)
{
    if (!Band) return rtEndReport;
    switch (Band->BandType()) {
    case btGroupFooter:
        // Other band types leave the caller's string unchanged.
        if (Group) *Group = Band->Expression();
        return rtEndGroup;
    case btPageFooter:
    case btColumnFooter: return rtEndPage;
    default: return rtEndReport;
    }
}

}   // namespace Bxr
