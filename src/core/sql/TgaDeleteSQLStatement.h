#pragma once

#include "core/sql/TgaCustomSQLStatement.h"

namespace core::sql {

// Recognised by its first word so that it is never taken for a SELECT; its parts are not
// read.
class TgaDeleteSQLStatement : public TgaCustomSQLStatement
{
public:
    TgaDeleteSQLStatement(TokenList &tokens, const QList<TgaSQLQuoteInfoItem> &quotes)
        : TgaCustomSQLStatement(sstDelete, tokens, quotes, nullptr)
    {}
};

} // namespace core::sql
