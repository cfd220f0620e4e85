/*
 * Checks the caption helpers that replace column and card-row captions with display texts from
 * SQL03_WIZARDFIELDS, looked up by each item's current caption. SetUp removes dictionary rows for
 * the test's field names and inserts its own, covering a normal hit, an empty display text, a
 * quote in the key and two rows for one name. The tests run the table, banded and card helpers,
 * run them again, and pass odd keys to show how the lookup behaves.
 */
#include "CompanyFixture.h"

#include "widgets/captions/FieldCaptions.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"

#include <gtest/gtest.h>

#include <QApplication>

using namespace widgets;

namespace {

class CaptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removes existing rows for these names, so only the rows inserted below decide the
        // captions.
        f.exec(QStringLiteral(
            "DELETE FROM SQL03_WIZARDFIELDS WHERE SQL03_FLD_NAME IN ('CAR01_NAME', 'CAR01_KOD', 'CAR01_VD')"));
        const struct
        {
            int key;
            const char *name;
            const char *display;
        } rows[] = {{9001, "CAR01_NAME", "Company"},
                    {9002, "CAR01_KOD", ""},
                    {9003, "O'NAME", "Quoted"},
                    {9004, "CAR01_VD", "Tax office"},
                    {9005, "CAR01_VD", "Tax office"}};
        for (const auto &row : rows) {
            // Bound parameters carry "O'NAME" and the empty text with no quoting in the SQL.
            db::Statement insert(f.tr(),
                                 QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_FLD_NAME, "
                                                "SQL03_FLD_DISPLAY) VALUES (:K, :N, :D)"));
            insert.setParameter(QStringLiteral("K"), row.key);
            insert.setParameter(QStringLiteral("N"), QString::fromUtf8(row.name));
            insert.setParameter(QStringLiteral("D"), QString::fromUtf8(row.display));
            insert.execute();
        }
    }

    widgetstest::CompanyFixture f;
};

// Same order as `expected` in the first test; NO_SUCH_FIELD has no dictionary row.
const char *const kFields[] = {"CAR01_NAME", "CAR01_KOD", "NO_SUCH_FIELD", "O'NAME", "CAR01_VD"};

QStringList captionsOf(const QList<GridColumn *> &items)
{
    QStringList captions;
    for (GridColumn *item : items)
        captions << item->caption();
    return captions;
}

TEST_F(CaptionsTest, EachViewKindTakesTheDictionaryTexts)
{
    // Found, empty display, no row, a quote in the key, two rows for one name.
    const QStringList expected = {"Company", "", "NO_SUCH_FIELD", "Quoted", "Tax office"};
    DataGrid table(DataGrid::ViewKind::Table);
    table.setDataSet(&f.query());
    DataGrid banded(DataGrid::ViewKind::BandedTable);
    banded.setDataSet(&f.query());
    DataGrid card(DataGrid::ViewKind::Card);
    card.setDataSet(&f.query());
    for (const char *field : kFields) {
        table.tableView()->addColumn(QString::fromUtf8(field));
        banded.bandedTableView()->addColumn(QString::fromUtf8(field));
        card.cardView()->addRow(QString::fromUtf8(field));
    }
    SetTableViewCaptions(table.tableView());
    SetBandedTableViewCaptions(banded.bandedTableView());
    SetCardViewCaptions(card.cardView());
    EXPECT_EQ(captionsOf(table.tableView()->columns()), expected);
    EXPECT_EQ(captionsOf(banded.bandedTableView()->columns()), expected);
    EXPECT_EQ(captionsOf(card.cardView()->rows()), expected);
    // A second run must give the same captions.
    SetTableViewCaptions(table.tableView());
    EXPECT_EQ(captionsOf(table.tableView()->columns()), expected);
    // No override cursor may be left behind after the helpers run.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Model column 1 is CAR01_KOD, whose display text is empty, so its header is empty too.
    EXPECT_EQ(table.gridModel()->headerData(1, Qt::Horizontal).toString(), QString());
}

TEST_F(CaptionsTest, TheLookupKeyIsTheCurrentCaption)
{
    // Adds a dictionary entry keyed by "Company", the text an earlier run gives CAR01_NAME.
    f.exec(QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_FLD_NAME, SQL03_FLD_DISPLAY) "
                          "VALUES (9006, 'Company', 'Firm')"));
    DataGrid table(DataGrid::ViewKind::Table);
    table.setDataSet(&f.query());
    GridColumn *name = table.tableView()->addColumn(QStringLiteral("CAR01_NAME"));
    // A column given "Company" as its caption is looked up by that caption, not by its field name.
    GridColumn *own = table.tableView()->addColumn(QStringLiteral("CAR01_VD"), QStringLiteral("Company"));
    SetTableViewCaptions(table.tableView(), &f.tr());
    // The first run looks "CAR01_NAME" up; the second looks the translated "Company" up.
    EXPECT_EQ(name->caption(), QStringLiteral("Company"));
    EXPECT_EQ(own->caption(), QStringLiteral("Firm"));
    SetTableViewCaptions(table.tableView(), &f.tr());
    // The second run looks up the caption "Company" and so replaces it with "Firm"; captions can
    // be translated again on each run.
    EXPECT_EQ(name->caption(), QStringLiteral("Firm"));
    // A key longer than the dictionary's column simply finds nothing.
    GridColumn *longOne = table.tableView()->addColumn(QString(300, QLatin1Char('X')));
    SetTableViewCaptions(table.tableView(), &f.tr());
    EXPECT_EQ(longOne->caption(), QString(300, QLatin1Char('X')));
}

TEST_F(CaptionsTest, ACaptionCannotChangeTheStatement)
{
    DataGrid table(DataGrid::ViewKind::Table);
    table.setDataSet(&f.query());
    // Quotes in the caption are matched as a plain value, so the caption comes back unchanged.
    GridColumn *evil = table.tableView()->addColumn(QStringLiteral("X' OR '1'='1"));
    SetTableViewCaptions(table.tableView(), &f.tr());
    EXPECT_EQ(evil->caption(), QStringLiteral("X' OR '1'='1"));
}

} // namespace
