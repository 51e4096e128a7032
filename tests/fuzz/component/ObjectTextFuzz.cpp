// Any text as the text form: what parses must convert back to the same text and bytes.
#include "TestComponents.h"
#include "platform/component/ObjectText.h"

#include <cstdlib>

using namespace Bxr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterClass<TTestNode>(), true);
    (void)registered;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QByteArray stream;
    try {
        stream = ObjectTextToBinary(text);
    } catch (const EParserError&) {
        return 0;
    }
    if (ObjectTextToBinary(ObjectBinaryToText(stream)) != stream) {
        abort();
    }
    try {
        delete StreamToComponent(stream);
    } catch (const EComponentError&) {}
    return TTestNode::Alive == 0 ? 0 : (abort(), 0);
}
