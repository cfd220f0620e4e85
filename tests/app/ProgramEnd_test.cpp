#include "Program.h"
#include "TestDatabase.h"

#include "app/ProgramEnd.h"
#include "db/Statement.h"

#include <gtest/gtest.h>

namespace {

int menuRows(db::Transaction &transaction, int key)
{
    db::Statement count(transaction, QStringLiteral("SELECT COUNT(*) FROM SYS02_MENULER WHERE SYS02_KEY = :K"));
    count.setParameter(QStringLiteral("K"), key);
    count.execute();
    count.fetch();
    const int rows = count.value(0).toInt();
    transaction.commit();
    return rows;
}

// A delete the operator saw done, never committed by its window, is not rolled back when
// the program ends: the end commits the one transaction, then detaches.
TEST(ProgramEndTest, TheEndCommitsTheSharedTransactionAndDetaches)
{
    app::ProgramEnd::reset();
    auto database = support::TestDatabase::server();
    Program program(Program::paramsFor(*database, true, QStringLiteral("H")));
    program.create();
    ASSERT_TRUE(program.module->IBDatabase.isConnected());
    db::Statement::executeImmediate(program.module->IBTransaction,
                                    QStringLiteral("DELETE FROM SYS02_MENULER WHERE SYS02_KEY = 18"));
    EXPECT_EQ(menuRows(database->transaction(), 18), 1) << "not committed before the end";

    program.form.reset();
    program.module->finish();
    EXPECT_FALSE(program.module->IBDatabase.isConnected());
    EXPECT_EQ(menuRows(database->transaction(), 18), 0);
    // A second end finds nothing left to do.
    program.module->finish();
}

// The same end runs when a library calls exit() under the program.
TEST(ProgramEndTest, AnExitFromInsideALibraryDetachesTheDatabase)
{
    auto database = support::TestDatabase::server();
    const core::params::ConnectionParams params = Program::paramsFor(*database, true, QStringLiteral("H"));
    EXPECT_EXIT(
        {
            Program program(params);
            program.create();
            db::Statement::executeImmediate(program.module->IBTransaction,
                                            QStringLiteral("DELETE FROM SYS02_MENULER WHERE SYS02_KEY = 18"));
            app::ProgramEnd::setAtExit([&program] { program.module->finish(); });
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(menuRows(database->transaction(), 18), 0);
}

} // namespace
