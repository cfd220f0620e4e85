#pragma once

#include <QByteArray>
#include <QString>

namespace sim {

// The output styles of common weighing indicators.
class IndicatorFormat
{
public:
    enum class Style {
        // STX, sign, six digits, "kg", ETX, streamed continuously: "\x02+024360kg\x03".
        Stream,
        // Status, gross, signed seven digits, unit, CR LF: "ST,GS,+0024360 kg\r\n".
        Fixed,
        // The fixed line, sent only as the answer to a query.
        Query,
    };

    static bool parse(const QString &name, Style &style);

    explicit IndicatorFormat(Style style) : m_style(style) {}

    Style style() const { return m_style; }
    QByteArray message(double kg, bool stable) const;

private:
    Style m_style;
};

} // namespace sim
