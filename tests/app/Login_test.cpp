/*
 * Drives the program's login window end to end through the test support Program and ModalDriver.
 * Each test seeds extra users into an embedded test database, scripts one step per modal window
 * with driver.expect before create() and show(), and waits for MenuIBQuery to become active as the
 * sign that login handling is over. It then checks the login flags, the user panel, the user list
 * shown, how an unreadable list is reported, and how stored passwords change.
 */
#include "ModalDriver.h"
#include "Program.h"
#include "TestDatabase.h"

#include "core/users/PasswordHash.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Users beside the seeded MASTER ("master", hashed).
void addUsers(support::TestDatabase &database)
{
    // Keys 101 to 105 cover a plain user with a plain-text password, a power user with a NULL
    // password, and, with SYS01_AKTIV 'H', two masters (one stored password padded with blanks)
    // and one plain user with an empty password.
    const char *const rows[] = {
        "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV, "
        "SYS01_ADI) "
        "VALUES (101, 'ANNA', 'secret', 'USER', 'E', 'Anna')",
        "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
        "VALUES (102, 'BORIS', NULL, 'POWER', 'E')",
        "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
        "VALUES (103, 'OLDBOSS', ' spaced ', 'MASTER', 'H')",
        "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
        "VALUES (104, 'GONE', '', 'USER', 'H')",
        "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
        "VALUES (105, 'RETIRED', 'boss', 'MASTER', 'H')",
    };
    for (const char *sql : rows)
        db::Statement::executeImmediate(database.transaction(), QString::fromLatin1(sql));
    // Committing makes the rows visible to the connection the program opens later.
    database.transaction().commit();
}

// Reads the raw SYS01_SIFRE of one user by key; the fetch result is not checked, so the key must
// exist. The commit ends the read so the next call starts a fresh transaction and sees what the
// program wrote in between.
QString storedPassword(support::TestDatabase &database, int key)
{
    db::Statement select(database.transaction(),
                         QStringLiteral("SELECT SYS01_SIFRE FROM SYS01_USERS WHERE SYS01_KEY = :K"));
    select.setParameter(QStringLiteral("K"), key);
    select.execute();
    select.fetch();
    const QString value = select.value(0).toString();
    database.transaction().commit();
    return value;
}

TEST(LoginTest, PasswordTestSetsTheFlagsAndTheUserPanel)
{
    auto database = support::TestDatabase::embedded();
    addUsers(*database);
    // Each row gives the expected flags after the attempt; the role flag follows the user type
    // even when the password is refused, as with "Master" for MASTER.
    struct Case
    {
        const char *login;
        const char *entry;
        bool loggedIn;
        bool master, power, plain;
    };
    // The first three rows show that the entry is trimmed ("  master " passes) but compared
    // case-sensitively ("Master" fails); BORIS, whose stored password is NULL, passes with "*".
    const Case cases[] = {
        {"MASTER", "master", true, true, false, false},
        {"MASTER", "  master ", true, true, false, false},
        {"MASTER", "Master", false, true, false, false},
        {"ANNA", "secret", true, false, false, true},
        {"ANNA", "wrong", false, false, false, true},
        {"BORIS", "*", true, false, true, false},
        // A stored password with blanks around it never matches a trimmed entry.
        {"OLDBOSS", " spaced ", false, true, false, false},
        // An inactive master is listed and logs in.
        {"RETIRED", "boss", true, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.login) + " / '" + c.entry + "'");
        // A new Program per case so the flags start from nothing; the database is shared by all
        // cases.
        Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
        QString warning;
        // The second step only runs if a window follows the login, which is the refused-password
        // warning; after a good login it never runs and the warning stays empty.
        program.driver.expect(
            {Program::login(QString::fromLatin1(c.login), QString::fromLatin1(c.entry)), [&warning](QWidget *window) {
                 warning = window->findChild<QLabel *>(QStringLiteral("OkLabel"))->text();
             }});
        program.create();
        program.form->show();
        ASSERT_TRUE(waitFor([&] { return program.form->MenuIBQuery->isActive(); }));
        const context::LoginFlags &flags = program.module->flags();
        EXPECT_EQ(flags.IsLoggedIn, c.loggedIn);
        EXPECT_EQ(flags.IsMasterUser, c.master);
        EXPECT_EQ(flags.IsPowerUser, c.power);
        EXPECT_EQ(flags.IsPlainUser, c.plain);
        // The user panel and UserIBQuery hold the chosen name whether or not the password was
        // accepted.
        EXPECT_EQ(program.panel(3), QString::fromLatin1(c.login));
        EXPECT_EQ(program.module->UserIBQuery.value(QStringLiteral("SYS01_KULLANICI_ADI")).toString(),
                  QString::fromLatin1(c.login));
        EXPECT_EQ(warning, c.loggedIn ? QString() : QStringLiteral("İnvalid Password."));
    }
}

