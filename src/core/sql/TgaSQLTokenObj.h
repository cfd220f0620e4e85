#pragma once

#include "core/sql/TSQLToken.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace core::sql {

// A token views its characters in a text that its owner keeps alive, so tokenizing
// copies nothing. The view holds the token as written: quotes and the colon included.
class TgaSQLTokenObj
{
public:
    QStringView text;
    TSQLToken TokenType = stEnd;
    bool TokenQuoted = false;
    QChar StartQuote = QLatin1Char(' ');
    QChar EndQuote = QLatin1Char(' ');

    // The characters without quotes, and for a parameter without its colon.
    QString TokenString() const;
    QStringView TokenAsString() const { return text; }
    bool isBlank() const { return TokenType == stDelimitier; }
    bool isBlankOrComment() const { return TokenType == stDelimitier || TokenType == stComment; }
    // Case-insensitive match of an unquoted identifier against an upper-case word.
    bool isWord(QLatin1StringView upperWord) const
    {
        // One test for both: most tokens fail it.
        if ((TokenType != stSymbol) | (text.size() != upperWord.size()))
            return false;
        // Keywords are ASCII: folding a lower-case letter to upper case is enough.
        for (qsizetype i = 0; i < text.size(); ++i) {
            char16_t c = text[i].unicode();
            if (c >= u'a' && c <= u'z')
                c -= u'a' - u'A';
            if (c != char16_t(uchar(upperWord[i].toLatin1())))
                return false;
        }
        return true;
    }
};

} // namespace core::sql
