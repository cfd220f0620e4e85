/*
 * Checks four helpers that build query text. SqlLiteral turns typed input into SQL literals and
 * lists, and parses a list of quoted items. ValueLookup takes a table and field from a field
 * expression and builds the query for that field's distinct values. ConditionSteps builds field
 * expressions, preset values, value kinds and the rows of a new condition. CaptionSearch turns a
 * caption name into a LIKE pattern and finds its index among selected field expressions.
 */
#include "core/query/CaptionSearch.h"
#include "core/query/ConditionSteps.h"
#include "core/query/SqlLiteral.h"
#include "core/query/ValueLookup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core::query;

TEST(SqlLiteral, QuotesAndNumbers)
{
    // Each single quote is doubled and the result wrapped in quotes, so O'Brien becomes
    // 'O''Brien'.
    const std::vector<std::pair<QString, QString>> quoted = {
        {"", "''"}, {"abc", "'abc'"}, {"O'Brien", "'O''Brien'"}, {"''", "''''''"}};
    for (const auto &[text, literal] : quoted)
        EXPECT_EQ(SqlLiteral::quoted(text), literal) << text.toStdString();

    // number keeps an optional sign, digits and at most one decimal mark with digits on both
    // sides, turns a comma into a point and trims spaces. Anything else becomes "0", including an
    // empty string, an exponent, inf or appended SQL.
    const std::vector<std::pair<QString, QString>> numbers = {
        {"12", "12"}, {"-3", "-3"},   {"+4.25", "+4.25"}, {"12,5", "12.5"}, {" 7 ", "7"}, {"", "0"},      {"1e5", "0"},
        {"inf", "0"}, {"1.2.3", "0"}, {".5", "0"},        {"5.", "0"},      {"1;2", "0"}, {"1 OR 1", "0"}};
    for (const auto &[typed, number] : numbers)
        EXPECT_EQ(SqlLiteral::number(typed), number) << typed.toStdString();

    // Both lists split on ';'. textList keeps inner spaces and turns a trailing ';' into an empty
    // '' item. numberList passes each item through number, so " 2,5" gives 2.5 and "x" gives 0.
    EXPECT_EQ(SqlLiteral::textList(QStringLiteral("a;b c;O'K;")), QStringLiteral("'a','b c','O''K',''"));
    EXPECT_EQ(SqlLiteral::numberList(QStringLiteral("1; 2,5;x")), QStringLiteral("1,2.5,0"));
}

TEST(SqlLiteral, QuotedItemsOfATableList)
{
    // quotedItems accepts comma-separated quoted items, with doubled quotes inside and spaces
    // around them, and treats an empty string as an empty list. A trailing comma, an unquoted or
    // unclosed item, or anything but a comma between items gives no list.
    const std::vector<std::pair<QString, std::optional<QStringList>>> cases = {
        {"'M','CAR01_FIRMALAR'", QStringList{"M", "CAR01_FIRMALAR"}},
        {" 'A' , 'B''s' ", QStringList{"A", "B's"}},
        {"''", QStringList{""}},
        {"", QStringList{}},
        {"'A',", std::nullopt},
        {"'A'", QStringList{"A"}},
        {"'A') OR (1=1", std::nullopt},
        {"'A' OR 'B'", std::nullopt},
        {"A", std::nullopt},
        {"'A", std::nullopt},
    };
    for (const auto &[text, items] : cases)
        EXPECT_EQ(SqlLiteral::quotedItems(text), items) << text.toStdString();
}

