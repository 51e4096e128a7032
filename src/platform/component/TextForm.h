#pragma once
// Reading a component tree from its text form ("object Name: TClass ... end"), as a person
// writes it: every fault names its place, "invoice.txt:57:7: TBxrBand.Hieght: no such property".

#include "platform/component/Filer.h"
#include "platform/core/BxrGlobal.h"

namespace Bxr {

// True when data is the text form rather than a binary stream or report file.
BXR_EXPORT bool LooksLikeObjectText(const QByteArray& data);

// Reads the text (UTF-8) into root, or into a new component of the text's class owned by owner.
// Raises EReadError "SOURCE:LINE:COLUMN: what" for a malformed line, an unknown class, an
// unknown property or a value of the wrong kind; nothing read stays behind. unresolved, when
// given, receives the references the text names but the tree lacks.
BXR_EXPORT TComponent* ReadComponentText(const QByteArray& data, const QString& sourceName, TComponent* root,
                                         TComponent* owner = nullptr, TUnresolvedReferences* unresolved = nullptr);

}   // namespace Bxr
