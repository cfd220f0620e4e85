/*
 * Helpers shared by the station tests, all working inside the caller's transaction. exec runs one
 * statement and scalar reads one value. addMasterData writes the master rows and two station rows,
 * then commits with commitRetaining so the same transaction object stays usable.
 */
#include "StationFixture.h"

#include "report/SeedTemplates.h"

namespace station::test {

void exec(db::Transaction &tr, const QString &sql)
{
    db::Statement::executeImmediate(tr, sql);
}

QVariant scalar(db::Transaction &tr, const QString &sql)
{
    db::Statement select(tr, sql);
    select.execute();
    // fetch() is false on an empty result, so no row yields an invalid QVariant instead of a read
    // past the end.
    const QVariant value = select.fetch() ? select.value(0) : QVariant();
    // The statement is closed before returning, while the caller goes on using the transaction.
    select.close();
    return value;
}

void addMasterData(db::Transaction &tr)
{
    const QString statements[] = {
        QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_AKTIV) VALUES (1, 'Own Site', 'Y')"),
        QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_AKTIV) VALUES (2, 'Kum Ltd', 'Y')"),
        QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES) VALUES (1, 1, 'Gate 1')"),
        QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES) VALUES (2, 2, 'Silo Street')"),
        QStringLiteral("INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN03_STD_TARA, GEN03_AKTIV) "
                       "VALUES (1, 'CA 1234 AB', 0, 'Y')"),
        QStringLiteral("INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN03_STD_TARA, GEN03_AKTIV) "
                       "VALUES (2, 'PB 7777 TT', 1500, 'Y')"),
        QStringLiteral("INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_AKTIV) VALUES (1, 'Ivan', 'Y')"),
        QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME, GEN05_AKTIV) VALUES (1, 'Silo 1', 'Y')"),
        QStringLiteral("INSERT INTO MAL01_STOKKARTI (MAL01_KEY, MAL01_NAME, MAL01_AKTIV) VALUES (1, 'Wheat', 'Y')"),
    };
    for (const QString &sql : statements)
        exec(tr, sql);
    // Both station rows use own company 1 with address 1, client 2 with address 2, vehicle 1 and
    // the seeded ticket. TCP port 0 is set, and the tests read back the port actually opened. A
    // cut of 8 characters from the first turns "   14200 kg" into "   14200".
    for (int station : {1, 2})
        exec(tr,
             QStringLiteral("INSERT INTO GEN02_CONFIG (GEN02_KEY, GEN02_NAME, CAR01_KEY, CAR02_KEY, CAR01_KEY1, "
                            "CAR02_KEY1, GEN03_KEY, GEN04_KEY, GEN05_KEY, MAL01_KEY, SQL01_KEY, GEN02_ACTIVE_PORT, "
                            "GEN02_TCP_PORTNO, GEN02_COPY_FROM, GEN02_COPY_LENGTH) "
                            "VALUES (%1, 'ST%1', 1, 1, 2, 2, 1, 1, 1, 1, %2, 'T', 0, 1, 8)")
                 .arg(station)
                 .arg(report::SeedTemplates::kTicketKey));
    tr.commitRetaining();
}

} // namespace station::test
