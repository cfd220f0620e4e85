/*
 * Drops a parameter's first character, then one character from each end of a quoted token that has
 * at least two.
 */
#include "core/sql/TgaSQLTokenObj.h"

namespace core::sql {

QString TgaSQLTokenObj::TokenString() const
{
    QStringView inner = text;
    if (TokenType == stParameter && !inner.isEmpty())
        inner = inner.mid(1);
    if (TokenQuoted && inner.size() >= 2)
        inner = inner.mid(1, inner.size() - 2);
    return inner.toString();
}

} // namespace core::sql
