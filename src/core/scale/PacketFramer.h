#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <cstring>

namespace core {

// Cuts a byte stream into packets between a start and an end marker. Each byte is one
// character of the same code, so markers with a character above 255 never match.
class PacketFramer
{
public:
    static constexpr qsizetype kBufferLimit = 1024;

    void setMarkers(const QString &start, const QString &end);
    void clear();
    qsizetype bufferedSize() const { return m_buffer.size(); }

    // Calls onPacket(QLatin1StringView) for each completed packet, markers removed. The
    // view lives only during the call; onPacket may call clear() or setMarkers().
    template<typename OnPacket>
    void append(QByteArrayView data, OnPacket &&onPacket)
    {
        const quint64 generation = m_generation;
        if (m_buffer.isEmpty()) {
            // The usual case: frame straight over the caller's bytes, keep only the tail.
            const qsizetype used = frame(data, onPacket, generation);
            if (generation == m_generation)
                keep(data.sliced(used));
            return;
        }
        QByteArray work = std::move(m_buffer);
        m_buffer = QByteArray();
        work.append(data);
        const qsizetype used = frame(work, onPacket, generation);
        if (generation == m_generation)
            keep(QByteArrayView(work).sliced(used));
    }

private:
    static qsizetype find(QByteArrayView text, QByteArrayView marker, qsizetype from)
    {
        const char *begin = text.data();
        const char *end = begin + text.size();
        const char *at = begin + from;
        const qsizetype rest = marker.size() - 1;
        while (end - at > rest) {
            at = static_cast<const char *>(std::memchr(at, marker[0], size_t(end - at - rest)));
            if (!at)
                return -1;
            if (rest == 0 || std::memcmp(at + 1, marker.data() + 1, size_t(rest)) == 0)
                return at - begin;
            ++at;
        }
        return -1;
    }

    // Returns how many bytes of text were used up by packets or discarded.
    template<typename OnPacket>
    qsizetype frame(QByteArrayView text, OnPacket &onPacket, quint64 generation)
    {
        qsizetype pos = 0;
        for (;;) {
            if (!m_inPacket) {
                if (!m_startMatches)
                    return pos;
                if (!m_start.isEmpty()) {
                    const qsizetype at = find(text, m_start, pos);
                    if (at < 0)
                        return pos;
                    pos = at;
                }
                m_inPacket = true;
            }
            if (!m_endMatches)
                return pos;
            const qsizetype body = pos + m_start.size();
            const qsizetype at = find(text, m_end, body);
            if (at < 0)
                return pos;
            m_inPacket = false;
            onPacket(QLatin1StringView(text.data() + body, at - body));
            if (generation != m_generation)
                return pos;
            pos = at + m_end.size();
        }
    }

    void keep(QByteArrayView rest);

    QByteArray m_start;
    QByteArray m_end;
    bool m_startMatches = true;
    bool m_endMatches = false;
    bool m_inPacket = false;
    QByteArray m_buffer;
    quint64 m_generation = 0;
};

} // namespace core
