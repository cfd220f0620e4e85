/*
 * Checks the script function catalogue and how the expression engine calls into it. Two catalogue
 * constructors each give a registry of declared functions in a fixed order under one category;
 * declared-only entries answer null without reaching the handler. The engine matches names in any
 * letter case and sends the other calls to one handler, along with an evaluator that runs text as
 * an expression on the current row. The last tests call the day-count and boolean helpers
 * directly.
 */
#include "report/ExpressionEngine.h"
#include "report/ReportError.h"
#include "report/ScriptFunctionAnswers.h"
#include "report/ScriptFunctionCatalog.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Names in registry order, so comparing lists also checks the order of registration.
QStringList names(const ScriptFunctionRegistry &registry)
{
    QStringList out;
    for (const ScriptFunction &f : registry.functions())
        out << f.name;
    return out;
}

// Only the names flagged declared-only, kept in registry order.
QStringList declaredOnly(const ScriptFunctionRegistry &registry)
{
    QStringList out;
    for (const ScriptFunction &f : registry.functions()) {
        if (f.declaredOnly)
            out << f.name;
    }
    return out;
}

} // namespace

TEST(ScriptFunctionCatalog, RegistrationOrdersAndDeclaredOnlyFunctions)
{
    const struct
    {
        const char *label;
        ScriptFunctionRegistry registry;
        QString category;
        QStringList order;
        QStringList declaredOnly;
    } cases[] = {
        {"report window", ScriptFunctionCatalog::reportWindow(), QStringLiteral("XSorgu Fonksionlar"),
         QStringList{"CommitRetaining", "GetSQLText", "GetTrkWhere", "GetEngWhere", "GetEngOrderBy", "GetTrkOrderBy",
                     "GFL", "GetActivUser", "SetOrderBy", "SQL_SetOrderBy", "SQL_SetWhere", "SQL_SetGroupBy", "Calc",
                     "DayBetween"},
         QStringList{"GetEngOrderBy", "GetTrkOrderBy"}},
        {"direct print", ScriptFunctionCatalog::directPrint(), QStringLiteral("XSorgu Erisim"),
         QStringList{"CommitRetaining", "GetSQLText", "GetTrkWhere", "GetEngWhere", "GetEngOrderBy", "GetTrkOrderBy",
                     "GFL", "SetOrderBy", "SQL_SetOrderBy", "SQL_SetWhere", "SQL_SetGroupBy", "SQL_SetParamByName",
                     "DayBetween", "GetActivUser"},
         QStringList{"GetTrkWhere", "GetEngWhere", "GetEngOrderBy", "GetTrkOrderBy"}},
    };
    // The registries share most names but differ: only the report window has Calc, only direct
    // print has SQL_SetParamByName, GetActivUser sits in a different place, and direct print marks
    // four functions declared-only against two.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(names(c.registry), c.order);
        EXPECT_EQ(declaredOnly(c.registry), c.declaredOnly);
        for (const ScriptFunction &f : c.registry.functions())
            EXPECT_EQ(f.category, c.category);
    }
}

TEST(ScriptFunctionCatalog, DeclarationAndDescriptionTexts)
{
    const ScriptFunctionRegistry registry = ScriptFunctionCatalog::reportWindow();
    const struct
    {
        const char *name;
        const char *declaration;
        const char *description;
    } cases[] = {
        {"CommitRetaining", "Procedure CommitRetaining", "XSorgu 'Commit Yapar."},
        {"GetTrkWhere", "Function GetTrkWhere:String", " XSorgu 'Tütkçe Kışulu."},
        {"GetEngOrderBy", "Function GetEngOrderBy:String", " XSorgu ' SQL Order by "},
        {"SQL_SetGroupBy", "Function SQL_SetGroupBy(SQL,NewFields,NewGroupBy:String):String",
         " SQL ' Fields,Group By Değiştirir ."},
        {"DayBetween", "Function DayBetween(Date1,Date2:TDateTime):Double", " Func ' İki Tarih Arasında Günü Sayı ."},
    };
    // Declarations and descriptions must match to the character, leading and trailing spaces
    // included.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptFunction *f = registry.find(QString::fromUtf8(c.name));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->declaration, QString::fromUtf8(c.declaration));
        EXPECT_EQ(f->description, QString::fromUtf8(c.description));
    }
}

TEST(ScriptFunctionRegistry, RejectsBadAndDuplicateDeclarations)
{
    ScriptFunctionRegistry registry;
    registry.add(QStringLiteral("Function A:String"), QStringLiteral("c"), QStringLiteral("d"));
    // A second A counts as a duplicate whatever its letter case or parameter list; a declaration
    // that is neither a function nor a procedure is refused, as is a call to a name never added.
    EXPECT_THROW(registry.add(QStringLiteral("function a(x:String):String"), QStringLiteral("c"), QStringLiteral("d")),
                 ReportError);
    EXPECT_THROW(registry.add(QStringLiteral("Var X:String"), QStringLiteral("c"), QStringLiteral("d")), ReportError);
    EXPECT_THROW(registry.call(QStringLiteral("B"), {}), ReportError);
}

