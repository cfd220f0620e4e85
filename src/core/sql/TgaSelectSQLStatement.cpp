/*
 * Parses a SELECT statement token by token as a state machine over its clauses. A top-level clause
 * word is checked by allowed, finishes the old clause, inserts placeholders for skipped optional
 * clauses and picks the new part. Every other token goes to the current part with its parenthesis
 * depth. A "(" followed by SELECT starts a child statement that runs up to its closing ")", and
 * UNION hands the rest of the text to another child.
 */
#include "core/sql/TgaSelectSQLStatement.h"

#include "core/sql/SqlParseError.h"

using namespace Qt::StringLiterals;

namespace core::sql {

namespace {

TgaSQLTokenObj emptyToken(TSQLToken kind)
{
    TgaSQLTokenObj t;
    t.TokenType = kind;
    return t;
}

} // namespace

TgaSelectSQLStatement::TgaSelectSQLStatement(TokenList &tokens, const QList<TgaSQLQuoteInfoItem> &quotes,
                                             TgaCustomSQLStatement *owner)
    : TgaCustomSQLStatement(sstSelect, tokens, quotes, owner)
    , m_fields(this)
    , m_tables(this)
    , m_where(this)
    , m_groupBy(this)
    , m_having(this)
    , m_orderBy(this)
{}

TgaSelectSQLStatement::~TgaSelectSQLStatement() = default;

std::optional<TSelectStatementState> TgaSelectSQLStatement::clauseState(const TokenNode *node)
{
    const TgaSQLTokenObj &t = node->token;
    // Every clause word has four to six letters.
    if (t.TokenType != stSymbol || t.text.size() < 4 || t.text.size() > 6)
        return std::nullopt;
    // Only the first word of GROUP BY and ORDER BY is matched here; the part itself checks BY.
    static constexpr struct
    {
        QLatin1StringView word;
        TSelectStatementState state;
    } kWords[] = {
        {"SELECT"_L1, sssFieldList}, {"FROM"_L1, sssFromList},       {"WHERE"_L1, sssWhereClause},
        {"GROUP"_L1, sssGroupBy},    {"HAVING"_L1, sssHavingClause}, {"ORDER"_L1, sssOrderBy},
        {"UNION"_L1, sssUnion},
    };
    for (const auto &w : kWords) {
        if (t.isWord(w.word))
            return w.state;
    }
    if (TgaJoinClause::isJoinWord(node))
        return sssJoinClause;
    return std::nullopt;
}

bool TgaSelectSQLStatement::allowed(TSelectStatementState from, TSelectStatementState to)
{
    switch (from) {
    case sssNone: return to == sssFieldList;
    case sssFieldList: return to == sssFromList;
    // HAVING is refused after FROM, a join or WHERE; it is allowed only straight after GROUP BY.
    case sssFromList: return to >= sssJoinClause && to != sssHavingClause;
    case sssJoinClause: return to >= sssWhereClause && to != sssHavingClause;
    case sssWhereClause: return to >= sssGroupBy && to != sssHavingClause;
    case sssGroupBy: return to >= sssHavingClause;
    case sssHavingClause: return to >= sssOrderBy;
    case sssOrderBy: return to >= sssUnion;
    case sssUnion: return to == sssStatementComplete;
    case sssStatementComplete: return false;
    }
    return false;
}

bool TgaSelectSQLStatement::closesAt(const TokenNode *node) const
{
    if (m_state == sssUnion && m_union)
        return m_union->closesAt(node);
    // While a union is open, the union's own child decides; otherwise the first ")" not matched
    // inside this statement ends it.
    return node->token.TokenType == stRParen && m_depth == 0;
}

inline void TgaSelectSQLStatement::feedClause(TokenNode *node, int depth, bool unmatched)
{
    if (!m_clause)
        return;
    // The field list takes no token until startFields sees one past the blanks and the ALL or
    // DISTINCT word.
    if (m_clause == &m_fields && !m_fieldsStarted && !startFields(node))
        return;
    m_clause->view.extend(node);
    m_clause->add(node, depth, unmatched);
}

bool TgaSelectSQLStatement::startFields(TokenNode *node)
{
    const TgaSQLTokenObj &t = node->token;
    if (t.isBlankOrComment()) {
        // view.after moves past each skipped token, so an empty field list inserts after SELECT,
        // ALL or DISTINCT and the blanks.
        m_fields.view.after = node;
        return false;
    }
    if (t.isWord("ALL"_L1) || t.isWord("DISTINCT"_L1)) {
        m_selectType = t.isWord("ALL"_L1) ? sstSelectAll : sstSelectDistinct;
        m_fields.view.after = node;
        return false;
    }
    m_fieldsStarted = true;
    return true;
}

void TgaSelectSQLStatement::addToken(TokenNode *node)
{
    track(node);
    const TgaSQLTokenObj &t = node->token;

    if (m_child) {
        // The end token goes to the child and is then also handled here, completing this
        // statement.
        if (t.TokenType == stEnd) {
            m_child->addToken(node);
            m_child = nullptr;
        } else if (!m_child->closesAt(node)) {
            m_child->addToken(node);
            // Tokens of the sub-select still extend the current clause's view, so the clause's
            // text includes them.
            if (m_clause)
                m_clause->view.extend(node);
            return;
        } else {
            // At the child's closing ")", an empty stSubStatementEnd token is inserted before it
            // to end the child. The ")" itself is then handled here, closing this statement's
            // parenthesis.
            TokenNode *end = m_tokens.insertBefore(node, emptyToken(stSubStatementEnd));
            m_child->addToken(end);
            m_child = nullptr;
        }
    }

    if (m_state == sssUnion) {
        m_union->addToken(node);
        if (endsStatement(t))
            complete(node);
        return;
    }
    if (m_state == sssStatementComplete) {
        // After completion, only end tokens and non-clause words may come; a clause word raises
        // status 257.
        if (!endsStatement(t) && clauseState(node)) {
            m_statusCode = 257;
            throw SqlParseError(QStringLiteral("Statement status code is %1").arg(m_statusCode));
        }
        return;
    }
    if (endsStatement(t)) {
        complete(node);
        return;
    }
    // Every clause word has four to six letters.
    if (m_depth == 0 && t.TokenType == stSymbol && t.text.size() >= 4 && t.text.size() <= 6) {
        // A join word while already in the join state is not a state change; it reaches the join
        // list, which starts the next join.
        if (const auto to = clauseState(node); to && *to != m_state) {
            changeState(*to, node);
            return;
        }
    }
    if (m_openParen && !t.isBlankOrComment()) {
        TokenNode *first = m_openParen->next;
        m_openParen = nullptr;
        // Blanks between the "(" and SELECT are only tracked by the child, while the "(" stays
        // counted in this statement's depth.
        if (t.isWord("SELECT"_L1)) {
            m_child = startChild();
            for (TokenNode *n = first; n != node; n = n->next)
                m_child->track(n);
            m_child->addToken(node);
            if (m_clause)
                m_clause->view.extend(node);
            return;
        }
    }
    // A "(" gets the depth outside it, and its ")" gets the same depth after the decrement: in
    // "f(a)", both are at 0 and a is at 1.
    int depth = m_depth;
    bool unmatched = false;
    if (t.TokenType == stLParen) {
        ++m_depth;
        m_openParen = node;
    } else if (t.TokenType == stRParen) {
        if (m_depth == 0)
            unmatched = true;
        else
            depth = --m_depth;
    }
    feedClause(node, depth, unmatched);
}

TgaSelectSQLStatement *TgaSelectSQLStatement::startChild()
{
    // Every token passes down through each open level, so the cost grows with the square
    // of the depth; no statement a person writes comes near the limit.
    int level = 1;
    // The level counts this statement, each owner and the new child, so a top-level statement's
    // first sub-select is at level 2.
    for (const TgaCustomSQLStatement *o = this; o; o = o->owner())
        ++level;
    if (level > kMaxNesting)
        throw SqlParseError(QStringLiteral("Sub-selects nested deeper than %1 levels").arg(kMaxNesting));
    m_children.push_back(std::make_unique<TgaSelectSQLStatement>(m_tokens, m_quotes, this));
    return m_children.back().get();
}

void TgaSelectSQLStatement::changeState(TSelectStatementState to, TokenNode *keyword)
{
    if (!allowed(m_state, to)) {
        m_statusCode = 257;
        throw SqlParseError(QStringLiteral("Statement status code is %1").arg(m_statusCode));
    }
    if (m_clause)
        m_clause->finish();
    // Placeholders go in before the keyword, so skipped clauses keep their place in the token
    // order.
    insertPlaceholders(to, keyword);
    m_state = to;
    m_clause = nullptr;
    // SELECT, FROM and UNION are not fed to their parts; the other clause keywords are, since
    // those parts parse their own words.
    switch (to) {
    case sssFieldList:
        m_clause = &m_fields;
        m_fields.view.after = keyword;
        return;
    case sssFromList: m_clause = &m_tables; return;
    case sssJoinClause:
        if (!m_joins)
            m_joins = std::make_unique<TgaJoinClauseList>(this);
        m_clause = m_joins.get();
        break;
    case sssWhereClause: m_clause = &m_where; break;
    case sssGroupBy: m_clause = &m_groupBy; break;
    case sssHavingClause: m_clause = &m_having; break;
    case sssOrderBy: m_clause = &m_orderBy; break;
    case sssUnion: m_union = startChild(); return;
    case sssNone:
    case sssStatementComplete: return;
    }
    feedClause(keyword, 0, false);
}

void TgaSelectSQLStatement::insertPlaceholders(TSelectStatementState to, TokenNode *before)
{
    const struct
    {
        TSelectStatementState state;
        TgaSQLStatementPart *part;
    } clauses[] = {
        {sssWhereClause, &m_where},
        {sssGroupBy, &m_groupBy},
        {sssHavingClause, &m_having},
        {sssOrderBy, &m_orderBy},
    };
    for (const auto &c : clauses) {
        // In "SELECT a FROM t ORDER BY b", reaching ORDER gives WHERE, GROUP BY and HAVING one
        // placeholder each; parseStarted keeps a part from getting a second one.
        if (to > c.state && !c.part->parseStarted())
            c.part->makePlaceholder(m_tokens.insertBefore(before, emptyToken(stPlaceHolder)));
    }
}

void TgaSelectSQLStatement::complete(TokenNode *endNode)
{
    if (m_clause)
        m_clause->finish();
    m_clause = nullptr;
    // At the end, every optional clause that never started gets its placeholder before the end
    // token.
    insertPlaceholders(sssStatementComplete, endNode);
    m_state = sssStatementComplete;
}

} // namespace core::sql
