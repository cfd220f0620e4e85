#pragma once

#include "core/sql/TgaBasicSQLParser.h"
#include "core/sql/TgaCustomSQLStatement.h"
#include "core/sql/TokenList.h"

#include <memory>

namespace core::sql {

// The tokenizer that also builds the statement: set SQLText, Reset, call NextToken until
// stEnd, then read CurrentStatement. The statement lives until the next Reset or text.
class TgaAdvancedSQLParser final : public TgaBasicSQLParser
{
public:
    TgaAdvancedSQLParser();
    ~TgaAdvancedSQLParser() override;

    TgaCustomSQLStatement *CurrentStatement() const { return m_statement.get(); }
    // Convenience: SQLText from the text's lines, then the whole protocol above.
    void parse(const QString &text);

protected:
    void resetting() override;
    void tokenParsed(const TgaSQLTokenObj &token) override;

private:
    std::unique_ptr<TgaCustomSQLStatement> createStatement(const TgaSQLTokenObj &first);

    std::unique_ptr<TokenList> m_tokens;
    std::unique_ptr<TgaCustomSQLStatement> m_statement;
};

} // namespace core::sql
