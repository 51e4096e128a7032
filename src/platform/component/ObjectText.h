#pragma once
// The text form of a component stream ("object Name: TClass ... end") and the conversions both
// ways. They work on the stream alone: no class needs to be registered.

#include "platform/component/Filer.h"

class EParserError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

// Raises EReadError for a malformed stream.
QString ObjectBinaryToText(const QByteArray& stream);
// Raises EParserError ("Line 3: '=' expected") for malformed text.
QByteArray ObjectTextToBinary(const QString& text);
// The text form of a report file (or a bare resource or stream), read capped; every error
// (EReadError) names the file.
QString ReportFileToText(const QString& fileName);
// The same with a resource header in front of the stream.
QString ObjectResourceToText(const QByteArray& resource);
QByteArray ObjectTextToResource(const QString& text);
// A float as the text form writes it: the shortest text that reads back the same value.
QString FloatToText(double value);
