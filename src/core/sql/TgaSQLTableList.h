/*
 * Declares the FROM list part, which owns its table items and points to the one still taking
 * tokens.
 */
#pragma once

#include "core/sql/TgaSQLStatementPart.h"
#include "core/sql/TgaSQLTable.h"

#include <memory>
#include <vector>

namespace core::sql {

// The FROM list: table items separated by commas.
class TgaSQLTableList : public TgaSQLStatementPart
{
public:
    explicit TgaSQLTableList(TgaCustomSQLStatement *statement);

    const std::vector<std::unique_ptr<TgaSQLTable>> &items() const { return m_items; }
    QString AsString() const { return renderedText(); }
    bool canEnd() const override { return !m_current || m_current->canEnd(); }

protected:
    void doAdd(TokenNode *node, int depth, bool unmatched) override;
    void doFinish() override;

private:
    std::vector<std::unique_ptr<TgaSQLTable>> m_items;
    // Points into m_items, or is nullptr between items; the list can end whenever it is nullptr.
    TgaSQLTable *m_current = nullptr;
};

} // namespace core::sql
