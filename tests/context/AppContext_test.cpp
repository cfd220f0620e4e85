/*
 * Tests AppContext login. The fixture inserts users of three types, then opens the context's
 * database and user query. Its logIn helper locates a user row by name and passes the typed entry
 * to context.logIn. The tests show that the type flags follow the located row while the grants
 * need a successful login, and that the identity is fixed at login. They also show that a
 * parameter record round-trips through setParams.
 */
#include "TestDatabase.h"

#include "context/AppContext.h"
#include "db/Statement.h"

#include <gtest/gtest.h>

namespace {

// A context attached to a fresh database holding users of every type beside the seeded
// MASTER ("master").
class AppContextTest : public ::testing::Test
{
protected:
    // The rows are committed before the context gets the connection parameters and opens its
    // database and user query, so the query lists the new users.
    void SetUp() override
    {
        const char *const rows[] = {
            "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
            "VALUES (101, 'ANNA', 'secret', 'USER', 'E')",
            "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
            "VALUES (102, 'BORIS', 'power', 'POWER', 'E')",
            "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
            "VALUES (103, 'CHIEF', 'boss', 'MASTER', 'E')",
        };
        for (const char *sql : rows)
            db::Statement::executeImmediate(database->transaction(), QString::fromLatin1(sql));
        database->transaction().commit();
        context.setConnection(database->connectionParams(false));
        context.IBDatabase.open();
        context.UserIBQuery.open();
    }

    // Chooses the user in the list and presses "Ok" with the entry.
    bool logIn(const char *login, const char *entry)
    {
        // A failed locate is reported but does not stop the helper; logIn then runs against
        // whatever row is current.
        EXPECT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QString::fromLatin1(login)));
        return context.logIn(QString::fromLatin1(entry));
    }

    std::unique_ptr<support::TestDatabase> database = support::TestDatabase::embedded();
    context::AppContext context;
};

TEST_F(AppContextTest, GrantsNeedASuccessfulLoginWhateverTheTypeFlagsSay)
{
    // Each row gives the login, the entry, the expected flags and grants, and the key expected
    // after a successful login.
    const struct
    {
        const char *login;
        const char *entry;
        bool loggedIn;
        // The three type flags follow the located row even after a failed entry; for example,
        // CHIEF with "wrong" still shows IsMasterUser.
        bool masterFlag, powerFlag, plainFlag;
        // Grants hold only after a successful login: CHIEF with "wrong" has masterFlag true but
        // master false, and "Power" fails where "power" works.
        bool master, masterOrPower, plain;
        // The key is checked only for successful logins; for failures the key must be null and the
        // name empty instead.
        int key;
    } cases[] = {
        {"CHIEF", "boss", true, true, false, false, true, true, false, 103},
        {"CHIEF", "wrong", false, true, false, false, false, false, false, 0},
        {"BORIS", "power", true, false, true, false, false, true, false, 102},
        {"BORIS", "Power", false, false, true, false, false, false, false, 0},
        {"ANNA", "secret", true, false, false, true, false, false, true, 101},
        {"ANNA", "", false, false, false, true, false, false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.login) + " / '" + c.entry + "'");
        // Cases run in order on one context. Each failure follows a success, which shows that a
        // failed entry clears the identity set just before.
        EXPECT_EQ(logIn(c.login, c.entry), c.loggedIn);
        const context::LoginFlags &flags = context.flags();
        EXPECT_EQ(flags.IsLoggedIn, c.loggedIn);
        EXPECT_EQ(flags.IsMasterUser, c.masterFlag);
        EXPECT_EQ(flags.IsPowerUser, c.powerFlag);
        EXPECT_EQ(flags.IsPlainUser, c.plainFlag);
        EXPECT_EQ(context.isMaster(), c.master);
        EXPECT_EQ(context.isMasterOrPower(), c.masterOrPower);
        EXPECT_EQ(context.isPlainUser(), c.plain);
        if (c.loggedIn) {
            EXPECT_EQ(context.userKey().toInt(), c.key);
            EXPECT_EQ(context.loginName(), QString::fromLatin1(c.login));
        } else {
            EXPECT_TRUE(context.userKey().isNull());
            EXPECT_TRUE(context.loginName().isEmpty());
        }
    }
}

TEST_F(AppContextTest, IdentityIsTakenAtTheLoginAndStaysWhenTheListMoves)
{
    ASSERT_TRUE(logIn("ANNA", "secret"));
    // Moves the list to its last row, which the next line proves is not ANNA's, so the answers
    // below come from the stored login and not the current row.
    context.UserIBQuery.last();
    ASSERT_NE(context.UserIBQuery.value(QStringLiteral("SYS01_KEY")).toInt(), 101);
    EXPECT_EQ(context.userKey().toInt(), 101);
    EXPECT_EQ(context.loginName(), QStringLiteral("ANNA"));
    EXPECT_TRUE(context.isPlainUser());

    // Logging in again replaces the login; a failed one leaves nobody.
    ASSERT_TRUE(logIn("CHIEF", "boss"));
    EXPECT_EQ(context.userKey().toInt(), 103);
    // Fails right after the CHIEF login, showing that a failure drops the earlier master identity
    // too.
    ASSERT_FALSE(logIn("BORIS", "nope"));
    EXPECT_TRUE(context.userKey().isNull());
    EXPECT_FALSE(context.isMasterOrPower());
}

TEST_F(AppContextTest, ParameterRecordRoundTrips)
{
    core::params::ConnectionParams record;
    record.serverName = QStringLiteral("scales");
    record.serverPath = QStringLiteral("/data/velmor.fdb");
    record.userName = QStringLiteral("SYSDBA");
    record.password = QStringLiteral("pw");
    record.useEvent = QStringLiteral("E");
    record.configNo = 7;
    context.setParams(record);
    // The record read back equals the one set, and ParamMemDataConfigNo exposes the same config
    // number.
    EXPECT_EQ(context.params(), record);
    EXPECT_EQ(context.ParamMemDataConfigNo().asInt(), 7);
    // Resetting the optional number and clearing the server name must also round-trip; the cleared
    // name then reads as null.
    record.configNo.reset();
    record.serverName.clear();
    context.setParams(record);
    EXPECT_EQ(context.params(), record);
    EXPECT_TRUE(context.ParamMemDataServerName().isNull());
}

} // namespace
