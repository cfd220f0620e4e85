/*
 * Builds the cutter's per-byte step tables once, at construction, for the packed number machine in
 * the header. The cut table reads "." and "," as the separator and the text table reads only the
 * real separator. The other functions here wrap the header's copy and test helpers.
 */
#include "core/scale/WeightCutter.h"

#include <QLocale>

namespace core {

WeightCutter::WeightCutter(QChar decimalSeparator)
    : m_separator(decimalSeparator)
    , m_separators(detail::Units8{} + quint16(decimalSeparator.unicode()))
{
    using namespace detail::number;
    std::array<quint8, 256> classes;
    classes.fill(kOther);
    classes[' '] = kBlank;
    classes['+'] = kSign;
    classes['-'] = kSign;
    classes['e'] = kExponent;
    classes['E'] = kExponent;
    for (char c = '0'; c <= '9'; ++c)
        classes[size_t(c)] = kDigit;
    // A separator above 255 has no slot in the table; stepOf compares it directly instead.
    if (m_separator.unicode() < classes.size())
        classes[m_separator.unicode()] = kSeparator;
    for (size_t c = 0; c < classes.size(); ++c)
        m_textSteps[c] = kSteps[classes[c]];
    // In a cut, "." and "," are read as the separator they are about to become.
    m_cutSteps = m_textSteps;
    m_cutSteps['.'] = kSteps[kSeparator];
    m_cutSteps[','] = kSteps[kSeparator];
    // The pair table reads only "." and "," as the separator, so it agrees with the cut table just
    // for those, or when the separator is no byte at all; any other byte separator, such as ';',
    // must step byte by byte.
    m_bytePairs = m_separator == u'.' || m_separator == u',' || m_separator.unicode() >= classes.size();
}

QChar WeightCutter::localeDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // An empty locale decimal point falls back to '.'.
    return point.isEmpty() ? QChar(u'.') : point.front();
}

QStringView WeightCutter::ignoredText(QStringView packet, int copyFrom, int copyLength)
{
    // The ignored text starts right after the field; with copyFrom 3 and copyLength 5 it begins at
    // position 8. The sum is taken in qint64 so large ints do not overflow.
    return detail::copyOf(packet, qint64(copyFrom) + copyLength, packet.size());
}

QLatin1StringView WeightCutter::ignoredText(QLatin1StringView packet, int copyFrom, int copyLength)
{
    return detail::copyOf(packet, qint64(copyFrom) + copyLength, packet.size());
}

bool WeightCutter::isNumber(QStringView text) const
{
    return numberText(text.utf16(), text.size(), m_textSteps);
}

} // namespace core
