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
    // Whether AsString() is not empty.
    bool hasCondition() const;
    // The same as setAsString("(" + AsString() + ") AND (" + condition + ")"), without
    // reading the present condition again.
    void andCondition(const QString &condition);
};

} // namespace core::sql
