/*
 * Holds a print component in a widget and keeps its simple published values mirrored as dynamic
 * properties of that widget. A new text or an edit in place rebuilds the mirror from the
 * component; a change to a dynamic property goes the other way, through event, into the component.
 * Both directions find the target by the same dotted path, and m_mirroring keeps a rebuild from
 * being written back. The subclasses supply the factory for their component and a typed accessor.
 */
#include "designer/widgets/ComponentWidget.h"

#include "autoprint/PrintData.h"
#include "autoprint/PrintStringGrid.h"
#include "autoprint/PrintText.h"
#include "platform/component/Filer.h"
#include "platform/component/ObjectText.h"
#include "platform/component/PropertyKind.h"
#include "print/CompositeReport.h"
#include "report/Report.h"

#include <QDynamicPropertyChangeEvent>
#include <QMetaEnum>
#include <QPainter>
#include <QPainterPath>

namespace Bxr {

namespace {

// A property path ("Frame.Color") resolved to the object and property that hold it.
struct TPropertyPlace {
    // Null when the path leads nowhere; property has a meaning only beside an object.
    QObject* object = nullptr;
    QMetaProperty property;
};

// Walks the path part by part: for "Frame.Color" it reads the object held by Frame, then finds
// Color on that object. An unknown name or a null object on the way gives an empty place.
TPropertyPlace Resolve(QObject* root, const QByteArray& path)
{
    QObject* target = root;
    const QList<QByteArray> parts = path.split('.');
    for (int i = 0; i < parts.size(); ++i) {
        const int index = FindPropertyIndex(target->metaObject(), QString::fromLatin1(parts[i]));
        if (index < 0) return {};
        const QMetaProperty p = target->metaObject()->property(index);
        if (i + 1 == parts.size()) return {target, p};
        target = p.read(target).value<QObject*>();
        if (!target) return {};
    }
    return {};
}

// Other kinds get no dynamic property of their own; CollectPaths descends into Persistent ones
// instead.
bool Mirrorable(TPropKind kind)
{
    switch (kind) {
    case TPropKind::Boolean:
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Color:
    case TPropKind::Enum:
    case TPropKind::Extended:
    case TPropKind::Single:
    case TPropKind::Double:
    case TPropKind::String: return true;
    default: return false;
    }
}

// Enumerations travel as their identifiers, which read well in the property editor.
QVariant Outward(const QMetaProperty& p, const QVariant& v)
{
    // Flag types stay numbers, since a combination of flags has no single key.
    if (p.isEnumType() && !p.isFlagType()) return QString::fromLatin1(p.enumerator().valueToKey(v.toInt()));
    return v;
}

// Reverses Outward. An unknown identifier gives an invalid value, which event does not write, so
// the component keeps its old one.
QVariant Inward(const QMetaProperty& p, const QVariant& v)
{
    if (p.isEnumType() && !p.isFlagType() && v.typeId() == QMetaType::QString) {
        bool ok = false;
        const int value = p.enumerator().keyToValue(v.toString().toLatin1().constData(), &ok);
        return ok ? QVariant(value) : QVariant();
    }
    return v;
}

void CollectPaths(QObject* object, const QByteArray& prefix, int depth, QList<QByteArray>& out)
{
    const QMetaObject* meta = object->metaObject();
    // Index 0 is QObject's own objectName.
    for (int i = 1; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (!p.isWritable() || !p.isStored() || qstrcmp(p.name(), "Name") == 0) continue;
        const TPropKind kind = PropertyKind(meta, p);
        const QByteArray path = prefix + p.name();
        if (Mirrorable(kind)) {
            out << path;
        } else if (kind == TPropKind::Persistent && depth < 3) {
            // The depth limit allows paths of up to four parts and ends the walk even if objects
            // refer to each other.
            if (QObject* sub = p.read(object).value<QObject*>()) CollectPaths(sub, path + '.', depth + 1, out);
        }
    }
}

}   // namespace

// m_make has to stay declared before m_component: members are initialized in declaration order,
// and the second calls the first.
TBxComponentWidget::TBxComponentWidget(std::function<TComponent*()> make, QWidget* parent)
    : QWidget(parent), m_make(std::move(make)), m_component(m_make())
{
    setFixedSize(40, 40);
    setToolTip(m_component->ClassName());
    hide();   // a component, not a control of the program's form
    MirrorProperties();
}

void TBxComponentWidget::SetDesignTime(bool v)
{
    // Remembered because SetComponentText must pass the state on to each replacement component.
    m_designTime = v;
    m_component->SetDesigning(v);
    setVisible(v);
}

TBxComponentWidget::~TBxComponentWidget()
{
    delete m_component;
}

QString TBxComponentWidget::ComponentText() const
{
    return ObjectBinaryToText(ComponentToStream(m_component));
}

void TBxComponentWidget::SetComponentText(const QString& text)
{
    // An equal text keeps the present component, so pointers to it stay valid and no signal is
    // sent.
    if (text.trimmed().isEmpty() || text == ComponentText()) return;
    const QByteArray stream = ObjectTextToBinary(text);
    // Read into a fresh component first: a text that does not load leaves the old one as it was.
    TComponent* fresh = m_make();
    try {
        StreamToComponent(stream, fresh);
    } catch (...) {
        delete fresh;
        throw;
    }
    // Pointers taken earlier from Component() end here; callers must fetch the new one.
    delete m_component;
    m_component = fresh;
    m_component->SetDesigning(m_designTime);
    ComponentEdited();
    update();
}

void TBxComponentWidget::ComponentEdited()
{
    // Mirrored before the signal, so that listeners read the new values.
    MirrorProperties();
    emit MirroredPropertiesChanged();
}

void TBxComponentWidget::MirrorProperties()
{
    // setProperty sends its change event at once; without this flag event would write every value
    // back into the component.
    m_mirroring = true;
    // An invalid value removes a dynamic property, so no path of the former component lingers.
    for (const QByteArray& name : std::as_const(m_mirrored)) setProperty(name.constData(), QVariant());
    m_mirrored.clear();
    CollectPaths(m_component, QByteArray(), 0, m_mirrored);
    for (const QByteArray& path : std::as_const(m_mirrored)) {
        const TPropertyPlace place = Resolve(m_component, path);
        if (place.object) setProperty(path.constData(), Outward(place.property, place.property.read(place.object)));
    }
    m_mirroring = false;
}

bool TBxComponentWidget::event(QEvent* e)
{
    if (e->type() == QEvent::DynamicPropertyChange && !m_mirroring) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
        // Dynamic properties that match no path of the component resolve to nothing and are left
        // alone.
        const TPropertyPlace place = Resolve(m_component, name);
        if (place.object) {
            const QVariant v = Inward(place.property, property(name.constData()));
            // A removed property reads as invalid and leaves the component unchanged.
            if (v.isValid()) place.property.write(place.object, v);
        }
    }
    return QWidget::event(e);
}

