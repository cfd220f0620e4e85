/*
 * Tests the filter tree, a root group of FilterNode conditions and nested groups, in four forms:
 * SQL text, captions, saved bytes and in-memory row matching through FilterMatcher. A last test
 * covers the arithmetic evaluator. Relative date operators are computed from the fixed kToday
 * passed in, so the results do not depend on the clock.
 */
#include "core/calc/Arithmetic.h"
#include "core/filter/FilterCriteria.h"
#include "core/filter/FilterMatcher.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

using namespace core::filter;

namespace {

// With weeks starting on Monday, this Sunday gives LastWeek as November 30 up to, but not
// including, December 7. ThisWeek then includes December 7 but not December 14.
const QDate kToday(2026, 12, 13); // a Sunday

struct SqlCase
{
    FilterNode node;
    const char *sql;
};

TEST(FilterCriteriaTest, RendersEachOperatorAsSql)
{
    // Text is quoted with inner quotes doubled, numbers stay bare and dates are written as ISO
    // text. The pattern operators add % around the operand. Relative dates become half-open
    // ranges: NextMonth from December 2026 runs from 2027-01-01 up to, but not including,
    // 2027-02-01.
    const SqlCase cases[] = {
        {FilterNode::condition("CAR01_NAME", FilterOperator::Equal, {"Alfa"}), "CAR01_NAME = 'Alfa'"},
        {FilterNode::condition("CAR01_NAME", FilterOperator::Equal, {"O'Brien"}), "CAR01_NAME = 'O''Brien'"},
        {FilterNode::condition("CAR01_KEY", FilterOperator::NotEqual, {5}), "CAR01_KEY <> 5"},
        {FilterNode::condition("MAL02_NET_WEIGHT", FilterOperator::GreaterEqual, {1500.5}),
         "MAL02_NET_WEIGHT >= 1500.5"},
        {FilterNode::condition("CAR01_NAME", FilterOperator::Like, {"A%"}), "CAR01_NAME LIKE 'A%'"},
        {FilterNode::condition("CAR01_NAME", FilterOperator::BeginsWith, {"Al"}), "CAR01_NAME LIKE 'Al%'"},
        {FilterNode::condition("CAR01_NAME", FilterOperator::Contains, {"tr"}), "CAR01_NAME LIKE '%tr%'"},
        {FilterNode::condition("CAR01_NAME", FilterOperator::NotEndsWith, {"d"}), "CAR01_NAME NOT LIKE '%d'"},
        {FilterNode::condition("MAL02_CR_DATE", FilterOperator::Between, {QDate(2026, 1, 2), QDate(2026, 3, 4)}),
         "MAL02_CR_DATE BETWEEN '2026-01-02' AND '2026-03-04'"},
        {FilterNode::condition("CAR01_KEY", FilterOperator::In, {1, 2, 3}), "CAR01_KEY IN (1, 2, 3)"},
        {FilterNode::condition("CAR01_KOD", FilterOperator::NotIn, {"A", "B"}), "CAR01_KOD NOT IN ('A', 'B')"},
        {FilterNode::condition("CAR01_VD", FilterOperator::Blank), "CAR01_VD IS NULL"},
        {FilterNode::condition("CAR01_VD", FilterOperator::NotBlank), "CAR01_VD IS NOT NULL"},
        {FilterNode::condition("MAL02_CR_DATE", FilterOperator::Today),
         "(MAL02_CR_DATE >= '2026-12-13' AND MAL02_CR_DATE < '2026-12-14')"},
        {FilterNode::condition("MAL02_CR_DATE", FilterOperator::LastWeek),
         "(MAL02_CR_DATE >= '2026-11-30' AND MAL02_CR_DATE < '2026-12-07')"},
        {FilterNode::condition("MAL02_CR_DATE", FilterOperator::NextMonth),
         "(MAL02_CR_DATE >= '2027-01-01' AND MAL02_CR_DATE < '2027-02-01')"},
        // A name that is not a plain identifier is quoted, so it cannot end the condition.
        {FilterNode::condition("X) OR (1=1", FilterOperator::Equal, {1}), "\"X) OR (1=1\" = 1"},
    };
    for (const auto &c : cases) {
        FilterCriteria criteria;
        // A fresh root holding one condition renders it without surrounding parentheses, so the
        // output is just the condition.
        criteria.root().children.push_back(c.node);
        EXPECT_EQ(criteria.toSql(kToday), QString::fromUtf8(c.sql)) << c.sql;
    }
}

// Root children are joined by the root's link, And by default. Nested groups are wrapped in
// parentheses, NotAnd puts NOT before its group, and an empty group leaves no dangling AND.
TEST(FilterCriteriaTest, GroupsJoinWithParenthesesAndNegation)
{
    FilterCriteria criteria;
    criteria.root().children.push_back(FilterNode::condition("A", FilterOperator::Equal, {1}, "Alpha"));
    criteria.root().children.push_back(
        FilterNode::group(FilterLink::Or,
                          {FilterNode::condition("B", FilterOperator::Equal, {2}, "Beta"),
                           FilterNode::condition("C", FilterOperator::Like, {"x%"}, "Gamma")}));
    criteria.root().children.push_back(
        FilterNode::group(FilterLink::NotAnd, {FilterNode::condition("D", FilterOperator::Blank, {}, "Delta")}));
    criteria.root().children.push_back(FilterNode::group(FilterLink::And)); // empty: ignored
    EXPECT_EQ(criteria.toSql(kToday), "A = 1 AND (B = 2 OR C LIKE 'x%') AND NOT (D IS NULL)");
    // Captions use the display name given as the fourth argument in place of the field name, with
    // the same operators and values.
    EXPECT_EQ(criteria.toCaption(kToday), "Alpha = 1 AND (Beta = 2 OR Gamma LIKE 'x%') AND NOT (Delta IS NULL)");
    // A filter with nothing in it gives empty SQL even with the default date.
    EXPECT_TRUE(FilterCriteria().toSql().isEmpty());
}

TEST(FilterCriteriaTest, StreamRoundTripAndRejectsForeignBytes)
{
    FilterCriteria criteria;
    criteria.root().link = FilterLink::NotOr;
    criteria.root().children.push_back(
        FilterNode::condition("A", FilterOperator::Between, {1, QDate(2026, 5, 1)}, "Alpha"));
    criteria.root().children.push_back(
        FilterNode::group(FilterLink::And, {FilterNode::condition("B", FilterOperator::In, {"x", "y"})}));
    FilterCriteria loaded;
    // The loaded tree must equal the saved one, including the NotOr root link and the mixed number
    // and date operands, and must render the same SQL.
    ASSERT_TRUE(loaded.load(criteria.save()));
    EXPECT_EQ(loaded, criteria);
    EXPECT_EQ(loaded.toSql(kToday), criteria.toSql(kToday));

    FilterCriteria untouched;
    untouched.root().children.push_back(FilterNode::condition("Z", FilterOperator::Blank));
    const FilterCriteria before = untouched;
    // Empty bytes, foreign bytes and a save cut to its first 20 bytes must all fail to load and
    // leave the target tree as it was.
    for (const QByteArray &bad : {QByteArray(), QByteArray("not a filter"), criteria.save().left(20)}) {
        EXPECT_FALSE(untouched.load(bad));
        EXPECT_EQ(untouched, before);
    }
}

struct MatchCase
{
    FilterNode node;
    QVariant value;
    bool expected;
};

TEST(FilterMatcherTest, MatchesRowsLikeTheSqlWould)
{
    // LIKE ignores case: _ stands for one character and % for any run, and a pattern without
    // wildcards must match the whole text. Text operands compare numerically with numbers, so "20"
    // equals 20.0 and 20 is greater than "3". A null value fails NotEqual, but an empty string
    // counts as not blank. "12.13.2026" is read as month, day and year, and ThisYear matches
    // midnight on January 1.
    const MatchCase cases[] = {
        {FilterNode::condition("F", FilterOperator::Like, {"al%"}), "Alfa Trans", true},
        {FilterNode::condition("F", FilterOperator::Like, {"al%"}), "Beta", false},
        {FilterNode::condition("F", FilterOperator::Like, {"%ns"}), "Alfa Trans", true},
        {FilterNode::condition("F", FilterOperator::Like, {"A_fa%"}), "Alfa Trans", true},
        {FilterNode::condition("F", FilterOperator::Like, {"A_fa%"}), "Aalfa", false},
        {FilterNode::condition("F", FilterOperator::Like, {"alfa trans"}), "Alfa Trans", true},
        {FilterNode::condition("F", FilterOperator::Contains, {"A T"}), "Alfa Trans", true},
        {FilterNode::condition("F", FilterOperator::Equal, {"20"}), 20.0, true},
        {FilterNode::condition("F", FilterOperator::Greater, {"3"}), 20, true},
        {FilterNode::condition("F", FilterOperator::Less, {3}), 20, false},
        {FilterNode::condition("F", FilterOperator::Between, {10, 20}), 20, true},
        {FilterNode::condition("F", FilterOperator::NotBetween, {10, 20}), 21, true},
        {FilterNode::condition("F", FilterOperator::In, {"CR1", "CR2"}), "cr2", true},
        {FilterNode::condition("F", FilterOperator::NotIn, {"CR1", "CR2"}), "CR3", true},
        {FilterNode::condition("F", FilterOperator::Blank), QVariant(), true},
        {FilterNode::condition("F", FilterOperator::NotEqual, {"x"}), QVariant(), false},
        {FilterNode::condition("F", FilterOperator::NotBlank), "", true},
        {FilterNode::condition("F", FilterOperator::Equal, {QDate(2026, 12, 13)}), QDate(2026, 12, 13), true},
        {FilterNode::condition("F", FilterOperator::Equal, {"12.13.2026"}), QDate(2026, 12, 13), true},
        {FilterNode::condition("F", FilterOperator::Yesterday), QDate(2026, 12, 12), true},
        {FilterNode::condition("F", FilterOperator::ThisWeek), QDate(2026, 12, 7), true},
        {FilterNode::condition("F", FilterOperator::ThisWeek), QDate(2026, 12, 14), false},
        {FilterNode::condition("F", FilterOperator::ThisYear), QDateTime(QDate(2026, 1, 1), QTime(0, 0)), true},
    };
    for (const auto &c : cases) {
        FilterCriteria criteria;
        criteria.root().children.push_back(c.node);
        // Every field name maps to column 0, and the getter below returns the case's value for any
        // column asked.
        const FilterMatcher matcher(
            criteria, [](const QString &) { return 0; }, kToday);
        EXPECT_EQ(matcher.matches([&c](int) { return c.value; }), c.expected)
            << criteria.toSql(kToday).toStdString() << " on " << c.value.toString().toStdString();
    }
}

TEST(FilterMatcherTest, GroupsAndUnknownFields)
{
    FilterCriteria criteria(FilterNode::group(FilterLink::NotOr,
                                              {FilterNode::condition("A", FilterOperator::Equal, {1}),
                                               FilterNode::condition("B", FilterOperator::Equal, {2}),
                                               FilterNode::condition("MISSING", FilterOperator::Equal, {3})}));
    const QStringList fields = {"A", "B"};
    // indexOf gives -1 for MISSING, which the matcher treats as an unknown field.
    const FilterMatcher matcher(criteria, [&fields](const QString &f) { return int(fields.indexOf(f)); });
    // Rows give the values of A and B: the first matches only A, the second only B and the third
    // neither.
    const int rows[][2] = {{1, 0}, {0, 2}, {0, 0}};
    const bool expected[] = {false, false, false}; // the unknown field's condition holds, so OR is true
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(matcher.matches([&](int f) { return QVariant(rows[i][f]); }), expected[i]) << i;
    FilterCriteria andCriteria(FilterNode::group(FilterLink::And,
                                                 {FilterNode::condition("A", FilterOperator::Equal, {1}),
                                                  FilterNode::condition("B", FilterOperator::Equal, {2})}));
    const FilterMatcher both(andCriteria, [&fields](const QString &f) { return int(fields.indexOf(f)); });
    // Under And both conditions must hold; changing only B to 3 makes the row fail.
    EXPECT_TRUE(both.matches([](int f) { return QVariant(f == 0 ? 1 : 2); }));
    EXPECT_FALSE(both.matches([](int f) { return QVariant(f == 0 ? 1 : 3); }));
}

// Covers * before +, parentheses, unary minus, a comma as the decimal separator and surrounding
// spaces. Division by zero, a dangling operator, an unclosed parenthesis, letters and empty text
// set ok to false.
TEST(ArithmeticTest, EvaluatesTypedSums)
{
    const struct
    {
        const char *text;
        bool ok;
        double value;
    } cases[] = {{"1500", true, 1500},
                 {"1500+250*2", true, 2000},
                 {"(14200-5200)/2", true, 4500},
                 {"-3+1", true, -2},
                 {"2,5*2", true, 5},
                 {" 7 ", true, 7},
                 {"1/0", false, 0},
                 {"1+", false, 0},
                 {"(1", false, 0},
                 {"abc", false, 0},
                 {"", false, 0}};
    for (const auto &c : cases) {
        bool ok = false;
        const double value = core::calc::evaluateArithmetic(QString::fromLatin1(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        // The value is checked only when ok is true, since the zeros in failing rows are never
        // compared.
        if (c.ok)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

} // namespace
