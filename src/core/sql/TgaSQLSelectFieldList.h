#pragma once

#include "core/sql/TgaSQLStatementPart.h"

namespace core::sql {

// The select list between SELECT (with ALL or DISTINCT) and FROM, including the blanks
// before FROM.
class TgaSQLSelectFieldList : public TgaSQLStatementPart
{
public:
    explicit TgaSQLSelectFieldList(TgaCustomSQLStatement *statement);

    QString AsString() const { return renderedText(); }
    void setAsString(const QString &value);

protected:
    void doAdd(TokenNode *node, int depth, bool unmatched) override;
};

} // namespace core::sql
