/*
 * Checks PacketFramer, which collects serial bytes across reads and hands each packet found
 * between a start and an end marker to a callback as a Latin-1 view. The framer keeps unfinished
 * data between append calls, and bufferedSize reports how much is held. A bound, kBufferLimit,
 * keeps the buffer from growing without an end marker. Each test sets the markers before
 * appending. The tests pin what is kept or discarded, that the split into reads never changes the
 * result, and that clear may be called from inside the callback.
 */
#include "core/scale/PacketFramer.h"

#include <QRandomGenerator>
#include <QStringList>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// One framing scenario: the markers, the reads fed in order, the packets expected and the size
// left buffered afterwards.
struct FramingCase
{
    const char *name;
    QString start;
    QString end;
    QList<QByteArray> reads;
    QStringList packets;
    qsizetype buffered;
};

// Feeds the reads to one framer in order and collects every packet passed to the callback, in
// delivery order.
QStringList frameAll(core::PacketFramer &framer, const QList<QByteArray> &reads)
{
    QStringList packets;
    for (const QByteArray &read : reads)
        framer.append(read, [&](QLatin1StringView packet) { packets.append(QString(packet)); });
    return packets;
}

TEST(PacketFramer, FramesAsTheIndicatorStreamArrives)
{
    // 1500 bytes with no end marker, more than the bound, so they must be dropped before "12\r\n"
    // can complete a packet.
    const QByteArray noise(1500, 'x');
    // Data before a found start marker are discarded, but while no start is found everything
    // stays. For example, "\x02a\x03\x02b\x03zz\x02c" yields a and b, drops zz and keeps \x02 and
    // c. With start "ab" and end "ba", "ababa" yields "a" because the end search begins after the
    // start marker. Per the cases the bound is 1024 characters: 1023 stay, 1024 are dropped, and a
    // pass of searching runs before the drop.
    const FramingCase cases[] = {
        {"markers 2 and 3", "\x02", "\x03", {"\x02+0012.50kg\x03"}, {"+0012.50kg"}, 0},
        {"text before the start marker is discarded",
         "\x02",
         "\r\n",
         {QByteArray::fromHex("7878023132 2e350d0a")},
         {"12.5"},
         0},
        {"no start marker: packets follow each other", "", "\r\n", {"1\r\n2\r\n3"}, {"1", "2"}, 1},
        {"markers split over reads", "ST", "\r\n", {"xxS", "T12", ".5\r", "\n"}, {"12.5"}, 0},
        {"several packets in one read",
         "\x02",
         "\x03",
         {"\x02"
          "a\x03\x02"
          "b\x03zz\x02"
          "c"},
         {"a", "b"},
         2},
        {"no start marker found: the data stay", "\x02", "\x03", {"abc", "def"}, {}, 6},
        {"start marker kept while the end is awaited",
         "\x02",
         "\x03",
         {"zz\x02"
          "12",
          "34"},
         {},
         5},
        {"empty end marker never completes", "", "", {"12.5\r\n12.5\r\n"}, {}, 12},
        {"empty packet between markers", "<", ">", {"<>"}, {""}, 0},
        {"end marker searched only after the start marker", "ab", "ba", {"aba", "ba"}, {"a"}, 0},
        {"markers compare case-sensitively", "S", "E", {"s1e", "S2E"}, {"2"}, 0},
        {"bytes above 127 are characters of the same code",
         "\x02",
         "\x03",
         {"\x02\xe9\xff\x03"},
         {u8"\u00e9\u00ff"},
         0},
        {"a marker that no byte can carry never matches",
         QString(QChar(0x20AC)),
         "\x03",
         {"\x02"
          "1\x03"},
         {},
         3},
        {"1024 characters without an end are dropped", "", "\r\n", {noise, "12\r\n"}, {"12"}, 0},
        {"the drop happens after a pass of searching",
         "\x02",
         "\x03",
         {QByteArray(1023, 'x'),
          "\x02"
          "5\x03"},
         {"5"},
         0},
        {"a buffer just below the bound is kept", "", "\x03", {QByteArray(1023, 'x')}, {}, 1023},
        {"a buffer at the bound is dropped", "", "\x03", {QByteArray(1000, 'x'), QByteArray(24, 'x')}, {}, 0},
        {"a held packet ends far into the next read",
         "\x02",
         "\x03",
         {"\x02"
          "ab",
          QByteArray(300, 'c') +
              "\x03\x02"
              "d\x03"},
         {"ab" + QString(300, u'c'), "d"},
         0},
        {"a held start marker completes in the next read", "<<", ">>", {"zz<", "<12>", ">"}, {"12"}, 0},
        {"held garbage then a start far into the next read",
         "\x02",
         "\x03",
         {"zz",
          QByteArray(200, 'y') +
              "\x02"
              "7\x03"},
         {"7"},
         0},
    };
    // A fresh framer per case, so no buffered data carry from one case into the next.
    for (const FramingCase &c : cases) {
        core::PacketFramer framer;
        framer.setMarkers(c.start, c.end);
        EXPECT_EQ(frameAll(framer, c.reads), c.packets) << c.name;
        EXPECT_EQ(framer.bufferedSize(), c.buffered) << c.name;
    }
}

