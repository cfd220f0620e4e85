/*
 * Tests the script functions a report window offers: their names, order and category in the
 * registry, and their answers through the expression engine. Answers come from the window's data
 * set, from the login callback and from the conditions stored by the static rememberLastRun. The
 * second test also shows SetOrderBy rewriting the data set's statement, which then opens in the
 * new order.
 */
#include "ReportsFixture.h"

#include "report/ExpressionEngine.h"
#include "report/ReportWindowFunctions.h"
#include "report/ScriptFunctionCatalog.h"

namespace reports::test {

namespace {

using report::ReportWindowFunctions;

} // namespace

class ReportWindowScript : public ReportsFixture
{};

TEST_F(ReportWindowScript, RegisteredUnderTheReportWindowsCategoryInItsOrder)
{
    db::DataSet data(context.IBTransaction);
    db::DataSet captions(context.IBTransaction);
    ReportWindowFunctions answers(context.IBTransaction, data, captions, {});
    const report::ScriptFunctionRegistry registry = answers.registry();
    QStringList names;
    for (const report::ScriptFunction &function : registry.functions()) {
        names << function.name;
        EXPECT_EQ(function.category, QStringLiteral("XSorgu Fonksionlar"));
    }
    // The list comparison checks the order of registry.functions(), not only which names are
    // present.
    EXPECT_EQ(names,
              (QStringList{"CommitRetaining", "GetSQLText", "GetTrkWhere", "GetEngWhere", "GetEngOrderBy",
                           "GetTrkOrderBy", "GFL", "GetActivUser", "SetOrderBy", "SQL_SetOrderBy", "SQL_SetWhere",
                           "SQL_SetGroupBy", "Calc", "DayBetween"}));
}

TEST_F(ReportWindowScript, AnswersFromTheWindowsDataAndTheLastRun)
{
    logIn(QStringLiteral("MASTER"));
    db::DataSet data(context.IBTransaction);
    data.setSelectSql(QStringLiteral("SELECT MAL02_KEY FROM MAL02_IO_RECORDS"));
    db::DataSet captions(context.IBTransaction);
    {
        // The conditions outlive the run's window and its answers.
        db::DataSet other(context.IBTransaction);
        ReportWindowFunctions gone(context.IBTransaction, other, captions, {});
        ReportWindowFunctions::rememberLastRun(QStringLiteral("Net > 10000"),
                                               QStringLiteral("MAL02_NET_WEIGHT > 10000"));
    }
    // The callback gives GetActivUser the login name, which logIn set to MASTER.
    ReportWindowFunctions answers(context.IBTransaction, data, captions, [this] { return context.loginName(); });
    const report::ScriptFunctionRegistry registry = answers.registry();
    report::ExpressionEngine engine(&registry);
    // Lookup ignores case, as getengwhere shows. DayBetween takes the second date from the first,
    // so dates three days apart give 3.
    const struct
    {
        const char *expression;
        QVariant expected;
    } cases[] = {
        {"GetTrkWhere()", QStringLiteral("Net > 10000")},
        {"getengwhere()", QStringLiteral("MAL02_NET_WEIGHT > 10000")},
        {"GetActivUser()", QStringLiteral("MASTER")},
        {"GFL('MAL02_NET_WEIGHT')", QStringLiteral("Net")},
        {"GFL(\"IT'S\")", QString()},
        {"GetSQLText()", QStringLiteral("SELECT MAL02_KEY FROM MAL02_IO_RECORDS")},
        {"SQL_SetWhere('SELECT A FROM T', 'A=1', false)", QStringLiteral("SELECT A FROM T\r\nWHERE (A=1) ")},
        {"Calc('2*21')", 42},
        {"DayBetween('04.12.2026', '01.12.2026')", 3},
        {"GetEngOrderBy()", QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        const QVariant value = engine.evaluate(QString::fromUtf8(c.expression), QStringLiteral("Memo1"));
        // An invalid expectation requires an invalid result and an Int one compares numbers; the
        // rest compare text, so QString() expects an empty string.
        if (!c.expected.isValid())
            EXPECT_FALSE(value.isValid());
        else if (c.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(value.toInt(), c.expected.toInt());
        else
            EXPECT_EQ(value.toString(), c.expected.toString());
    }

    // SetOrderBy changes the statement the report reads next.
    const QVariant changed =
        engine.evaluate(QStringLiteral("SetOrderBy('MAL02_KEY DESC', false)"), QStringLiteral("M"));
    EXPECT_EQ(data.selectSql(), changed.toString());
    data.open();
    // The fixture inserts keys 1, 2 and 3, so descending order puts 3 on the first row.
    EXPECT_EQ(data.value(QStringLiteral("MAL02_KEY")).toInt(), 3);
}

} // namespace reports::test
