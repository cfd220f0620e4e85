/*
 * Exercises the filters window for report group 501, whose script selects three fields of
 * CAR01_FIRMALAR under the alias C. Setup seeds the group, four dictionary rows for that alias and
 * three companies. It also adds one stored filter for the group and one for another group, and
 * sets the SQL02_KEY generator so the next saved filter gets key 101. run() sets the group and the
 * master mode before exec(). After the operator callback it rejects the window if it is still
 * open, so exec() returns. Conditions added through FilterEditor are checked as SQL text and as a
 * caption, then on the server through SetWhereInSQL, and from a second connection.
 */
#include "QueryFixture.h"

#include "core/sql/SqlTextUtils.h"
#include "db/Statement.h"
#include "query/TFiltersForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/FilterControl.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace query::test {

namespace {

using widgets::FilterControl;
using widgets::GridNavigator;

// The group's script. companiesWhere merges conditions into this same text, so the server check
// runs the script the window read.
const QString kScript = QStringLiteral("SELECT C.CAR01_NAME, C.CAR01_VALUE1, C.CAR01_CR_DATE\n"
                                       "FROM CAR01_FIRMALAR C\n"
                                       "ORDER BY C.CAR01_NAME");

class FiltersWindowTest : public QueryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open());
        // The script goes inside a quoted SQL literal, which works because kScript holds no single
        // quote. The fourth dictionary row has type O and is expected not to be offered. O'Hara
        // gives the quote search exactly one match. Filter 1 belongs to group 501 with flag H, and
        // filter 2 to group 777. Setting the generator to 100 makes the next saved filter key 101.
        exec({QStringLiteral("INSERT INTO SQL04_WIZARDHEADER (SQL04_KEY, SQL04_SQL_NAME, SQL04_SQL_GRP, "
                             "SQL04_SQL_SCRIPT) VALUES (501, 'Companies', 'Tests', '%1')")
                  .arg(kScript),
              // The script's table goes by its alias C; the dictionary knows its fields under it.
              QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_TABLE_NAME, SQL03_FLD_NAME, "
                             "SQL03_FLD_DISPLAY, SQL03_FLD_TYPE, SQL03_VISIBLE) VALUES (9001, 'C', 'CAR01_NAME', "
                             "'Firm', 'A', 'E')"),
              QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_TABLE_NAME, SQL03_FLD_NAME, "
                             "SQL03_FLD_DISPLAY, SQL03_FLD_TYPE, SQL03_VISIBLE) VALUES (9002, 'C', 'CAR01_VALUE1', "
                             "'Credit', 'N', 'E')"),
              QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_TABLE_NAME, SQL03_FLD_NAME, "
                             "SQL03_FLD_DISPLAY, SQL03_FLD_TYPE, SQL03_VISIBLE) VALUES (9003, 'C', 'CAR01_CR_DATE', "
                             "'Opened', 'D', 'E')"),
              QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_TABLE_NAME, SQL03_FLD_NAME, "
                             "SQL03_FLD_DISPLAY, SQL03_FLD_TYPE, SQL03_VISIBLE) VALUES (9004, 'C', 'CAR01_PERSONS', "
                             "'People', 'O', 'E')"),
              QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_VALUE1, CAR01_CR_DATE) "
                             "VALUES (1, 'Agro', 5, '2026-03-02')"),
              QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_VALUE1, CAR01_CR_DATE) "
                             "VALUES (2, 'Beton', 25, '2026-02-03')"),
              QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_VALUE1, CAR01_CR_DATE) "
                             "VALUES (3, 'O''Hara', 40, '2026-03-02')"),
              QStringLiteral("INSERT INTO SQL02_FILTERS (SQL02_KEY, SQL04_KEY, SQL02_FILTER_NAME, SQL02_UPDATE_ENBL) "
                             "VALUES (1, 501, 'Fixed', 'H')"),
              QStringLiteral("INSERT INTO SQL02_FILTERS (SQL02_KEY, SQL04_KEY, SQL02_FILTER_NAME, SQL02_UPDATE_ENBL) "
                             "VALUES (2, 777, 'Elsewhere', 'E')"),
              QStringLiteral("SET GENERATOR SQL02_KEY TO 100")});
    }

    // Shows the window for group 501 and plays the operator while it is up.
    int run(TFiltersForm &window, bool master, const std::function<void(TFiltersForm *)> &act)
    {
        // Set before exec(), so the operator callback, which runs once the window shows, sees both
        // in effect.
        window.SetReportGroupKey(501);
        window.SetMasterMode(master);
        operatorAnswers.expect({[&window, act](QWidget *shown) {
            EXPECT_EQ(shown, &window);
            act(&window);
            // Rejecting a window the callback left open lets exec() return instead of blocking the
            // test.
            if (window.isVisible())
                window.reject();
        }});
        const int result = window.exec();
        // Fails when the window never showed, so the callback never ran.
        EXPECT_TRUE(operatorAnswers.done());
        return result;
    }

    // Adds a condition row to the editor and fills it as the operator does.
    static void addCondition(FilterControl *editor, const QString &label, core::filter::FilterOperator op,
                             const QString &value)
    {
        // The button is found by object name. The new row becomes the tree's current item, with a
        // field combo, an operator combo and a value editor in columns 0 to 2.
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("Add &Condition")), Qt::LeftButton);
        QTreeWidgetItem *row = editor->tree()->currentItem();
        ASSERT_NE(row, nullptr);
        auto *field = qobject_cast<QComboBox *>(editor->tree()->itemWidget(row, 0));
        auto *ops = qobject_cast<QComboBox *>(editor->tree()->itemWidget(row, 1));
        auto *text = qobject_cast<QLineEdit *>(editor->tree()->itemWidget(row, 2));
        // A label missing from the field combo gives index -1, which the next assertion catches.
        field->setCurrentIndex(field->findText(label));
        ASSERT_GE(field->currentIndex(), 0) << label.toStdString();
        // Operators sit in the combo's item data as their int value, so findData picks by enum
        // rather than by display text.
        ops->setCurrentIndex(ops->findData(int(op)));
        ASSERT_GE(ops->currentIndex(), 0);
        // Clearing first, then typing with keyClicks, sends real key events, so any handling of
        // typed input runs.
        text->clear();
        QTest::keyClicks(text, value);
    }

    // The names of the companies the group's script gives with the condition merged in,
    // run on the server.
    QStringList companiesWhere(const QString &condition)
    {
        // Merges the condition into kScript and runs the result. Company names come back in the
        // script's ORDER BY order.
        db::Statement query(context.IBTransaction, core::sql::SetWhereInSQL(kScript, condition, true));
        query.execute();
        QStringList names;
        while (query.fetch())
            names << query.value(0).toString();
        return names;
    }
};

