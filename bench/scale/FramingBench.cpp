// Framing and cutting a long indicator stream against a bare memchr scan for the end marker
// over the same bytes, both measured in this run. The stream is timed in slices, the two
// alternating on each slice and each keeping its best time per slice, so that load from
// other processes on a shared machine falls on both alike. Optional arguments: stream MiB
// and rounds (small values let an instruction-counting run finish).
#include "core/scale/PacketFramer.h"
#include "core/scale/WeightCutter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

using Clock = std::chrono::steady_clock;

// Each slice keeps its fastest time over this many rounds, so more rounds filter out more outside
// load.
constexpr int kDefaultRounds = 7;
constexpr qsizetype kDefaultStreamMiB = 64;
// The framer is fed in pieces of this size, so packets often straddle two appends.
constexpr qsizetype kReadSize = 4096;
// Timing unit: each slice is timed separately for the scan and for the framer, and the per-slice
// bests are summed at the end.
constexpr qsizetype kSliceSize = 1024 * 1024;

// One indicator format: the start and end markers given to the framer, and the copy range passed
// to the cutter for each packet.
struct Style
{
    const char *name;
    QString start;
    QString end;
    int copyFrom;
    int copyLength;
};

// Appends whole packets until the size reaches at least `bytes`, so it can overshoot by part of
// one packet; the extra 64 reserved bytes cover that. For i = 1 the weight is 24037, padded to
// "0024037", giving "\x02+024037kg\x03" or "ST,GS,+0024037 kg\r\n".
QByteArray makeStream(const Style &style, qsizetype bytes)
{
    QByteArray stream;
    stream.reserve(bytes + 64);
    for (int i = 0; stream.size() < bytes; ++i) {
        const QByteArray weight = QByteArray::number(24000 + (i * 37) % 900).rightJustified(7, '0');
        // An empty start marker selects the CR LF style, where every fifth packet (i % 5 == 0)
        // starts "US" instead of "ST".
        if (style.start.isEmpty())
            stream += (i % 5 ? "ST,GS,+" : "US,GS,+") + weight + " kg\r\n";
        else
            stream += "\x02+" + weight.right(6) + "kg\x03";
    }
    return stream;
}

template<typename Run>
double seconds(Run &&run)
{
    const auto begin = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

} // namespace

int main(int argc, char **argv)
{
    const qsizetype streamMiB = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultStreamMiB;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultRounds;
    const Style styles[] = {
        {"stream STX..ETX", QStringLiteral("\x02"), QStringLiteral("\x03"), 1, 7},
        {"fixed ..CR LF", QString(), QStringLiteral("\r\n"), 7, 8},
    };
    std::printf("%-18s %12s %12s %10s %14s\n", "style", "memchr MB/s", "framer MB/s", "ratio", "packets shown");
    for (const Style &style : styles) {
        const QByteArray stream = makeStream(style, streamMiB * 1024 * 1024);
        // The last byte of the end marker (ETX or LF) occurs exactly once per generated packet, so
        // counting it gives the expected packet count.
        const char endByte = char(style.end.back().unicode());

        qsizetype scanned = 0;
        const auto scan = [&](QByteArrayView slice) {
            const char *at = slice.data();
            const char *end = at + slice.size();
            // Counts every end byte in the slice; `at` steps past each hit so the next search
            // starts after it.
            while ((at = static_cast<const char *>(std::memchr(at, endByte, size_t(end - at))))) {
                ++scanned;
                ++at;
            }
        };

        const core::WeightCutter cutter(u'.');
        core::PacketFramer framer;
        QString weight;
        qsizetype packets = 0;
        qsizetype good = 0;
        const auto frameAndCut = [&](QByteArrayView slice) {
            // The last piece of a slice may be shorter than kReadSize.
            for (qsizetype pos = 0; pos < slice.size(); pos += kReadSize) {
                framer.append(slice.sliced(pos, std::min(kReadSize, slice.size() - pos)),
                              [&](QLatin1StringView packet) {
                                  ++packets;
                                  // The cut lands in the display's text buffer.
                                  if (cutter.cut(packet, style.copyFrom, style.copyLength, weight))
                                      ++good;
                              });
            }
        };

        // Rounds up, so a stream a few bytes over 64 MiB gets a 65th, short slice.
        const qsizetype slices = (stream.size() + kSliceSize - 1) / kSliceSize;
        QList<double> bestScan(slices, std::numeric_limits<double>::max());
        QList<double> bestFrame(slices, std::numeric_limits<double>::max());
        for (int round = 0; round < rounds; ++round) {
            framer.setMarkers(style.start, style.end);
            // Counts cover one round only, so the check after the loop compares a single pass over
            // the stream.
            scanned = packets = good = 0;
            for (qsizetype i = 0; i < slices; ++i) {
                const QByteArrayView slice =
                    QByteArrayView(stream).sliced(i * kSliceSize, std::min(kSliceSize, stream.size() - i * kSliceSize));
                // Whichever goes second finds the slice in the cache: take turns.
                if (round % 2) {
                    bestFrame[i] = std::min(bestFrame[i], seconds([&] { frameAndCut(slice); }));
                    bestScan[i] = std::min(bestScan[i], seconds([&] { scan(slice); }));
                } else {
                    bestScan[i] = std::min(bestScan[i], seconds([&] { scan(slice); }));
                    bestFrame[i] = std::min(bestFrame[i], seconds([&] { frameAndCut(slice); }));
                }
            }
        }
        // Uses the last round's counts: every end byte must have produced a packet, and every
        // packet must have cut. Otherwise the run fails with exit code 1 and prints no timing.
        if (packets != scanned || good != packets) {
            std::fprintf(stderr, "%s: framed %lld packets (%lld shown), memchr found %lld\n", style.name,
                         qlonglong(packets), qlonglong(good), qlonglong(scanned));
            return 1;
        }
        // Sums the per-slice best times. Because each slice's minimum may come from a different
        // round, the total can be lower than any single round took.
        const double baseline = std::accumulate(bestScan.cbegin(), bestScan.cend(), 0.0);
        const double framed = std::accumulate(bestFrame.cbegin(), bestFrame.cend(), 0.0);
        const double megabytes = double(stream.size()) / (1024.0 * 1024.0);
        // Throughput is MiB divided by summed seconds. The ratio is framer time over scan time, so
        // 1.50x means framing and cutting took half as long again as memchr.
        std::printf("%-18s %12.0f %12.0f %9.2fx %14lld\n", style.name, megabytes / baseline, megabytes / framed,
                    framed / baseline, qlonglong(good));
    }
    std::printf(
        "ratio = framing and cutting time / memchr scan time over the same %lld MiB (best of %d per MiB); goal: "
        "at most 2x\n",
        qlonglong(streamMiB), rounds);
    return 0;
}
