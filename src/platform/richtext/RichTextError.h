#pragma once
// Rich text content that cannot be read at all: a missing file, or data that is neither RTF,
// HTML nor text.

#include <QString>
#include <stdexcept>

class ERichTextError : public std::runtime_error {
public:
    explicit ERichTextError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
