// Any bytes as a report file, resource or bare stream: read as a component tree and as text.
// Only the stream's own errors may come out, and nothing read may stay alive.
#include "TestComponents.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"

#include <cstdlib>

using namespace Bxr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterClass<TTestNode>(), true);
    (void)registered;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    try {
        delete StreamToComponent(ExtractComponentStream(bytes));
    } catch (const EComponentError&) {}
    if (TTestNode::Alive != 0) {
        abort();
    }
    try {
        ObjectBinaryToText(ExtractComponentStream(bytes));
    } catch (const EFilerError&) {}
    return 0;
}
