#pragma once

#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>

namespace core {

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

    // Writes the cut into weight when the display takes it, and tells whether it does.
    bool cut(QStringView packet, int copyFrom, int copyLength, QString &weight) const
    {
        return cutView(packet, copyFrom, copyLength, weight);
    }
    bool cut(QLatin1StringView packet, int copyFrom, int copyLength, QString &weight) const
    {
        return cutView(packet, copyFrom, copyLength, weight);
    }

    // What follows the weight field, shown to master users; empty when the message is shorter.
    static QStringView ignoredText(QStringView packet, int copyFrom, int copyLength);
    static QLatin1StringView ignoredText(QLatin1StringView packet, int copyFrom, int copyLength);

    // A floating-point number under this separator: blanks around it, optional sign and
    // exponent, no thousands separators.
    bool isNumber(QStringView text) const;

private:
    template<typename View>
    bool numberText(View text, bool pointsAndCommas) const;
    template<typename View>
    bool cutView(View packet, int copyFrom, int copyLength, QString &weight) const;

    // A table-driven reader of the number grammar: one class and one step per character.
    enum CharClass : quint8 { kBlank, kSign, kDigit, kSeparator, kExponent, kOther, kClassCount };
    enum State : quint8 {
        kStart, kSigned, kWhole, kPointAfterDigits, kPointFirst, kFraction,
        kExponentMark, kExponentSign, kExponentDigits, kTrailing, kError, kStateCount
    };
    static constexpr quint8 kNext[kStateCount][kClassCount] = {
        //            blank      sign           digit            separator          exponent       other
        /* start */  {kStart,    kSigned,       kWhole,          kPointFirst,       kError,        kError},
        /* signed */ {kError,    kError,        kWhole,          kPointFirst,       kError,        kError},
        /* whole */  {kTrailing, kError,        kWhole,          kPointAfterDigits, kExponentMark, kError},
        /* 12. */    {kTrailing, kError,        kFraction,       kError,            kExponentMark, kError},
        /* . */      {kError,    kError,        kFraction,       kError,            kError,        kError},
        /* .5 */     {kTrailing, kError,        kFraction,       kError,            kExponentMark, kError},
        /* e */      {kError,    kExponentSign, kExponentDigits, kError,            kError,        kError},
        /* e- */     {kError,    kError,        kExponentDigits, kError,            kError,        kError},
        /* e5 */     {kTrailing, kError,        kExponentDigits, kError,            kError,        kError},
        /* 5 + " " */{kTrailing, kError,        kError,          kError,            kError,        kError},
        /* error */  {kError,    kError,        kError,          kError,            kError,        kError},
    };
    static constexpr bool kAccepting[kStateCount] = {false, false, true, true, false, true,
                                                     false, false, true, true, false};

    QChar m_separator;
    std::array<quint8, 128> m_cutClasses;
    std::array<quint8, 128> m_textClasses;
};

namespace detail {

// Start and length of a 1-based copy that stops at the end of the text.
template<typename View>
inline View copyOf(View text, qint64 from, qint64 length)
{
    if (from < 1)
        from = 1;
    if (length <= 0 || from > text.size())
        return View();
    return text.sliced(from - 1, std::min<qint64>(length, text.size() - (from - 1)));
}

} // namespace detail

template<typename View>
inline bool WeightCutter::cutView(View packet, int copyFrom, int copyLength, QString &weight) const
{
    const View piece = detail::copyOf(packet, copyFrom, copyLength);
    // Tested before replacing, with "." and "," standing for the separator they become.
    if (!numberText(piece, true))
        return false;
    if (weight.size() != piece.size())
        weight.resize(piece.size());
    char16_t *out = reinterpret_cast<char16_t *>(weight.data());
    const char16_t separator = m_separator.unicode();
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const char16_t c = QChar(piece[i]).unicode();
        out[i] = (c == u'.' || c == u',') ? separator : c;
    }
    return true;
}

template<typename View>
inline bool WeightCutter::numberText(View text, bool pointsAndCommas) const
{
    const std::array<quint8, 128> &classes = pointsAndCommas ? m_cutClasses : m_textClasses;
    const char16_t separator = m_separator.unicode();
    quint8 state = kStart;
    for (qsizetype i = 0; i < text.size() && state != kError; ++i) {
        const char16_t c = QChar(text[i]).unicode();
        const quint8 kind = c < 128 ? classes[c] : quint8(c == separator ? kSeparator : kOther);
        state = kNext[state][kind];
    }
    return kAccepting[state];
}

} // namespace core
