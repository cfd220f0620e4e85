#include "core/scale/PacketFramer.h"

namespace core {

namespace {

// A marker is usable only when every character fits in one byte.
bool toBytes(const QString &marker, QByteArray &bytes)
{
    bytes.clear();
    for (const QChar c : marker) {
        if (c.unicode() > 255)
            return false;
        bytes.append(char(c.unicode()));
    }
    return true;
}

} // namespace

void PacketFramer::setMarkers(const QString &start, const QString &end)
{
    m_startMatches = toBytes(start, m_start);
    if (!toBytes(end, m_end))
        m_end.clear();
    clear();
}

void PacketFramer::clear()
{
    m_buffer.clear();
    ++m_generation;
}

void PacketFramer::keep(QByteArrayView rest)
{
    if (rest.size() >= kBufferLimit)
        m_buffer.clear();
    else
        m_buffer = rest.toByteArray();
}

} // namespace core
