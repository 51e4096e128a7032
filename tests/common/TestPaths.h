#pragma once
#include <QString>

// Where the tests find the sources and the build tree.
inline QString sourcePath(const QString& rel)
{
    return QStringLiteral(BXR_SOURCE_DIR "/") + rel;
}
inline QString binaryPath(const QString& rel)
{
    return QStringLiteral(BXR_BINARY_DIR "/") + rel;
}
