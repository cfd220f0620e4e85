/*
 * Checks BuildWhereTexts, which turns a flat list of condition rows (field, operator, typed value,
 * connector) into parallel token lists. Those lists are the SQL text, the readable text built from
 * the fields' shown names, the literals kept for editing and the operators used. The helpers below
 * build each row kind with the kind letters the builder reads. A table drives most of the rules,
 * and the later tests pin the quoting of typed SQL syntax, the joined text, the selected field
 * list and date reading with an optional format. Tokens are compared one by one, so any change in
 * splitting or spacing shows up.
 */
#include "core/query/WhereTexts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace core::query;

namespace {

// Fills a ConditionRow in its member order: kind, data, shown text, input type and tick. Input
// defaults to "A", and a row left without a tick is still built into the texts, as every case but
// the unticked one shows.
ConditionRow row(const char *kind, const QString &data, const QString &text, const char *input = "A",
                 std::optional<bool> ticked = std::nullopt)
{
    return {QString::fromLatin1(kind), data, text, QString::fromLatin1(input), ticked};
}

// Field rows carry kind "X". Their data is the qualified column written into the SQL text, and
// their text is the name written into the readable text.
ConditionRow field(const QString &data, const QString &text, const char *input = "A",
                   std::optional<bool> ticked = std::nullopt)
{
    return row("X", data, text, input, ticked);
}

// Operator rows keep the same operator as data and shown text, so the readable text shows it as
// typed even where the SQL text turns it into LIKE or NOT LIKE.
ConditionRow op(const QString &sql)
{
    return row("O", sql, sql);
}

// Value rows use the value kind as their input type too: "A" text, "N" number, "D" date and "T"
// time each get their own literal form.
ConditionRow value(const char *kind, const QString &typed)
{
    return row(kind, typed, typed, kind);
}

// Connector rows store one word and show another. In the cases the shown text decides between AND
// and OR: stored AND shown as " ИЛИ " gives " OR ". The SQL token gets blanks on both sides.
ConditionRow connector(const QString &stored, const QString &shown)
{
    return row("L", stored, shown);
}

// Qualified column names used as field data; they appear verbatim in the SQL tokens and in
// SelectedFieldNames.
const QString kName = QStringLiteral("CAR01_FIRMALAR.CAR01_NAME");
const QString kValue = QStringLiteral("CAR01_FIRMALAR.CAR01_VALUE1");
const QString kDate = QStringLiteral("CAR01_FIRMALAR.CAR01_CR_DATE");
const QString kTime = QStringLiteral("MAL02_IO_RECORDS.MAL02_CR_TIME");

// One table row: the input rows, then the tokens expected in EngWhereTxt, TrkWhereTxt,
// EditToParams and EditToOperator.
struct Case
{
    const char *name;
    QList<ConditionRow> rows;
    QStringList eng;
    QStringList trk;
    QStringList params;
    QStringList operators;
};

} // namespace

