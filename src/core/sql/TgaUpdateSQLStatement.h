#pragma once

#include "core/sql/TgaCustomSQLStatement.h"

namespace core::sql {

// Recognised by its first word so that it is never taken for a SELECT; its parts are not
// read.
class TgaUpdateSQLStatement : public TgaCustomSQLStatement
{
public:
    TgaUpdateSQLStatement(TokenList &tokens, const QList<TgaSQLQuoteInfoItem> &quotes)
        : TgaCustomSQLStatement(sstUpdate, tokens, quotes, nullptr)
    {}
};

} // namespace core::sql
