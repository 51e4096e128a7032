#include "report/Band.h"

#include "platform/component/ClassRegistry.h"
#include "report/Report.h"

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
    DeleteAllElements();
    if (TBxReport* report = Report()) {
        report->RemoveBand(this);
    }
}

void TBxrBand::SetBandType(TBandType v) { if (v != m_bandType) { m_bandType = v; Repaint(); } }
void TBxrBand::SetStretch(bool v) { if (v != m_stretch) { m_stretch = v; Repaint(); } }
void TBxrBand::SetExpression(const QString& v) { if (v != m_expression) { m_expression = v; Repaint(); } }

int TBxrBand::AddElement(const QMetaObject* ControlClass)
{
    QObject* obj = ControlClass->newInstance(Q_ARG(TComponent*, this));
    auto* element = qobject_cast<TBxrControl*>(obj);
    if (!element) {
        delete obj;
        throw EComponentError(QStringLiteral("%1 is not a report element class").arg(QLatin1String(ControlClass->className())));
    }
    if (Report()) {
        element->SetDisplayName(Report()->GetUniqueName(element->DisplayName()));
    }
    m_elements.append(element);
    if (Report() && Report()->OnElementInserted) {
        Report()->OnElementInserted(element);
    }
    return int(m_elements.size()) - 1;
}

void TBxrBand::DeleteAllElements()
{
    while (!m_elements.isEmpty()) {
        delete m_elements.takeLast();
    }
}

void TBxrBand::ChangeOrder(bool ToFront)
{
    if (ToFront) {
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
    return GetString(Report() ? Report()->GetLanguageShift() : 0, sBxrBandTypeNameBase + int(m_bandType));
}

const QMetaObject* TBxrBand::GetClassByName(const QString& Name)
{
    const QMetaObject* mo = GetClass(Name);
    return mo && mo->inherits(&TBxrControl::staticMetaObject) ? mo : nullptr;
}

void TBxrBand::AttachElement(TBxrControl* Element)
{
    if (!m_elements.contains(Element)) {
        m_elements.append(Element);
    }
}

void TBxrBand::InsertElement(int Index, TBxrControl* Element)
{
    m_elements.removeOne(Element);
    m_elements.insert(qBound(0, Index, int(m_elements.size())), Element);
}

void TBxrBand::RemoveElement(TBxrControl* Element) { m_elements.removeOne(Element); }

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