TEST(BuildWhereTexts, EveryRowKindAndOperator)
{
    // On a text field "=" gets COALESCE(column,'') while "<>", ">=" and "<=" leave the column
    // bare. % or _ turn = into LIKE and % turns <> into NOT LIKE, but >= keeps its comparison. A
    // ;-separated value folds operator and value into one IN token and adds no edit literal,
    // though its operator is still recorded. A number that does not read becomes 0 in SQL while
    // the readable text keeps it as typed. Unticked conditions drop together with their
    // connectors, and a value with no operator row before it adds nothing.
    const std::vector<Case> cases = {
        {"text equal to a plain value is compared without nulls",
         {field(kName, "Firm"), op("="), value("A", "Acme")},
         {"COALESCE(" + kName + ",'')", "=", "'Acme'"},
         {"Firm", "=", "'Acme'"},
         {"'Acme'"},
         {"="}},
        {"text with % and = becomes LIKE, the readable text keeps =",
         {field(kName, "Firm"), op("="), value("A", "%")},
         {"COALESCE(" + kName + ",'')", "LIKE", "'%'"},
         {"Firm", "=", "'%'"},
         {"'%'"},
         {"="}},
        {"text with % and <> becomes NOT LIKE",
         {field(kName, "Firm"), op("<>"), value("A", "Ac%")},
         {kName, "NOT LIKE", "'Ac%'"},
         {"Firm", "<>", "'Ac%'"},
         {"'Ac%'"},
         {"<>"}},
        {"text with _ and = becomes LIKE",
         {field(kName, "Firm"), op("="), value("A", "A_me")},
         {"COALESCE(" + kName + ",'')", "LIKE", "'A_me'"},
         {"Firm", "=", "'A_me'"},
         {"'A_me'"},
         {"="}},
        {"text with % and >= stays a comparison",
         {field(kName, "Firm"), op(">="), value("A", "B%")},
         {kName, ">=", "'B%'"},
         {"Firm", ">=", "'B%'"},
         {"'B%'"},
         {">="}},
        {"text list replaces the operator by IN",
         {field(kName, "Firm"), op("="), value("A", "a;b;c")},
         {"COALESCE(" + kName + ",'')", " IN ('a','b','c')"},
         {"Firm", " IN ('a','b','c')"},
         {},
         {"="}},
        {"quotes inside a text are doubled",
         {field(kName, "Firm"), op("<="), value("A", "O'Brien")},
         {kName, "<=", "'O''Brien'"},
         {"Firm", "<=", "'O''Brien'"},
         {"'O''Brien'"},
         {"<="}},
        {"number with a decimal comma is written with a period",
         {field(kValue, "Value", "N"), op(">"), value("N", "12,5")},
         {kValue, ">", "12.5"},
         {"Value", ">", "12.5"},
         {"> 12.5"},
         {">"}},
        {"number that is no number becomes 0",
         {field(kValue, "Value", "N"), op("<>"), value("N", "1 OR 1=1")},
         {kValue, "<>", "0"},
         {"Value", "<>", "1 OR 1=1"},
         {"<> 0"},
         {"<>"}},
        {"number list replaces the operator by IN, each item a number",
         {field(kValue, "Value", "N"), op("="), value("N", "1;2,5;x")},
         {kValue, " IN (1,2.5,0)"},
         {"Value", " IN (1,2.5,0)"},
         {},
         {"="}},
        {"date is read and written as dd.mm.yyyy",
         {field(kDate, "Created", "D"), op(">="), value("D", "01.03.2026")},
         {kDate, ">=", "'01.03.2026'"},
         {"Created", ">=", "'01.03.2026'"},
         {"'01.03.2026'"},
         {">="}},
        {"time is quoted",
         {field(kTime, "Time", "T"), op("<"), value("T", "08:30")},
         {kTime, "<", "'08:30'"},
         {"Time", "<", "'08:30'"},
         {"'08:30'"},
         {"<"}},
        {"two conditions joined by AND",
         {field(kName, "Firm"), op("="), value("A", "Acme"), connector("AND", "И"), field(kValue, "Value", "N"),
          op(">"), value("N", "3")},
         {"COALESCE(" + kName + ",'')", "=", "'Acme'", " AND ", kValue, ">", "3"},
         {"Firm", "=", "'Acme'", " И ", "Value", ">", "3"},
         {"'Acme'", "> 3"},
         {"=", ">"}},
        {"two conditions joined by OR, the connector read from its shown text",
         {field(kName, "Firm"), op("="), value("A", "Acme"), connector("AND", " ИЛИ "), field(kName, "Firm"), op("="),
          value("A", "Beta")},
         {"COALESCE(" + kName + ",'')", "=", "'Acme'", " OR ", "COALESCE(" + kName + ",'')", "=", "'Beta'"},
         {"Firm", "=", "'Acme'", " ИЛИ ", "Firm", "=", "'Beta'"},
         {"'Acme'", "'Beta'"},
         {"=", "="}},
        {"an unticked first condition leaves no leading connector",
         {field(kName, "Firm", "A", false), op("="), value("A", "Acme"), connector("AND", "И"),
          field(kValue, "Value", "N", false), op("<"), value("N", "9"), connector("OR", "ИЛИ"),
          field(kName, "Firm", "A", true), op("<>"), value("A", "Beta")},
         {kName, "<>", "'Beta'"},
         {"Firm", "<>", "'Beta'"},
         {"'Beta'"},
         {"<>"}},
        {"a field without an operator row gets no COALESCE, a value without an operator adds nothing",
         {field(kName, "Firm"), value("A", "Acme")},
         {kName},
         {"Firm"},
         {},
         {}},
    };
    // For numbers the edit literal carries the operator, e.g. "> 12.5", while text, date and time
    // literals stand alone. The four lists are checked separately so one mismatch does not hide
    // another.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WhereTexts texts = BuildWhereTexts(c.rows);
        EXPECT_EQ(texts.EngWhereTxt, c.eng);
        EXPECT_EQ(texts.TrkWhereTxt, c.trk);
        EXPECT_EQ(texts.EditToParams, c.params);
        EXPECT_EQ(texts.EditToOperator, c.operators);
    }
}

