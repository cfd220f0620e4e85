/*
 * Converts marker notation into text. "+" and line breaks separate elements, and each element is
 * trimmed of blanks and control characters. Elements starting with "#" or "$" become one UTF-16
 * code unit through parseStandardInteger. Any other element is copied as text. A malformed number
 * throws ConversionError.
 */
#include "core/scale/CharCodesToText.h"

#include "core/scale/ConversionError.h"

#include <QRegularExpression>

#include <limits>

namespace core {

namespace {

QStringView trimmedControl(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code up to 32 is trimmed, blanks and control characters alike.
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // 99 exceeds any base, so a non-digit fails the base check.
    return 99;
}

} // namespace

int parseStandardInteger(QStringView text)
{
    const auto fail = [text]() {
        return ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    qsizetype i = 0;
    // Only spaces before the sign are skipped, so trailing blanks fail.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, or a sign or prefix with no digits after it, throws.
    if (i == text.size())
        throw fail();
    // Hexadecimal text may fill all 32 bits (as $FFFFFFFF); decimal text must fit a signed int.
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL : qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i]);
        if (digit >= base)
            throw fail();
        value = value * base + digit;
        // Checking after every digit keeps value well inside qint64. Decimal allows 2147483647, or
        // 2147483648 when negative.
        if (value > limit)
            throw fail();
    }
    // The 32-bit pattern is kept: $FFFFFFFF gives -1, and -2147483648 stays itself.
    return static_cast<int>(static_cast<quint32>(negative ? -value : value));
}

QString CharCodesToText(const QString &Spec)
{
    QString result;
    QString lines = Spec;
    // Since "+" separates elements, a literal plus can only be written as #43.
    lines.replace(u'+', u'\n');
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QStringView raw : QStringView(lines).split(lineBreak)) {
        const QStringView element = trimmedControl(raw);
        if (element.isEmpty())
            continue;
        // #13 reads "13" and gives a carriage return. $02 is read whole, because "$" is itself the
        // hex prefix, and gives code 2.
        if (element.front() == u'#')
            result.append(QChar(char16_t(parseStandardInteger(element.mid(1)) & 0xFFFF)));
        else if (element.front() == u'$')
            result.append(QChar(char16_t(parseStandardInteger(element) & 0xFFFF)));
        else
            result.append(element);
    }
    return result;
}

} // namespace core
