/*
 * Drives the user-editing window end to end against the fixture's database, logged in as the
 * master. It adds a user through the grid navigator and grants menu and report rights through the
 * "+" choosers. It then checks both what the window shows and what the database committed, read
 * over a second connection. Passwords are checked three ways: as a stored hash, as a mask in
 * cells, editors and the band header, and through a real login by the context once the user's row
 * is located. One case makes the database refuse a rights replacement midway and checks that the
 * old rights survive on screen and in committed data.
 */
#include "UsersFixture.h"

#include "core/users/PasswordHash.h"
#include "reports/TReportChoForm.h"
#include "users/TMenuChoForm.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GridNavigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace userstest;
using widgets::GridNavigator;

namespace {

using UserEditTest = UsersFixture;

TEST_F(UserEditTest, MasterAddsAUserWhoLogsInWithTheHashedPasswordAndHoldsTheGrantedRights)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("User Define & Acess"));

    const QVariant key = addUser(QStringLiteral("WEIGHER"), QStringLiteral("USER"), QStringLiteral("gate42"));
    EXPECT_FALSE(key.isNull());
    // A user added through the grid gets 'E' in SYS01_AKTIV although the test never sets that
    // field.
    EXPECT_EQ(users().value(QStringLiteral("SYS01_AKTIV")).toString(), QStringLiteral("E"));
    widgets::GridModel *model = userModel();

    // Stored and committed as a hash, shown only as a mask.
    const QStringList stored =
        committedKeys(QStringLiteral("SELECT SYS01_SIFRE FROM SYS01_USERS WHERE SYS01_KULLANICI_ADI = 'WEIGHER'"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(core::users::PasswordHash::isHash(stored.front()));
    EXPECT_FALSE(stored.front().contains(QStringLiteral("gate42")));
    // The cell is found from the data set's current record mapped to a model row; the model hands
    // the view only the mask, not the stored hash.
    const QModelIndex passwordCell = model->indexOfSourceRow(users().recNo(), model->columnOfField("SYS01_SIFRE"));
    EXPECT_EQ(passwordCell.data().toString(), widgets::GridColumn::passwordMask());

    // The band header tells only whether a password is set.
    emit window->UserGridView->bandHeaderClicked(0);
    // The signal is emitted directly rather than clicked; the window answers by rewriting the
    // first band's caption, and because WEIGHER has a password it reads the mask in brackets.
    EXPECT_EQ(window->UserGridView->bands().front(), QStringLiteral("[%1]").arg(widgets::GridColumn::passwordMask()));

    // Enabled because WEIGHER was given type USER; the third test shows the buttons disabled for a
    // master.
    ASSERT_TRUE(window->cxButton1->isEnabled());
    // grant returns every key the chooser listed, not only the ones picked, so the checks below
    // are about what was offered.
    const QStringList menuOffered = grant(window->cxButton1, QStringLiteral("SYS02_KEY"), {"7", "16"});
    // Neither entries for everybody nor those kept for masters are offered.
    EXPECT_TRUE(menuOffered.contains(QStringLiteral("7")));
    for (const char *never : {"1", "2", "3", "17"})
        EXPECT_FALSE(menuOffered.contains(QString::fromLatin1(never))) << never;
    const QStringList reportOffered = grant(window->cxButton2, QStringLiteral("SQL01_KEY"), {"501"});
    // Report 502 carries a NULL master flag and is still offered; 503 carries the flag the fixture
    // uses for master-only templates, and 511 sits in group 51, which the fixture keeps for
    // masters.
    EXPECT_TRUE(reportOffered.contains(QStringLiteral("502"))) << "an empty flag counts as not for masters";
    for (const char *never : {"503", "511"})
        EXPECT_FALSE(reportOffered.contains(QString::fromLatin1(never))) << never;

    // rightsShown reads the window's own rights data sets while committedKeys reads a separate
    // connection, so together they show the grant was both displayed and committed.
    EXPECT_EQ(rightsShown(window->MErisimIBQuery, "SYS02_KEY"), (QStringList{"7", "16"}));
    EXPECT_EQ(rightsShown(window->RErisimIBQuery, "SQL01_KEY"), QStringList{"501"});
    const QString userKey = key.toString();
    EXPECT_EQ(
        committedKeys("SELECT SYS02_KEY FROM SYS03_MENUERISIM WHERE SYS01_KEY = " + userKey + " ORDER BY SYS02_KEY"),
        (QStringList{"7", "16"}));
    EXPECT_EQ(committedKeys("SELECT SQL01_KEY FROM SQL05_FRREPORTSERISIM WHERE SYS01_KEY = " + userKey),
              QStringList{"501"});

    // The new user at the login: the password typed above, and only that one.
    context.UserIBQuery.close();
    // Closing and reopening the login query makes it run again, so the row the window just
    // committed can be located.
    context.UserIBQuery.open();
    ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QStringLiteral("WEIGHER")));
    // The wrong passwords cover a shorter prefix, a change of case, the mask's star and the empty
    // string; each must be refused.
    for (const char *wrong : {"gate4", "Gate42", "*", ""})
        EXPECT_FALSE(context.logIn(QString::fromLatin1(wrong))) << wrong;
    EXPECT_TRUE(context.logIn(QStringLiteral("gate42")));
    // Matches the USER type given to addUser above.
    EXPECT_TRUE(context.isPlainUser());
    EXPECT_EQ(context.userKey(), key);
}

