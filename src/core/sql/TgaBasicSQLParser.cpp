/*
 * Splits SQL text into tokens held one at a time in m_token, whose text is a view into m_text. A
 * 256-entry character-class table drives the scanner, and characters above 255 have no class.
 * Reset rewinds, lets a subclass prepare through resetting, reads the first token and reports it
 * through tokenParsed. Each NextToken does the same until stEnd. Quote kinds come from m_quotes,
 * and the static helpers convert text to and from lines ended by CR LF.
 */
#include "core/sql/TgaBasicSQLParser.h"

#include "core/sql/SqlParseError.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace core::sql {

namespace {

// Bit flags combined per character in the table below; one character may carry several.
enum CharClass : quint8 {
    kBlank = 1,
    kIdentStart = 2,
    kIdentPart = 4,
    kDigit = 8,
    kNumberPart = 16,
};

// Built at compile time. Digits get ident part, digit and number part, so "a1" stays one symbol
// and "12.5E3" one number.
constexpr std::array<quint8, 256> makeClasses()
{
    std::array<quint8, 256> t{};
    // Code 0 gets no class, so NUL is not a blank.
    for (int c = 1; c <= 32; ++c)
        t[c] = kBlank;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = kIdentStart | kIdentPart;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = kIdentStart | kIdentPart;
    // Codes 127 to 255 can start a word, so Latin-1 letters do.
    for (int c = 127; c <= 255; ++c)
        t[c] = kIdentStart | kIdentPart;
    t['_'] = t['$'] = kIdentStart | kIdentPart;
    // A double quote continues a word but cannot start one, so a leading one reaches the quote
    // scanner.
    t['"'] = kIdentPart;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = kIdentPart | kDigit | kNumberPart;
    // |= keeps the classes these characters already have, so E stays an identifier start.
    t['.'] |= kNumberPart;
    t['+'] |= kNumberPart;
    t['-'] |= kNumberPart;
    t['E'] |= kNumberPart;
    t['e'] |= kNumberPart;
    return t;
}

constexpr std::array<quint8, 256> kClasses = makeClasses();

// The c < 256 test keeps the lookup inside the table.
inline bool has(char16_t c, quint8 cls)
{
    return c < 256 && (kClasses[c] & cls);
}

} // namespace

// Default quotes: double quotes enclose symbols and single quotes enclose strings.
TgaBasicSQLParser::TgaBasicSQLParser()
    : m_quotes{{QLatin1Char('"'), QLatin1Char('"'), qtSymbol}, {QLatin1Char('\''), QLatin1Char('\''), qtString}}
{}

QStringList TgaBasicSQLParser::SQLText() const
{
    return splitLines(m_text);
}

// Lines "a" and "b" give a CR LF b CR LF.
void TgaBasicSQLParser::setSQLText(const QStringList &lines)
{
    QString joined;
    for (const QString &line : lines) {
        joined += line;
        joined += QLatin1String("\r\n");
    }
    setText(joined);
}

void TgaBasicSQLParser::setText(const QString &text)
{
    m_text = text;
    m_pos = 0;
    m_atEnd = false;
    // The old token's text viewed the previous text, so the token is cleared as well.
    m_token = TgaSQLTokenObj{};
}

QStringList TgaBasicSQLParser::splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break, and a final break adds no empty line. So a LF LF b gives a,
        // an empty line, and b.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString TgaBasicSQLParser::joinedLines(const QString &text)
{
    QString out;
    const qsizetype n = text.size();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype start = 0;
    // Without any CR every break is a lone LF, and each one becomes CR LF.
    if (!text.contains(QLatin1Char('\r'))) {
        // Lines that end in LF alone: the library's vectorised search finds them.
        QVarLengthArray<qsizetype, 256> breaks;
        for (qsizetype lf = text.indexOf(QLatin1Char('\n')); lf >= 0; lf = text.indexOf(QLatin1Char('\n'), lf + 1))
            breaks.append(lf);
        const bool open = n > 0 && s[n - 1] != u'\n';
        // The size is exact: one extra character per LF, plus CR LF for an open last line. For
        // example, a LF b (3 characters) gives 3 + 1 + 2 = 6. Empty text stays empty.
        out.resize(n + breaks.size() + (open ? 2 : 0));
        char16_t *to = reinterpret_cast<char16_t *>(out.data());
        for (const qsizetype lf : breaks) {
            to = std::copy(s + start, s + lf, to);
            *to++ = u'\r';
            *to++ = u'\n';
            start = lf + 1;
        }
        if (open) {
            to = std::copy(s + start, s + n, to);
            *to++ = u'\r';
            *to++ = u'\n';
        }
        return out;
    }
    // Text with CR takes the general path, where the capacity is only a guess and appending grows
    // it.
    out.reserve(n + n / 16 + 2);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // Both break characters are at most CR, so one comparison skips most characters.
        if (c > u'\r' || (c != u'\r' && c != u'\n'))
            continue;
        out += QStringView(s + start, i - start);
        out += QLatin1String("\r\n");
        if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n) {
        out += QStringView(s + start, n - start);
        out += QLatin1String("\r\n");
    }
    return out;
}

void TgaBasicSQLParser::Reset()
{
    m_pos = 0;
    m_atEnd = false;
    // Runs before the first scan so that a subclass can set up the state the first token is
    // reported to.
    resetting();
    scan();
    tokenParsed(m_token);
}

TSQLToken TgaBasicSQLParser::NextToken()
{
    // The stEnd token was already reported when it was scanned, so it is not reported twice.
    if (m_atEnd)
        return stEnd;
    scan();
    tokenParsed(m_token);
    return m_token.TokenType;
}

