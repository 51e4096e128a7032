#pragma once
// Decoding of the single-byte strings of the component stream.

#include <QByteArray>
#include <QString>

// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString DecodeSingleByteText(const QByteArray& bytes);
