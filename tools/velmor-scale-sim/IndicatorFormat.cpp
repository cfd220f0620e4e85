/*
 * Formats a weight as one indicator message. Stream style gives a framed six-digit value, and the
 * fixed and query styles give a status, GS, and a seven-digit value.
 */
#include "IndicatorFormat.h"

#include <cmath>

namespace sim {

namespace {
constexpr qint64 kStreamMax = 999999;
constexpr qint64 kFixedMax = 9999999;
} // namespace

bool IndicatorFormat::parse(const QString &name, Style &style)
{
    if (name == QLatin1String("stream"))
        style = Style::Stream;
    else if (name == QLatin1String("fixed"))
        style = Style::Fixed;
    else if (name == QLatin1String("query"))
        style = Style::Query;
    else
        return false;
    return true;
}

QByteArray IndicatorFormat::message(double kg, bool stable) const
{
    // Rounded to whole kilograms, and zero gets a +. For example, -1234.4 stable in fixed style
    // gives "ST,GS,-0001234 kg". A value above 9999999 is clamped and marked OL.
    const qint64 value = std::llround(kg);
    const char sign = value < 0 ? '-' : '+';
    const qint64 magnitude = std::llabs(value);
    if (m_style == Style::Stream) {
        const qint64 shown = std::min(magnitude, kStreamMax);
        return "\x02" + QByteArray(1, sign) + QByteArray::number(shown).rightJustified(6, '0') + "kg\x03";
    }
    const bool overload = magnitude > kFixedMax;
    const QByteArray status = overload ? "OL" : (stable ? "ST" : "US");
    const qint64 shown = std::min(magnitude, kFixedMax);
    return status + ",GS," + QByteArray(1, sign) + QByteArray::number(shown).rightJustified(7, '0') + " kg\r\n";
}

} // namespace sim
