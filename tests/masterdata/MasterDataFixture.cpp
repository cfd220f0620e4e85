/*
 * Builds the shared master-data test state. open() picks a server or embedded test database and
 * inserts seed rows in one transaction. It sets every key generator it touches to 100 and commits,
 * then connects the fixture's AppContext and logs in as MASTER. read and otherStationReads return
 * a select's first row, through the context's transaction or through a connection of its own.
 * Tests must call open() before they show a window or read.
 */
#include "MasterDataFixture.h"

#include "FirstRow.h"

#include "db/Statement.h"

namespace masterdata::test {

using support::firstRow;

void MasterDataFixture::open(bool throughServer)
{
    database = throughServer ? support::TestDatabase::server() : support::TestDatabase::embedded();
    db::Transaction &tr = database->transaction();
    // Company 1 carries creation and update dates, user 77 and SQL01_KEY 5, which the edit test
    // expects to be kept or restamped. Vehicle 1 has driver 1, company 1 and address 2. Vehicle 2
    // has no driver, company or address. Inactive rows are flagged 'N'.
    for (const char *sql : {
             "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, "
             "SYS01_AKTIV) VALUES (77, 'ZED', 'Zed', '', 'USER', 'E')",
             "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME, CAR01_AKTIV, CAR01_CR_DATE, "
             "CAR01_UP_DATE, SYS01_KEY, SQL01_KEY) VALUES (1, 'CR1', 'Agro Ltd', 'Y', '2020-01-02', '2020-03-04', "
             "77, 5)",
             "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME, CAR01_AKTIV) VALUES (2, 'CR2', 'Beton AD', "
             "'Y')",
             "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME, CAR01_AKTIV) VALUES (3, 'CR3', 'Closed "
             "Co', "
             "'N')",
             "INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_KOD, CAR02_ADRES, CAR02_CITY) VALUES (1, 1, "
             "'AD1', 'Gate 1', 'Sofia')",
             "INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_KOD, CAR02_ADRES, CAR02_CITY) VALUES (2, 1, "
             "'AD2', 'Gate 2', 'Plovdiv')",
             "INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_KOD, CAR02_ADRES, CAR02_CITY) VALUES (3, 2, "
             "'AD3', 'Silo Street', 'Varna')",
             "INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_LAST_NAME, GEN04_AKTIV) VALUES (1, 'Ivan', "
             "'Petrov', 'Y')",
             "INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_LAST_NAME, GEN04_AKTIV) VALUES (2, 'Georgi', "
             "'Ivanov', 'Y')",
             "INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_LAST_NAME, GEN04_AKTIV) VALUES (3, 'Old', "
             "'Driver', 'N')",
             "INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN04_KEY, CAR01_KEY1, CAR02_KEY1, GEN03_AKTIV) "
             "VALUES (1, 'CA1234', 1, 1, 2, 'Y')",
             "INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN03_AKTIV) VALUES (2, 'PB5678', 'Y')",
             "INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_KOD, GEN05_NAME, GEN05_AKTIV) VALUES (1, 'ST1', 'North', "
             "'Y')",
             "INSERT INTO MAL01_STOKKARTI (MAL01_KEY, MAL01_KOD, MAL01_NAME, MAL01_AKTIV, MAL01_PRICE, "
             "MAL01_CR_DATE, MAL01_UP_DATE) VALUES (1, 'SAND', 'SAND', 'Y', 10, '2021-05-06', '2021-05-06')",
             "INSERT INTO MAL01_STOKKARTI (MAL01_KEY, MAL01_KOD, MAL01_NAME, MAL01_AKTIV, MAL01_PRICE) VALUES (2, "
             "'GRAVEL', 'GRAVEL', 'Y', 20)",
             "INSERT INTO MAL04_CPRICES (MAL04_KEY, MAL01_KEY, CAR01_KEY, MAL04_PRICE, MAL04_PRICE_TYPE) VALUES (1, "
             "1, 1, 11.5, 'T')",
             "INSERT INTO MAL04_CPRICES (MAL04_KEY, MAL01_KEY, CAR01_KEY, MAL04_PRICE) VALUES (2, 1, 2, 12.5)",
             "INSERT INTO MAL04_CPRICES (MAL04_KEY, MAL01_KEY, CAR01_KEY, MAL04_PRICE) VALUES (3, 2, 2, 21)",
         })
        db::Statement::executeImmediate(tr, QString::fromLatin1(sql));
    // The generators are raised above the seeded keys 1–3, so a new row never collides with a
    // seeded one.
    for (const char *generator :
         {"CAR01_KEY", "CAR02_KEY", "GEN03_KEY", "GEN04_KEY", "GEN05_KEY", "MAL01_KEY", "MAL04_KEY"})
        db::Statement::executeImmediate(tr, QStringLiteral("SET GENERATOR %1 TO 100").arg(QLatin1String(generator)));
    // The commit comes before the context connects, so the window's connection sees every seeded
    // row.
    tr.commit();

    context.setConnection(database->connectionParams(throughServer));
    context.IBDatabase.open();
    context.UserIBQuery.open();
    ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QStringLiteral("MASTER")));
    ASSERT_TRUE(context.logIn(support::TestDatabase::masterPassword()));
    // The seeded user ZED has key 77. A different key for the logged-in user lets tests tell a
    // fresh user stamp from the seeded one.
    ASSERT_NE(context.userKey().toInt(), 77);
}

QVariant MasterDataFixture::read(const QString &sql)
{
    return firstRow(context.IBTransaction, sql);
}

// Tests use this to check what the window has actually written to the database, as opposed to what
// its data sets only hold locally.
QVariant MasterDataFixture::otherStationReads(const QString &sql)
{
    return support::firstRowSeenElsewhere(*database, sql);
}

} // namespace masterdata::test
