#pragma once

#include "core/sql/TSQLToken.h"

#include <QString>
#include <QStringView>

namespace core::sql {

// A token views its characters in a text that its owner keeps alive, so tokenizing
// copies nothing. The view holds the token as written: quotes and the colon included.
class TgaSQLTokenObj
{
public:
    TSQLToken TokenType = stEnd;
    QStringView text;
    QChar StartQuote = QLatin1Char(' ');
    QChar EndQuote = QLatin1Char(' ');
    bool TokenQuoted = false;

    // The characters without quotes, and for a parameter without its colon.
    QString TokenString() const;
    QStringView TokenAsString() const { return text; }
    bool isBlank() const { return TokenType == stDelimitier; }
    bool isBlankOrComment() const { return TokenType == stDelimitier || TokenType == stComment; }
    // Case-insensitive match of an unquoted identifier against an upper-case word.
    bool isWord(QLatin1StringView upperWord) const;
};

} // namespace core::sql
