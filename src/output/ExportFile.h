#pragma once
// Writing a filter's finished bytes to its file.

#include <QByteArray>
#include <QString>

// Creates or overwrites the file with Data; raises EInOutError.
void WriteExportFile(const QString& FileName, const QByteArray& Data);
