/*
 * Turns a stored file name into a full path against a folder, and a full path back into a name
 * inside that folder.
 */
#include "platform/data/FilePaths.h"

#include <QDir>
#include <QFileInfo>

namespace Bxr {

QString ResolveFilePath(const QString& path, const QString& base)
{
    if (path.isEmpty() || base.isEmpty() || QFileInfo(path).isAbsolute()) return path;
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

QString RelativeFilePath(const QString& absolutePath, const QString& dir)
{
    if (absolutePath.isEmpty() || dir.isEmpty()) return absolutePath;
    const QString file = QDir::cleanPath(QFileInfo(absolutePath).absoluteFilePath());
    const QString rel = QDir(QFileInfo(dir).absoluteFilePath()).relativeFilePath(file);
    // Across Windows drives relativeFilePath returns an absolute path, hence the second test.
    if (rel.startsWith(QLatin1String("..")) || QFileInfo(rel).isAbsolute()) return file;
    return rel;
}

}   // namespace Bxr
