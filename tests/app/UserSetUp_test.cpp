/*
 * Drives the users window through UsersFixture: a master adds a plain user and grants entries.
 * Separate Program instances then log in as that user with the right and a wrong password, and the
 * test compares the menu keys each one ends with. A second test shows that a POWER user who runs
 * key "3" gets nothing beyond the login dialog. A master running key "17" gets one MDI child
 * window titled "Menu Config 1.1".
 */
#include "Program.h"
#include "users/UsersFixture.h"

#include "db/Statement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

using UserSetUpTest = userstest::UsersFixture;

// Sorts by toInt so "16" follows "7"; plain text order would put "16" before "2". Keys that are
// not numbers count as 0.
QStringList sorted(QStringList keys)
{
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return keys;
}

TEST_F(UserSetUpTest, UserSetUpByAMasterSeesOnlyTheEntriesGrantedAfterLoggingIn)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    addUser(QStringLiteral("WEIGHER"), QStringLiteral("USER"), QStringLiteral("gate42"));
    // The rights read back next come from the window's query for SYS02_KEY and must list exactly
    // the two granted values in this order.
    grant(window->cxButton1, QStringLiteral("SYS02_KEY"), {"7", "16"});
    grant(window->cxButton2, QStringLiteral("SQL01_KEY"), {"501"});
    ASSERT_EQ(rightsShown(window->MErisimIBQuery, "SYS02_KEY"), (QStringList{"7", "16"}));
    // Destroys the fixture's window before any separate Program logs in.
    window.reset();

    {
        Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
        ASSERT_TRUE(program.startAndLogin(QStringLiteral("WEIGHER"), QStringLiteral("gate42")));
        EXPECT_TRUE(program.module->isPlainUser());
        // The two granted entries beside those for everybody.
        EXPECT_EQ(sorted(program.menuKeys()), (QStringList{"1", "2", "7", "16"}));
    }
    {
        Program refused(Program::paramsFor(*database, false, QStringLiteral("H")));
        // The driver is told to answer the login dialog with a wrong password, so create() and
        // show() run through a refused login.
        refused.driver.expect({Program::login(QStringLiteral("WEIGHER"), QStringLiteral("gate43"))});
        refused.create();
        refused.form->show();
        // Waits until the menu query is open, so the menu keys below are read only after the
        // refused login has been handled.
        ASSERT_TRUE(waitFor([&] { return refused.form->MenuIBQuery->isActive(); }));
        EXPECT_FALSE(refused.module->flags().IsLoggedIn);
        // With no login, only the two entries for everybody remain.
        EXPECT_EQ(sorted(refused.menuKeys()), (QStringList{"1", "2"}));
    }
}

} // namespace

namespace {

TEST(UserMenuKeysTest, UsersWindowOnlyForAMasterAndMenuConfigurationAsAChildWindow)
{
    auto database = support::TestDatabase::embedded();
    // Adds a POWER user straight into the table and commits, so the Program started next finds it.
    db::Statement::executeImmediate(database->transaction(),
                                    QStringLiteral("INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, "
                                                   "SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
                                                   "VALUES (90, 'POWERS', '', 'POWER', 'E')"));
    database->transaction().commit();
    {
        Program power(Program::paramsFor(*database, false, QStringLiteral("H")));
        ASSERT_TRUE(power.startAndLogin(QStringLiteral("POWERS"), QStringLiteral("*")));
        ASSERT_TRUE(power.menuKeys().contains(QStringLiteral("3")));
        power.form->RunForm(QStringLiteral("3"));
        // Gives any window that RunForm might open time to appear among the driver's titles.
        QTest::qWait(100);
        EXPECT_EQ(power.driver.titles(), QStringList{QStringLiteral("User Select")}) << "nothing after the login";
    }
    Program master(Program::paramsFor(*database, false, QStringLiteral("H")));
    ASSERT_TRUE(master.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    master.form->RunForm(QStringLiteral("17"));
    ASSERT_EQ(master.form->MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(master.form->MdiArea->subWindowList().first()->widget()->windowTitle(),
              QStringLiteral("Menu Config 1.1"));
}

} // namespace
