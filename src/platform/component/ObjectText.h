#pragma once
// The text form of a component stream ("object Name: TClass ... end") and the conversions both
// ways. They work on the stream alone: no class needs to be registered.

#include "platform/component/Filer.h"
#include "platform/core/BxrGlobal.h"

namespace Bxr {

class BXR_EXPORT EParserError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

// Raises EReadError for a malformed stream.
BXR_EXPORT QString ObjectBinaryToText(const QByteArray& stream);
// Where the parts of a stream came from in its text: for each component and property written,
// its stream offset and the line and column (from 1) of the text that gave it; on a parse error,
// the place of the error.
struct BXR_EXPORT TTextSourceMap {
    struct Entry {
        int offset;
        int line;
        int column;
    };
    QList<Entry> entries;   // by offset
    int errorLine = 0;
    int errorColumn = 0;
    // The text place of the stream offset (the last entry at or before it).
    Entry At(int offset) const;
};

// Raises EParserError ("Line 3: '=' expected") for malformed text; fills map when given.
BXR_EXPORT QByteArray ObjectTextToBinary(const QString& text, TTextSourceMap* map = nullptr);
// The same with a resource header in front of the stream.
BXR_EXPORT QString ObjectResourceToText(const QByteArray& resource);
BXR_EXPORT QByteArray ObjectTextToResource(const QString& text);
// A float as the text form writes it: the shortest text that reads back the same value.
BXR_EXPORT QString FloatToText(double value);

}   // namespace Bxr
