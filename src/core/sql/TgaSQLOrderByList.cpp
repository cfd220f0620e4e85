/*
 * Extends the GROUP BY parsing with the ORDER word and a check that each top-level NULLS is
 * followed by FIRST or LAST. The m_afterNulls flag carries across tokens and is cleared on
 * restart.
 */
#include "core/sql/TgaSQLOrderByList.h"

#include "core/sql/SqlParseError.h"

using namespace Qt::StringLiterals;

namespace core::sql {

TgaSQLOrderByList::TgaSQLOrderByList(TgaCustomSQLStatement *statement)
    : TgaSQLGroupByList(statement, "TgaSQLOrderByList"_L1, "ORDER"_L1)
{}

void TgaSQLOrderByList::raiseNulls()
{
    throw SqlParseError(
        QStringLiteral("\"ORDERY BY ... NULLS [FIRST|LAST]\": \"NULLS\" not followed by \"FIRST\" or \"LAST\""));
}

void TgaSQLOrderByList::addItemToken(TokenNode *node, int depth)
{
    // A NULLS inside parentheses is not checked.
    if (depth != 0)
        return;
    const TgaSQLTokenObj &t = node->token;
    if (m_afterNulls) {
        if (t.isBlankOrComment())
            return;
        if (!t.isWord("FIRST"_L1) && !t.isWord("LAST"_L1))
            raiseNulls();
        m_afterNulls = false;
        return;
    }
    // In "b NULLS LAST", the flag is set at NULLS, kept over the blank and cleared at LAST.
    m_afterNulls = t.isWord("NULLS"_L1);
}

void TgaSQLOrderByList::doFinish()
{
    TgaSQLGroupByList::doFinish();
    if (m_afterNulls)
        raiseNulls();
}

void TgaSQLOrderByList::doRestart()
{
    TgaSQLGroupByList::doRestart();
    m_afterNulls = false;
}

} // namespace core::sql
