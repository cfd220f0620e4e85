/*
 * Drives the table-and-field chooser dialog through real mouse clicks, against a database seeded
 * with a table of thirteen column types and a view over one of them. Each test may set
 * SelectedTable before showing the dialog modally. run() registers a callback that acts as the
 * operator while exec() blocks, and the test reads chosenTable() and chosenFields() after it
 * returns. The click helpers find list and tree items by exact text and click the centre of the
 * item's visual rectangle, so each item is scrolled into view first.
 */
#include "QueryFixture.h"

#include "query/TAlanSecmeForm.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace query::test {

namespace {

class FieldChooserTest : public QueryFixture
{
protected:
    // Each test starts from an open fixture plus KINDS and the view KIND_NAMES. KINDS has date,
    // number, character, time, text blob and boolean columns, and the view makes the chooser list
    // views as well as tables.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open());
        exec({QStringLiteral("CREATE TABLE KINDS (K_DATE DATE, K_STAMP TIMESTAMP, K_SMALL SMALLINT, K_INT INTEGER, "
                             "K_BIG BIGINT, K_DEC NUMERIC(15,2), K_FLOAT FLOAT, K_DOUBLE DOUBLE PRECISION, "
                             "K_CHAR CHAR(3), K_TEXT VARCHAR(40), K_TIME TIME, K_MEMO BLOB SUB_TYPE TEXT, "
                             "K_FLAG BOOLEAN)"),
              QStringLiteral("CREATE VIEW KIND_NAMES (K_TEXT) AS SELECT K_TEXT FROM KINDS")});
    }

