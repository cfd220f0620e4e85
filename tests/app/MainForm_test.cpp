#include "ModalDriver.h"
#include "Program.h"
#include "TestDatabase.h"

#include "app/ProgramEnd.h"
#include "db/Statement.h"

#include <QAbstractButton>
#include <QDate>
#include <QMdiArea>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

const QStringList kEveryKey = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "13", "14", "15", "16", "17", "18", "20"};

QStringList sorted(QStringList keys)
{
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return keys;
}

void addUsersAndRights(support::TestDatabase &database)
{
    const char *const rows[] = {
        "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
        "VALUES (101, 'ANNA', '', 'USER', 'E')",
        "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, SYS01_AKTIV) "
        "VALUES (102, 'BORIS', '', 'POWER', 'E')",
        "INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (1, 101, 9)",
        "INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (2, 101, 15)",
        // A right on an entry that is for everybody anyway, and one of another user.
        "INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (3, 101, 1)",
        "INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (4, 102, 2)",
        "INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (5, 102, 1)",
    };
    for (const char *sql : rows)
        db::Statement::executeImmediate(database.transaction(), QString::fromLatin1(sql));
    database.transaction().commit();
}

TEST(MainFormTest, MenuFollowsTheLogin)
{
    auto database = support::TestDatabase::embedded();
    addUsersAndRights(*database);
    struct Case { const char *login; const char *password; QStringList keys; };
    const Case cases[] = {
        {"MASTER", "master", kEveryKey},
        {"BORIS", "", kEveryKey},
        // Rights of the user plus the entries for everybody, one row per right row: the
        // login entry, for everybody and granted to two users, is listed twice.
        {"ANNA", "", {"1", "1", "2", "9", "15"}},
        // Not logged in: only the entries for everybody, again one row per right row.
        {"MASTER", "wrong", {"1", "1", "2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.login) + " / " + c.password);
        Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
        program.driver.expect({Program::login(QString::fromLatin1(c.login), QString::fromLatin1(c.password)),
                               ModalDriver::waitToClose()});
        program.create();
        program.form->show();
        ASSERT_TRUE(waitFor([&] { return program.form->MenuIBQuery->isActive(); }));
        EXPECT_EQ(sorted(program.menuKeys()), sorted(c.keys));
    }
}

TEST(MainFormTest, StatusBarAndMenuGridAfterStart)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QString()));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    EXPECT_EQ(program.form->windowTitle(), QStringLiteral("Velmor  XE10.7.1"));
    EXPECT_EQ(program.panel(0), QDate::currentDate().toString(QStringLiteral("MM.dd.yyyy")));
    EXPECT_EQ(program.panel(1), database->path());
    EXPECT_EQ(program.panel(2), QStringLiteral("Without Event"));
    EXPECT_EQ(program.panel(3), QStringLiteral("MASTER"));
    EXPECT_EQ(program.panel(4), QStringLiteral("INS"));

    // Groups and sub-groups, all open.
    const QAbstractItemModel *model = program.form->cxMenuGrid->model();
    QStringList groups;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex group = model->index(row, 0);
        groups << group.data().toString();
        EXPECT_TRUE(program.form->cxMenuGrid->isExpanded(group));
        for (int sub = 0; sub < model->rowCount(group); ++sub)
            EXPECT_TRUE(program.form->cxMenuGrid->isExpanded(model->index(sub, 0, group)));
    }
    EXPECT_EQ(groups, QStringList({"Invoicing", "Master Data", "Reports", "System", "Weighing"}));
}

TEST(MainFormTest, EmptyMenuShowsTheEmptyText)
{
    auto database = support::TestDatabase::embedded();
    db::Statement::executeImmediate(database->transaction(), QStringLiteral("UPDATE SYS02_MENULER SET SYS02_FOREVER = 'H'"));
    database->transaction().commit();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    program.driver.expect({Program::login(QStringLiteral("MASTER"), QStringLiteral("wrong")), ModalDriver::waitToClose()});
    program.create();
    program.form->show();
    ASSERT_TRUE(waitFor([&] { return program.form->MenuIBQuery->isActive(); }));
    const QAbstractItemModel *model = program.form->cxMenuGrid->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("<?>"));
    EXPECT_TRUE(program.menuKeys().isEmpty());
}

TEST(MainFormTest, ChoosingEntriesOpensTheirWindowsAndUnknownKeysNothing)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));

    struct Case { const char *key; QStringList titles; };
    const Case cases[] = {
        {"1", {"User Select"}},
        {"18", {"Backup 1.1"}},
        // Users window (master only) is not part of the program yet; nor are the others.
        {"3", {}},
        {"16", {}},
        {"12", {}},
        {"x", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        QList<ModalDriver::Step> steps;
        for (qsizetype i = 0; i < c.titles.size(); ++i)
            steps << [](QWidget *window) { window->close(); };
        program.driver.expect(steps);
        program.form->RunForm(QString::fromLatin1(c.key));
        QTest::qWait(100);
        EXPECT_EQ(program.driver.titles(), c.titles);
        EXPECT_TRUE(program.driver.unexpected().isEmpty());
        EXPECT_TRUE(program.form->MdiArea->subWindowList().isEmpty());
    }
}

TEST(MainFormTest, ClickOnAMenuEntryRunsItsKey)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    const QModelIndexList found = program.form->cxMenuGrid->model()->match(
        program.form->cxMenuGrid->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Backup 1.1"), 1,
        Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    program.driver.expect({[](QWidget *window) { window->close(); }});
    QTreeView *grid = program.form->cxMenuGrid;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(found.first()).center());
    EXPECT_TRUE(waitFor([&] { return program.driver.done(); }));
    EXPECT_EQ(program.driver.titles(), QStringList({"Backup 1.1"}));
}

TEST(MainFormTest, IncrementalSearchFindsAnEntryByItsFirstLetters)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    QTreeView *grid = program.form->cxMenuGrid;
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("Driv"));
    EXPECT_EQ(grid->currentIndex().data().toString(), QStringLiteral("Drivers 1.1"));
}

} // namespace
