/*
 * Checks TemplateForm, which turns condition rows into a plan of form controls. Each control is
 * named after its record number and carries a kind, position, width, text and hint. plan receives
 * a text-measuring function, so widths here come from the fixed ten pixels per character. It also
 * receives 22 and a date, and the date is what an empty date row shows.
 */
#include "core/query/TemplateForm.h"

#include <gtest/gtest.h>

using namespace core::query;
using Kind = TemplateForm::Kind;

namespace {

ConditionRow row(const char *kind, const QString &data, const QString &text)
{
    // Every row gets the entry type A; only the type, data and shown text vary.
    return {QString::fromLatin1(kind), data, text, QStringLiteral("A")};
}

// Ten pixels per character keeps the widths easy to read.
int tenPerChar(const QString &text)
{
    return int(text.size()) * 10;
}

} // namespace

TEST(TemplateForm, NamesCarryTheRecordNumber)
{
    EXPECT_EQ(TemplateForm::checkBoxName(1), QStringLiteral("CB1"));
    EXPECT_EQ(TemplateForm::numberName(12), QStringLiteral("XX12"));
    EXPECT_EQ(TemplateForm::fieldLabelName(3), QStringLiteral("XF3"));
    EXPECT_EQ(TemplateForm::editorName(7), QStringLiteral("XE7"));
    // In these cases recNoOf takes the number after XE, CB, XF or XX. A missing number, another
    // prefix or trailing letters give none.
    const std::vector<std::pair<QString, std::optional<int>>> names = {{"XE7", 7},
                                                                       {"CB12", 12},
                                                                       {"XF3", 3},
                                                                       {"XX1", 1},
                                                                       {"XE", std::nullopt},
                                                                       {"QE7", std::nullopt},
                                                                       {"XE7a", std::nullopt}};
    for (const auto &[name, recNo] : names)
        EXPECT_EQ(TemplateForm::recNoOf(name), recNo) << name.toStdString();
    // Editor 7 is the value row of the condition whose field row is 5, after operator row 6.
    EXPECT_EQ(TemplateForm::fieldRowOf(7), 5);
}

TEST(TemplateForm, PlacesEachRowKindOnItsLine)
{
    const QList<ConditionRow> rows = {
        row("X", "CAR01_FIRMALAR.CAR01_NAME", "Firm"),
        row("O", "=", "="),
        row("A", "Acme", "A very long company name"),
        row("L", "AND", "И"),
        row("X", "CAR01_FIRMALAR.CAR01_VALUE1", "The value of the company"),
        row("O", ">", ">"),
        row("N", "3", "3"),
        row("L", "OR", "ИЛИ"),
        row("X", "CAR01_FIRMALAR.CAR01_CR_DATE", "Created"),
        row("O", "=", "="),
        row("D", "", ""),
        row("L", "AND", "И"),
        row("X", "MAL02_IO_RECORDS.MAL02_CR_TIME", "Time"),
        row("O", "<", "<"),
        row("T", "08:30", "08:30"),
    };
    // Each row's place in the list, 1 to 15, is its record number. The field row names its
    // checkbox, number label and field label; operator, value and connector rows become XE
    // controls.
    const QList<TemplateForm::Control> controls = TemplateForm::plan(rows, tenPerChar, 22, QDate(2026, 3, 14));

    struct Expected
    {
        Kind kind;
        const char *name;
        int left;
        int top;
        int width;
        const char *text;
    };
    // Field labels: the longest field name + 5 (245); editors: the longest text value (240).
    const std::vector<Expected> expected = {
        {Kind::CheckBox, "CB1", 5, 5, 20, ""},
        {Kind::NumberLabel, "XX1", 27, 9, 20, "1 "},
        {Kind::FieldLabel, "XF1", 49, 9, 245, "Firm"},
        {Kind::OperatorLabel, "XE2", 296, 9, 40, "="},
        {Kind::TextEditor, "XE3", 338, 5, 240, "A very long company name"},
        {Kind::ConnectorLabel, "XE4", 583, 9, 40, "И"},
        {Kind::CheckBox, "CB5", 5, 41, 20, ""},
        {Kind::NumberLabel, "XX5", 27, 45, 20, "2 "},
        {Kind::FieldLabel, "XF5", 49, 45, 245, "The value of the company"},
        {Kind::OperatorLabel, "XE6", 296, 45, 40, ">"},
        {Kind::NumberEditor, "XE7", 338, 41, 240, "3"},
        {Kind::ConnectorLabel, "XE8", 583, 45, 40, "ИЛИ"},
        {Kind::CheckBox, "CB9", 5, 77, 20, ""},
        {Kind::NumberLabel, "XX9", 27, 81, 20, "3 "},
        {Kind::FieldLabel, "XF9", 49, 81, 245, "Created"},
        {Kind::OperatorLabel, "XE10", 296, 81, 40, "="},
        {Kind::DateEditor, "XE11", 338, 77, 240, "14.03.2026"},
        {Kind::ConnectorLabel, "XE12", 583, 81, 40, "И"},
        {Kind::CheckBox, "CB13", 5, 113, 20, ""},
        {Kind::NumberLabel, "XX13", 27, 117, 20, "4 "},
        {Kind::FieldLabel, "XF13", 49, 117, 245, "Time"},
        {Kind::OperatorLabel, "XE14", 296, 117, 40, "<"},
        {Kind::TimeEditor, "XE15", 338, 113, 240, "08:30"},
    };
    // Lefts step by the previous width plus 2: 5+20+2=27, 27+20+2=49, 49+245+2=296, 296+40+2=338.
    // The connector sits 5 after the editor, at 338+240+5=583. Lines start at 5 and step by 36,
    // and labels sit 4 below the checkbox and editor on their line. Number labels read "n " with a
    // trailing space, and the last line has no connector because no L row follows it.
    ASSERT_EQ(controls.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const TemplateForm::Control &c = controls.at(qsizetype(i));
        const Expected &e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.name, QString::fromLatin1(e.name));
        EXPECT_EQ(c.left, e.left);
        EXPECT_EQ(c.top, e.top);
        EXPECT_EQ(c.width, e.width);
        EXPECT_EQ(c.text, QString::fromUtf8(e.text));
        // Each control's recNo must agree with the number in its name.
        EXPECT_EQ(c.recNo, TemplateForm::recNoOf(c.name));
    }
    // The field label's hint holds the field expression from its row.
    EXPECT_EQ(controls.at(2).hint, QStringLiteral("CAR01_FIRMALAR.CAR01_NAME"));
    // The first line's checkbox is expected checked, and the second and third unchecked.
    EXPECT_TRUE(controls.at(0).checked);
    EXPECT_FALSE(controls.at(6).checked);
    EXPECT_FALSE(controls.at(12).checked);
}

TEST(TemplateForm, NarrowTextsKeepTheMinimumWidths)
{
    // "F" and "x" measure 15 and 10, both below kMinimumWidth. With no connector row, the plan
    // holds five controls: checkbox, number, field, operator and editor.
    const QList<TemplateForm::Control> controls =
        TemplateForm::plan({row("X", "T.F", "F"), row("O", "=", "="), row("A", "x", "x")}, tenPerChar, 22, QDate());
    ASSERT_EQ(controls.size(), 5);
    EXPECT_EQ(controls.at(2).width, TemplateForm::kMinimumWidth);
    EXPECT_EQ(controls.at(4).width, TemplateForm::kMinimumWidth);
}
