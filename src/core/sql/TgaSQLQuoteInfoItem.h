/*
 * One quoting style: its start and end characters and the kind of token it quotes.
 */
#pragma once

#include <QChar>

namespace core::sql {

enum TgaQuoteType { qtUnknown, qtString, qtSymbol };

struct TgaSQLQuoteInfoItem
{
    QChar StartDelimitier;
    QChar EndDelimitier;
    TgaQuoteType QuotedIdentifierType = qtUnknown;
};

} // namespace core::sql
