/*
 * KitFixture gives each test a fresh database, either embedded or through the server. It adds a
 * check constraint and seeds drivers, trucks, an extra user and the truck key generator. It then
 * connects the AppContext to that database, locates and logs in the MASTER user, and builds the
 * truck list window. Tests must call open before anything else. exec writes through the test
 * database's own transaction, which needs a commit before others see it. otherStationReads reads
 * through a separate connection, and trucks is the window's query.
 */
#pragma once

#include "FirstRow.h"
#include "ModalDriver.h"
#include "TTruckListForm.h"
#include "TestDatabase.h"

#include "context/AppContext.h"
#include "db/Statement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace kittest {

// Trucks and drivers in a fresh database, a logged-in master user and the truck list over
// them. Driver 4 may not be given to a truck: the database refuses it.
class KitFixture : public ::testing::Test
{
protected:
    // Uses ASSERT inside a void function, which only returns early. Callers wrap open in
    // ASSERT_NO_FATAL_FAILURE so a failed setup stops the test.
    void open(bool throughServer, bool show = true)
    {
        database = throughServer ? support::TestDatabase::server() : support::TestDatabase::embedded();
        // The constraint is added and committed before seeding, so no seeded truck is given driver
        // 4.
        exec("ALTER TABLE GEN03_CARS ADD CONSTRAINT CHK_TRUCK_DRIVER CHECK (GEN04_KEY IS NULL OR GEN04_KEY <> 4)");
        database->transaction().commit();
        // The generator is set to 100, so the first key drawn for a new truck is 101.
        for (const char *sql : {
                 "INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_LAST_NAME, GEN04_AKTIV) "
                 "VALUES (1, 'Ivan', 'Petrov', 'Y')",
                 "INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_LAST_NAME, GEN04_AKTIV) "
                 "VALUES (2, 'Georgi', 'Ivanov', 'Y')",
                 "INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_LAST_NAME, GEN04_AKTIV) "
                 "VALUES (3, 'Old', 'Driver', 'N')",
                 "INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_LAST_NAME, GEN04_AKTIV) "
                 "VALUES (4, 'Blocked', 'Driver', 'Y')",
                 "INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN04_KEY, GEN03_AKTIV) VALUES (1, 'CA1234', 1, "
                 "'Y')",
                 "INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN04_KEY, GEN03_AKTIV) VALUES (2, 'PB5678', NULL, "
                 "'Y')",
                 "INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN04_KEY, GEN03_AKTIV) VALUES (3, 'B0001', 2, 'Y')",
                 "INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN04_KEY, GEN03_AKTIV) VALUES (4, 'X9', NULL, 'N')",
                 "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, "
                 "SYS01_AKTIV) VALUES (77, 'ZED', '', 'USER', 'E')",
                 "SET GENERATOR GEN03_KEY TO 100",
             })
            exec(sql);
        database->transaction().commit();

        // The context connects the same way the database was made, embedded or through the server.
        context.setConnection(database->connectionParams(throughServer));
        context.IBDatabase.open();
        context.UserIBQuery.open();
        // The MASTER row must be found before logIn is called; if it is missing, open stops here.
        ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QStringLiteral("MASTER")));
        ASSERT_TRUE(context.logIn(support::TestDatabase::masterPassword()));

        window = std::make_unique<TTruckListForm>(context);
        window->resize(760, 420);
        // Waiting until the window is exposed makes later simulated clicks land on real widgets.
        if (show) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
    }

    // Goes through the database's transaction, not the context's; a commit is needed before the
    // context or other stations see the rows.
    void exec(const char *sql) { db::Statement::executeImmediate(database->transaction(), QString::fromLatin1(sql)); }

    // What another station sees: a second connection of its own.
    QVariant otherStationReads(const QString &sql) { return support::firstRowSeenElsewhere(*database, sql); }

    // The query behind the grid, by reference, so tests drive the same dataset the window shows.
    db::DataSet &trucks() { return window->TruckIBQuery; }

    // Members are destroyed in reverse order: the window first, then the context, then the
    // database it used.
    std::unique_ptr<support::TestDatabase> database;
    context::AppContext context;
    std::unique_ptr<TTruckListForm> window;
};

} // namespace kittest