TEST(BuildWhereTexts, TypedValuesNeverLeaveTheirLiteral)
{
    const QString attack = QStringLiteral("x' OR 1=1 --");
    // Typed SQL syntax must end up in one literal token: text and time double the quote and stay
    // in one quoted string, list items are quoted one by one, and a number that does not read
    // becomes 0, e.g. "1;2) OR (1=1" gives " IN (1,0)". The field here has input "N", yet an "A"
    // or "T" value is still quoted, so the value row's own kind picks the literal form.
    const std::vector<std::pair<ConditionRow, QString>> cases = {
        {value("A", attack), QStringLiteral("'x'' OR 1=1 --'")},
        {value("A", attack + ";y"), QStringLiteral(" IN ('x'' OR 1=1 --','y')")},
        {value("N", QStringLiteral("1) OR (1=1")), QStringLiteral("0")},
        {value("N", QStringLiteral("1;2) OR (1=1")), QStringLiteral(" IN (1,0)")},
        {value("T", attack), QStringLiteral("'x'' OR 1=1 --'")},
    };
    for (const auto &[typed, literal] : cases) {
        SCOPED_TRACE(typed.SQL06_DATA.toStdString());
        // Only the last SQL token is checked; it is the value token, or the whole IN token for a
        // list.
        const WhereTexts texts = BuildWhereTexts({field(kName, "Firm", "N"), op("<>"), typed});
        EXPECT_EQ(texts.EngWhereTxt.last(), literal);
    }
}

TEST(BuildWhereTexts, SelectedFieldsAndJoinedText)
{
    // SelectedFieldNames keeps each field row's data in row order. joined() appends one blank
    // after every token, so "'%' " + " AND " + " " gives "'%'  AND  " and the text ends in a
    // blank; an empty list joins to an empty string.
    const WhereTexts texts = BuildWhereTexts({field(kName, "Firm"), op("="), value("A", "%"), connector("AND", "И"),
                                              field(kValue, "Value", "N"), op(">"), value("N", "1")});
    EXPECT_EQ(texts.SelectedFieldNames, QStringList({kName, kValue}));
    EXPECT_EQ(WhereTexts::joined(texts.EngWhereTxt), "COALESCE(" + kName + ",'') LIKE '%'  AND  " + kValue + " > 1 ");
    EXPECT_EQ(WhereTexts::joined(texts.TrkWhereTxt), QStringLiteral("Firm = '%'  И  Value > 1 "));
    EXPECT_EQ(WhereTexts::joined({}), QString());
}

TEST(BuildWhereTexts, UnreadableDateThrows)
{
    // With the default format, a day that does not exist and a different layout both throw
    // std::invalid_argument instead of passing through. Given a format as the second argument, ISO
    // text is read and still written day.month.year.
    EXPECT_THROW(BuildWhereTexts({field(kDate, "Created", "D"), op("="), value("D", "31.02.2026")}),
                 std::invalid_argument);
    EXPECT_THROW(BuildWhereTexts({field(kDate, "Created", "D"), op("="), value("D", "2026-03-01")}),
                 std::invalid_argument);
    const WhereTexts iso = BuildWhereTexts({field(kDate, "Created", "D"), op("="), value("D", "2026-03-01")},
                                           QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(iso.EngWhereTxt.last(), QStringLiteral("'01.03.2026'"));
}
