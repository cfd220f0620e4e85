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

    // A marker's bytes, taken out of its array for one pass: a handler that changes the
    // markers ends the pass.
    struct Marker
    {
        const char *bytes;
        qsizetype size;
    };

    // Whether the marker's bytes after the first stand at at + 1 (the caller checked the
    // room). The last one first: for CR LF that is all.
    static bool restMatches(const char *at, Marker marker)
    {
        if (at[marker.size - 1] != marker.bytes[marker.size - 1])
            return false;
        for (qsizetype i = 1; i < marker.size - 1; ++i) {
            if (at[i] != marker.bytes[i])
                return false;
        }
        return true;
    }

    // The first place in [from, end) where the marker stands, or nullptr; an empty marker
    // is found nowhere.
    static const char *find(const char *from, const char *end, Marker marker)
    {
        if (marker.size == 1)
            return static_cast<const char *>(std::memchr(from, marker.bytes[0], size_t(end - from)));
        if (marker.size == 0)
            return nullptr;
        const char *const last = end - (marker.size - 1);
        for (const char *at = from; at < last; ++at) {
            at = static_cast<const char *>(std::memchr(at, marker.bytes[0], size_t(last - at)));
            if (!at || restMatches(at, marker))
                return at;
        }
        return nullptr;
    }

    // Where the next packet begins: at once with an empty start marker.
    static const char *startAt(const char *from, const char *end, Marker start)
    {
        if (start.size == 0)
            return from;
        // Packets usually follow each other directly: look before searching.
        if (end - from >= start.size && *from == start.bytes[0] && restMatches(from, start))
            return from;
        return find(from, end, start);
    }

    // Returns how many bytes of text were used up by packets or discarded. Held bytes
    // always begin with the start marker of their packet when they hold one, so every pass
    // can search for the start afresh.
    template<typename OnPacket>
    qsizetype frame(QByteArrayView text, OnPacket &onPacket, quint64 generation)
    {
        if (!m_startMatches)
            return 0;
        const char *const begin = text.data();
        const char *const end = begin + text.size();
        const Marker start{m_start.constData(), m_start.size()};
        const Marker stop{m_end.constData(), m_end.size()};
        const char *pos = begin;
        while (const char *const at = startAt(pos, end, start)) {
            pos = at;
            const char *const body = at + start.size;
            const char *const stopAt = find(body, end, stop);
            if (!stopAt)
                break;
            onPacket(QLatin1StringView(body, stopAt - body));
            pos = stopAt + stop.size;
            // A handler that reset the framer has set its state already.
            if (generation != m_generation)
                break;
        }
        return pos - begin;
    }

    void keep(QByteArrayView rest);

    QByteArray m_start;
    // Empty when no packet can ever complete.
    QByteArray m_end;
    bool m_startMatches = true;
    QByteArray m_buffer;
    quint64 m_generation = 0;
};

} // namespace core
