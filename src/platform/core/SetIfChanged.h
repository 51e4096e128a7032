#pragma once
// The first step of the property setters that react to a change (repaint, rebuild, notify).

namespace Bxr {

// Stores v in field when it differs from it; true when it did.
template <class T, class V>
bool SetIfChanged(T& field, const V& v)
{
    if (!(v != field)) {
        return false;
    }
    field = v;
    return true;
}

}   // namespace Bxr