TEST(ValueLookup, TableAndFieldFromTheExpression)
{
    struct Case
    {
        const char *expression;
        std::optional<ValueLookup> lookup;
    };
    // In these cases a dot is required. One trailing digit is dropped from CAR01_FIRMALAR1 and
    // GEN034, while M5 and 1 stay whole.
    const std::vector<Case> cases = {
        {"CAR01_FIRMALAR.CAR01_NAME", ValueLookup{"CAR01_FIRMALAR", "CAR01_NAME"}},
        {"CAR01_FIRMALAR1.CAR01_NAME", ValueLookup{"CAR01_FIRMALAR", "CAR01_NAME"}},
        {"GEN034.GEN03_CAR_NO", ValueLookup{"GEN03", "GEN03_CAR_NO"}},
        {"M5.MAL02_TARA", ValueLookup{"M5", "MAL02_TARA"}},
        {"1.X", ValueLookup{"1", "X"}},
        {"CAR01_NAME", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        const auto lookup = ValueLookup::fromFieldExpression(QString::fromLatin1(c.expression));
        ASSERT_EQ(lookup.has_value(), c.lookup.has_value());
        if (lookup) {
            EXPECT_EQ(lookup->table, c.lookup->table);
            EXPECT_EQ(lookup->field, c.lookup->field);
        }
    }
    // The query lists each distinct value of the field once, with its lines joined by \n.
    EXPECT_EQ((ValueLookup{"CAR01_FIRMALAR", "CAR01_NAME"}.sql()),
              QStringLiteral("SELECT CAR01_NAME\nFROM CAR01_FIRMALAR\nGROUP BY CAR01_NAME"));
}

TEST(ConditionSteps, ExpressionsPresetsAndNewConditions)
{
    EXPECT_EQ(ConditionSteps::fieldExpression("CAR01_FIRMALAR", "CAR01_NAME"),
              QStringLiteral("CAR01_FIRMALAR.CAR01_NAME"));
    EXPECT_EQ(ConditionSteps::fieldExpression("", "CAR01_NAME"), QStringLiteral("CAR01_NAME"));

    const QDateTime now(QDate(2026, 3, 4), QTime(7, 5, 9));
    // A gives the % wildcard, N gives 0, D gives the date as dd.MM.yyyy, T gives the time as hh:mm
    // without seconds, and other types give nothing.
    const std::vector<std::pair<QString, QString>> presets = {
        {"A", "%"}, {"N", "0"}, {"D", "04.03.2026"}, {"T", "07:05"}, {"O", ""}};
    for (const auto &[type, preset] : presets)
        EXPECT_EQ(ConditionSteps::presetValue(type, now), preset) << type.toStdString();

    // valueKind maps every type except N, D and T to A, including the empty string.
    const std::vector<std::pair<QString, QString>> kinds = {{"A", "A"}, {"N", "N"}, {"D", "D"}, {"T", "T"},
                                                            {"O", "A"}, {"X", "A"}, {"L", "A"}, {"", "A"}};
    for (const auto &[type, kind] : kinds)
        EXPECT_EQ(ConditionSteps::valueKind(type), kind) << type.toStdString();

    // Joins each row's type, data, shown text and entry type with '|' so whole rows compare as
    // strings.
    const auto asText = [](const QList<ConditionRow> &rows) {
        QStringList out;
        for (const ConditionRow &r : rows)
            out << r.SQL06_DATA_TIPI + '|' + r.SQL06_DATA + '|' + r.SQL06_TRK_DATA + '|' + r.SQL06_GIRIS_TIPI;
        return out;
    };
    // A new condition is a field row, an = operator row and a % value row. When the flag is true,
    // a connector row holding AND comes first.
    EXPECT_EQ(asText(ConditionSteps::newCondition(false, "CAR01_FIRMALAR", "CAR01_KOD")),
              QStringList({"X|CAR01_FIRMALAR.CAR01_KOD|CAR01_KOD|A", "O|=|=|A", "A|%|%|A"}));
    EXPECT_EQ(asText(ConditionSteps::newCondition(true, "CAR01_FIRMALAR", "CAR01_KOD")),
              QStringList({"L|AND|И|A", "X|CAR01_FIRMALAR.CAR01_KOD|CAR01_KOD|A", "O|=|=|A", "A|%|%|A"}));
}

TEST(CaptionSearch, PatternAndPosition)
{
    // A trailing digit becomes % for CAR01_KEY2 and MAL02_WEIGHING1, while GEN01_T12, VALUE5 and 2
    // stay as they are.
    const std::vector<std::pair<QString, QString>> patterns = {
        {"CAR01_KEY2", "CAR01_KEY%"}, {"CAR01_KEY", "CAR01_KEY"}, {"MAL02_WEIGHING1", "MAL02_WEIGHING%"},
        {"GEN01_T12", "GEN01_T12"},   {"VALUE5", "VALUE5"},       {"2", "2"}};
    for (const auto &[name, pattern] : patterns)
        EXPECT_EQ(CaptionSearch::pattern(name), pattern) << name.toStdString();

    const QStringList selected = {"CAR01_FIRMALAR.CAR01_NAME", "MAL02_IO_RECORDS.MAL02_TARA"};
    // In these cases the name without its trailing digit is matched against the field after the
    // dot in each selected entry.
    EXPECT_EQ(CaptionSearch::position("CAR01_NAME2", selected), 0);
    EXPECT_EQ(CaptionSearch::position("MAL02_TARA1", selected), 1);
    EXPECT_EQ(CaptionSearch::position("GEN03_CAR_NO", selected), std::nullopt);
    // With two entries ending in CAR01_NAME, the later index, 2, is returned.
    EXPECT_EQ(CaptionSearch::position("CAR01_NAME2", selected + QStringList{"C.CAR01_NAME"}), 2);
}