    // Collects the text of every row of a list widget, top to bottom, so it can be compared with
    // an expected order.
    static QStringList texts(QListWidget *list)
    {
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }
    // Reads column 0 of top-level tree items only; child items are not read.
    static QStringList texts(QTreeWidget *tree)
    {
        QStringList names;
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            names << tree->topLevelItem(row)->text(0);
        return names;
    }
    // The ASSERT_EQ fails when the name is missing or listed twice. It only returns from this
    // helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    static void clickTable(TAlanSecmeForm *chooser, const QString &table)
    {
        const QList<QListWidgetItem *> found = chooser->TableListBox()->findItems(table, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << table.toStdString();
        QListWidget *list = chooser->TableListBox();
        // Scrolling first keeps the item's rectangle inside the viewport, where the click lands.
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }
    static void clickField(TAlanSecmeForm *chooser, const QString &field)
    {
        QTreeWidget *tree = chooser->FieldListBox();
        const QList<QTreeWidgetItem *> found = tree->findItems(field, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << field.toStdString();
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }

    // Shows the chooser modally; `act` plays the operator while it is up.
    int run(TAlanSecmeForm &chooser, std::function<void(TAlanSecmeForm *)> act)
    {
        // The callback runs once the dialog shows modally, while exec() below still blocks. It
        // checks that the shown window is this chooser before acting.
        whenModalShows([&chooser, act](QWidget *window) {
            EXPECT_EQ(window, &chooser);
            act(&chooser);
        });
        // Gives QDialog::Accepted or Rejected, depending on what the act did to close the dialog.
        return chooser.exec();
    }
};

TEST_F(FieldChooserTest, OffersTablesAndViewsAndPreselectsTheGivenTable)
{
    TAlanSecmeForm chooser(context.IBTransaction);
    // Preselecting KINDS fills the field tree before any click, so its columns can be read at
    // once.
    chooser.SelectedTable = QStringLiteral("KINDS");
    QStringList tables, fields;
    const int result = run(chooser, [&](TAlanSecmeForm *shown) {
        tables = texts(shown->TableListBox());
        fields = texts(shown->FieldListBox());
        snapshot(shown, QStringLiteral("field-chooser"));
        QTest::mouseClick(shown->CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(tables.contains(QStringLiteral("KINDS")));
    EXPECT_TRUE(tables.contains(QStringLiteral("KIND_NAMES")));
    EXPECT_TRUE(tables.contains(QStringLiteral("SQL03_WIZARDFIELDS")));
    // System relations named with the RDB$ prefix are not offered.
    EXPECT_FALSE(tables.contains(QStringLiteral("RDB$RELATIONS")));
    // The list must already come in sorted order.
    QStringList sorted = tables;
    sorted.sort();
    EXPECT_EQ(tables, sorted);
    // Fields follow the table's column order, not alphabetical order.
    EXPECT_EQ(fields,
              (QStringList{"K_DATE", "K_STAMP", "K_SMALL", "K_INT", "K_BIG", "K_DEC", "K_FLOAT", "K_DOUBLE", "K_CHAR",
                           "K_TEXT", "K_TIME", "K_MEMO", "K_FLAG"}));
    EXPECT_EQ(chooser.chosenTable(), QStringLiteral("KINDS"));
    // Cancelling still reports the preselected table, but with no fields.
    EXPECT_TRUE(chooser.chosenFields().isEmpty());
}

TEST_F(FieldChooserTest, ChosenFieldsCarryTheirDictionaryTypeInListOrder)
{
    // Each KINDS column in declaration order, with its column type and the letter the chooser
    // reports. Dates and timestamps give D, numbers give N and character columns give A. Time,
    // text blob and boolean give an empty letter.
    const struct
    {
        const char *field;
        db::ColumnType type;
        const char *letter;
    } cases[] = {
        {"K_DATE", db::ColumnType::Date, "D"},      {"K_STAMP", db::ColumnType::Timestamp, "D"},
        {"K_SMALL", db::ColumnType::SmallInt, "N"}, {"K_INT", db::ColumnType::Integer, "N"},
        {"K_BIG", db::ColumnType::BigInt, "N"},     {"K_DEC", db::ColumnType::Numeric, "N"},
        {"K_FLOAT", db::ColumnType::Float, "N"},    {"K_DOUBLE", db::ColumnType::Double, "N"},
        {"K_CHAR", db::ColumnType::Text, "A"},      {"K_TEXT", db::ColumnType::Text, "A"},
        {"K_TIME", db::ColumnType::Time, ""},       {"K_MEMO", db::ColumnType::TextBlob, ""},
        {"K_FLAG", db::ColumnType::Boolean, ""},
    };
    TAlanSecmeForm chooser(context.IBTransaction);
    // The preselection names another table. Clicking KINDS below replaces it, as SelectedTable
    // shows after Ok.
    chooser.SelectedTable = QStringLiteral("SQL03_WIZARDFIELDS");
    const int result = run(chooser, [&](TAlanSecmeForm *shown) {
        ASSERT_NO_FATAL_FAILURE(clickTable(shown, QStringLiteral("KINDS")));
        // Picked back to front: the answer keeps the list's order.
        for (int row = int(std::size(cases)) - 1; row >= 0; --row)
            ASSERT_NO_FATAL_FAILURE(clickField(shown, QString::fromLatin1(cases[row].field)));
        QTest::mouseClick(shown->OkButton(), Qt::LeftButton);
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(chooser.SelectedTable, QStringLiteral("KINDS"));
    EXPECT_EQ(chooser.chosenTable(), QStringLiteral("KINDS"));
    QList<TAlanSecmeForm::ChosenField> expected;
    for (const auto &row : cases)
        expected.append({QString::fromLatin1(row.field), row.type, QString::fromLatin1(row.letter)});
    EXPECT_EQ(chooser.chosenFields(), expected);
}

TEST_F(FieldChooserTest, ASecondClickUnchoosesAFieldAndAnotherTableStartsAfresh)
{
    TAlanSecmeForm chooser(context.IBTransaction);
    const int result = run(chooser, [&](TAlanSecmeForm *shown) {
        EXPECT_TRUE(shown->chosenTable().isEmpty());
        EXPECT_EQ(shown->FieldListBox()->topLevelItemCount(), 0);
        ASSERT_NO_FATAL_FAILURE(clickTable(shown, QStringLiteral("KINDS")));
        ASSERT_NO_FATAL_FAILURE(clickField(shown, QStringLiteral("K_INT")));
        // Switching to the view refills the field tree with its one column and drops the earlier
        // K_INT choice, as the empty chosenFields() at the end confirms.
        ASSERT_NO_FATAL_FAILURE(clickTable(shown, QStringLiteral("KIND_NAMES")));
        EXPECT_EQ(texts(shown->FieldListBox()), QStringList{"K_TEXT"});
        ASSERT_NO_FATAL_FAILURE(clickField(shown, QStringLiteral("K_TEXT")));
        // A second click on K_TEXT takes it back out of the choice.
        ASSERT_NO_FATAL_FAILURE(clickField(shown, QStringLiteral("K_TEXT")));
        QTest::mouseClick(shown->OkButton(), Qt::LeftButton);
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(chooser.chosenTable(), QStringLiteral("KIND_NAMES"));
    EXPECT_EQ(chooser.SelectedTable, QStringLiteral("KIND_NAMES"));
    EXPECT_TRUE(chooser.chosenFields().isEmpty());
}

TEST_F(FieldChooserTest, AnUnknownPreselectionSelectsNothing)
{
    TAlanSecmeForm chooser(context.IBTransaction);
    // An unknown name containing a double quote must leave no table selected and no fields listed.
    chooser.SelectedTable = QStringLiteral("NO_SUCH\"TABLE");
    const int result = run(chooser, [&](TAlanSecmeForm *shown) {
        // Passes when there is no current item, or when the current item is not selected.
        EXPECT_FALSE(shown->TableListBox()->currentItem() && shown->TableListBox()->currentItem()->isSelected());
        EXPECT_EQ(shown->FieldListBox()->topLevelItemCount(), 0);
        // Escape rejects the dialog as Cancel does.
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(chooser.chosenTable().isEmpty());
}

} // namespace

} // namespace query::test
