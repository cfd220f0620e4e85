#include "core/scale/WeightCutter.h"

#include <QLocale>

namespace core {

WeightCutter::WeightCutter(QChar decimalSeparator)
    : m_separator(decimalSeparator)
{
    using namespace detail::number;
    m_textClasses.fill(kOther);
    m_textClasses[' '] = kBlank;
    m_textClasses['+'] = kSign;
    m_textClasses['-'] = kSign;
    m_textClasses['e'] = kExponent;
    m_textClasses['E'] = kExponent;
    for (char c = '0'; c <= '9'; ++c)
        m_textClasses[size_t(c)] = kDigit;
    if (m_separator.unicode() < m_textClasses.size())
        m_textClasses[m_separator.unicode()] = kSeparator;
    // In a cut, "." and "," are read as the separator they are about to become.
    m_cutClasses = m_textClasses;
    m_cutClasses['.'] = kSeparator;
    m_cutClasses[','] = kSeparator;
}

QChar WeightCutter::localeDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

QStringView WeightCutter::ignoredText(QStringView packet, int copyFrom, int copyLength)
{
    return detail::copyOf(packet, qint64(copyFrom) + copyLength, packet.size());
}

QLatin1StringView WeightCutter::ignoredText(QLatin1StringView packet, int copyFrom, int copyLength)
{
    return detail::copyOf(packet, qint64(copyFrom) + copyLength, packet.size());
}

bool WeightCutter::isNumber(QStringView text) const
{
    return numberText(text.utf16(), text.size(), m_textClasses);
}

} // namespace core
