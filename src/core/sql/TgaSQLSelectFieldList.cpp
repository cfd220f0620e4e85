/*
 * The select list part hands a new text to the statement unchanged, with no keyword prefix, and
 * becomes invalid on a ")" that closes nothing.
 */
#include "core/sql/TgaSQLSelectFieldList.h"

#include "core/sql/TgaCustomSQLStatement.h"

using namespace Qt::StringLiterals;

namespace core::sql {

TgaSQLSelectFieldList::TgaSQLSelectFieldList(TgaCustomSQLStatement *statement)
    : TgaSQLStatementPart(statement, "TgaSQLSelectFieldList"_L1)
{}

void TgaSQLSelectFieldList::setAsString(const QString &value)
{
    m_statement->replacePartText(*this, value);
}

void TgaSQLSelectFieldList::doAdd(TokenNode *, int, bool unmatched)
{
    if (unmatched)
        markInvalid();
}

} // namespace core::sql