TEST_F(UserEditTest, RightsReplacementThatFailsMidwayLeavesTheOldRights)
{
    exec("INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
         "VALUES (70, 'LOADER', 'USER', 'E')");
    exec("INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (900, 70, 7)");
    exec("INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (901, 70, 16)");
    // User 71's right 9 is there to show that a failed replacement touches no other user's rows.
    exec("INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (902, 71, 9)");
    // Committed so the window's connection, opened later, sees these rows.
    database->transaction().commit();
    // The database refuses a right to entry 20, after the old rows went and others came.
    exec("ALTER TABLE SYS03_MENUERISIM ADD CONSTRAINT CHK_NO_INVOICES CHECK (SYS02_KEY IS NULL OR SYS02_KEY <> 20)");
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(chooseUser(QStringLiteral("LOADER")));
    EXPECT_EQ(rightsShown(window->MErisimIBQuery, "SYS02_KEY"), (QStringList{"7", "16"}));

    QString error;
    {
        // ModalDriver answers the modal dialogs in the order listed: first the key chooser, then
        // the message box the window raises when the database refuses.
        ModalDriver driver;
        driver.expect({[](QWidget *modal) {
                           auto *chooser = qobject_cast<widgets::kit::KeyChooser *>(modal);
                           ASSERT_NE(chooser, nullptr);
                           // The chooser opens with the user's current rights selected; picking
                           // adds 9 and 20, so the replacement set is 7, 16, 9, 20, and 20 breaks
                           // the check constraint.
                           EXPECT_EQ(chooser->SelectedMemo, (QStringList{"7", "16"}));
                           pick(chooser, QStringLiteral("SYS02_KEY"), {"9", "20"});
                           chooser->SeccxButton->click();
                       },
                       [&error](QWidget *modal) {
                           auto *box = qobject_cast<QMessageBox *>(modal);
                           ASSERT_NE(box, nullptr);
                           // The text is kept so it can be checked after the box has closed.
                           error = box->text();
                           box->button(QMessageBox::Ok)->click();
                       }});
        QTest::mouseClick(window->cxButton1, Qt::LeftButton);
        // waitFor polls until both handlers have run.
        ASSERT_TRUE(waitFor([&driver] { return driver.done(); }));
    }
    // The constraint's name in the message shows the database's own error reached the operator.
    EXPECT_TRUE(error.contains(QStringLiteral("CHK_NO_INVOICES"))) << error.toStdString();

    EXPECT_EQ(rightsShown(window->MErisimIBQuery, "SYS02_KEY"), (QStringList{"7", "16"}));
    // Committing the window's transaction here means any leftover part of the failed replacement
    // would reach the table, where the committed reads below would show it.
    context.IBTransaction.commitRetaining();
    EXPECT_EQ(committedKeys("SELECT SYS02_KEY FROM SYS03_MENUERISIM WHERE SYS01_KEY = 70 ORDER BY SYS02_KEY"),
              (QStringList{"7", "16"}));
    EXPECT_EQ(committedKeys("SELECT SYS02_KEY FROM SYS03_MENUERISIM WHERE SYS01_KEY = 71"), QStringList{"9"})
        << "other users' rights are untouched";

    // The window goes on: a choice the database takes replaces the rights.
    grant(window->cxButton1, QStringLiteral("SYS02_KEY"), {"16", "9"});
    EXPECT_EQ(rightsShown(window->MErisimIBQuery, "SYS02_KEY"), (QStringList{"7", "9"}));
    EXPECT_EQ(committedKeys("SELECT SYS02_KEY FROM SYS03_MENUERISIM WHERE SYS01_KEY = 70 ORDER BY SYS02_KEY"),
              (QStringList{"7", "9"}));
}