TEST(PacketFramer, HowTheBytesAreSplitIntoReadsDoesNotMatter)
{
    // A fixed seed makes the random streams the same on every run.
    QRandomGenerator random(7);
    const char *pieces[] = {"\x02+0012.50kg\x03", "\x02", "\x03", "garbage", "\r\n", "\x02\x02", "kg"};
    for (int round = 0; round < 50; ++round) {
        QByteArray stream;
        // Random pieces mix whole packets, stray and doubled markers and garbage into a stream of
        // at least 5000 bytes.
        while (stream.size() < 5000)
            stream += pieces[random.bounded(int(std::size(pieces)))];
        core::PacketFramer whole;
        whole.setMarkers("\x02", "\x03");
        const QStringList expected = frameAll(whole, {stream});
        QList<QByteArray> reads;
        for (qsizetype pos = 0; pos < stream.size();) {
            // Reads of 1 to 200 bytes cut markers and packets at arbitrary points; mid stops at
            // the end, so the last read may be shorter.
            const qsizetype size = 1 + random.bounded(200);
            reads.append(stream.mid(pos, size));
            pos += size;
        }
        core::PacketFramer split;
        split.setMarkers("\x02", "\x03");
        // The split framer must match the single read both in the packets delivered and in the
        // bytes left over; the message names the failing round.
        ASSERT_EQ(frameAll(split, reads), expected) << "round " << round;
        EXPECT_EQ(split.bufferedSize(), whole.bufferedSize());
    }
}

TEST(PacketFramer, EndlessDataWithoutEndStaysBounded)
{
    core::PacketFramer framer;
    framer.setMarkers(QString(), QString());
    const QByteArray chunk(100, '7');
    // 100-byte chunks 10000 times over. After every append the buffer must stay below
    // kBufferLimit, and with both markers empty no packet may ever be delivered.
    for (int i = 0; i < 10000; ++i) {
        framer.append(chunk, [](QLatin1StringView) { ADD_FAILURE() << "no packet without an end marker"; });
        ASSERT_LT(framer.bufferedSize(), core::PacketFramer::kBufferLimit);
    }
}

TEST(PacketFramer, HandlerMayClearTheFramer)
{
    core::PacketFramer framer;
    framer.setMarkers("\x02", "\x03");
    QStringList packets;
    // Clearing from the callback after the first packet discards the rest of this read, so "b" is
    // never delivered and nothing stays buffered. The next append then frames normally.
    framer.append("\x02"
                  "a\x03\x02"
                  "b\x03\x02"
                  "c",
                  [&](QLatin1StringView packet) {
                      packets.append(QString(packet));
                      framer.clear();
                  });
    EXPECT_EQ(packets, QStringList{"a"});
    EXPECT_EQ(framer.bufferedSize(), 0);
    framer.append("\x02"
                  "d\x03",
                  [&](QLatin1StringView packet) { packets.append(QString(packet)); });
    EXPECT_EQ(packets, (QStringList{"a", "d"}));
}

} // namespace
