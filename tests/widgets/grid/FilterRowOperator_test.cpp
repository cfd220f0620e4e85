/*
 * Tests the operator drop-down in the grid header's filter row, using the shared grid fixture's
 * model, view and field-to-column helpers. Each test works through the widgets themselves: it
 * clicks a column's operator button, picks an item in the popup menu and types into that column's
 * filter editor. It then checks the shown name column, the operator the view reports and the SQL
 * of the filter criteria. Every test relies on `SetUp` having made the filter row visible first.
 */
#include "TableGridFixture.h"

#include "widgets/grid/GridHeader.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace widgets;
using core::filter::FilterOperator;

namespace {

class FilterRowOperatorTest : public widgetstest::TableGridFixture
{
protected:
    void SetUp() override
    {
        TableGridFixture::SetUp();
        // The filter row is switched on before any test runs and events are processed, so the
        // per-column editors and operator buttons already exist when the tests look them up.
        view->setFilterRowVisible(true, QStringLiteral("<?>"));
        QCoreApplication::processEvents();
    }
    // Both helpers get the column's widgets from the header by the field's logical index, so they
    // still work after columns are added or moved.
    QLineEdit *editor(const char *field) { return view->gridHeader()->filterEditor(logical(field)); }
    QToolButton *operatorButton(const char *field) { return view->gridHeader()->filterOperatorButton(logical(field)); }
    // Opens the cell's drop-down with the mouse and clicks the operator's item.
    void chooseOperator(const char *field, const QString &key)
    {
        // `missing` starts as the key and is cleared only when a menu item's objectName matches
        // it. The key is therefore the item's object name, not the localised text it shows.
        QString missing = key;
        widgetstest::whenModalShows(
            [key, &missing](QWidget *popup) {
                auto *menu = qobject_cast<QMenu *>(popup);
                for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
                    if (action->objectName() == key) {
                        missing.clear();
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                        return;
                    }
                }
                // With no matching item the popup is closed so the click returns, and the
                // expectation below reports which key was missing.
                popup->close();
            },
            true);
        QTest::mouseClick(operatorButton(field), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(missing.isEmpty()) << key.toStdString();
    }
};

TEST_F(FilterRowOperatorTest, TheDropDownOffersTheLocalisedOperatorsAndDatesOnlyForDates)
{
    view->addColumn(QStringLiteral("CAR01_CR_DATE"));
    QCoreApplication::processEvents();
    // The localised operator labels, in the order the menu shows them. Date operators go between
    // the common and the remaining ones, and only on date columns.
    const QStringList common = {"Равно", "Различно", " По Малко ", "По Малко Равно", "По Голямо", "По Голямо Равно",
                                "Като",  "Не Като",  "Мечжду",     "Не Мечжду",      "От",        "Не От"};
    const QStringList dates = {"Вчера",         "Днес",           "Утре",       "Последна Седмица", "Последен Месец.",
                               "Минала Година", "Тази Седмица",   "Този Месец", "Тази Година",      "Следваща Седмица",
                               "Следващ Месец", "Следваща Година"};
    const QStringList rest = {"Неизползувано", "Използувано",   "Запо.ва С", "Не Запо.ва С",
                              "Завършва С",    "Не Завършва С", "Включва",   "Не Включва"};
    const struct
    {
        const char *field;
        QStringList offered;
    } columns[] = {
        {"CAR01_NAME", common + rest}, {"CAR01_VALUE1", common + rest}, {"CAR01_CR_DATE", common + dates + rest}};
    for (const auto &c : columns) {
        SCOPED_TRACE(c.field);
        QToolButton *button = operatorButton(c.field);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        // The operator button sits to the left of the editor, and its tooltip names the current
        // operator. "Като" is the default for every column.
        EXPECT_LE(button->geometry().right(), editor(c.field)->geometry().left());
        EXPECT_EQ(button->toolTip(), QStringLiteral("Като"));
        QStringList shown;
        widgetstest::whenModalShows(
            [&shown](QWidget *popup) {
                // Only visible actions are collected, so a date item that is hidden on a non-date
                // column does not count as offered.
                for (QAction *action : popup->actions()) {
                    if (action->isVisible())
                        shown << action->text();
                }
                popup->close();
            },
            true);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shown, c.offered);
    }
    // Picking an item updates both the button's tooltip and the operator the view reports for that
    // column.
    chooseOperator("CAR01_NAME", QStringLiteral("does not equal"));
    EXPECT_EQ(operatorButton("CAR01_NAME")->toolTip(), QStringLiteral("Различно"));
    EXPECT_EQ(view->filterRowOperator(column("CAR01_NAME")), FilterOperator::NotEqual);
}

