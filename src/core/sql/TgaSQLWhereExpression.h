#pragma once

#include "core/sql/TgaSQLExpression.h"

namespace core::sql {

class TgaSQLWhereExpression : public TgaSQLExpression
{
public:
    explicit TgaSQLWhereExpression(TgaCustomSQLStatement *statement);

    using TgaSQLExpression::AsString;
    // "where " is put in front unless the value starts with it or is blank.
    void setAsString(const QString &value);
};

} // namespace core::sql