TEST(LoginTest, ListShowsActiveUsersAndInactiveMastersAndStaysOnTheChosenUser)
{
    auto database = support::TestDatabase::embedded();
    addUsers(*database);
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    QStringList listed;
    QString firstCurrent;
    // The first login records every listed name and the starting row, then logs BORIS in with an
    // empty entry against his NULL password.
    program.driver.expect({[&](QWidget *window) {
        auto *grid = window->findChild<widgets::GridTableView *>(QStringLiteral("UserGridDBTableView"));
        const int column = grid->gridModel()->columnOfField(QStringLiteral("SYS01_KULLANICI_ADI"));
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            listed << grid->model()->index(row, column).data().toString();
        firstCurrent = grid->currentIndex().siblingAtColumn(column).data().toString();
        Program::login(QStringLiteral("BORIS"), QString())(window);
    }});
    program.create();
    program.form->show();
    ASSERT_TRUE(waitFor([&] { return program.form->MenuIBQuery->isActive(); }));
    // GONE, an inactive plain user, is left out, while both inactive masters are listed; the names
    // come in alphabetical order.
    EXPECT_EQ(listed,
              QStringList({QStringLiteral("ANNA"), QStringLiteral("BORIS"), QStringLiteral("MASTER"),
                           QStringLiteral("OLDBOSS"), QStringLiteral("RETIRED")}));
    // The first login starts on the first name in the list.
    EXPECT_EQ(firstCurrent, QStringLiteral("ANNA"));

    QString againCurrent;
    QString initialEntry;
    QString masked;
    program.driver.expect({[&](QWidget *window) {
        auto *grid = window->findChild<widgets::GridTableView *>(QStringLiteral("UserGridDBTableView"));
        const int column = grid->gridModel()->columnOfField(QStringLiteral("SYS01_KULLANICI_ADI"));
        againCurrent = grid->currentIndex().siblingAtColumn(column).data().toString();
        auto *password = window->findChild<QLineEdit *>(QStringLiteral("PswMaskEdit"));
        initialEntry = password->text();
        // The prefilled text is cleared first so the masking check sees only the three typed
        // characters.
        password->clear();
        QTest::keyClicks(password, QStringLiteral("abc"));
        masked = password->displayText();
        window->close();
    }});
    // Key "1" reopens the login window from the menu; it must come up on BORIS, the user who
    // logged in last, and closing it must leave the flags as they were.
    program.form->RunForm(QStringLiteral("1"));
    EXPECT_EQ(againCurrent, QStringLiteral("BORIS"));
    EXPECT_EQ(initialEntry, QStringLiteral("*"));
    EXPECT_EQ(masked, QStringLiteral("***"));
    // The close box changes no flag.
    EXPECT_TRUE(program.module->flags().IsLoggedIn);
    EXPECT_TRUE(program.module->flags().IsPowerUser);
}

// An empty database has no user list: the server's own message reaches the default error
// box (a second try at the list prepares its statement again), nobody is logged in, and
// the program goes on.
TEST(LoginTest, AUserListThatCannotBeReadIsReportedAndTheProgramGoesOn)
{
    auto seeded = support::TestDatabase::embedded();
    QTemporaryDir folder;
    core::params::ConnectionParams params = Program::paramsFor(*seeded, false, QStringLiteral("H"));
    // The program is pointed at a fresh database file with no tables, while the seeded database
    // only lends its connection parameters.
    params.serverPath = folder.filePath(QStringLiteral("empty.fdb"));
    {
        db::Database empty(params.serverPath, seeded->params());
        empty.create(8192);
        empty.close();
    }
    Program program(params);
    // Answered by kind rather than in a fixed order: the timed warning closes itself, and on
    // a busy machine it may be gone before anybody looks.
    QStringList errors;
    // Every modal window is answered as it comes: message boxes are recorded and closed, any
    // window with a cxOkeyButton has it clicked.
    ModalWatch user([&errors](QWidget *window) {
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            errors << box->text();
            window->close();
        } else if (auto *ok = window->findChild<QAbstractButton *>(QStringLiteral("cxOkeyButton"))) {
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    });
    program.create();
    program.form->show();
    // Two error boxes are expected, one per attempt to read the list; the first names the missing
    // SYS01_USERS table.
    ASSERT_TRUE(waitFor([&] { return errors.size() == 2 && !program.form->MenuTimer->isActive(); }));
    EXPECT_TRUE(errors[0].contains(QLatin1String("SYS01_USERS"))) << errors[0].toStdString();
    EXPECT_FALSE(program.module->flags().IsLoggedIn);
    EXPECT_TRUE(program.form->isVisible());
    // The login window still opened, and the main window stays visible with nobody logged in.
    EXPECT_TRUE(user.titles().contains(QStringLiteral("User Select")));
}

TEST(LoginTest, PlainPasswordIsReplacedByItsHashAtTheFirstSuccessfulLogin)
{
    auto database = support::TestDatabase::embedded();
    addUsers(*database);
    {
        // A refused password must leave the plain-text "secret" in place.
        Program wrong(Program::paramsFor(*database, false, QStringLiteral("H")));
        wrong.driver.expect({Program::login(QStringLiteral("ANNA"), QStringLiteral("nope"))});
        wrong.create();
        wrong.form->show();
        ASSERT_TRUE(waitFor([&] { return wrong.form->MenuIBQuery->isActive(); }));
    }
    EXPECT_EQ(storedPassword(*database, 101), QStringLiteral("secret"));
    {
        Program right(Program::paramsFor(*database, false, QStringLiteral("H")));
        ASSERT_TRUE(right.startAndLogin(QStringLiteral("ANNA"), QStringLiteral("secret")));
        EXPECT_TRUE(right.module->flags().IsLoggedIn);
    }
    // After the first good login the column holds a hash that verifies against "secret"; the third
    // login proves the hashed form is accepted.
    const QString stored = storedPassword(*database, 101);
    EXPECT_TRUE(core::users::PasswordHash::isHash(stored)) << stored.toStdString();
    EXPECT_TRUE(core::users::PasswordHash::verify(stored, QStringLiteral("secret")));
    {
        Program again(Program::paramsFor(*database, false, QStringLiteral("H")));
        ASSERT_TRUE(again.startAndLogin(QStringLiteral("ANNA"), QStringLiteral("secret")));
        EXPECT_TRUE(again.module->flags().IsLoggedIn);
    }
    // An empty password keeps meaning "no password".
    EXPECT_EQ(storedPassword(*database, 104), QString());
}

} // namespace
