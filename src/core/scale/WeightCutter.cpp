#include "core/scale/WeightCutter.h"

#include <QLocale>

#include <algorithm>

namespace core {

namespace {

// Start and length of a 1-based copy that stops at the end of the text.
template<typename View>
View copyOf(View text, qint64 from, qint64 length)
{
    if (from < 1)
        from = 1;
    if (length <= 0 || from > text.size())
        return View();
    return text.sliced(from - 1, std::min<qint64>(length, text.size() - (from - 1)));
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

WeightCutter::WeightCutter(QChar decimalSeparator)
    : m_separator(decimalSeparator)
{
}

QChar WeightCutter::localeDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

template<typename View>
bool WeightCutter::cutView(View packet, int copyFrom, int copyLength, QString &weight) const
{
    const View piece = copyOf(packet, copyFrom, copyLength);
    weight.resize(piece.size());
    QChar *out = weight.data();
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const QChar c = piece[i];
        out[i] = (c == u'.' || c == u',') ? m_separator : c;
    }
    return isNumber(weight);
}

bool WeightCutter::cut(QStringView packet, int copyFrom, int copyLength, QString &weight) const
{
    return cutView(packet, copyFrom, copyLength, weight);
}

bool WeightCutter::cut(QLatin1StringView packet, int copyFrom, int copyLength, QString &weight) const
{
    return cutView(packet, copyFrom, copyLength, weight);
}

QStringView WeightCutter::ignoredText(QStringView packet, int copyFrom, int copyLength)
{
    return copyOf(packet, qint64(copyFrom) + copyLength, packet.size());
}

QLatin1StringView WeightCutter::ignoredText(QLatin1StringView packet, int copyFrom, int copyLength)
{
    return copyOf(packet, qint64(copyFrom) + copyLength, packet.size());
}

bool WeightCutter::isNumber(QStringView text) const
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false;
    while (i < end && isDigit(text[i].unicode())) {
        ++i;
        digits = true;
    }
    if (i < end && text[i] == m_separator) {
        ++i;
        while (i < end && isDigit(text[i].unicode())) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        bool exponentDigits = false;
        while (i < end && isDigit(text[i].unicode())) {
            ++i;
            exponentDigits = true;
        }
        if (!exponentDigits)
            return false;
    }
    return i == end;
}

} // namespace core
