#pragma once

#include <QString>

namespace core::filter {

enum class FilterOperator {
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Like,
    NotLike,
    Between,
    NotBetween,
    In,
    NotIn,
    Blank,
    NotBlank,
    BeginsWith,
    NotBeginsWith,
    EndsWith,
    NotEndsWith,
    Contains,
    NotContains,
    Yesterday,
    Today,
    Tomorrow,
    LastWeek,
    LastMonth,
    LastYear,
    ThisWeek,
    ThisMonth,
    ThisYear,
    NextWeek,
    NextMonth,
    NextYear
};

inline constexpr int kFilterOperatorCount = int(FilterOperator::NextYear) + 1;

// How the conditions of a group are joined; the NOT forms negate the whole group.
enum class FilterLink { And, Or, NotAnd, NotOr };

// The grid's built-in wording of an operator ("equals", "is last week"), the key of its
// shown text.
QString operatorText(FilterOperator op);
QString linkText(FilterLink link);

// How many values an operator takes: 0 (blank, dates), 2 (between), -1 (a list), else 1.
int operatorValueCount(FilterOperator op);
bool isDateOperator(FilterOperator op);

} // namespace core::filter
