// Feeds arbitrary indicator bytes through the framing and the weight cutting with
// arbitrary settings, and checks what must hold for every input.
#include "core/scale/CharCodesToText.h"
#include "core/scale/ConversionError.h"
#include "core/scale/PacketFramer.h"
#include "core/scale/WeightCutter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// A begin and end marker pair, written in the notation that CharCodesToText converts into the
// framer's marker text.
struct Markers
{
    const char *begin;
    const char *end;
};

// Seven fixed pairs, including an empty begin marker and a pair with both markers empty; any pair
// that fails to convert ends the run at the catch below.
constexpr Markers kMarkers[] = {{"#2", "#3"}, {"", "#13+#10"}, {"ST", "#13+#10"}, {"$02", "#3"},
                                {"", ""},     {"<<", ">>"},    {"#233", "#65601"}};
// Header layout: byte 0 picks the markers, byte 1 is from, byte 2 is length, byte 3 picks the
// separator, byte 4 sets the chunk size; the rest is the indicator stream.
constexpr size_t kHeader = 5;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < kHeader)
        return 0;
    // Read as signed bytes, so from and length range over -128..127 and negative values reach the
    // cutter; a byte of 0xFF gives -1.
    const int from = int(int8_t(data[1]));
    const int length = int(int8_t(data[2]));
    // Point and comma, and separators outside them, in Latin-1 and beyond.
    const QChar separators[] = {u'.', u',', QChar(0x00B7), QChar(0x066B)};
    const core::WeightCutter cutter(separators[data[3] % std::size(separators)]);
    // From 1 to 97 bytes per append, so packets get split across appends; a byte of 200 gives 1 +
    // 200 % 97 = 7.
    const size_t chunk = 1 + data[4] % 97;
    QByteArray stream(reinterpret_cast<const char *>(data + kHeader), qsizetype(size - kHeader));

    QString begin;
    QString end;
    try {
        // One more choice than there are pairs: 0..6 take a fixed pair, and 7 reads the markers
        // from the stream's first line.
        const size_t choice = data[0] % (std::size(kMarkers) + 1);
        if (choice < std::size(kMarkers)) {
            begin = core::CharCodesToText(QString::fromLatin1(kMarkers[choice].begin));
            end = core::CharCodesToText(QString::fromLatin1(kMarkers[choice].end));
        } else {
            // The markers themselves come from the input, in the station's notation.
            const qsizetype line = stream.indexOf('\n');
            // With no marker line there is nothing to frame by, so the input is skipped.
            if (line < 0)
                return 0;
            // The text before the first newline is split on '|'; value() gives an empty array for
            // a missing part, so "ST" alone yields an empty end marker.
            const QList<QByteArray> specs = stream.left(line).split('|');
            begin = core::CharCodesToText(QString::fromLatin1(specs.value(0)));
            end = core::CharCodesToText(QString::fromLatin1(specs.value(1)));
            // The marker line and its newline are dropped, so only what follows is framed.
            stream.remove(0, line + 1);
        }
    } catch (const core::ConversionError &) {
        return 0;
    }

    core::PacketFramer framer;
    framer.setMarkers(begin, end);
    QString fromBytes;
    QString fromText;
    for (qsizetype pos = 0; pos < stream.size(); pos += qsizetype(chunk)) {
        framer.append(QByteArrayView(stream).sliced(pos, std::min(qsizetype(chunk), stream.size() - pos)),
                      [&](QLatin1StringView packet) {
                          const QString text(packet);
                          // Both overloads of cut get the same packet, once as Latin-1 bytes and
                          // once as a QString; they must agree on whether anything is shown and on
                          // its text.
                          const bool bytesShown = cutter.cut(packet, from, length, fromBytes);
                          const bool textShown = cutter.cut(QStringView(text), from, length, fromText);
                          check(bytesShown == textShown);
                          if (textShown) {
                              check(fromBytes == fromText);
                              // The shown text never exceeds length, so with a negative length
                              // nothing may be shown at all.
                              check(fromText.size() <= length);
                              check(cutter.isNumber(fromText));
                              // The only point or comma allowed in the result is the chosen
                              // decimal separator.
                              for (const QChar replaced : {QChar(u'.'), QChar(u',')})
                                  check(replaced == cutter.decimalSeparator() || !fromText.contains(replaced));
                          }
                          // ignoredText must also match across both overloads, for every packet
                          // whether it was shown or not.
                          check(core::WeightCutter::ignoredText(packet, from, length) ==
                                core::WeightCutter::ignoredText(QStringView(text), from, length));
                      });
        // After every append, whatever the framer still holds stays below its buffer limit.
        check(framer.bufferedSize() < core::PacketFramer::kBufferLimit);
    }
    return 0;
}
