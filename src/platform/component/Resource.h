#pragma once
// Component resources (a resource header in front of a "TPF0" stream) and report files
// (a 4-byte banner length, the banner, then a component resource).

#include "platform/component/Filer.h"
#include "platform/core/BxrGlobal.h"

#include <QIODevice>

namespace Bxr {

// A report file or resource is read whole; anything larger is no component resource.
constexpr qint64 MaxResourceSize = 256LL * 1024 * 1024;

// At most limit bytes of in, read to its end; EReadError naming what when there is more
// (also for endless devices such as pipes) or the device fails.
BXR_EXPORT QByteArray ReadCapped(QIODevice& in, qint64 limit, const QString& what);
// The bytes of a report file, at most MaxResourceSize; EReadError naming the file.
BXR_EXPORT QByteArray ReadReportBytes(const QString& fileName);

// Resource header: FF 0A 00, the upper-cased name with a NUL, flags 0x1030, the 4-byte data size.
BXR_EXPORT QByteArray ResourceHeader(const QString& name, quint32 dataSize);
BXR_EXPORT QByteArray WrapResource(const QString& name, const QByteArray& stream);
// The stream of the resource that starts at pos (pos moves past it); EReadError when the
// header is wrong or the data size goes beyond the end.
BXR_EXPORT QByteArray UnwrapResource(const QByteArray& data, int& pos);

// The component written as a resource named after its class.
BXR_EXPORT void WriteComponentRes(QIODevice& out, TComponent* instance);
// Reads a resource into instance (or a new component when null); EReadError on bad data.
BXR_EXPORT TComponent* ReadComponentRes(QIODevice& in, TComponent* instance);

BXR_EXPORT void WriteReportFile(QIODevice& out, const QByteArray& banner, TComponent* instance);
BXR_EXPORT TComponent* ReadReportFile(QIODevice& in, TComponent* instance, TUnresolvedReferences* unresolved = nullptr);
// The same from a file; every error names the file.
BXR_EXPORT TComponent* ReadReportFile(const QString& fileName, TComponent* instance,
                                      TUnresolvedReferences* unresolved = nullptr);

// The "TPF0" stream held in data: a report file, a bare resource or a bare stream.
BXR_EXPORT QByteArray ExtractComponentStream(const QByteArray& data);
// The message of a failure while reading the report file fileName.
BXR_EXPORT QString InReportFile(const QString& fileName, const EComponentError& e);

}   // namespace Bxr
