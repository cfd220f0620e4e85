/*
 * Evaluates a typed arithmetic sum by recursive descent: expression handles + and -, term handles
 * * and /, factor handles signs and parentheses, and number reads a literal. Each level calls the
 * next, so * and / bind tighter, and both levels fold left to right. Any failure clears one shared
 * flag without stopping the parse, and evaluateArithmetic turns a failed parse into 0.
 */
#include "core/calc/Arithmetic.h"

namespace core::calc {

namespace {

class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Succeeds only if nothing failed and the whole text was read, so "2 3" fails after reading 2.
    bool parse(double *value)
    {
        *value = expression();
        skipSpaces();
        return m_ok && m_pos == m_text.size();
    }

private:
    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool take(QChar c)
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Example: "10-4-3" folds as (10-4)-3 = 3, and "1500+250*2" takes 250*2 = 500 as one term,
    // giving 2000.
    double expression()
    {
        double value = term();
        for (;;) {
            if (take('+'))
                value += term();
            else if (take('-'))
                value -= term();
            else
                return value;
        }
    }
    double term()
    {
        double value = factor();
        for (;;) {
            if (take('*')) {
                value *= factor();
            } else if (take('/')) {
                const double divisor = factor();
                // A zero divisor marks failure but parsing goes on, so the caller still gets
                // false.
                if (divisor == 0)
                    m_ok = false;
                else
                    value /= divisor;
            } else {
                return value;
            }
        }
    }
    double factor()
    {
        // Caps nested signs and parentheses at 100 so that deep input cannot recurse without
        // bound.
        if (++m_depth > 100) {
            m_ok = false;
            return 0;
        }
        double value = 0;
        if (take('-')) {
            value = -factor();
        } else if (take('+')) {
            value = factor();
        } else if (take('(')) {
            value = expression();
            if (!take(')'))
                m_ok = false;
        } else {
            value = number();
        }
        --m_depth;
        return value;
    }
    double number()
    {
        skipSpaces();
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == '.' || m_text[m_pos] == ','))
            ++m_pos;
        QString digits = m_text.mid(start, m_pos - start);
        digits.replace(',', '.');
        bool ok = false;
        const double value = digits.toDouble(&ok);
        if (!ok)
            m_ok = false;
        return value;
    }

    const QString &m_text;
    int m_pos = 0;
    int m_depth = 0;
    bool m_ok = true;
};

} // namespace

double evaluateArithmetic(const QString &text, bool *ok)
{
    double value = 0;
    Parser parser(text);
    const bool parsed = parser.parse(&value);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0;
}

} // namespace core::calc
