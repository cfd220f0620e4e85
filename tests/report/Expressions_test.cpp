/*
 * Unit tests for the expression pipeline of the report module, each written as a table of inputs
 * and expected results checked in a loop, with SCOPED_TRACE naming the failing row. BracketText
 * cuts a memo text into literal and bracketed expression segments. ExpressionRewriter fixes
 * function spellings and swaps aggregate calls for numbered placeholders. Aggregate accumulates
 * one column over rows, DisplayFormat turns values into text, and ExpressionEngine evaluates
 * expressions against one row's fields and named variables. Each stage reports bad input as
 * ReportError.
 */
#include "report/Aggregate.h"
#include "report/BracketText.h"
#include "report/DisplayFormat.h"
#include "report/ExpressionEngine.h"
#include "report/ExpressionRewriter.h"
#include "report/ReportError.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace report;

// Each segment pairs a flag, true for an expression, with its text. The rows show that brackets
// nest, so "[ [1,2][0] ]" gives the single expression "[1,2][0]" without its outer spaces.
// Brackets inside single or double quotes neither open nor close a segment, and an empty text
// gives no segments.
TEST(BracketText, SplitsLiteralsAndExpressions)
{
    using S = BracketText::Segment;
    const struct
    {
        QString text;
        QList<S> expected;
    } cases[] = {
        {QStringLiteral("plain"), {{false, QStringLiteral("plain")}}},
        {QStringLiteral("Net: [XSorgu.NET] kg"),
         {{false, QStringLiteral("Net: ")}, {true, QStringLiteral("XSorgu.NET")}, {false, QStringLiteral(" kg")}}},
        {QStringLiteral("[a][b]"), {{true, QStringLiteral("a")}, {true, QStringLiteral("b")}}},
        {QStringLiteral("[ [1,2][0] ]"), {{true, QStringLiteral("[1,2][0]")}}},
        {QStringLiteral("[']' + \"[\"]!"), {{true, QStringLiteral("']' + \"[\"")}, {false, QStringLiteral("!")}}},
        {QString(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(BracketText::split(c.text), c.expected);
    }
    // A bracket that is never closed is an error, not literal text.
    EXPECT_THROW(BracketText::split(QStringLiteral("Net [XSorgu.NET")), ReportError);
}

TEST(ExpressionRewriter, SpellsFunctionsAndCollectsAggregates)
{
    // Keys are upper-case names and values the spelling to write; matching ignores case, so "gfl"
    // and "daybetween" are both respelled.
    const ExpressionRewriter rewriter(
        {{QStringLiteral("GFL"), QStringLiteral("GFL")}, {QStringLiteral("DAYBETWEEN"), QStringLiteral("DayBetween")}});
    // Names are left alone inside string literals, after a dot as member calls, and when no
    // parenthesis follows. Sum, count, MAX and AVG in any case become __aggregate(n), numbered
    // from 0 in order of appearance, while Math.max stays as it is.
    const struct
    {
        QString expression;
        QString expected;
        int aggregates;
    } cases[] = {
        {QStringLiteral("gfl('X')"), QStringLiteral("GFL('X')"), 0},
        {QStringLiteral("daybetween (a, b)"), QStringLiteral("DayBetween (a, b)"), 0},
        {QStringLiteral("'gfl(' + x.gfl(1)"), QStringLiteral("'gfl(' + x.gfl(1)"), 0},
        {QStringLiteral("gfl + 1"), QStringLiteral("gfl + 1"), 0},
        {QStringLiteral("Sum(XSorgu.NET) / count()"), QStringLiteral("__aggregate(0) / __aggregate(1)"), 2},
        {QStringLiteral("Math.max(1, MAX(XSorgu.A))"), QStringLiteral("Math.max(1, __aggregate(0))"), 1},
        {QStringLiteral("AVG(gfl(')'))"), QStringLiteral("__aggregate(0)"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        QList<Aggregate> aggregates;
        EXPECT_EQ(rewriter.rewrite(c.expression, &aggregates), c.expected);
        EXPECT_EQ(aggregates.size(), c.aggregates);
    }
    // The collected aggregate keeps its argument in rewritten form, so gfl inside AVG comes back
    // as GFL.
    QList<Aggregate> aggregates;
    rewriter.rewrite(QStringLiteral("AVG(gfl(')'))"), &aggregates);
    EXPECT_EQ(aggregates.at(0).argument(), QStringLiteral("GFL(')')"));
    // Nested aggregates, an unclosed call and an aggregate with no list to collect into are each
    // rejected.
    EXPECT_THROW(rewriter.rewrite(QStringLiteral("SUM(MAX(a))"), &aggregates), ReportError);
    EXPECT_THROW(rewriter.rewrite(QStringLiteral("SUM(a"), &aggregates), ReportError);
    EXPECT_THROW(rewriter.rewrite(QStringLiteral("SUM(a)"), nullptr), ReportError);
}

TEST(Aggregate, AccumulatesAndSkipsNulls)
{
    // Two of the five values are null. Every function skips them except Count with an empty
    // argument, which counts rows: 5 against 3. Sum is 3 + 10.5 - 2 = 11.5, and Avg divides that
    // by the 3 non-null values.
    const QVariantList values{3, QVariant(), 10.5, -2, QVariant()};
    const struct
    {
        Aggregate::Function function;
        QString argument;
        QVariant expected;
    } cases[] = {
        {Aggregate::Function::Sum, QStringLiteral("x"), 11.5},
        {Aggregate::Function::Count, QStringLiteral("x"), qint64(3)},
        {Aggregate::Function::Count, QString(), qint64(5)},
        {Aggregate::Function::Min, QStringLiteral("x"), -2},
        {Aggregate::Function::Max, QStringLiteral("x"), 10.5},
        {Aggregate::Function::Avg, QStringLiteral("x"), 11.5 / 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.function));
        Aggregate aggregate(c.function, c.argument);
        for (const QVariant &v : values)
            aggregate.add(v);
        EXPECT_EQ(aggregate.result(), c.expected);
        // After reset, Sum and Count read as zero, while Min, Max and Avg have no value, as if no
        // row had been added.
        aggregate.reset();
        EXPECT_TRUE(c.function == Aggregate::Function::Sum || c.function == Aggregate::Function::Count
                        ? aggregate.result().toDouble() == 0
                        : !aggregate.result().isValid());
    }
}

TEST(DisplayFormat, FormatsNumbersAndDates)
{
    // Variants are copied from one base so each differs in a single field. As the rows show, the
    // base uses two decimals, a comma for decimals and a dot for thousands.
    DisplayFormat number;
    number.kind = DisplayFormat::Kind::Number;
    DisplayFormat whole = number;
    whole.decimals = 0;
    DisplayFormat dotted = number;
    dotted.decimalSeparator = QStringLiteral(".");
    dotted.thousandSeparator = QStringLiteral(",");
    DisplayFormat date;
    date.kind = DisplayFormat::Kind::DateTime;
    date.pattern = QStringLiteral("dd.MM.yyyy HH:mm");
    const QDateTime when(QDate(2026, 3, 4), QTime(7, 5));
    const struct
    {
        DisplayFormat format;
        QVariant value;
        QString expected;
    } cases[] = {
        {DisplayFormat{}, 12340.0, QStringLiteral("12340")},
        {DisplayFormat{}, 0.5, QStringLiteral("0.5")},
        {DisplayFormat{}, QVariant(), QString()},
        {DisplayFormat{}, when, QStringLiteral("04.03.2026 07:05:00")},
        {DisplayFormat{}, when.date().startOfDay(), QStringLiteral("04.03.2026")},
        {number, 1234567.891, QStringLiteral("1.234.567,89")},
        {number, -0.004, QStringLiteral("0,00")},
        {number, -1234.5, QStringLiteral("-1.234,50")},
        {number, QStringLiteral("abc"), QStringLiteral("abc")},
        {whole, 999.5, QStringLiteral("1.000")},
        {whole, 15420, QStringLiteral("15.420")},
        {dotted, 1234.5, QStringLiteral("1,234.50")},
        {date, when, QStringLiteral("04.03.2026 07:05")},
        {date, QDate(2026, 3, 4), QStringLiteral("04.03.2026 00:00")},
    };
    // A default-constructed format prints numbers without trailing zeros, null as empty and
    // midnight as the date alone. A number format shows -0.004 as "0,00" with no minus, rounds
    // 999.5 up to "1.000" and passes non-numeric text through. A pattern format shows a QDate at
    // 00:00.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(c.format.format(c.value), c.expected);
    }
}

TEST(ExpressionEngine, EvaluatesRowFieldsAndVariables)
{
    ExpressionEngine engine;
    // The row is matched to these names by position, so the second setRow below puts a date in NET
    // and a time in WHEN.
    engine.setFieldNames(
        {QStringLiteral("PLATE"), QStringLiteral("NET"), QStringLiteral("WHEN"), QStringLiteral("NOTE")});
    engine.setRow({QStringLiteral("34 ABC 12"), 15420, QDateTime(QDate(2026, 1, 2), QTime(3, 4)), QVariant()});
    engine.setVariable(QStringLiteral("Page"), 2);
    const struct
    {
        QString expression;
        QVariant expected;
    } cases[] = {
        {QStringLiteral("XSorgu.PLATE"), QStringLiteral("34 ABC 12")},
        {QStringLiteral("XSorgu.NET / 1000"), 15.42},
        {QStringLiteral("XSorgu['NET'] + 1"), 15421},
        {QStringLiteral("XSorgu.NOTE === null"), true},
        {QStringLiteral("XSorgu.WHEN.getFullYear()"), 2026},
        {QStringLiteral("'Page ' + Page"), QStringLiteral("Page 2")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        // Both sides go through toString, so numbers compare by their text whatever numeric type
        // comes back; 15420 / 1000 must read "15.42".
        EXPECT_EQ(engine.evaluate(c.expression, QStringLiteral("Memo1")).toString(), c.expected.toString());
    }
    // A QDate arrives as a date-time at midnight that scripts can call getDate on, and a QTime
    // arrives as its text.
    engine.setRow({QStringLiteral("06 XY 1"), QDate(2026, 12, 31), QTime(23, 59, 58), QStringLiteral("n")});
    const struct
    {
        QString expression;
        QVariant expected;
    } dated[] = {
        {QStringLiteral("XSorgu.NET"), QDate(2026, 12, 31).startOfDay()},
        {QStringLiteral("XSorgu.NET.getDate()"), 31},
        {QStringLiteral("XSorgu.WHEN"), QStringLiteral("23:59:58")},
    };
    for (const auto &c : dated) {
        SCOPED_TRACE(c.expression.toStdString());
        EXPECT_EQ(engine.evaluate(c.expression, QStringLiteral("Memo1")).toString(), c.expected.toString());
    }
    EXPECT_EQ(engine.evaluate(QStringLiteral("XSorgu.PLATE"), QStringLiteral("Memo1")), QStringLiteral("06 XY 1"));
}

TEST(ExpressionEngine, FailuresNameTheObjectAndTheField)
{
    // The second argument to evaluate names the object, and every error message must carry it
    // together with the cause.
    ExpressionEngine engine;
    engine.setFieldNames({QStringLiteral("NET")});
    engine.setRow({1});
    const struct
    {
        QString expression;
        QStringList mustContain;
    } cases[] = {
        {QStringLiteral("XSorgu.NETT"), {QStringLiteral("Memo7"), QStringLiteral("\"NETT\" does not exist")}},
        {QStringLiteral("XSorgu.NET +"), {QStringLiteral("Memo7"), QStringLiteral("not a valid expression")}},
        {QStringLiteral("(function(){ throw new Error('boom'); })()"),
         {QStringLiteral("Memo7"), QStringLiteral("boom")}},
        {QStringLiteral("nosuchname * 2"), {QStringLiteral("Memo7"), QStringLiteral("nosuchname")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        try {
            engine.evaluate(c.expression, QStringLiteral("Memo7"));
            ADD_FAILURE() << "no error";
        } catch (const ReportError &e) {
            for (const QString &part : c.mustContain)
                EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString();
        }
    }
    // The failed evaluations leave the engine usable for the next one.
    EXPECT_EQ(engine.evaluate(QStringLiteral("XSorgu.NET"), QStringLiteral("Memo7")).toInt(), 1);
}
