#include "Program.h"
#include "users/UsersFixture.h"

#include <QPushButton>

namespace {

using UserSetUpTest = userstest::UsersFixture;

QStringList sorted(QStringList keys)
{
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return keys;
}

TEST_F(UserSetUpTest, UserSetUpByAMasterSeesOnlyTheEntriesGrantedAfterLoggingIn)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    addUser(QStringLiteral("WEIGHER"), QStringLiteral("USER"), QStringLiteral("gate42"));
    grant(window->cxButton1, QStringLiteral("SYS02_KEY"), {"7", "16"});
    grant(window->cxButton2, QStringLiteral("SQL01_KEY"), {"501"});
    ASSERT_EQ(rightsShown(window->MErisimIBQuery, "SYS02_KEY"), (QStringList{"7", "16"}));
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
        refused.driver.expect({Program::login(QStringLiteral("WEIGHER"), QStringLiteral("gate43"))});
        refused.create();
        refused.form->show();
        ASSERT_TRUE(waitFor([&] { return refused.form->MenuIBQuery->isActive(); }));
        EXPECT_FALSE(refused.module->flags().IsLoggedIn);
        EXPECT_EQ(sorted(refused.menuKeys()), (QStringList{"1", "2"}));
    }
}

} // namespace
