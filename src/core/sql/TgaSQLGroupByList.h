#pragma once

#include "core/sql/TgaSQLStatementPart.h"

namespace core::sql {

// GROUP BY: the two words, then the items. Also the base of ORDER BY, which differs in
// its words and in what may follow an item.
class TgaSQLGroupByList : public TgaSQLStatementPart
{
public:
    explicit TgaSQLGroupByList(TgaCustomSQLStatement *statement);

    // The list without "GROUP BY" and the blanks after each word.
    QString AsString() const { return textAfterWords({m_word, QLatin1StringView("BY")}); }
    // "group by " is put in front unless the value starts with it or is blank.
    void setAsString(const QString &value);

protected:
    TgaSQLGroupByList(TgaCustomSQLStatement *statement, QLatin1StringView className, QLatin1StringView word);
    void doAdd(TokenNode *node, int depth, bool unmatched) override;
    void doFinish() override;
    void doRestart() override { m_stage = Stage::Word; }
    virtual void addItemToken(TokenNode *node, int depth);

private:
    [[noreturn]] void raiseMissingBy() const;

    enum class Stage { Word, By, Items };
    QLatin1StringView m_word;
    Stage m_stage = Stage::Word;
};

} // namespace core::sql
