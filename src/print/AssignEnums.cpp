/*
 * Copies a persistent object generically first, then walks shared meta-object properties.
 */
#include "print/AssignEnums.h"

#include <QMetaProperty>

namespace Bxr {

void AssignWithEnums(TPersistent* dest, const TPersistent* source)
{
    dest->TPersistent::Assign(source);
    // With dest derived from source's class, the walk stops at source's properties.
    const QMetaObject* common =
        dest->metaObject()->inherits(source->metaObject()) ? source->metaObject() : dest->metaObject();
    for (int i = 0; i < common->propertyCount(); ++i) {
        const QMetaProperty p = common->property(i);
        if ((p.isEnumType() || p.isFlagType()) && p.isWritable()) {
            p.write(dest, p.read(source));
        }
    }
}

}   // namespace Bxr
