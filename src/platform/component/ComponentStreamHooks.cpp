// The default streaming of a component: its own body through the reader and the writer.
#include "platform/component/Component.h"
#include "platform/component/Filer.h"

namespace Bxr {

void TComponent::ReadState(TReader& reader)
{
    // A component that lives inside another one takes the component being read as its parent.
    if (HasParent() && reader.Parent() && reader.Parent() != this) {
        SetParentComponent(reader.Parent());
    }
    reader.ReadData(this);
}

void TComponent::WriteState(TWriter& writer)
{
    writer.WriteData(this);
}

}   // namespace Bxr
