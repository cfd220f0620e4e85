#pragma once

#include "core/sql/TgaCustomSQLStatement.h"

namespace core::sql {

// Recognised by its first word so that it is never taken for a SELECT; its parts are not
// read.
class TgaInsertSQLStatement : public TgaCustomSQLStatement
{
public:
    TgaInsertSQLStatement(TokenList &tokens, const QList<TgaSQLQuoteInfoItem> &quotes)
        : TgaCustomSQLStatement(sstInsert, tokens, quotes, nullptr)
    {}
};

} // namespace core::sql
