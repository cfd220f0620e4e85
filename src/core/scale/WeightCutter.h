#pragma once

#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace core {

namespace detail::number {

// The number test of a cut: blanks around, optional sign, digits with at most one
// separator, optional exponent.
enum CharClass : quint8 { kBlank, kSign, kDigit, kSeparator, kExponent, kOther, kClassCount };
enum State : quint8 {
    kStart,
    kSigned,
    kWhole,
    kFraction,
    kPointFirst,
    kExponentMark,
    kExponentSign,
    kExponentDigits,
    kTrailing,
    kError,
    kStateCount
};
// The number grammar, one step per character.
inline constexpr quint8 kNext[kStateCount][kClassCount] = {
    //            blank      sign           digit            separator    exponent       other
    /* start */ {kStart, kSigned, kWhole, kPointFirst, kError, kError},
    /* signed */ {kError, kError, kWhole, kPointFirst, kError, kError},
    /* 12 */ {kTrailing, kError, kWhole, kFraction, kExponentMark, kError},
    /* 12. 1.5 */ {kTrailing, kError, kFraction, kError, kExponentMark, kError},
    /* . */ {kError, kError, kFraction, kError, kError, kError},
    /* e */ {kError, kExponentSign, kExponentDigits, kError, kError, kError},
    /* e- */ {kError, kError, kExponentDigits, kError, kError, kError},
    /* e5 */ {kTrailing, kError, kExponentDigits, kError, kError, kError},
    /* 5 + " " */ {kTrailing, kError, kError, kError, kError, kError},
    /* error */ {kError, kError, kError, kError, kError, kError},
};
inline constexpr bool kAccepting[kStateCount] = {false, false, true, true, false, false, false, true, true, false};

// The same grammar packed for speed: a state is the bit offset of its 6-bit field, and a
// class's word holds in each field the offset of the next state. A step is then a shift,
// whose count the machine takes from the low bits alone, so the chain from one character
// to the next stays short.
inline constexpr int kFieldBits = 6;
static_assert(kStateCount * kFieldBits <= 64);
constexpr quint64 packedStep(int kind)
{
    quint64 word = 0;
    for (int state = 0; state < kStateCount; ++state)
        word |= quint64(kNext[state][kind] * kFieldBits) << (state * kFieldBits);
    return word;
}
constexpr quint64 packedAccepting()
{
    quint64 mask = 0;
    for (int state = 0; state < kStateCount; ++state) {
        if (kAccepting[state])
            mask |= quint64(1) << (state * kFieldBits);
    }
    return mask;
}
constexpr std::array<quint64, kClassCount> packedSteps()
{
    std::array<quint64, kClassCount> steps{};
    for (int kind = 0; kind < kClassCount; ++kind)
        steps[kind] = packedStep(kind);
    return steps;
}
inline constexpr std::array<quint64, kClassCount> kSteps = packedSteps();
inline constexpr quint64 kAcceptingOffsets = packedAccepting();

// Two steps at once, for a pair of classes.
constexpr std::array<quint64, kClassCount * kClassCount> packedPairSteps()
{
    std::array<quint64, kClassCount * kClassCount> steps{};
    for (int first = 0; first < kClassCount; ++first) {
        for (int second = 0; second < kClassCount; ++second) {
            for (int state = 0; state < kStateCount; ++state) {
                const int next = kNext[kNext[state][first]][second];
                steps[first * kClassCount + second] |= quint64(next * kFieldBits) << (state * kFieldBits);
            }
        }
    }
    return steps;
}
inline constexpr std::array<quint64, kClassCount *kClassCount> kPairSteps = packedPairSteps();

// The class of a byte in a cut, where "." and "," stand for the separator. It holds for
// the separators "." and "," and for those beyond Latin-1; any other separator is itself
// a byte, and its cutter steps byte by byte.
constexpr CharClass cutClass(int c)
{
    if (c == ' ')
        return kBlank;
    if (c == '+' || c == '-')
        return kSign;
    if (c >= '0' && c <= '9')
        return kDigit;
    if (c == '.' || c == ',')
        return kSeparator;
    if (c == 'e' || c == 'E')
        return kExponent;
    return kOther;
}

// For every two bytes as the machine loads them, the index of their pair step: a weight
// field of eight bytes is four look-ups. Plain arrays keep the compile-time fill within
// every compiler's step limit.
struct BytePairs
{
    quint8 index[65536];
};
constexpr BytePairs packedBytePairs()
{
    quint8 classes[256] = {};
    for (int c = 0; c < 256; ++c)
        classes[c] = cutClass(c);
    constexpr bool littleEndian = std::endian::native == std::endian::little;
    BytePairs pairs{};
    for (int high = 0; high < 256; ++high) {
        const int highClass = classes[high];
        quint8 *const row = pairs.index + (high << 8);
        for (int low = 0; low < 256; ++low)
            row[low] = littleEndian ? classes[low] * kClassCount + highClass : highClass * kClassCount + classes[low];
    }
    return pairs;
}
inline constexpr BytePairs kBytePairs = packedBytePairs();

inline quint64 pairStep(const uchar *pair)
{
    quint16 bytes;
    std::memcpy(&bytes, pair, sizeof bytes);
    return kPairSteps[kBytePairs.index[bytes]];
}

// The bits above the low field are left over from other states and ignored.
inline quint64 step(quint64 word, quint64 state)
{
    return word >> (state % 64);
}

inline bool accepting(quint64 state)
{
    return (kAcceptingOffsets >> (state % 64)) & 1;
}

// Steps through exactly n bytes, unrolled, by pairs after an odd first byte.
template<int n>
inline quint64 stepBytes(const uchar *text, const quint64 *byteSteps, quint64 state)
{
    if constexpr (n % 2)
        state = step(byteSteps[text[0]], state);
    [&]<int... pair>(std::integer_sequence<int, pair...>)
    {
        ((state = step(pairStep(text + n % 2 + 2 * pair), state)), ...);
    }
    (std::make_integer_sequence<int, n / 2>());
    return state;
}

} // namespace detail::number

