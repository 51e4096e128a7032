/*
 * Gives the tree of test components its behaviour while it is streamed, copied and destroyed. A
 * TTestNode creates its sub-objects in its constructor, enters itself in its parent's Kids while
 * it is read, and hands those Kids back through GetChildren. Notification takes destroyed
 * components out of Kids and Link, which own nothing. Alive rises and falls with construction and
 * destruction.
 */
#include "TestComponents.h"

using namespace Bxr;

int TTestNode::Alive = 0;

void TTestPicture::Assign(const TPersistent* source)
{
    // A null source or one of another class gives null here, and the base class then decides what
    // happens.
    auto* p = qobject_cast<const TTestPicture*>(source);
    if (!p) {
        TPersistent::Assign(source);
        return;
    }
    GraphicClass = p->GraphicClass;
    Bytes = p->Bytes;
}

void TTestPicture::DefineProperties(TFiler& filer)
{
    filer.DefineBinaryProperty(
        QStringLiteral("Data"),
        [this](const QByteArray& data) {
            // Read as unsigned, so a length of 128 or more does not turn negative. With a first
            // byte of 3, bytes 1 to 3 are the name and the rest is the picture. Empty data gives n
            // = 0 and fails the check below, since even an empty name needs its length byte.
            const int n = data.isEmpty() ? 0 : quint8(data[0]);
            if (n + 1 > data.size()) {
                throw EReadError(QStringLiteral("Invalid picture data"));
            }
            GraphicClass = QString::fromLatin1(data.mid(1, n));
            Bytes = data.mid(1 + n);
        },
        [this]() { return QByteArray(1, char(GraphicClass.size())) + GraphicClass.toLatin1() + Bytes; },
        !GraphicClass.isEmpty());
}

TTestNode::TTestNode(TComponent* owner)
    : TComponent(owner), m_frame(new TTestFrame(this)), m_lines(new TStringList(this)),
      m_items(new TCollection(TCollection::ItemClass<TTestItem>(), this)), m_picture(new TTestPicture(this))
{
    ++Alive;
}

TTestNode::~TTestNode()
{
    // Runs in the destructor body, while Kids and Link still exist.
    Destroying();
    --Alive;
}

TTestNode* TTestNode::AddKid(const QString& name)
{
    auto* kid = new TTestNode(this);
    kid->SetName(name);
    Kids.append(kid);
    return kid;
}

void TTestNode::GetChildren(const TGetChildProc& proc, TComponent*)
{
    for (TTestNode* kid : Kids) {
        proc(kid);
    }
}

void TTestNode::ReadState(TReader& reader)
{
    LoadingInReadState = ComponentState().testFlag(csLoading) && ComponentState().testFlag(csReading);
    // A node that is its own reader parent must not become its own kid, or walking Kids would
    // never end.
    if (auto* parent = qobject_cast<TTestNode*>(reader.Parent()); parent && parent != this) {
        parent->Kids.append(this);
    }
    TComponent::ReadState(reader);
}

void TTestNode::Loaded()
{
    TComponent::Loaded();
    ++LoadedCalls;
    // Taken after the base call, and kept because Link may change later.
    LinkResolvedAtLoaded = Link != nullptr;
}

void TTestNode::Notification(TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove) {
        // The component may be half destroyed: compare addresses only.
        const void* gone = component;
        Kids.removeIf([gone](TTestNode* kid) { return static_cast<const void*>(kid) == gone; });
        if (static_cast<const void*>(Link) == gone) {
            Link = nullptr;
        }
    }
}
