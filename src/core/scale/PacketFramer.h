#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <algorithm>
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
        if (!m_buffer.isEmpty()) {
            // Join the held bytes with only the head of the new ones: once the held packet
            // is done the rest is framed in place, without copying the whole read.
            const qsizetype head = std::min(data.size(), kJoinHead);
            QByteArray work = std::move(m_buffer);
            m_buffer = QByteArray();
            const qsizetype held = work.size();
            work.append(data.first(head));
            qsizetype used = frame(work, onPacket, generation);
            if (generation != m_generation)
                return;
            if (head == data.size()) {
                keep(QByteArrayView(work).sliced(used));
                return;
            }
            if (used < held) {
                work.remove(0, used);
                work.append(data.sliced(head));
                used = frame(work, onPacket, generation);
                if (generation == m_generation)
                    keep(QByteArrayView(work).sliced(used));
                return;
            }
            data = data.sliced(used - held);
        }
        const qsizetype used = frame(data, onPacket, generation);
        if (generation == m_generation)
            keep(data.sliced(used));
    }

private:
    static constexpr qsizetype kJoinHead = 64;

    static bool matches(const char *at, const char *marker, qsizetype size)
    {
        for (qsizetype i = 0; i < size; ++i) {
            if (at[i] != marker[i])
                return false;
        }
        return true;
    }

    static const char *find(const char *from, const char *end, const char *marker, qsizetype size)
    {
        const char first = marker[0];
        const char *last = end - (size - 1);
        const char *at = from;
        while (at < last) {
            at = static_cast<const char *>(std::memchr(at, first, size_t(last - at)));
            if (!at)
                return nullptr;
            if (matches(at + 1, marker + 1, size - 1))
                return at;
            ++at;
        }
        return nullptr;
    }

    // Returns how many bytes of text were used up by packets or discarded.
    template<typename OnPacket>
    qsizetype frame(QByteArrayView text, OnPacket &onPacket, quint64 generation)
    {
        const char *const begin = text.data();
        const char *const end = begin + text.size();
        const char *const start = m_start.constData();
        const qsizetype startSize = m_start.size();
        const char *const endMarker = m_end.constData();
        const qsizetype endSize = m_end.size();
        const char *pos = begin;
        for (;;) {
            if (!m_inPacket) {
                if (!m_startMatches)
                    break;
                // Packets usually follow each other directly: look before searching.
                if (end - pos < startSize || !matches(pos, start, startSize)) {
                    const char *at = find(pos, end, start, startSize);
                    if (!at)
                        break;
                    pos = at;
                }
                m_inPacket = true;
            }
            if (!m_endMatches)
                break;
            const char *body = pos + startSize;
            const char *at = find(body, end, endMarker, endSize);
            if (!at)
                break;
            m_inPacket = false;
            onPacket(QLatin1StringView(body, at - body));
            if (generation != m_generation)
                break;
            pos = at + endSize;
        }
        return pos - begin;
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
