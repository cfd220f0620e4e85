/*
 * Carries a conversion message as std::runtime_error text, converting it through std::string in
 * both directions.
 */
#include "core/scale/ConversionError.h"

namespace core {

ConversionError::ConversionError(const QString &text) : std::runtime_error(text.toStdString())
{}

QString ConversionError::text() const
{
    return QString::fromStdString(what());
}

} // namespace core
