#pragma once

#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>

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

    QChar m_separator;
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

inline bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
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
    const auto separator = [&](QChar c) {
        return c == m_separator || (pointsAndCommas && (c == u'.' || c == u','));
    };
    const auto digit = [&](qsizetype i) { return detail::isDigit(QChar(text[i]).unicode()); };
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && QChar(text[i]) == u' ')
        ++i;
    while (end > i && QChar(text[end - 1]) == u' ')
        --end;
    if (i < end && (QChar(text[i]) == u'+' || QChar(text[i]) == u'-'))
        ++i;
    bool digits = false;
    while (i < end && digit(i)) {
        ++i;
        digits = true;
    }
    if (i < end && separator(QChar(text[i]))) {
        ++i;
        while (i < end && digit(i)) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < end && (QChar(text[i]) == u'e' || QChar(text[i]) == u'E')) {
        ++i;
        if (i < end && (QChar(text[i]) == u'+' || QChar(text[i]) == u'-'))
            ++i;
        bool exponentDigits = false;
        while (i < end && digit(i)) {
            ++i;
            exponentDigits = true;
        }
        if (!exponentDigits)
            return false;
    }
    return i == end;
}

} // namespace core
