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

    // Whether the marker's bytes after the first stand at at + 1 (the caller checked the room).
    static bool restMatches(const char *at, const QByteArray &marker)
    {
        const char *bytes = marker.constData();
        for (qsizetype i = 1; i < marker.size(); ++i) {
            if (at[i] != bytes[i])
                return false;
        }
        return true;
    }

    // Whether marker stands at the start of [at, end).
    static bool startsWith(const char *at, const char *end, const QByteArray &marker)
    {
        if (marker.isEmpty())
            return true;
        return end - at >= marker.size() && *at == marker.front() && restMatches(at, marker);
    }

    // The first place in [from, end) where a non-empty marker stands, or nullptr.
    static const char *find(const char *from, const char *end, const QByteArray &marker)
    {
        const char first = marker.front();
        const char *const last = end - (marker.size() - 1);
        for (const char *at = from; at < last; ++at) {
            at = static_cast<const char *>(std::memchr(at, first, size_t(last - at)));
            if (!at)
                return nullptr;
            if (restMatches(at, marker))
                return at;
        }
        return nullptr;
    }

    const char *startAt(const char *from, const char *end) const
    {
        if (!m_startMatches)
            return nullptr;
        // Packets usually follow each other directly: look before searching.
        if (startsWith(from, end, m_start))
            return from;
        return find(from, end, m_start);
    }

    const char *endAt(const char *from, const char *end) const
    {
        return m_endMatches ? find(from, end, m_end) : nullptr;
    }

    // Returns how many bytes of text were used up by packets or discarded.
    template<typename OnPacket>
    qsizetype frame(QByteArrayView text, OnPacket &onPacket, quint64 generation)
    {
        const char *const begin = text.data();
        const char *const end = begin + text.size();
        const char *pos = begin;
        for (;;) {
            if (!m_inPacket) {
                const char *const at = startAt(pos, end);
                if (!at)
                    break;
                pos = at;
                m_inPacket = true;
            }
            const char *const body = pos + m_start.size();
            const char *const at = endAt(body, end);
            if (!at)
                break;
            m_inPacket = false;
            onPacket(QLatin1StringView(body, at - body));
            if (generation != m_generation)
                break;
            pos = at + m_end.size();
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
