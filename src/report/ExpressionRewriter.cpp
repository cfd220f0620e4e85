/*
 * Rewrites expression text in one left-to-right scan, without a full parser. String literals are
 * copied untouched. A free-standing identifier followed by '(' is checked first against the
 * aggregate names, then against the registered spellings. Everything else is copied character by
 * character. Aggregate arguments are rewritten recursively with no list, so a nested aggregate
 * throws.
 */
#include "report/ExpressionRewriter.h"

#include "report/ReportError.h"

namespace report {

namespace {

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isIdentifierPart(QChar c)
{
    return isIdentifierStart(c) || c.isDigit();
}

// Index just past the string literal starting at `at`.
qsizetype skipString(const QString &text, qsizetype at)
{
    const QChar quote = text.at(at);
    qsizetype i = at + 1;
    // A backslash skips the escaped character, so \" does not end the string; an unterminated
    // string runs to the end of the text.
    while (i < text.size() && text.at(i) != quote)
        i += text.at(i) == QLatin1Char('\\') ? 2 : 1;
    return std::min(i + 1, text.size());
}

// Index of the ')' closing the '(' at `open`, or -1.
qsizetype closingParen(const QString &text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size();) {
        const QChar c = text.at(i);
        // Parentheses inside string literals are skipped and not counted.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = skipString(text, i);
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return i;
        ++i;
    }
    return -1;
}

qsizetype skipSpaces(const QString &text, qsizetype i)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

bool precededByDot(const QString &text, qsizetype start)
{
    qsizetype i = start - 1;
    while (i >= 0 && text.at(i).isSpace())
        --i;
    return i >= 0 && text.at(i) == QLatin1Char('.');
}

} // namespace

ExpressionRewriter::ExpressionRewriter(QHash<QString, QString> functionNames)
    : m_functionNames(std::move(functionNames))
{}

QString ExpressionRewriter::rewrite(const QString &expression, QList<Aggregate> *aggregates) const
{
    QString out;
    qsizetype i = 0;
    while (i < expression.size()) {
        const QChar c = expression.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const qsizetype end = skipString(expression, i);
            out += expression.mid(i, end - i);
            i = end;
            continue;
        }
        // A letter right after a digit or an identifier character does not start a name, so the e
        // in 1e5 is copied as text.
        if (!isIdentifierStart(c) || (i > 0 && isIdentifierPart(expression.at(i - 1)))) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < expression.size() && isIdentifierPart(expression.at(end)))
            ++end;
        const QString name = expression.mid(i, end - i);
        const qsizetype open = skipSpaces(expression, end);
        // A call after a dot, as in Math.max(, is a method call and keeps its spelling.
        const bool isCall =
            open < expression.size() && expression.at(open) == QLatin1Char('(') && !precededByDot(expression, i);
        Aggregate::Function function;
        if (isCall && Aggregate::functionFromName(name, &function)) {
            const qsizetype close = closingParen(expression, open);
            if (close < 0)
                throw ReportError(QStringLiteral("%1( is not closed").arg(name));
            if (!aggregates)
                throw ReportError(QStringLiteral("%1 cannot be used inside another aggregate").arg(name));
            const QString argument = rewrite(expression.mid(open + 1, close - open - 1).trimmed(), nullptr);
            // Numbering starts at the list's current size, so two aggregates added to an empty
            // list become __aggregate(0) and __aggregate(1), matching their positions in the list.
            out += QStringLiteral("__aggregate(%1)").arg(aggregates->size());
            aggregates->append(Aggregate(function, argument));
            i = close + 1;
            continue;
        }
        // Lookup is by upper-case name: with FORMATDATE mapped to formatDate, both formatdate( and
        // FormatDate( become formatDate(. Unknown names stay as written.
        out += isCall ? m_functionNames.value(name.toUpper(), name) : name;
        i = end;
    }
    return out;
}

} // namespace report
