#pragma once

#include "core/sql/TgaSQLStatementPart.h"

namespace core::sql {

// A FROM or join item: a table reference, a stored procedure call or a sub-select,
// then an optional alias.
class TgaSQLTable : public TgaSQLStatementPart
{
public:
    enum class DataReference { Table, StoredProcedure, SubSelect };

    explicit TgaSQLTable(TgaCustomSQLStatement *statement);

    DataReference dataReference() const { return m_reference; }
    // The prefix tokens with their periods, e.g. "OWNER." of OWNER.T.
    QString TablePrefix() const;
    // The last name of a table reference, without quotes; empty for other references.
    QString TableName() const;
    // The alias as written, with its quotes.
    QString TableAlias() const;

    bool canEnd() const override;

protected:
    void doAdd(TokenNode *node, int depth, bool unmatched) override;

private:
    enum class Stage { First, Reference, Parenthesised, AfterReference };

    void addToReference(TokenNode *node, int depth);
    void addAfterReference(TokenNode *node);

    Stage m_stage = Stage::First;
    DataReference m_reference = DataReference::Table;
    bool m_lastWasPeriod = false;
    bool m_blankAfterReference = false;
    // Tokens stay readable after an edit unlinks them, so the item keeps them, not copies.
    const TokenNode *m_firstReference = nullptr;
    const TokenNode *m_name = nullptr;
    const TokenNode *m_alias = nullptr;
};

} // namespace core::sql