TEST_F(UserEditTest, RightsButtonsOnlyForNonMastersAndTheHeaderNeverShowsAPassword)
{
    // Three users cover a plain-text password, a NULL one and an empty one, across the types
    // POWER, USER and MASTER.
    exec("INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
         "VALUES (80, 'ALPHA', 'plainold', 'POWER', 'E')");
    exec("INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
         "VALUES (81, 'BRAVO', NULL, 'USER', 'H')");
    exec("INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
         "VALUES (82, 'CHIEF', '', 'MASTER', 'E')");
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // grantable is whether both rights buttons are enabled, header the first band's caption after
    // a band click; MASTER is the account the fixture logs in with, so CHIEF and MASTER are both
    // masters.
    const struct
    {
        const char *login;
        bool grantable;
        const char *header;
    } cases[] = {
        {"ALPHA", true, "[********]"},
        {"BRAVO", true, "[]"},
        {"CHIEF", false, "[]"},
        {"MASTER", false, "[********]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login);
        // chooseUser clicks the row as an operator does, so the buttons are set by that same
        // click.
        ASSERT_NO_FATAL_FAILURE(chooseUser(QString::fromLatin1(c.login)));
        EXPECT_EQ(window->cxButton1->isEnabled(), c.grantable);
        EXPECT_EQ(window->cxButton2->isEnabled(), c.grantable);
        emit window->UserGridView->bandHeaderClicked(0);
        // An empty password shows the same empty brackets as NULL, and a set password, even one
        // stored unhashed, shows only the mask.
        EXPECT_EQ(window->UserGridView->bands().front(), QString::fromLatin1(c.header));
    }
}

TEST_F(UserEditTest, RightsGridsShowTheirBandWithoutColumnCaptionsAndPasswordsAreNotFiltered)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // Both rights grids are banded tables: their header must hide column captions and be exactly
    // as tall as band 0, so only the band strip sits above the rows.
    for (widgets::DataGrid *rights : {window->MenuGrid, window->ReportGrid}) {
        widgets::GridHeader *header = rights->bandedTableView()->gridHeader();
        SCOPED_TRACE(rights->bandedTableView()->bands().front().toStdString());
        EXPECT_FALSE(header->captionsVisible());
        ASSERT_FALSE(header->bandRect(0).isEmpty());
        EXPECT_EQ(header->sizeHint().height(), header->bandRect(0).height()) << "only the band above the rows";
    }

    widgets::GridHeader *users = window->UserGridView->gridHeader();
    // The users grid has its filter row on, but the password column's editor in it stays hidden so
    // passwords cannot be searched; the name column's editor is checked as a control.
    ASSERT_TRUE(users->filterRowVisible());
    EXPECT_FALSE(users->filterEditor(userModel()->columnOfField("SYS01_SIFRE"))->isVisible());
    EXPECT_TRUE(users->filterEditor(userModel()->columnOfField("SYS01_ADI"))->isVisible());
}

TEST_F(UserEditTest, AMasterClearsAPasswordByErasingItsMask)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    addUser(QStringLiteral("WEIGHER"), QStringLiteral("USER"), QStringLiteral("gate42"));
    const QString stored = QStringLiteral("SELECT SYS01_SIFRE FROM SYS01_USERS WHERE SYS01_KULLANICI_ADI = 'WEIGHER'");
    const QStringList hashed = committedKeys(stored);
    ASSERT_EQ(hashed.size(), 1);
    ASSERT_TRUE(core::users::PasswordHash::isHash(hashed.front()));

    // The editor shows that a password is set; leaving it untouched keeps it, erasing clears it.
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erased" : "untouched");
        // Edit puts the data set into edit mode before the password editor opens.
        QTest::mouseClick(window->UserGrid->navigator()->button(widgets::GridNavigator::Button::Edit), Qt::LeftButton);
        const QModelIndex cell =
            userModel()->indexOfSourceRow(users().recNo(), userModel()->columnOfField("SYS01_SIFRE"));
        window->UserGridView->setCurrentIndex(cell);
        window->UserGridView->setFocus();
        QTest::keyClick(window->UserGridView, Qt::Key_F2);
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr);
        // The editor holds no text; only the placeholder tells the operator a password is set.
        EXPECT_TRUE(line->text().isEmpty());
        EXPECT_EQ(line->placeholderText(), widgets::GridColumn::passwordMask());
        if (erase)
            QTest::keyClick(line, Qt::Key_Backspace);
        // Backspace on empty text still drops the placeholder, which is the only sign that the
        // operator asked to clear the password.
        EXPECT_EQ(line->placeholderText().isEmpty(), erase);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::mouseClick(window->UserGrid->navigator()->button(widgets::GridNavigator::Button::Post), Qt::LeftButton);
        EXPECT_EQ(users().state(), db::DataSet::State::Browse);
        // committedKeys turns NULL and an empty string alike into an empty QString, so the erased
        // case accepts either.
        EXPECT_EQ(committedKeys(stored), erase ? QStringList{QString()} : hashed);
    }

    // A user without a password logs in whatever is typed.
    context.UserIBQuery.close();
    context.UserIBQuery.open();
    ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QStringLiteral("WEIGHER")));
    // The star was refused while a hash was stored; with no password stored it is accepted.
    EXPECT_TRUE(context.logIn(QStringLiteral("*")));
}

} // namespace
