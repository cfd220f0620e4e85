/*
 * Turns a packet into one printable line: printable characters pass through unchanged, and each
 * control character becomes a bracketed name or hex code.
 */
#include "ControlText.h"

namespace probe {

namespace {

const char *controlName(char16_t c)
{
    switch (c) {
    case 0x00: return "NUL";
    case 0x02: return "STX";
    case 0x03: return "ETX";
    case 0x04: return "EOT";
    case 0x05: return "ENQ";
    case 0x06: return "ACK";
    case 0x09: return "TAB";
    case 0x0A: return "LF";
    case 0x0D: return "CR";
    case 0x15: return "NAK";
    default: return nullptr;
    }
}

} // namespace

QString controlText(const QString &packet)
{
    QString out;
    out.reserve(packet.size());
    for (const QChar c : packet) {
        const char16_t u = c.unicode();
        // A control character is anything below 0x20, DEL, or the C1 range 0x80 to 0x9F. So 0x1B
        // becomes <0x1B> and 0x85 becomes <0x85>.
        if (u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0)) {
            out.append(c);
        } else if (const char *name = controlName(u)) {
            out.append(u'<').append(QLatin1String(name)).append(u'>');
        } else {
            out.append(QStringLiteral("<0x%1>").arg(QString::number(u, 16).toUpper().rightJustified(2, u'0')));
        }
    }
    return out;
}

} // namespace probe
