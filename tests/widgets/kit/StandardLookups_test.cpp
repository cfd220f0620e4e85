/*
 * Checks the StandardLookups catalogue: each factory returns a StandardLookup whose request
 * carries a caption, SQL text, parameters, grid columns and a dialog width, plus a readBack field
 * name. The first test compares every factory against literal expectations. It then opens each
 * statement with its parameters bound on the fixture's database, to prove that it runs and yields
 * the readBack column. The second test checks that names placed into the SQL text are refused with
 * SqlParseError.
 */
#include "KitFixture.h"

#include "core/sql/SqlParseError.h"
#include "widgets/kit/StandardLookups.h"

using namespace kittest;
using widgets::kit::StandardLookup;
using widgets::kit::StandardLookups;

namespace {

class StandardLookupsTest : public KitFixture
{};

TEST_F(StandardLookupsTest, CatalogueGivesTheCommonFormsAndEachStatementRuns)
{
    ASSERT_NO_FATAL_FAILURE(open(false, false));
    // One row per factory. Caption and SQL are compared verbatim, spacing included, and every
    // column of a case shares one width. companyAddress passes its key as the :CAR01_KEY
    // parameter, while reportTemplate and choiceListValue put their argument into the text itself.
    const struct
    {
        StandardLookup lookup;
        const char *caption;
        const char *sql;
        QStringList columns;
        int columnWidth;
        int width;
        const char *readBack;
    } cases[] = {
        {StandardLookups::company(),
         " Company Choice",
         "SELECT * FROM  CAR01_FIRMALAR WHERE CAR01_AKTIV='Y' ORDER BY CAR01_NAME ",
         {"CAR01_NAME", "CAR01_KOD"},
         80,
         350,
         "CAR01_KEY"},
        {StandardLookups::companyAddress(5),
         " Adress Choice",
         "SELECT CAR02_KEY,CAR02_ADRES,CAR02_CITY FROM CAR02_ADRESLER   WHERE CAR01_KEY=:CAR01_KEY ORDER BY "
         "CAR02_CITY,CAR02_ADRES",
         {"CAR02_ADRES", "CAR02_CITY"},
         80,
         350,
         "CAR02_KEY"},
        {StandardLookups::vehicle(),
         " Car Choice ",
         "SELECT   GEN03_CARS.*  FROM   GEN03_CARS WHERE  GEN03_AKTIV = 'Y'  ORDER BY   GEN03_CAR_NO   ",
         {"GEN03_CAR_NO"},
         80,
         450,
         "GEN03_KEY"},
        {StandardLookups::driver(),
         " Driver Choice",
         "SELECT * FROM  GEN04_DRIVERS WHERE GEN04_AKTIV='Y' ORDER BY GEN04_NAME,GEN04_LAST_NAME ",
         {"GEN04_NAME", "GEN04_LAST_NAME"},
         80,
         350,
         "GEN04_KEY"},
        {StandardLookups::store(),
         " Store Choice",
         "SELECT * FROM  GEN05_STORE WHERE GEN05_AKTIV='Y' ORDER BY GEN05_NAME  ",
         {"GEN05_NAME", "GEN05_KOD"},
         80,
         350,
         "GEN05_KEY"},
        {StandardLookups::material(),
         " Produkt Choice",
         "SELECT * FROM  MAL01_STOKKARTI WHERE MAL01_AKTIV='Y' ORDER BY MAL01_NAME ",
         {"MAL01_NAME", "MAL01_KOD"},
         80,
         350,
         "MAL01_KEY"},
        {StandardLookups::choiceListValue(QStringLiteral("MAL02_TEXT1")),
         " Produkt Choice",
         "SELECT * FROM  GEN01_SECIM WHERE GEN01_FLT='MAL02_TEXT1' ORDER BY GEN01_LISTE ",
         {"GEN01_LISTE"},
         80,
         350,
         "GEN01_LISTE"},
        {StandardLookups::reportTemplate(31),
         " Report Choice",
         "SELECT * FROM  SQL01_FRREPORTS WHERE SQL04_KEY=31 ORDER BY SQL01_REPORT_NAME ",
         {"SQL01_REPORT_NAME"},
         80,
         350,
         "SQL01_KEY"},
        {StandardLookups::distinctValues(QStringLiteral("GEN03_CARS"), QStringLiteral("GEN03_CAR_NO")),
         " Choice ",
         "SELECT GEN03_CAR_NO\nFROM GEN03_CARS\nGROUP BY GEN03_CAR_NO",
         {"GEN03_CAR_NO"},
         100,
         180,
         "GEN03_CAR_NO"},
    };
    for (const auto &c : cases) {
        // Labels any failure with the case's caption.
        SCOPED_TRACE(c.caption);
        const widgets::LookupRequest &request = c.lookup.request;
        EXPECT_EQ(request.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(request.sql, QString::fromUtf8(c.sql));
        QStringList columns;
        // Collects the column fields in order; each column must have the case's width and must not
        // be read-only.
        for (const auto &column : request.columns) {
            columns << column.field;
            EXPECT_EQ(column.width, c.columnWidth);
            EXPECT_FALSE(column.readOnly);
        }
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(request.width, c.width);
        EXPECT_EQ(c.lookup.readBack, QString::fromLatin1(c.readBack));

        // A fresh data set on the fixture's transaction runs the statement with every named
        // parameter bound. Opening must not throw, and the result must contain the readBack
        // column.
        db::DataSet query(context.IBTransaction);
        query.setSelectSql(request.sql);
        for (const auto &[name, value] : request.parameters)
            query.setParameter(name, value);
        EXPECT_NO_THROW(query.open());
        EXPECT_GE(query.fieldIndex(c.lookup.readBack), 0);
    }
    // The address key travels as the first parameter's value, 5, not in the SQL text.
    EXPECT_EQ(StandardLookups::companyAddress(5).request.parameters.value(0).second.toInt(), 5);
}

// Each factory throws while building its statement: for a quote that would end the literal, for a
// statement separator in a column name, and for a space in a table name.
TEST_F(StandardLookupsTest, NamesPutIntoTheStatementMustBePlainIdentifiers)
{
    EXPECT_THROW(StandardLookups::choiceListValue(QStringLiteral("X' OR '1'='1")), core::sql::SqlParseError);
    EXPECT_THROW(StandardLookups::distinctValues(QStringLiteral("GEN03_CARS"), QStringLiteral("1; DROP TABLE X")),
                 core::sql::SqlParseError);
    EXPECT_THROW(StandardLookups::distinctValues(QStringLiteral("A B"), QStringLiteral("GEN03_CAR_NO")),
                 core::sql::SqlParseError);
}

} // namespace
