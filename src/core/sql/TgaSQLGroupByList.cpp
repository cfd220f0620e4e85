/*
 * Parses GROUP BY, and ORDER BY through the protected constructor, in three stages: the leading
 * word, then BY, then the items. Each item token goes to the virtual addItemToken unless it is an
 * unmatched ")", which marks the part invalid instead. doFinish raises when the text ends between
 * the word and BY.
 */
#include "core/sql/TgaSQLGroupByList.h"

#include "core/sql/SqlParseError.h"
#include "core/sql/TgaCustomSQLStatement.h"

using namespace Qt::StringLiterals;

namespace core::sql {

TgaSQLGroupByList::TgaSQLGroupByList(TgaCustomSQLStatement *statement)
    : TgaSQLGroupByList(statement, "TgaSQLGroupByList"_L1, "GROUP"_L1)
{}

TgaSQLGroupByList::TgaSQLGroupByList(TgaCustomSQLStatement *statement, QLatin1StringView className,
                                     QLatin1StringView word)
    : TgaSQLStatementPart(statement, className)
    , m_word(word)
{}

void TgaSQLGroupByList::setAsString(const QString &value)
{
    // For ORDER, this prefix is "order by ".
    const QString prefix = QString(m_word).toLower() + QLatin1String(" by ");
    m_statement->replacePartText(*this, TgaCustomSQLStatement::withPrefix(value, prefix));
}

void TgaSQLGroupByList::raiseMissingBy() const
{
    throw SqlParseError(QStringLiteral("\"%1 BY\": \"%1\" not followed by \"BY\"").arg(m_word));
}

void TgaSQLGroupByList::doAdd(TokenNode *node, int depth, bool unmatched)
{
    switch (m_stage) {
    case Stage::Word:
        // Blanks, comments and placeholder tokens before the word are skipped; any other first
        // token must be the word.
        if (node->token.isBlankOrComment() || node->token.TokenType == stPlaceHolder)
            return;
        if (!node->token.isWord(m_word))
            raiseNotAccepted(node);
        m_stage = Stage::By;
        return;
    case Stage::By:
        if (node->token.isBlankOrComment())
            return;
        if (!node->token.isWord("BY"_L1))
            raiseMissingBy();
        m_stage = Stage::Items;
        return;
    case Stage::Items:
        if (unmatched)
            markInvalid();
        else
            addItemToken(node, depth);
        return;
    }
}

// The base class takes items without checking them.
void TgaSQLGroupByList::addItemToken(TokenNode *, int)
{}

void TgaSQLGroupByList::doFinish()
{
    if (m_stage == Stage::By)
        raiseMissingBy();
}

} // namespace core::sql