TEST_F(FiltersWindowTest, OffersTheTypedDictionaryFieldsOfTheScriptsTables)
{
    TFiltersForm window(context);
    QList<FilterControl::TypedField> offered;
    QList<QList<core::filter::FilterOperator>> operators;
    run(window, true, [&](TFiltersForm *shown) {
        offered = shown->FilterEditor->fields();
        // In master mode the second tab and the grid navigator are shown. The plain-user run below
        // expects both hidden.
        EXPECT_TRUE(shown->PageControl->isTabVisible(1));
        EXPECT_TRUE(shown->FiltersGrid->navigator()->isVisible());
    });
    // Only three fields are offered, because the type-O row is left out. They come as Credit,
    // Firm, Opened: alphabetical by label, not in the script's column order.
    ASSERT_EQ(offered.size(), 3);
    const struct
    {
        const char *name;
        const char *label;
        FilterControl::FieldKind kind;
    } expected[] = {
        {"CAR01_VALUE1", "Credit", FilterControl::FieldKind::Number},
        {"CAR01_NAME", "Firm", FilterControl::FieldKind::Text},
        {"CAR01_CR_DATE", "Opened", FilterControl::FieldKind::Date},
    };
    for (int i = 0; i < offered.size(); ++i) {
        EXPECT_EQ(offered[i].name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(offered[i].label, QString::fromLatin1(expected[i].label));
        EXPECT_EQ(offered[i].kind, expected[i].kind);
    }
    // Text comparisons are offered for text only; relative days for dates only.
    using core::filter::FilterOperator;
    EXPECT_TRUE(FilterControl::operatorsFor(FilterControl::FieldKind::Text).contains(FilterOperator::Contains));
    EXPECT_FALSE(FilterControl::operatorsFor(FilterControl::FieldKind::Number).contains(FilterOperator::Contains));
    EXPECT_FALSE(FilterControl::operatorsFor(FilterControl::FieldKind::Text).contains(FilterOperator::Today));
    EXPECT_TRUE(FilterControl::operatorsFor(FilterControl::FieldKind::Date).contains(FilterOperator::Today));
}

TEST_F(FiltersWindowTest, ANamedFilterIsSavedForTheGroupAndLoadsBackIntoTheEditor)
{
    using core::filter::FilterOperator;
    // Declared outside the block so they outlive the first window, which is destroyed before the
    // checks.
    QString text, caption;
    {
        TFiltersForm window(context);
        const int result = run(window, true, [&](TFiltersForm *shown) {
            // Insert through the navigator puts FiltersQuery in Insert state. Posting the new
            // record must make Save visible, so conditions can be stored under it.
            QTest::mouseClick(shown->FiltersGrid->navigator()->button(GridNavigator::Button::Insert), Qt::LeftButton);
            ASSERT_EQ(shown->FiltersQuery.state(), db::DataSet::State::Insert);
            shown->FiltersQuery.setValue(QStringLiteral("SQL02_FILTER_NAME"), QStringLiteral("Big ones"));
            QTest::mouseClick(shown->FiltersGrid->navigator()->button(GridNavigator::Button::Post), Qt::LeftButton);
            ASSERT_TRUE(shown->SaveButton->isVisible());
            ASSERT_NO_FATAL_FAILURE(
                addCondition(shown->FilterEditor, QStringLiteral("Credit"), FilterOperator::Greater, "10"));
            ASSERT_NO_FATAL_FAILURE(
                addCondition(shown->FilterEditor, QStringLiteral("Firm"), FilterOperator::Contains, "'"));
            ASSERT_NO_FATAL_FAILURE(
                addCondition(shown->FilterEditor, QStringLiteral("Opened"), FilterOperator::Equal, "02.03.2026"));
            snapshot(shown, QStringLiteral("filters-window"));
            QTest::mouseClick(shown->SaveButton, Qt::LeftButton);
            QTest::mouseClick(shown->OkButton, Qt::LeftButton);
        });
        ASSERT_EQ(result, QDialog::Accepted);
        text = window.filterText();
        caption = window.filterCaption();
    }
    // Conditions are joined with AND in the order they were added. The caption repeats the text
    // with dictionary labels in place of field names.
    EXPECT_EQ(text, QStringLiteral("CAR01_VALUE1 > 10 AND CAR01_NAME LIKE '%''%' AND CAR01_CR_DATE = '2026-03-02'"));
    EXPECT_EQ(caption, QStringLiteral("Credit > 10 AND Firm LIKE '%''%' AND Opened = '2026-03-02'"));
    // Of the three companies only O'Hara meets all three conditions: Agro fails the credit test,
    // and Beton has no quote.
    EXPECT_EQ(companiesWhere(text), QStringList{"O'Hara"});
    // Read over a second connection, so the saved filter must be committed. Key 101 follows from
    // the generator set in setup. The row carries group 501, the name, flag E and a non-empty
    // binary.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT SQL04_KEY, SQL02_FILTER_NAME, SQL02_UPDATE_ENBL, "
                                               "OCTET_LENGTH(SQL02_BIN) > 0 FROM SQL02_FILTERS WHERE SQL02_KEY = 101"))
                  .toString(),
              QStringLiteral("501/Big ones/E/true"));

    // Shown again, for a user without the privilege.
    TFiltersForm again(context);
    QStringList names;
    QString loaded, fixed;
    bool saveOnFixed = true, saveOnOwn = false;
    // Plain mode hides the second tab, the navigator and the key column, and makes the grid
    // read-only.
    run(again, false, [&](TFiltersForm *shown) {
        EXPECT_FALSE(shown->PageControl->isTabVisible(1));
        EXPECT_FALSE(shown->FiltersGrid->navigator()->isVisible());
        EXPECT_FALSE(shown->FiltersGrid->bandedTableView()->column(QStringLiteral("SQL02_KEY"))->isVisible());
        EXPECT_TRUE(shown->FiltersGrid->bandedTableView()->isReadOnly());
        db::DataSet &filters = shown->FiltersQuery;
        // Only this group's filters are listed: the one stored for group 777 does not appear.
        for (int row = 0; row < filters.recordCount(); ++row)
            names << filters.valueAt(row, filters.fieldIndex(QStringLiteral("SQL02_FILTER_NAME"))).toString();
        // Locating a record loads its filter into the editor, so filterText() reflects the current
        // row.
        ASSERT_TRUE(filters.locate(QStringLiteral("SQL02_KEY"), 1));
        fixed = shown->filterText();
        saveOnFixed = shown->SaveButton->isVisible();
        ASSERT_TRUE(filters.locate(QStringLiteral("SQL02_KEY"), 101));
        loaded = shown->filterText();
        saveOnOwn = shown->SaveButton->isVisible();
    });
    names.sort();
    EXPECT_EQ(names, (QStringList{"Big ones", "Fixed"}));
    // The flag-H filter loads no condition text and hides Save. The user's own filter, flag E,
    // reloads the saved text and shows Save even without the privilege.
    EXPECT_TRUE(fixed.isEmpty());
    EXPECT_FALSE(saveOnFixed);
    EXPECT_EQ(loaded, text);
    EXPECT_TRUE(saveOnOwn);
}