TEST(ScriptFunctions, CallsAreCaseInsensitiveAndDeclaredOnlyAnswersNull)
{
    ScriptFunctionRegistry registry = ScriptFunctionCatalog::directPrint();
    QStringList calls;
    // The handler gets names in upper case, which the CALC check in the next test relies on; the
    // GETTRKWHERE branch exists only to show that a declared-only call never arrives.
    registry.setHandler(
        [&calls](const QString &name, const QVariantList &args, const ScriptFunctionRegistry::Evaluator &) {
            calls << name;
            if (name == QLatin1String("GFL"))
                return QVariant(QStringLiteral("Caption of ") + args.value(0).toString());
            if (name == QLatin1String("GETTRKWHERE"))
                return QVariant(QStringLiteral("should not be asked"));
            return QVariant();
        });
    ExpressionEngine engine(&registry);
    for (const QString &spelling : {QStringLiteral("GFL"), QStringLiteral("gfl"), QStringLiteral("Gfl")})
        EXPECT_EQ(engine.evaluate(spelling + QStringLiteral("('MAL02_NET')"), QStringLiteral("Memo1")),
                  QStringLiteral("Caption of MAL02_NET"));
    for (const QString &declared :
         {QStringLiteral("GetTrkWhere()"), QStringLiteral("gettrkwhere()"), QStringLiteral("GetEngOrderBy()")})
        EXPECT_FALSE(engine.evaluate(declared, QStringLiteral("Memo1")).isValid());
    // Three spellings of GFL give three calls; the three declared-only calls add none.
    EXPECT_EQ(calls, QStringList(3, QStringLiteral("GFL")));
    // Direct print has no Calc, so calling it throws.
    EXPECT_THROW(engine.evaluate(QStringLiteral("Calc('1+1')"), QStringLiteral("Memo1")), ReportError);
}

TEST(ScriptFunctions, CalcEvaluatesInTheRunningReport)
{
    ScriptFunctionRegistry registry = ScriptFunctionCatalog::reportWindow();
    registry.setHandler(
        [](const QString &name, const QVariantList &args, const ScriptFunctionRegistry::Evaluator &evaluate) {
            // The evaluator runs the argument as an expression on the current row: NET is 1500, so
            // XSorgu.NET * 2 gives 3000.
            if (name == QLatin1String("CALC"))
                return evaluate(args.value(0).toString());
            return QVariant();
        });
    ExpressionEngine engine(&registry);
    engine.setFieldNames({QStringLiteral("NET")});
    engine.setRow({1500});
    EXPECT_EQ(engine.evaluate(QStringLiteral("calc('XSorgu.NET * 2')"), QStringLiteral("Memo1")).toInt(), 3000);
    try {
        engine.evaluate(QStringLiteral("Calc('XSorgu.TARE')"), QStringLiteral("Memo2"));
        ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
        // An unknown field inside Calc throws with both the calling object's name and the missing
        // field.
        EXPECT_TRUE(e.message().contains(QStringLiteral("Memo2"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("TARE"))) << e.message().toStdString();
    }
}

TEST(ScriptFunctions, DayBetweenCountsWholeDaysInEitherOrder)
{
    const QDate day(2026, 5, 10);
    const struct
    {
        QVariant first;
        QVariant second;
        qint64 expected;
    } cases[] = {
        {QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(20, 0)), 0},
        {QDateTime(day, QTime(8, 0)), QDateTime(day.addDays(3), QTime(8, 0)), 3},
        {QDateTime(day.addDays(3), QTime(8, 0)), QDateTime(day, QTime(8, 0)), 3},
        {QDateTime(day, QTime(20, 0)), QDateTime(day.addDays(3), QTime(8, 0)), 2},
        {day, day.addDays(-40), 40},
        {QStringLiteral("10.05.2026"), QStringLiteral("13.05.2026 07:00"), 3},
    };
    // Only whole days count, in either order: 20:00 on day 0 to 08:00 on day 3 is 2.5 days,
    // counted as 2; dates without a time and dd.MM.yyyy strings are accepted too.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toString().toStdString() + " / " + c.second.toString().toStdString());
        EXPECT_EQ(ScriptFunctionAnswers::dayBetween(c.first, c.second), c.expected);
    }
    // Text that cannot be read as a date throws instead of giving a count.
    EXPECT_THROW(ScriptFunctionAnswers::dayBetween(QStringLiteral("tomorrow"), day), ReportError);
}

TEST(ScriptFunctions, BooleanArgumentsAcceptConvertibleValues)
{
    const struct
    {
        QVariant value;
        bool expected;
    } cases[] = {
        {true, true},
        {false, false},
        {1, true},
        {0, false},
        {QStringLiteral("True"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("1"), true},
        {QStringLiteral("0"), false},
        {QStringLiteral("E"), true},
        {QStringLiteral("H"), false},
        {QVariant(), false},
    };
    // Besides true and false, numbers, the words true and false in any case, the digits 1 and 0
    // and the letters E and H convert; a null value counts as false.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(ScriptFunctionAnswers::toBoolean(c.value), c.expected);
    }
}
