#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// Every failure of the engine: a template that does not parse, an expression that throws,
// an unknown field, an export that cannot be written. The text names the object or field.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace report