TEST_F(FiltersWindowTest, AScriptThatDoesNotParseOffersNoFields)
{
    // Puts WHERE after ORDER BY, a script the window fails to parse for table names.
    exec({QStringLiteral("UPDATE SQL04_WIZARDHEADER SET SQL04_SQL_SCRIPT = 'SELECT X FROM T ORDER BY X WHERE Y' "
                         "WHERE SQL04_KEY = 501")});
    TFiltersForm window(context);
    window.SetReportGroupKey(501);
    QStringList warnings;
    // Two modal windows are expected, in order. The first is a warning, whose text is read from
    // its OkLabel child or else its title. The second is the filters window itself, which is
    // rejected at once.
    operatorAnswers.expect({[&warnings](QWidget *shown) {
                                const auto *label = shown->findChild<QLabel *>(QStringLiteral("OkLabel"));
                                warnings << (label ? label->text() : shown->windowTitle());
                                shown->close();
                            },
                            [](QWidget *shown) { qobject_cast<QDialog *>(shown)->reject(); }});
    window.exec();
    EXPECT_EQ(warnings, QStringList{QStringLiteral("SQL Table Name Sintax Parsing Error")});
    // No fields are offered, yet FieldsTable is still active.
    EXPECT_TRUE(window.FilterEditor->fields().isEmpty());
    EXPECT_TRUE(window.FieldsTable.isActive());
}

} // namespace

} // namespace query::test