namespace detail {

using Bytes16 = quint8 __attribute__((vector_size(16)));
using Units8 = quint16 __attribute__((vector_size(16)));
using Words2 = quint64 __attribute__((vector_size(16)));

// Eight characters widened to UTF-16 with "." and "," replaced, in a few vector steps (the
// compiler maps the vector types to the machine's own, or to plain code where it has none).
inline Units8 replaced(Units8 units, Units8 separators)
{
    const Units8 point = Units8((units == quint16('.')) | (units == quint16(',')));
    return (units & ~point) | (separators & point);
}

inline Units8 widened(quint64 bytes)
{
    const Bytes16 vector = Bytes16(Words2{bytes, 0});
    // Interleaving with zeros is the little-endian widening of each byte.
    return Units8(__builtin_shufflevector(vector, Bytes16{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}

} // namespace detail

// Cuts the weight field out of an indicator message the way the station display takes it:
// "." and "," become the locale's decimal separator, positions count from 1, and only a
// cut that reads as a number is shown.
class WeightCutter
{
public:
    explicit WeightCutter(QChar decimalSeparator);

    // The user's locale separator.
    static QChar localeDecimalSeparator();

    QChar decimalSeparator() const { return m_separator; }

    // Writes the cut into weight when the display takes it, and tells whether it does. A
    // weight that shares its text and already reads the same is left untouched, so a
    // steady scale costs no copy.
    bool cut(QStringView packet, int copyFrom, int copyLength, QString &weight) const
    {
        return cutChars(packet.utf16(), packet.size(), copyFrom, copyLength, weight);
    }
    bool cut(QLatin1StringView packet, int copyFrom, int copyLength, QString &weight) const
    {
        return cutChars(reinterpret_cast<const uchar *>(packet.data()), packet.size(), copyFrom, copyLength, weight);
    }

    // What follows the weight field, shown to master users; empty when the message is shorter.
    static QStringView ignoredText(QStringView packet, int copyFrom, int copyLength);
    static QLatin1StringView ignoredText(QLatin1StringView packet, int copyFrom, int copyLength);

    // A floating-point number under this separator: blanks around it, optional sign and
    // exponent, no thousands separators.
    bool isNumber(QStringView text) const;

private:
    // The packed step of every byte value's character class.
    using Steps = std::array<quint64, 256>;

    template<typename Char>
    bool numberText(const Char *text, qsizetype size, const Steps &steps) const;
    bool cutBytesAreNumber(const uchar *text, qsizetype size) const;
    template<typename Char>
    quint64 stepOf(Char c, const Steps &steps) const;
    template<typename Char>
    bool cutChars(const Char *packet, qsizetype packetSize, int copyFrom, int copyLength, QString &weight) const;
    template<typename Char>
    bool sameCut(const Char *piece, qsizetype size, const QString &weight) const;
    template<typename Char>
    void writeCut(const Char *piece, qsizetype size, char16_t *out) const;

    QChar m_separator;
    detail::Units8 m_separators;
    Steps m_cutSteps;
    Steps m_textSteps;
    // Whether the byte pair table reads a cut as this separator does.
    bool m_bytePairs;
};

namespace detail {

struct Span
{
    qsizetype start = 0;
    qsizetype size = 0;
};

// Start and length of a 1-based copy that stops at the end of a text of the given size.
inline Span copySpan(qsizetype textSize, qint64 from, qint64 length)
{
    if (from < 1)
        from = 1;
    if (length <= 0 || from > textSize)
        return {};
    return {qsizetype(from - 1), qsizetype(std::min<qint64>(length, textSize - (from - 1)))};
}

template<typename View>
inline View copyOf(View text, qint64 from, qint64 length)
{
    const Span span = copySpan(text.size(), from, length);
    return span.size ? text.sliced(span.start, span.size) : View();
}

} // namespace detail

template<typename Char>
inline bool WeightCutter::cutChars(const Char *packet, qsizetype packetSize, int copyFrom, int copyLength,
                                   QString &weight) const
{
    const detail::Span span = detail::copySpan(packetSize, copyFrom, copyLength);
    const Char *text = packet + span.start;
    const qsizetype size = span.size;
    // Tested before replacing, with "." and "," standing for the separator they become.
    if constexpr (sizeof(Char) == 1) {
        if (!(m_bytePairs ? cutBytesAreNumber(text, size) : numberText(text, size, m_cutSteps)))
            return false;
    } else if (!numberText(text, size, m_cutSteps)) {
        return false;
    }
    if (weight.size() != size)
        weight.resize(size);
    else if (!weight.isDetached() && sameCut(text, size, weight))
        return true;
    writeCut(text, size, reinterpret_cast<char16_t *>(weight.data()));
    return true;
}

template<typename Char>
inline quint64 WeightCutter::stepOf(Char c, const Steps &steps) const
{
    using namespace detail::number;
    const char16_t unit = c;
    if (unit < steps.size())
        return steps[unit];
    return kSteps[unit == m_separator.unicode() ? kSeparator : kOther];
}

template<typename Char>
inline bool WeightCutter::numberText(const Char *text, qsizetype size, const Steps &steps) const
{
    using namespace detail::number;
    quint64 state = kStart * kFieldBits;
    for (qsizetype i = 0; i < size; ++i)
        state = step(stepOf(text[i], steps), state);
    return accepting(state);
}

inline bool WeightCutter::cutBytesAreNumber(const uchar *text, qsizetype size) const
{
    using namespace detail::number;
    const quint64 *const steps = m_cutSteps.data();
    // One straight run of look-ups for each usual length.
    switch (size) {
    case 0: return false;
    case 1: return accepting(stepBytes<1>(text, steps, kStart * kFieldBits));
    case 2: return accepting(stepBytes<2>(text, steps, kStart * kFieldBits));
    case 3: return accepting(stepBytes<3>(text, steps, kStart * kFieldBits));
    case 4: return accepting(stepBytes<4>(text, steps, kStart * kFieldBits));
    case 5: return accepting(stepBytes<5>(text, steps, kStart * kFieldBits));
    case 6: return accepting(stepBytes<6>(text, steps, kStart * kFieldBits));
    case 7: return accepting(stepBytes<7>(text, steps, kStart * kFieldBits));
    case 8: return accepting(stepBytes<8>(text, steps, kStart * kFieldBits));
    default: break;
    }
    quint64 state = kStart * kFieldBits;
    qsizetype i = 0;
    if (size % 2) {
        state = step(steps[text[0]], state);
        i = 1;
    }
    for (; size - i > 8; i += 2)
        state = step(pairStep(text + i), state);
    return accepting(stepBytes<8>(text + i, steps, state));
}

template<typename Char>
inline bool WeightCutter::sameCut(const Char *piece, qsizetype size, const QString &weight) const
{
    const char16_t *shown = reinterpret_cast<const char16_t *>(weight.constData());
    const char16_t separator = m_separator.unicode();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = piece[i];
        if (shown[i] != ((c == u'.' || c == u',') ? separator : c))
            return false;
    }
    return true;
}

template<typename Char>
inline void WeightCutter::writeCut(const Char *piece, qsizetype size, char16_t *out) const
{
    if constexpr (sizeof(Char) == 1 && std::endian::native == std::endian::little) {
        // Eight bytes per vector step, the last step overlapping the one before; a cut
        // of four to seven bytes as two overlapping halves.
        const auto write8 = [&](qsizetype at) {
            quint64 bytes;
            std::memcpy(&bytes, piece + at, sizeof bytes);
            const detail::Units8 units = detail::replaced(detail::widened(bytes), m_separators);
            std::memcpy(out + at, &units, sizeof units);
        };
        if (size >= 8) {
            for (qsizetype at = 0; at < size - 8; at += 8)
                write8(at);
            write8(size - 8);
            return;
        }
        if (size >= 4) {
            quint32 head;
            quint32 tail;
            std::memcpy(&head, piece, sizeof head);
            std::memcpy(&tail, piece + size - 4, sizeof tail);
            const detail::Units8 units = detail::replaced(detail::widened(head | quint64(tail) << 32), m_separators);
            std::memcpy(out, &units, sizeof units / 2);
            std::memcpy(out + size - 4, reinterpret_cast<const char *>(&units) + sizeof units / 2, sizeof units / 2);
            return;
        }
    }
    const char16_t separator = m_separator.unicode();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = piece[i];
        out[i] = (c == u'.' || c == u',') ? separator : c;
    }
}

} // namespace core
