#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// The standard "not a valid integer" failure of a number element; callers show its text.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &text);

    QString text() const;
};

} // namespace core
