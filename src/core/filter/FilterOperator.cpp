/*
 * Maps filter operators and group links to their built-in wording and tells how many values each
 * operator takes. The wording is looked up by the operator's ordinal, so the table must follow the
 * enum's order. Date operators are recognised by position: every enumerator from Yesterday on
 * counts as one.
 */
#include "core/filter/FilterOperator.h"

namespace core::filter {

QString operatorText(FilterOperator op)
{
    // Indexed by int(op), so entries must stay in enumerator order; the array is sized by
    // kFilterOperatorCount, so more entries than enumerators fail to compile.
    static const char *const texts[kFilterOperatorCount] = {"equals",
                                                            "does not equal",
                                                            "is less than",
                                                            "is less than or equal to",
                                                            "is greater than",
                                                            "is greater than or equal to",
                                                            "like",
                                                            "not like",
                                                            "between",
                                                            "not between",
                                                            "in",
                                                            "not in",
                                                            "is blank",
                                                            "is not blank",
                                                            "begins with",
                                                            "does not begin with",
                                                            "ends with",
                                                            "does not end with",
                                                            "contains",
                                                            "does not contain",
                                                            "is yesterday",
                                                            "is today",
                                                            "is tomorrow",
                                                            "is last week",
                                                            "is last month",
                                                            "is last year",
                                                            "is this week",
                                                            "is this month",
                                                            "is this year",
                                                            "is next week",
                                                            "is next month",
                                                            "is next year"};
    // For example, LastWeek has ordinal 23, and entry 23 is "is last week"; the literals are plain
    // ASCII, so Latin-1 decoding is exact.
    return QString::fromLatin1(texts[int(op)]);
}

QString linkText(FilterLink link)
{
    switch (link) {
    case FilterLink::And: return QStringLiteral("AND");
    case FilterLink::Or: return QStringLiteral("OR");
    case FilterLink::NotAnd: return QStringLiteral("NOT AND");
    case FilterLink::NotOr: return QStringLiteral("NOT OR");
    }
    // Reached only for a value outside the four enumerators, which gets an empty string.
    return {};
}

// A count of -1 means a list of any length; the date operators take no value because their range
// is worked out from today.
int operatorValueCount(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Between:
    case FilterOperator::NotBetween: return 2;
    case FilterOperator::In:
    case FilterOperator::NotIn: return -1;
    case FilterOperator::Blank:
    case FilterOperator::NotBlank: return 0;
    // Every other operator takes one value, for example Contains, Equal or BeginsWith.
    default: return isDateOperator(op) ? 0 : 1;
    }
}

bool isDateOperator(FilterOperator op)
{
    // Holds only while all date operators stay last in the enum: an operator added after NextYear
    // would count as a date operator.
    return int(op) >= int(FilterOperator::Yesterday);
}

} // namespace core::filter