bool TgaBasicSQLParser::nextIsLParen() const
{
    // Looks from m_pos, just after the current token. Blanks are codes 1 to 32.
    qsizetype p = m_pos;
    while (p < m_text.size() && has(m_text.at(p).unicode(), kBlank))
        ++p;
    return p < m_text.size() && m_text.at(p) == QLatin1Char('(');
}

const TgaSQLQuoteInfoItem *TgaBasicSQLParser::quoteStartingWith(QChar c) const
{
    for (const TgaSQLQuoteInfoItem &q : m_quotes) {
        if (q.StartDelimitier == c)
            return &q;
    }
    return nullptr;
}

void TgaBasicSQLParser::scanQuoted(qsizetype quoteStart, const TgaSQLQuoteInfoItem &quote)
{
    if (quote.QuotedIdentifierType == qtUnknown) {
        throw SqlParseError(
            QStringLiteral("The type of quote %1<text>%2 is unknown").arg(quote.StartDelimitier, quote.EndDelimitier));
    }
    // The search starts after the opening character, so identical start and end delimiters work.
    const qsizetype close = m_text.indexOf(quote.EndDelimitier, quoteStart + 1);
    if (close < 0) {
        throw SqlParseError(QStringLiteral("No end quote (%1) found in SQL text for start quote (%2)")
                                .arg(quote.EndDelimitier, quote.StartDelimitier));
    }
    m_token.TokenQuoted = true;
    m_token.StartQuote = quote.StartDelimitier;
    m_token.EndQuote = quote.EndDelimitier;
    // The caller sets the token's kind and text from the new m_pos.
    m_pos = close + 1;
}

void TgaBasicSQLParser::scan()
{
    const char16_t *s = reinterpret_cast<const char16_t *>(m_text.constData());
    const qsizetype n = m_text.size();
    const qsizetype start = m_pos;
    qsizetype p = start;
    // Quote fields are reset for every token; only scanQuoted sets them.
    m_token.TokenQuoted = false;
    m_token.StartQuote = m_token.EndQuote = QLatin1Char(' ');

    // Sets the kind, takes start..end of m_text as the token's view and advances m_pos.
    auto finish = [&](TSQLToken kind, qsizetype end) {
        m_token.TokenType = kind;
        m_token.text = QStringView(s + start, end - start);
        m_pos = end;
    };

    // The stEnd token has empty text, and m_atEnd makes NextToken stop.
    if (p >= n) {
        m_atEnd = true;
        finish(stEnd, p);
        return;
    }
    const char16_t c = s[p];
    const char16_t next = p + 1 < n ? s[p + 1] : u'\0';

    // A run of blanks, line breaks included, becomes one stDelimitier token.
    if (has(c, kBlank)) {
        ++p;
        while (p < n && has(s[p], kBlank))
            ++p;
        finish(stDelimitier, p);
        return;
    }
    switch (c) {
    case u'(': finish(stLParen, p + 1); return;
    case u')': finish(stRParen, p + 1); return;
    case u',': finish(stComma, p + 1); return;
    case u'.': finish(stPeriod, p + 1); return;
    case u'=': finish(stEQ, p + 1); return;
    default: break;
    }
    if (c == u'/' && next == u'*') {
        const qsizetype close = m_text.indexOf(QLatin1String("*/"), p + 2);
        // An unclosed block comment runs to the end of the text.
        finish(stComment, close < 0 ? n : close + 2);
        return;
    }
    if ((c == u'/' && next == u'/') || (c == u'-' && next == u'-')) {
        p += 2;
        // Line comments stop before the line break, which then becomes a delimiter.
        while (p < n && s[p] != u'\r' && s[p] != u'\n')
            ++p;
        finish(stComment, p);
        return;
    }
    // A number must start with a digit, so ".5" is a period and then a number.
    if (has(c, kDigit)) {
        ++p;
        while (p < n && has(s[p], kNumberPart))
            ++p;
        finish(stNumber, p);
        return;
    }
    // A single colon starts a parameter, while "::" goes to the symbol branch below.
    if (c == u':' && next != u':') {
        ++p;
        // A colon followed by the end, a blank, a control character or a comma is a one-character
        // parameter.
        if (p < n && !(next <= 32 || next == u',')) {
            // A quote after the colon gives a quoted parameter whose text includes the colon and
            // both quotes.
            if (const TgaSQLQuoteInfoItem *q = quoteStartingWith(QChar(next))) {
                scanQuoted(p, *q);
                m_token.TokenType = stParameter;
                m_token.text = QStringView(s + start, m_pos - start);
                return;
            }
            // The character after the colon is taken whatever its class, with a surrogate pair
            // taken as one. Identifier parts then follow.
            p += QChar::isHighSurrogate(next) && p + 1 < n && QChar::isLowSurrogate(s[p + 1]) ? 2 : 1;
            while (p < n && has(s[p], kIdentPart))
                ++p;
        }
        finish(stParameter, p);
        return;
    }
    if (has(c, kIdentStart) || c == u':') {
        // For "::" both colons are taken, so "::int" reads as one symbol.
        p += c == u':' ? 2 : 1;
        while (p < n && has(s[p], kIdentPart))
            ++p;
        finish(stSymbol, p);
        return;
    }
    if (const TgaSQLQuoteInfoItem *q = quoteStartingWith(QChar(c))) {
        scanQuoted(p, *q);
        // The quote's type decides between a quoted symbol and a string.
        m_token.TokenType = q->QuotedIdentifierType == qtSymbol ? stQuotedSymbol : stString;
        m_token.text = QStringView(s + start, m_pos - start);
        return;
    }
    // A surrogate pair stays one token, so the text is never split inside a character.
    const bool pair = QChar::isHighSurrogate(c) && QChar::isLowSurrogate(next);
    finish(stOther, p + (pair ? 2 : 1));
}

} // namespace core::sql
