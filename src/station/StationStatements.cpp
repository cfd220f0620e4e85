/*
 * Builds the SQL text for the station row and for the weighing records, as newline-joined lines
 * with named parameters. The selects and refreshes share one column-and-join list per table. The
 * record insert and modify share one column list, each parameter named after its column, so a
 * column added there reaches both. Modify statements find the row through the OLD_ parameter of
 * the key, so the key itself may be among the columns set.
 */
#include "station/StationStatements.h"

#include <QStringList>

namespace station {

namespace {

QString lines(const QStringList &parts)
{
    // Joins with a newline only, so each part is one line and no part needs its own separator.
    return parts.join(u'\n');
}

QString configColumns(bool withStandardTare)
{
    // Every join is a left outer join, so a station row comes back even when a referenced company,
    // address, article, user, car, driver, store or report is missing; their columns are then
    // null.
    QStringList parts = {
        QStringLiteral("SELECT "),
        QStringLiteral("  GEN02_CONFIG.*,"),
        QStringLiteral("  CAR01_FIRMALAR.CAR01_KOD,"),
        QStringLiteral("  CAR01_FIRMALAR.CAR01_NAME,"),
        QStringLiteral("  MAL01_STOKKARTI.MAL01_KOD,"),
        QStringLiteral("  MAL01_STOKKARTI.MAL01_NAME,"),
        QStringLiteral("  SYS01_USERS.SYS01_ADI,"),
        QStringLiteral("  SYS01_USERS.SYS01_SOYADI,"),
        QStringLiteral("  GEN03_CARS.GEN03_CAR_NO,"),
        QStringLiteral("  GEN03_CARS.GEN03_STD_TARA,"),
        QStringLiteral("  GEN04_DRIVERS.GEN04_NAME,"),
        QStringLiteral("  GEN04_DRIVERS.GEN04_LAST_NAME,"),
        QStringLiteral("  GEN05_STORE.GEN05_KOD,"),
        QStringLiteral("  GEN05_STORE.GEN05_NAME,"),
        QStringLiteral("  SQL01_FRREPORTS.SQL01_REPORT_NAME,"),
        QStringLiteral("  CAR02_ADRESLER.CAR02_ADRES"),
        QStringLiteral("FROM"),
        QStringLiteral("  GEN02_CONFIG"),
        QStringLiteral("  LEFT OUTER JOIN CAR01_FIRMALAR ON (GEN02_CONFIG.CAR01_KEY1 = CAR01_FIRMALAR.CAR01_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN CAR02_ADRESLER ON (GEN02_CONFIG.CAR02_KEY1 = CAR02_ADRESLER.CAR02_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN MAL01_STOKKARTI ON (GEN02_CONFIG.MAL01_KEY = MAL01_STOKKARTI.MAL01_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN SYS01_USERS ON (GEN02_CONFIG.SYS01_KEY = SYS01_USERS.SYS01_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN GEN03_CARS ON (GEN02_CONFIG.GEN03_KEY = GEN03_CARS.GEN03_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN GEN04_DRIVERS ON (GEN02_CONFIG.GEN04_KEY = GEN04_DRIVERS.GEN04_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN GEN05_STORE ON (GEN02_CONFIG.GEN05_KEY = GEN05_STORE.GEN05_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN SQL01_FRREPORTS ON (GEN02_CONFIG.SQL01_KEY = SQL01_FRREPORTS.SQL01_KEY)"),
    };
    // removeAll matches the whole line text, so the entry above must stay exactly as written for
    // the refresh to omit the standard tare.
    if (!withStandardTare)
        parts.removeAll(QStringLiteral("  GEN03_CARS.GEN03_STD_TARA,"));
    return lines(parts);
}

QString recordsColumns()
{
    // Records are joined to the station row through GEN02_KEY, so each record carries its
    // station's name.
    return lines({
        QStringLiteral("SELECT "),
        QStringLiteral("  MAL02_IO_RECORDS.*,"),
        QStringLiteral("  CAR01_FIRMALAR.CAR01_NAME,"),
        QStringLiteral("  MAL01_STOKKARTI.MAL01_NAME,"),
        QStringLiteral("  GEN03_CARS.GEN03_CAR_NO,"),
        QStringLiteral("  GEN04_DRIVERS.GEN04_NAME,"),
        QStringLiteral("  GEN04_DRIVERS.GEN04_LAST_NAME,"),
        QStringLiteral("  GEN04_DRIVERS.GEN04_EGN,"),
        QStringLiteral("  GEN02_CONFIG.GEN02_NAME,"),
        QStringLiteral("  CAR02_ADRESLER.CAR02_ADRES,"),
        QStringLiteral(" GEN05_STORE.GEN05_NAME"),
        QStringLiteral("FROM"),
        QStringLiteral("  MAL02_IO_RECORDS"),
        QStringLiteral("  LEFT OUTER JOIN CAR01_FIRMALAR ON (MAL02_IO_RECORDS.CAR01_KEY1 = CAR01_FIRMALAR.CAR01_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN MAL01_STOKKARTI ON (MAL02_IO_RECORDS.MAL01_KEY = MAL01_STOKKARTI.MAL01_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN GEN03_CARS ON (MAL02_IO_RECORDS.GEN03_KEY = GEN03_CARS.GEN03_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN GEN04_DRIVERS ON (MAL02_IO_RECORDS.GEN04_KEY = GEN04_DRIVERS.GEN04_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN GEN02_CONFIG ON (MAL02_IO_RECORDS.GEN02_KEY = GEN02_CONFIG.GEN02_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN CAR02_ADRESLER ON (MAL02_IO_RECORDS.CAR02_KEY1 = CAR02_ADRESLER.CAR02_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN GEN05_STORE ON (MAL02_IO_RECORDS .GEN05_KEY = GEN05_STORE.GEN05_KEY)"),
    });
}

// The columns the records' insert writes; the modify writes the free texts as well.
QStringList recordsWritten(bool withTexts)
{
    // Twenty-one fixed columns, then nine values, optionally nine texts, then four more: 34
    // columns for the insert and 43 for the modify.
    QStringList columns = {
        QStringLiteral("CAR01_KEY"),
        QStringLiteral("CAR01_KEY1"),
        QStringLiteral("CAR02_KEY"),
        QStringLiteral("CAR02_KEY1"),
        QStringLiteral("GEN02_KEY"),
        QStringLiteral("GEN03_KEY"),
        QStringLiteral("GEN04_KEY"),
        QStringLiteral("GEN05_KEY"),
        QStringLiteral("MAL01_KEY"),
        QStringLiteral("MAL02_BRUT_WEIGHT"),
        QStringLiteral("MAL02_BRUT_WEIGHT_DATE"),
        QStringLiteral("MAL02_BRUT_WEIGHT_TIME"),
        QStringLiteral("MAL02_CR_DATE"),
        QStringLiteral("MAL02_CR_TIME"),
        QStringLiteral("MAL02_IO"),
        QStringLiteral("MAL02_ISPRINT"),
        QStringLiteral("MAL02_KEY"),
        QStringLiteral("MAL02_NOT"),
        QStringLiteral("MAL02_TARA"),
        QStringLiteral("MAL02_TARA_DATE"),
        QStringLiteral("MAL02_TARA_TIME"),
    };
    // Appends MAL02_VALUE1 through MAL02_VALUE9.
    for (int i = 1; i <= 9; ++i)
        columns << QStringLiteral("MAL02_VALUE%1").arg(i);
    if (withTexts)
        for (int i = 1; i <= 9; ++i)
            columns << QStringLiteral("MAL02_TEXT%1").arg(i);
    // These four always come last, after the texts when they are included.
    columns << QStringLiteral("MAL02_WEIGHING1") << QStringLiteral("MAL02_WEIGHING2") << QStringLiteral("SQL01_KEY")
            << QStringLiteral("SYS01_KEY");
    return columns;
}

QString setList(const QStringList &columns)
{
    QStringList sets;
    for (const QString &column : columns)
        sets << QStringLiteral("  %1 = :%1").arg(column);
    // A comma and newline go only between entries, so the last assignment has no trailing comma.
    return sets.join(QStringLiteral(",\n"));
}

} // namespace

QString StationStatements::configSelect()
{
    // ROWS 1 limits the result to one row; this select carries the car's standard tare, and the
    // refresh does not.
    return configColumns(true) + QStringLiteral("\nWHERE GEN02_KEY=:GEN02_KEY\nROWS 1");
}

QString StationStatements::configRefresh()
{
    // Re-reads only the current key's row, without the standard tare column.
    return configColumns(false) + QStringLiteral("\nwhere\n  GEN02_KEY = :GEN02_KEY");
}

QString StationStatements::configModify()
{
    // Only the station's own columns; the joined names from the select are never written.
    const QStringList columns = {
        QStringLiteral("CAR01_KEY"),        QStringLiteral("CAR01_KEY1"),       QStringLiteral("CAR02_KEY"),
        QStringLiteral("CAR02_KEY1"),       QStringLiteral("GEN02_BAUT_RATE"),  QStringLiteral("GEN02_BEGIN_PACKET"),
        QStringLiteral("GEN02_COM_PORTNO"), QStringLiteral("GEN02_COPY_FROM"),  QStringLiteral("GEN02_COPY_LENGTH"),
        QStringLiteral("GEN02_END_PACKET"), QStringLiteral("GEN02_KEY"),        QStringLiteral("GEN02_NAME"),
        QStringLiteral("GEN02_QUERY_TIME"), QStringLiteral("GEN02_SEND_QUERY"), QStringLiteral("GEN02_WEIGHING1"),
        QStringLiteral("GEN02_WEIGHING2"),  QStringLiteral("GEN03_KEY"),        QStringLiteral("GEN04_KEY"),
        QStringLiteral("GEN05_KEY"),        QStringLiteral("MAL01_KEY"),        QStringLiteral("SQL01_KEY"),
        QStringLiteral("SYS01_KEY"),
    };
    // The row is found by OLD_GEN02_KEY, the key as it was read, while GEN02_KEY is among the
    // values set.
    return QStringLiteral("update GEN02_CONFIG\nset\n") + setList(columns) +
        QStringLiteral("\nwhere\n  GEN02_KEY = :OLD_GEN02_KEY");
}

QString StationStatements::recordsSelect()
{
    // Selects every record with a key above zero.
    return recordsColumns() + QStringLiteral("\nWHERE\n  MAL02_KEY > 0");
}

QString StationStatements::recordsRefresh()
{
    return recordsColumns() + QStringLiteral("\nwhere\n  MAL02_KEY = :MAL02_KEY");
}

QString StationStatements::recordsInsert()
{
    // The insert writes no free texts.
    const QStringList columns = recordsWritten(false);
    QStringList params;
    // Parameters follow the column order exactly, so CAR01_KEY pairs with :CAR01_KEY.
    for (const QString &column : columns)
        params << u':' + column;
    return QStringLiteral("insert into MAL02_IO_RECORDS\n  (") + columns.join(QStringLiteral(", ")) +
        QStringLiteral(")\nvalues\n  (") + params.join(QStringLiteral(", ")) + u')';
}

// IS NOT DISTINCT FROM treats two nulls as equal, so a record whose gross was still empty when
// read matches as long as it stays empty.
QString StationStatements::recordsModify()
{
    // The gross as it was read must still stand on the server: a record completed at another
    // station meanwhile is left alone, and the caller sees that no row was touched.
    return QStringLiteral("update MAL02_IO_RECORDS\nset\n") + setList(recordsWritten(true)) +
        QStringLiteral("\nwhere\n  MAL02_KEY = :OLD_MAL02_KEY\n"
                       "  and MAL02_BRUT_WEIGHT is not distinct from :OLD_MAL02_BRUT_WEIGHT");
}

QString StationStatements::recordsDelete()
{
    // Deletes by the key as it was read.
    return QStringLiteral("delete from MAL02_IO_RECORDS\nwhere\n  MAL02_KEY = :OLD_MAL02_KEY");
}

QString StationStatements::standardTare()
{
    // Reads only the standard tare of the car given as parameter.
    return QStringLiteral("SELECT GEN03_STD_TARA FROM  GEN03_CARS WHERE GEN03_KEY=:GEN03_KEY ");
}

} // namespace station
