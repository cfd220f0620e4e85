#pragma once

#include "core/sql/TgaCustomSQLStatement.h"
#include "core/sql/TgaJoinClauseList.h"
#include "core/sql/TgaSQLExpression.h"
#include "core/sql/TgaSQLOrderByList.h"
#include "core/sql/TgaSQLSelectFieldList.h"
#include "core/sql/TgaSQLTableList.h"
#include "core/sql/TgaSQLWhereExpression.h"

#include <memory>
#include <optional>
#include <vector>

namespace core::sql {

enum TSelectStatementState {
    sssNone,
    sssFieldList,
    sssFromList,
    sssJoinClause,
    sssWhereClause,
    sssGroupBy,
    sssHavingClause,
    sssOrderBy,
    sssUnion,
    sssStatementComplete,
};

enum TgaSelectType { sstSelectAll, sstSelectDistinct };

// A SELECT: its clauses are contiguous stretches of the token list. Clause keywords
// count only outside parentheses and sub-selects, and only in the allowed order; after a
// complete parse every absent WHERE, GROUP BY, HAVING and ORDER BY is a placeholder
// where it would be written.
class TgaSelectSQLStatement final : public TgaCustomSQLStatement
{
public:
    // Sub-selects inside sub-selects, counting the outer statement.
    static constexpr int kMaxNesting = 128;

    TgaSelectSQLStatement(TokenList &tokens, const QList<TgaSQLQuoteInfoItem> &quotes, TgaCustomSQLStatement *owner);
    ~TgaSelectSQLStatement() override;

    TSelectStatementState StatementState() const { return m_state; }
    TgaSelectType SelectType() const { return m_selectType; }
    TgaSQLSelectFieldList &StatementFields() { return m_fields; }
    const TgaSQLTableList &StatementTables() const { return m_tables; }
    // Null until the first join word.
    const TgaJoinClauseList *JoinClauses() const { return m_joins.get(); }
    TgaSQLWhereExpression &WhereClause() { return m_where; }
    TgaSQLGroupByList &GroupByClause() { return m_groupBy; }
    const TgaSQLExpression &HavingClause() const { return m_having; }
    TgaSQLOrderByList &OrderByClause() { return m_orderBy; }
    TgaSelectSQLStatement *NextUnionPart() const { return m_union; }

    void addToken(TokenNode *node) override;
    bool closesAt(const TokenNode *node) const override;

private:
    static bool endsStatement(const TgaSQLTokenObj &token)
    {
        return token.TokenType == stEnd || token.TokenType == stSubStatementEnd ||
            (token.TokenType == stOther && token.text.size() == 1 && token.text[0] == u';');
    }
    static std::optional<TSelectStatementState> clauseState(const TokenNode *node);
    static bool allowed(TSelectStatementState from, TSelectStatementState to);

    void changeState(TSelectStatementState to, TokenNode *keyword);
    void complete(TokenNode *endNode);
    void insertPlaceholders(TSelectStatementState to, TokenNode *before);
    void feedClause(TokenNode *node, int depth, bool unmatched);
    // Takes the blanks, ALL or DISTINCT before the first field; true at the first field.
    bool startFields(TokenNode *node);
    TgaSelectSQLStatement *startChild();

    TSelectStatementState m_state = sssNone;
    TgaSelectType m_selectType = sstSelectAll;
    TgaSQLSelectFieldList m_fields;
    TgaSQLTableList m_tables;
    std::unique_ptr<TgaJoinClauseList> m_joins;
    TgaSQLWhereExpression m_where;
    TgaSQLGroupByList m_groupBy;
    TgaSQLExpression m_having;
    TgaSQLOrderByList m_orderBy;
    TgaSQLStatementPart *m_clause = nullptr;
    bool m_fieldsStarted = false;

    int m_depth = 0;
    TokenNode *m_openParen = nullptr; // "(" not yet followed by a non-blank token
    std::vector<std::unique_ptr<TgaSelectSQLStatement>> m_children;
    TgaSelectSQLStatement *m_child = nullptr; // the sub-select being read
    TgaSelectSQLStatement *m_union = nullptr;
};

} // namespace core::sql
