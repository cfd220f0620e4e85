#include "core/sql/TgaSQLOrderByList.h"

#include "core/sql/SqlParseError.h"

namespace core::sql {

TgaSQLOrderByList::TgaSQLOrderByList(TgaCustomSQLStatement *statement)
    : TgaSQLGroupByList(statement, QLatin1StringView("TgaSQLOrderByList"), QLatin1StringView("ORDER"))
{
}

void TgaSQLOrderByList::raiseNulls()
{
    throw SqlParseError(QStringLiteral(
        "\"ORDERY BY ... NULLS [FIRST|LAST]\": \"NULLS\" not followed by \"FIRST\" or \"LAST\""));
}

void TgaSQLOrderByList::addItemToken(TokenNode *node, int depth)
{
    if (depth != 0)
        return;
    const TgaSQLTokenObj &t = node->token;
    if (m_afterNulls) {
        if (t.isBlankOrComment())
            return;
        if (!t.isWord(QLatin1StringView("FIRST")) && !t.isWord(QLatin1StringView("LAST")))
            raiseNulls();
        m_afterNulls = false;
        return;
    }
    m_afterNulls = t.isWord(QLatin1StringView("NULLS"));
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
