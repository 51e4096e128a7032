#pragma once
// Fixed tables of classic identifiers and their values ("clBlack", "crHandPoint",
// "RUSSIAN_CHARSET"), looked up both ways: identifiers without regard to case, the first
// entry of a value naming it.

#include "platform/core/BxrGlobal.h"

#include <QLatin1String>
#include <QString>
#include <cstddef>

namespace Bxr {

template <typename T>
struct BXR_EXPORT TIdentValue {
    const char* Ident;
    T Value;
};

template <typename T, std::size_t N>
bool ValueToIdent(const TIdentValue<T> (&table)[N], T value, QString& ident)
{
    for (const TIdentValue<T>& e : table) {
        if (e.Value == value) {
            ident = QLatin1String(e.Ident);
            return true;
        }
    }
    return false;
}

template <typename T, std::size_t N>
bool IdentToValue(const TIdentValue<T> (&table)[N], const QString& ident, T& value)
{
    for (const TIdentValue<T>& e : table) {
        if (ident.compare(QLatin1String(e.Ident), Qt::CaseInsensitive) == 0) {
            value = e.Value;
            return true;
        }
    }
    return false;
}

}   // namespace Bxr
