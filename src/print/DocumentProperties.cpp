/*
 * Keeps one comment list for the object's lifetime; setting copies lines, null empties it.
 */
#include "print/DocumentProperties.h"

namespace Bxr {

TBxProperty::TBxProperty(QObject* parent) : TPersistent(parent), m_comments(new TStringList(this)) {}

void TBxProperty::SetComments(TStrings* v)
{
    if (v) {
        m_comments->Assign(v);
    } else {
        m_comments->Clear();
    }
}

}   // namespace Bxr
