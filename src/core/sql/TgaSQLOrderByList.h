#pragma once

#include "core/sql/TgaSQLGroupByList.h"

namespace core::sql {

// ORDER BY: items may end with ASC or DESC and NULLS FIRST or NULLS LAST.
class TgaSQLOrderByList : public TgaSQLGroupByList
{
public:
    explicit TgaSQLOrderByList(TgaCustomSQLStatement *statement);

protected:
    void addItemToken(TokenNode *node, int depth) override;
    void doFinish() override;
    void doRestart() override;

private:
    [[noreturn]] static void raiseNulls();

    bool m_afterNulls = false;
};

} // namespace core::sql
