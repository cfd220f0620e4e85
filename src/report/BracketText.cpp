/*
 * Splits a text into literal and expression segments: each outermost [ ] pair becomes one trimmed
 * expression, and the text between pairs is kept unchanged.
 */
#include "report/BracketText.h"

#include "report/ReportError.h"

namespace report {

QList<BracketText::Segment> BracketText::split(const QString &text)
{
    QList<Segment> segments;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != QLatin1Char('[')) {
            literal += text.at(i++);
            continue;
        }
        const qsizetype start = i + 1;
        int depth = 1;
        QChar quote;
        qsizetype j = start;
        // Scans to the matching ], counting nested brackets; inside quotes, brackets are ignored
        // and a backslash skips the next character.
        for (; j < text.size() && depth > 0; ++j) {
            const QChar c = text.at(j);
            if (!quote.isNull()) {
                if (c == QLatin1Char('\\'))
                    ++j;
                else if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char(']')) {
                --depth;
            }
        }
        if (depth > 0)
            throw ReportError(QStringLiteral("The [ at position %1 is not closed").arg(i + 1));
        if (!literal.isEmpty())
            segments.append({false, literal});
        literal.clear();
        // After the loop j is one past the closing ], so the expression is exactly the text
        // between the brackets; e.g. "a[ x ]b" gives "a", "x", "b".
        segments.append({true, text.mid(start, j - 1 - start).trimmed()});
        i = j;
    }
    if (!literal.isEmpty())
        segments.append({false, literal});
    return segments;
}

} // namespace report
