#include "core/scale/WeightCutter.h"

#include <QLocale>

namespace core {

WeightCutter::WeightCutter(QChar decimalSeparator)
    : m_separator(decimalSeparator)
{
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
    return numberText(text, false);
}

} // namespace core
