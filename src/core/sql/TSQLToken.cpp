/*
 * Gives each token kind's enumerator name as Latin-1 text.
 */
#include "core/sql/TSQLToken.h"

namespace core::sql {

QString tokenKindName(TSQLToken kind)
{
    // Listed in the enum's order, so a kind's ordinal indexes its own name.
    static const char *const kNames[] = {
        "stSymbol",  "stQuotedSymbol", "stString",          "stDelimitier", "stParameter", "stNumber",
        "stComment", "stComma",        "stPeriod",          "stEQ",         "stLParen",    "stRParen",
        "stOther",   "stPlaceHolder",  "stSubStatementEnd", "stEnd",
    };
    return QString::fromLatin1(kNames[kind]);
}

} // namespace core::sql
