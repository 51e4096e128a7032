#pragma once
// The PDF finishing options of `bxr render`: archival form, attachments, encryption, signature.
// Secrets never come from the command line itself: a password is read from a file or from an
// environment variable that an option names.

#include <QStringList>
#include <QVariantMap>

namespace Bxr {

// The options that take a value (each given at most once).
QStringList PdfSingleValueOptions();
// Reads args[i] (and its value) when it is a PDF option, into Settings as the PDF filter's
// properties; false when it is not one. Raises EUsageError for a bad value or an unreadable
// password file.
bool ReadPdfOption(const QStringList& args, int& i, QVariantMap& Settings);
// Refuses PDF options for another format and combinations that cannot be written.
void CheckPdfOptions(const QString& Format, const QVariantMap& Settings);
extern const char* const kPdfOptionsUsage;

}   // namespace Bxr