TEST_F(FilterRowOperatorTest, RelativeDatesFilterADateColumnWithoutText)
{
    const QDate today = QDate::currentDate();
    // Rows 1 and 2 get today's date and row 3 yesterday's. The other two rows are left alone, and
    // they are the ones "is blank" finds.
    f.exec(QStringLiteral("UPDATE CAR01_FIRMALAR SET CAR01_CR_DATE = '%1' WHERE CAR01_KEY IN (1, 2)")
               .arg(today.toString(Qt::ISODate)));
    f.exec(QStringLiteral("UPDATE CAR01_FIRMALAR SET CAR01_CR_DATE = '%1' WHERE CAR01_KEY = 3")
               .arg(today.addDays(-1).toString(Qt::ISODate)));
    f.query().refresh();
    view->addColumn(QStringLiteral("CAR01_CR_DATE"));
    QCoreApplication::processEvents();
    const struct
    {
        const char *op;
        const char *typed;
        QStringList names;
    } cases[] = {
        {"is today", "", {"Alfa Trans", "Beta Stroy"}},
        {"is yesterday", "", {"Alfa Metal"}},
        {"is tomorrow", "", {}},
        {"equals", "", {"Alfa Trans", "Beta Stroy", "Alfa Metal", "Gamma", "O'Brien Ltd"}},
        {"is blank", "", {"Gamma", "O'Brien Ltd"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op);
        // The filter is cleared before each case so the previous case's operator does not carry
        // over, because clearing also resets it to Like.
        view->clearFilter();
        chooseOperator("CAR01_CR_DATE", QString::fromLatin1(c.op));
        EXPECT_EQ(shownColumn("CAR01_NAME"), c.names);
    }
    // Typed dates are dates: equals today finds today's rows.
    view->clearFilter();
    chooseOperator("CAR01_CR_DATE", QStringLiteral("equals"));
    // A date typed as dd.MM.yyyy is turned into an ISO date in the SQL, e.g. today as
    // 'yyyy-MM-dd'.
    QTest::keyClicks(editor("CAR01_CR_DATE"), today.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(shownColumn("CAR01_NAME"), QStringList({"Alfa Trans", "Beta Stroy"}));
    EXPECT_EQ(view->filterCriteria().toSql(),
              QStringLiteral("CAR01_CR_DATE = '%1'").arg(today.toString(QStringLiteral("yyyy-MM-dd"))));
}

TEST_F(FilterRowOperatorTest, TypedTextIsAppliedWithTheChosenOperator)
{
    const struct
    {
        const char *field;
        // A null `sql` skips the SQL check, while an empty string expects no criteria at all.
        const char *op; // empty: the default
        const char *typed;
        QStringList names;
        const char *sql;
    } cases[] = {
        {"CAR01_NAME", "", "alf", {"Alfa Trans", "Alfa Metal"}, "CAR01_NAME LIKE 'alf%'"},
        {"CAR01_NAME", "not like", "alf", {"Beta Stroy", "Gamma", "O'Brien Ltd"}, "CAR01_NAME NOT LIKE 'alf%'"},
        {"CAR01_NAME", "contains", "a m", {"Alfa Metal"}, nullptr},
        {"CAR01_NAME", "ends with", "ltd", {"O'Brien Ltd"}, nullptr},
        {"CAR01_NAME", "does not begin with", "a", {"Beta Stroy", "Gamma", "O'Brien Ltd"}, nullptr},
        {"CAR01_KOD", "equals", "CR3", {"Alfa Metal"}, "CAR01_KOD = 'CR3'"},
        {"CAR01_KOD", "does not equal", "CR3", {"Alfa Trans", "Beta Stroy", "Gamma", "O'Brien Ltd"}, nullptr},
        {"CAR01_VALUE1", "is greater than", "10", {"Alfa Trans", "Beta Stroy", "Alfa Metal"}, "CAR01_VALUE1 > 10"},
        {"CAR01_VALUE1", "is less than or equal to", "10,5", {"Alfa Trans", "O'Brien Ltd"}, "CAR01_VALUE1 <= 10.5"},
        {"CAR01_VALUE1", "is blank", "", {"Gamma"}, "CAR01_VALUE1 IS NULL"},
        {"CAR01_VALUE1", "is not blank", "", {"Alfa Trans", "Beta Stroy", "Alfa Metal", "O'Brien Ltd"}, nullptr},
        {"CAR01_VALUE1",
         "between",
         "5;20",
         {"Alfa Trans", "Beta Stroy", "O'Brien Ltd"},
         "CAR01_VALUE1 BETWEEN 5 AND 20"},
        {"CAR01_VALUE1", "not between", "5;20", {"Alfa Metal"}, nullptr},
        {"CAR01_VALUE1", "between", "5", {"Alfa Trans", "Beta Stroy", "Alfa Metal", "Gamma", "O'Brien Ltd"}, ""},
        {"CAR01_KOD", "in", "CR1; CR5", {"Alfa Trans", "O'Brien Ltd"}, "CAR01_KOD IN ('CR1', 'CR5')"},
        {"CAR01_KOD", "not in", "CR1;CR5", {"Beta Stroy", "Alfa Metal", "Gamma"}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.op + " " + c.typed);
        view->clearFilter();
        // Checks that clearing really restored all five rows before the next case filters.
        ASSERT_EQ(model()->rowCount(), 5);
        // An empty `op` skips the menu and keeps the default operator.
        if (*c.op)
            chooseOperator(c.field, QString::fromLatin1(c.op));
        QLineEdit *edit = editor(c.field);
        // The editor gets focus first so the typed keys reach it.
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(shownColumn("CAR01_NAME"), c.names);
        if (c.sql) {
            EXPECT_EQ(view->filterCriteria().toSql(), QString::fromLatin1(c.sql));
        }
    }
}

TEST_F(FilterRowOperatorTest, ChangingTheOperatorReappliesTheTextAndClearingGoesBackToLike)
{
    QLineEdit *edit = editor("CAR01_VALUE1");
    QTest::keyClicks(edit, QStringLiteral("10"));
    // Under the default Like, "10" is a prefix match on the value, so only one row shows.
    EXPECT_EQ(shownColumn("CAR01_NAME"), QStringList({"Alfa Trans"}));
    // Changing the operator applies the text already typed again, so "10" now means >= 10 and then
    // < 10.
    chooseOperator("CAR01_VALUE1", QStringLiteral("is greater than or equal to"));
    EXPECT_EQ(shownColumn("CAR01_NAME"), QStringList({"Alfa Trans", "Beta Stroy", "Alfa Metal"}));
    chooseOperator("CAR01_VALUE1", QStringLiteral("is less than"));
    EXPECT_EQ(shownColumn("CAR01_NAME"), QStringList({"O'Brien Ltd"}));

    // Clearing empties the editor and puts the operator back to Like, with its tooltip and all
    // five rows.
    view->clearFilter();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(view->filterRowOperator(column("CAR01_VALUE1")), FilterOperator::Like);
    EXPECT_EQ(operatorButton("CAR01_VALUE1")->toolTip(), QStringLiteral("Като"));
    EXPECT_EQ(model()->rowCount(), 5);
    // After the reset, "2" is a prefix match again, which shows only Beta Stroy.
    QTest::keyClicks(edit, QStringLiteral("2"));
    EXPECT_EQ(shownColumn("CAR01_NAME"), QStringList({"Beta Stroy"}));
}

} // namespace
