/*
 * Turns RTF bytes into the plain text a reader would show, in one pass that keeps a stack of
 * per-group skip flags so that destination groups, and anything nested in them, add nothing. Plain
 * bytes are copied as Latin-1 characters, escapes and hex bytes are decoded, and control words
 * become a tab, line break or form feed or are dropped.
 */
#include "RtfText.h"

#include <QList>

namespace report::test {

QString rtfText(const QByteArray &rtf)
{
    QString text;
    // Per group: whether its text is skipped (a destination such as the font table).
    QList<bool> skipped{false};
    int pendingSkip = 0;
    for (qsizetype i = 0; i < rtf.size();) {
        const char c = rtf.at(i);
        if (c == '{') {
            // A new group inherits its parent's flag, so groups nested inside a font table stay
            // hidden.
            skipped.append(skipped.last());
            ++i;
            continue;
        }
        if (c == '}') {
            skipped.removeLast();
            // Closing the outermost group ends the scan; any bytes after it are ignored.
            if (skipped.isEmpty())
                break;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (pendingSkip > 0)
                --pendingSkip;
            else if (!skipped.last())
                text += QChar::fromLatin1(c);
            ++i;
            continue;
        }
        const char next = i + 1 < rtf.size() ? rtf.at(i + 1) : '\0';
        if (next == '\\' || next == '{' || next == '}') {
            if (!skipped.last())
                text += QChar::fromLatin1(next);
            i += 2;
            continue;
        }
        if (next == '\'') {
            if (!skipped.last())
                text += QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16));
            i += 4;
            continue;
        }
        qsizetype end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf.at(end))))
            ++end;
        const QByteArray word = rtf.mid(i + 1, end - i - 1);
        qsizetype numberEnd = end;
        if (numberEnd < rtf.size() && rtf.at(numberEnd) == '-')
            ++numberEnd;
        while (numberEnd < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf.at(numberEnd))))
            ++numberEnd;
        const int number = rtf.mid(end, numberEnd - end).toInt();
        i = numberEnd;
        // One space after a control word is its delimiter, not text.
        if (i < rtf.size() && rtf.at(i) == ' ')
            ++i;
        // The flag is set on the current group only after the word is read, so the rest of that
        // group and its nested groups are skipped.
        if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info")
            skipped.last() = true;
        if (skipped.last())
            continue;
        if (word == "u") {
            text += QChar(static_cast<ushort>(static_cast<short>(number)));
            pendingSkip = 1;
        } else if (word == "cell" || word == "tab") {
            text += QLatin1Char('\t');
        } else if (word == "row" || word == "par" || word == "line") {
            text += QLatin1Char('\n');
        } else if (word == "page") {
            text += QLatin1Char('\f');
        }
    }
    return text;
}

} // namespace report::test
