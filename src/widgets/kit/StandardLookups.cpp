/*
 * Builds each recurring look-up as a LookupRequest plus the name of the field to read back, all
 * through one helper that fills caption, statement, columns and dialog width. Keys reach the
 * statement either as a bound parameter or as a number written into the text. Names given by the
 * caller pass through requireIdentifier before they are spliced in.
 */
#include "widgets/kit/StandardLookups.h"

#include "core/sql/UpdateStatements.h"

namespace widgets::kit {

namespace {

using Columns = QList<LookupRequest::Column>;

// Aggregate order is caption, sql, parameters, columns, width; the caption is read as UTF-8 and
// the read-back name as Latin-1. Parameters stay empty here, and callers that need one set them
// afterwards, as companyAddress does.
StandardLookup make(const char *caption, const QString &sql, const Columns &columns, int width, const char *readBack)
{
    return {{QString::fromUtf8(caption), sql, {}, columns, width}, QString::fromLatin1(readBack)};
}

} // namespace

StandardLookup StandardLookups::company()
{
    return make(" Company Choice",
                QStringLiteral("SELECT * FROM  CAR01_FIRMALAR WHERE CAR01_AKTIV='Y' ORDER BY CAR01_NAME "),
                {{QStringLiteral("CAR01_NAME")}, {QStringLiteral("CAR01_KOD")}}, 350, "CAR01_KEY");
}

StandardLookup StandardLookups::companyAddress(int companyKey)
{
    StandardLookup lookup = make(" Adress Choice",
                                 QStringLiteral("SELECT CAR02_KEY,CAR02_ADRES,CAR02_CITY FROM CAR02_ADRESLER   "
                                                "WHERE CAR01_KEY=:CAR01_KEY ORDER BY CAR02_CITY,CAR02_ADRES"),
                                 {{QStringLiteral("CAR02_ADRES")}, {QStringLiteral("CAR02_CITY")}}, 350, "CAR02_KEY");
    // The key is bound under the name of the :CAR01_KEY placeholder rather than written into the
    // statement text.
    lookup.request.parameters = {{QStringLiteral("CAR01_KEY"), companyKey}};
    return lookup;
}

StandardLookup StandardLookups::vehicle()
{
    return make(" Car Choice ",
                QStringLiteral("SELECT   GEN03_CARS.*  FROM   GEN03_CARS WHERE  GEN03_AKTIV = 'Y'  ORDER BY   "
                               "GEN03_CAR_NO   "),
                {{QStringLiteral("GEN03_CAR_NO")}}, 450, "GEN03_KEY");
}

StandardLookup StandardLookups::driver()
{
    return make(
        " Driver Choice",
        QStringLiteral("SELECT * FROM  GEN04_DRIVERS WHERE GEN04_AKTIV='Y' ORDER BY GEN04_NAME,GEN04_LAST_NAME "),
        {{QStringLiteral("GEN04_NAME")}, {QStringLiteral("GEN04_LAST_NAME")}}, 350, "GEN04_KEY");
}

StandardLookup StandardLookups::store()
{
    return make(" Store Choice",
                QStringLiteral("SELECT * FROM  GEN05_STORE WHERE GEN05_AKTIV='Y' ORDER BY GEN05_NAME  "),
                {{QStringLiteral("GEN05_NAME")}, {QStringLiteral("GEN05_KOD")}}, 350, "GEN05_KEY");
}

StandardLookup StandardLookups::material()
{
    return make(" Produkt Choice",
                QStringLiteral("SELECT * FROM  MAL01_STOKKARTI WHERE MAL01_AKTIV='Y' ORDER BY MAL01_NAME "),
                {{QStringLiteral("MAL01_NAME")}, {QStringLiteral("MAL01_KOD")}}, 350, "MAL01_KEY");
}

StandardLookup StandardLookups::choiceListValue(const QString &textField)
{
    // The field name stands inside a literal of the statement.
    core::sql::UpdateStatements::requireIdentifier(textField, "field");
    // The checked name is spliced between quotes into the WHERE literal, so the requireIdentifier
    // call above must come first; the value read back is the listed value itself.
    return make(" Produkt Choice",
                QStringLiteral("SELECT * FROM  GEN01_SECIM WHERE GEN01_FLT='%1' ORDER BY GEN01_LISTE ").arg(textField),
                {{QStringLiteral("GEN01_LISTE")}}, 350, "GEN01_LISTE");
}

StandardLookup StandardLookups::reportTemplate(int groupKey)
{
    // groupKey is an int, so arg writes only digits into the statement; for example, 12 gives
    // WHERE SQL04_KEY=12.
    return make(
        " Report Choice",
        QStringLiteral("SELECT * FROM  SQL01_FRREPORTS WHERE SQL04_KEY=%1 ORDER BY SQL01_REPORT_NAME ").arg(groupKey),
        {{QStringLiteral("SQL01_REPORT_NAME")}}, 350, "SQL01_KEY");
}

StandardLookup StandardLookups::distinctValues(const QString &table, const QString &field)
{
    using core::sql::UpdateStatements;
    // Both names go unquoted into the statement, so each is checked before it is spliced.
    UpdateStatements::requireIdentifier(table, "table");
    UpdateStatements::requireIdentifier(field, "field");
    StandardLookup lookup =
        make(" Choice ", QStringLiteral("SELECT %1\nFROM %2\nGROUP BY %1").arg(field, table), {{field, 100}}, 180, "");
    // make takes a C string for the read-back name, so the name known only at run time is set
    // afterwards.
    lookup.readBack = field;
    return lookup;
}

} // namespace widgets::kit
