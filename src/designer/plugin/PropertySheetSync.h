#pragma once

#include "platform/core/BxrGlobal.h"

class QDesignerFormEditorInterface;

namespace Bxr {

// Keeps the form editor's copy of a component widget's mirrored properties up to date.
//
// Qt Designer's property sheet reads a widget's dynamic properties once, when it first sees the
// widget; the mirrored properties change whenever the component is read from its text (a form
// being loaded) or edited in the report designer. A stale copy would show old values and, once
// changed in the editor, be saved after the component's text and undo the designer's edits when
// the form is loaded again.

class TBxComponentWidget;

// From now on, each time the widget's mirrored properties change, the form editor's sheet and
// property editor take the new values.
BXR_EXPORT void FollowMirroredProperties(QDesignerFormEditorInterface* core, TBxComponentWidget* widget);

}   // namespace Bxr