void TBxComponentWidget::SetPicture(const QIcon& picture)
{
    m_picture = picture;
    update();
}

void TBxComponentWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        m_picture.paint(&p, rect());
        return;
    }
    // A sheet with a folded corner and the initials of the component's kind.
    p.setRenderHint(QPainter::Antialiasing);
    // At 40 by 40 the sheet is 27 wide and 33 high; the half pixels centre the one-pixel outline
    // on the pixel grid.
    const QRectF sheet = QRectF(rect()).adjusted(6.5, 3.5, -6.5, -3.5);
    QPainterPath path;
    path.moveTo(sheet.topLeft());
    path.lineTo(sheet.right() - 8, sheet.top());
    path.lineTo(sheet.right(), sheet.top() + 8);
    path.lineTo(sheet.bottomRight());
    path.lineTo(sheet.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setBrush(palette().color(QPalette::Base));
    p.drawPath(path);
    // These two lines draw the fold, 8 pixels along each side of the cut corner.
    p.drawLine(QPointF(sheet.right() - 8, sheet.top()), QPointF(sheet.right() - 8, sheet.top() + 8));
    p.drawLine(QPointF(sheet.right() - 8, sheet.top() + 8), QPointF(sheet.right(), sheet.top() + 8));
    // The leading T is skipped and the last three capitals are kept: "TBxPrintStringGrid" gives
    // "BPSG", drawn as "PSG".
    QString initials;
    for (QChar c : m_component->ClassName().mid(1))
        if (c.isUpper()) initials += c;
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(sheet.adjusted(0, 6, 0, 0), Qt::AlignCenter, initials.right(3));
}

// Created without an owner, as in the classes below, because the base class deletes the component
// itself.
TBxReportWidget::TBxReportWidget(QWidget* parent) : TBxComponentWidget([] { return new TBxReport(nullptr); }, parent) {}
TBxReport* TBxReportWidget::Report() const
{
    return qobject_cast<TBxReport*>(Component());
}

TBxPrintDataWidget::TBxPrintDataWidget(QWidget* parent)
    : TBxComponentWidget([] { return new TBxPrintData(nullptr); }, parent)
{}
TBxPrintData* TBxPrintDataWidget::PrintData() const
{
    return qobject_cast<TBxPrintData*>(Component());
}

TBxPrintStringGridWidget::TBxPrintStringGridWidget(QWidget* parent)
    : TBxComponentWidget([] { return new TBxPrintStringGrid(nullptr); }, parent)
{}
TBxPrintStringGrid* TBxPrintStringGridWidget::PrintStringGrid() const
{
    return qobject_cast<TBxPrintStringGrid*>(Component());
}

TBxPrintTextWidget::TBxPrintTextWidget(QWidget* parent)
    : TBxComponentWidget([] { return new TBxPrintText(nullptr); }, parent)
{}
TBxPrintText* TBxPrintTextWidget::PrintText() const
{
    return qobject_cast<TBxPrintText*>(Component());
}

TBxrCompositeReportWidget::TBxrCompositeReportWidget(QWidget* parent)
    : TBxComponentWidget([] { return new TBxrCompositeReport(nullptr); }, parent)
{}
TBxrCompositeReport* TBxrCompositeReportWidget::CompositeReport() const
{
    // Cast on each call rather than stored, since a new text replaces the component.
    return qobject_cast<TBxrCompositeReport*>(Component());
}

}   // namespace Bxr
