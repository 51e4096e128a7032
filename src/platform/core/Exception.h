#pragma once
// The root of every error the library raises, so that a host catches them all in one clause:
// EConvertError, EVariantError, EComponentError (EReadError, EWriteError, EClassNotFound, …),
// EDatabaseError, EInvalidGraphic, ERichTextError, EPrinter, EInOutError, EBxPrintError.

#include "platform/core/BxrGlobal.h"

#include <QString>
#include <stdexcept>

namespace Bxr {

class BXR_EXPORT Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

}   // namespace Bxr
