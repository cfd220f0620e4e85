/*
 * Parses a delivered weight under the given locale; any other source, or text that fails to parse,
 * gives an empty result.
 */
#include "core/weighing/WeightReading.h"

namespace core::weighing {

std::optional<double> WeightReading::value(const QLocale &locale) const
{
    if (!isDelivered())
        return std::nullopt;
    bool ok = false;
    const double weight = locale.toDouble(m_text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return weight;
}

} // namespace core::weighing
