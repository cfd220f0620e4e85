#pragma once

#include <QString>

namespace core::sql {

// The ordinal order is significant: the parser compares ranges of kinds. One byte keeps
// the token list's nodes small.
enum TSQLToken : quint8 {
    stSymbol,
    stQuotedSymbol,
    stString,
    stDelimitier,
    stParameter,
    stNumber,
    stComment,
    stComma,
    stPeriod,
    stEQ,
    stLParen,
    stRParen,
    stOther,
    stPlaceHolder,
    stSubStatementEnd,
    stEnd,
};

QString tokenKindName(TSQLToken kind);

} // namespace core::sql
