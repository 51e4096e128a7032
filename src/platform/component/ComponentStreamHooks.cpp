// Default streaming hooks of TComponent until the component stream reader and writer land.
#include "platform/component/Component.h"

void TComponent::ReadState(TReader&) { throw EComponentError(QStringLiteral("Component streaming is not available")); }
void TComponent::WriteState(TWriter&) { throw EComponentError(QStringLiteral("Component streaming is not available")); }
