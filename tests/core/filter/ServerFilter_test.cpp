/*
 * Tests ServerFilter::build. It turns FilterCriteria into a server condition with named bound
 * parameters, using a lookup that gives each filter field a column, a kind and a padded flag.
 * Build returns nullopt when any part would have to be decided by the grid instead. A last test
 * covers orderBy, which writes an ORDER BY list that sorts nulls as the grid does.
 */
#include "core/filter/ServerFilter.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace core::filter;

namespace {

// Relative date operators such as LastWeek are bound as dates computed from this fixed day.
const QDate kToday(2026, 12, 13); // a Sunday

// T.NAME text, T.CODE padded text, T.W number, T.D date; T.STAMP has no server form.
std::optional<ServerFilter::Field> fieldOf(const QString &name)
{
    using Kind = ServerFilter::Field::Kind;
    if (name == QLatin1String("NAME"))
        return ServerFilter::Field{QStringLiteral("T.NAME"), Kind::Text, false};
    if (name == QLatin1String("CODE"))
        return ServerFilter::Field{QStringLiteral("T.CODE"), Kind::Text, true};
    if (name == QLatin1String("W"))
        return ServerFilter::Field{QStringLiteral("T.W"), Kind::Number, false};
    if (name == QLatin1String("D"))
        return ServerFilter::Field{QStringLiteral("T.D"), Kind::Date, false};
    // Any other name has no server column; build treats such a field, like STAMP, as one the
    // server cannot take.
    return std::nullopt;
}

// Wraps a single node in an And root, which is why each expected condition below has two layers of
// parentheses.
FilterCriteria only(FilterNode node)
{
    return FilterCriteria(FilterNode::group(FilterLink::And, {std::move(node)}));
}

TEST(ServerFilterTest, WritesConditionsWithBoundValues)
{
    // Each case gives the criteria, the expected condition text and the bound values in parameter
    // order.
    const struct
    {
        FilterCriteria criteria;
        const char *condition;
        // Text is compared through LOWER on both sides, and values that are not blank are guarded
        // by IS NOT NULL. "20.5" is bound as the number 20.5 and "2026-03-04" as a date.
        // NotContains binds "%a_b%", leaving the _ as typed. Blank binds nothing, an empty group
        // inside NotOr is dropped, and empty criteria give an empty condition.
        QVariantList values;
    } cases[] = {
        {only(FilterNode::condition("NAME", FilterOperator::Equal, {"O'Brien"})),
         "((T.NAME IS NOT NULL AND LOWER(T.NAME) = LOWER(CAST(:VELMOR_F1 AS VARCHAR(8191)))))",
         {QStringLiteral("O'Brien")}},
        {only(FilterNode::condition("W", FilterOperator::Between, {10, "20.5"})),
         "((T.W IS NOT NULL AND T.W BETWEEN CAST(:VELMOR_F1 AS DOUBLE PRECISION) AND CAST(:VELMOR_F2 AS DOUBLE "
         "PRECISION)))",
         {10.0, 20.5}},
        {only(FilterNode::condition("NAME", FilterOperator::NotContains, {"a_b"})),
         "((T.NAME IS NOT NULL AND LOWER(T.NAME) NOT LIKE LOWER(CAST(:VELMOR_F1 AS VARCHAR(8191)))))",
         {QStringLiteral("%a_b%")}},
        {only(FilterNode::condition("D", FilterOperator::In, {QDate(2026, 1, 2), "2026-03-04"})),
         "((T.D IS NOT NULL AND T.D IN (CAST(:VELMOR_F1 AS DATE), CAST(:VELMOR_F2 AS DATE))))",
         {QDate(2026, 1, 2), QDate(2026, 3, 4)}},
        {only(FilterNode::condition("D", FilterOperator::LastWeek)),
         "((T.D IS NOT NULL AND T.D >= CAST(:VELMOR_F1 AS DATE) AND T.D < CAST(:VELMOR_F2 AS DATE)))",
         {QDate(2026, 11, 30), QDate(2026, 12, 7)}},
        {only(FilterNode::condition("CODE", FilterOperator::Blank)), "(T.CODE IS NULL)", {}},
        {FilterCriteria(FilterNode::group(FilterLink::NotOr,
                                          {FilterNode::condition("W", FilterOperator::Less, {5}),
                                           FilterNode::group(FilterLink::And, {}),
                                           FilterNode::condition("CODE", FilterOperator::NotEqual, {"x"})})),
         "NOT ((T.W IS NOT NULL AND T.W < CAST(:VELMOR_F1 AS DOUBLE PRECISION)) OR (T.CODE IS NOT NULL AND "
         "LOWER(T.CODE) <> LOWER(CAST(:VELMOR_F2 AS VARCHAR(8191)))))",
         {5.0, QStringLiteral("x")}},
        {FilterCriteria(), "", {}},
    };
    for (const auto &c : cases) {
        const auto filter = ServerFilter::build(c.criteria, fieldOf, kToday);
        ASSERT_TRUE(filter.has_value()) << c.condition;
        EXPECT_EQ(filter->condition(), QString::fromLatin1(c.condition));
        QVariantList values;
        // Parameters must come named VELMOR_F1, VELMOR_F2 and so on, numbered from 1 in the order
        // listed.
        for (const auto &[name, value] : filter->parameters()) {
            EXPECT_EQ(name, QStringLiteral("VELMOR_F%1").arg(values.size() + 1));
            values << value;
        }
        EXPECT_EQ(values, c.values) << c.condition;
    }
}

TEST(ServerFilterTest, LeavesToTheGridWhatTheServerWouldDoDifferently)
{
    const struct
    {
        const char *why;
        // Each node alone must make build return nullopt. The reasons are a field without a
        // column, a pattern over numbers or padded text, an operand that does not convert, a
        // relative date over text, a null operand, Between with one end, and an empty In list.
        FilterNode node;
    } cases[] = {
        {"a field without a column", FilterNode::condition("STAMP", FilterOperator::Equal, {1})},
        {"a pattern over numbers", FilterNode::condition("W", FilterOperator::Contains, {"5"})},
        {"a pattern over padded text", FilterNode::condition("CODE", FilterOperator::BeginsWith, {"A"})},
        {"a number that is not one", FilterNode::condition("W", FilterOperator::Greater, {"heavy"})},
        {"a date that is not one", FilterNode::condition("D", FilterOperator::Equal, {"someday"})},
        {"a relative date over text", FilterNode::condition("NAME", FilterOperator::Today)},
        {"a blank operand", FilterNode::condition("NAME", FilterOperator::Equal, {QVariant()})},
        {"between with one end", FilterNode::condition("W", FilterOperator::Between, {1})},
        {"an empty list", FilterNode::condition("W", FilterOperator::In, {})},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(ServerFilter::build(only(c.node), fieldOf, kToday).has_value()) << c.why;
        // Below an OR beside a condition the server could take, the whole filter stays here.
        const FilterCriteria mixed(
            FilterNode::group(FilterLink::Or, {FilterNode::condition("NAME", FilterOperator::Equal, {"A"}), c.node}));
        EXPECT_FALSE(ServerFilter::build(mixed, fieldOf, kToday).has_value()) << c.why;
    }
}

TEST(ServerFilterTest, OrdersNullsAsTheGridDoes)
{
    using Kind = ServerFilter::Field::Kind;
    // Text sorts by LOWER of the column. Ascending puts nulls first and descending puts them last,
    // so a null sorts as the lowest value; an empty list gives an empty string.
    EXPECT_EQ(ServerFilter::orderBy({{{QStringLiteral("T.NAME"), Kind::Text, false}, Qt::AscendingOrder},
                                     {{QStringLiteral("T.W"), Kind::Number, false}, Qt::DescendingOrder}}),
              QStringLiteral("LOWER(T.NAME) ASC NULLS FIRST, T.W DESC NULLS LAST"));
    EXPECT_EQ(ServerFilter::orderBy({}), QString());
}

} // namespace
