#pragma once
// The error every printer operation raises.

#include <QString>
#include <stdexcept>

class EPrinter : public std::runtime_error {
public:
    explicit EPrinter(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
