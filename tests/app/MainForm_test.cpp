/*
 * Tests the main window: the menu grid built from the login's rights, the status bar panels, and
 * how menu keys open windows. Each test creates an embedded database, sometimes seeds users and
 * menu rights, logs in through Program, then inspects menuKeys(), menuEntries(), the panels, the
 * MDI area and the ModalDriver's record of window titles. Modal windows are answered by steps
 * given to driver.expect before the action that opens them; windows opened inside the main window
 * are not modal and are checked through MdiArea instead.
 */
#include "ModalDriver.h"
#include "Program.h"
#include "TestDatabase.h"

#include "app/ProgramEnd.h"
#include "db/Statement.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTexts.h"

#include <QAbstractButton>
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The menu keys expected for full access; 12 and 19 are not among them, and key 12 is checked to
// open nothing.
const QStringList kEveryKey = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                               "10", "11", "13", "14", "15", "16", "17", "18", "20"};

// Sorts by numeric value, so "10" follows "9"; duplicates are kept, so the comparison also checks
// how often a key appears. The list is taken by value and the caller's stays as it was.
QStringList sorted(QStringList keys)
{
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return keys;
}

// ANNA, a plain user, gets rights on entries 9, 15 and 1; BORIS, a power user, on 2 and 1. Both
// have empty passwords.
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
    struct Case
    {
        const char *login;
        const char *password;
        QStringList keys;
    };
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
        // The second step only answers the warning after a refused password; the test waits on the
        // menu query, not on the driver being done, so an unused step does not hold it up.
        program.driver.expect({Program::login(QString::fromLatin1(c.login), QString::fromLatin1(c.password)),
                               ModalDriver::waitToClose()});
        program.create();
        program.form->show();
        ASSERT_TRUE(waitFor([&] { return program.form->MenuIBQuery->isActive(); }));
        // Both sides are sorted because the grid's row order is not what is checked here, only
        // which keys appear and how often.
        EXPECT_EQ(sorted(program.menuKeys()), sorted(c.keys));
    }
}

TEST(MainFormTest, StatusBarAndMenuGridAfterStart)
{
    auto database = support::TestDatabase::embedded();
    // An empty string for the event setting is passed here, and panel 2 still reads "Without
    // Event".
    Program program(Program::paramsFor(*database, false, QString()));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    EXPECT_EQ(program.form->windowTitle(), QStringLiteral("Velmor  XE10.7.1"));
    // Panel 0 shows today's date as MM.dd.yyyy and panel 1 the database path.
    EXPECT_EQ(program.panel(0), QDate::currentDate().toString(QStringLiteral("MM.dd.yyyy")));
    EXPECT_EQ(program.panel(1), database->path());
    EXPECT_EQ(program.panel(2), QStringLiteral("Without Event"));
    EXPECT_EQ(program.panel(3), QStringLiteral("MASTER"));
    // Offscreen the lock lights cannot be read and count as off; Insert toggles the mode.
    EXPECT_EQ(program.panel(4), QStringLiteral("INS"));
    // Insert flips panel 4 between INS and OVR each time; Caps Lock leaves it alone.
    QTest::keyClick(program.form->cxMenuGridDBBandedTableView, Qt::Key_Insert);
    EXPECT_EQ(program.panel(4), QStringLiteral("OVR"));
    QTest::keyClick(program.form->cxMenuGridDBBandedTableView, Qt::Key_CapsLock);
    EXPECT_EQ(program.panel(4), QStringLiteral("OVR"));
    QTest::keyClick(program.form->cxMenuGridDBBandedTableView, Qt::Key_Insert);
    EXPECT_EQ(program.panel(4), QStringLiteral("INS"));

    // Groups and sub-groups, all open.
    const widgets::GridModel *model = program.form->cxMenuGrid->gridModel();
    widgets::GridBandedTableView *view = program.form->cxMenuGridDBBandedTableView;
    QStringList groups;
    // Every top-level row must be a group row whose display text equals its name, and it and each
    // of its sub-groups must be expanded.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex group = model->index(row, 0);
        ASSERT_TRUE(model->isGroupRow(group));
        groups << group.data(Qt::EditRole).toString();
        // A group row reads as its group's name, nothing more.
        EXPECT_EQ(group.data().toString(), group.data(Qt::EditRole).toString());
        EXPECT_TRUE(view->isExpanded(group));
        for (int sub = 0; sub < model->rowCount(group); ++sub)
            EXPECT_TRUE(view->isExpanded(model->index(sub, 0, group)));
    }
    EXPECT_EQ(groups, QStringList({"Invoicing", "Master Data", "Reports", "System", "Weighing"}));
    // The leaves of the grouped tree, one per menu entry, number as many as kEveryKey.
    EXPECT_EQ(program.menuEntries().size(), kEveryKey.size());
    EXPECT_TRUE(view->isReadOnly());
}

TEST(MainFormTest, EmptyMenuShowsTheEmptyText)
{
    auto database = support::TestDatabase::embedded();
    // With SYS02_FOREVER set to 'H' on every menu row and a refused password, not even the entries
    // for everybody remain, so the grid is empty.
    db::Statement::executeImmediate(database->transaction(),
                                    QStringLiteral("UPDATE SYS02_MENULER SET SYS02_FOREVER = 'H'"));
    database->transaction().commit();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    program.driver.expect(
        {Program::login(QStringLiteral("MASTER"), QStringLiteral("wrong")), ModalDriver::waitToClose()});
    program.create();
    program.form->show();
    ASSERT_TRUE(waitFor([&] { return program.form->MenuIBQuery->isActive(); }));
    EXPECT_EQ(program.form->cxMenuGrid->gridModel()->rowCount(), 0);
    EXPECT_EQ(program.form->cxMenuGridDBBandedTableView->emptyText(), QStringLiteral("<?>"));
    // The grid texts were localised when the window was first shown.
    EXPECT_EQ(widgets::GridTexts::text(QStringLiteral("Delete record?")), QStringLiteral("Изтрии Запис ?"));
}

TEST(MainFormTest, ChoosingEntriesOpensTheirWindowsAndUnknownKeysNothing)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));

    struct Case
    {
        const char *key;
        QStringList titles;
    };
    // Each expected title gets one step that closes the window; keys 12 and "x" get none, so any
    // window they opened would show up as unexpected.
    const Case cases[] = {
        {"1", {"User Select"}},
        {"18", {"Backup 1.1"}},
        {"3", {"User Define & Acess"}},
        // Keys that name no window open nothing.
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
        // The short wait gives a window the chance to open before the driver's record is read.
        QTest::qWait(100);
        EXPECT_EQ(program.driver.titles(), c.titles);
        EXPECT_TRUE(program.driver.unexpected().isEmpty());
        // The windows of these keys are modal and never land in the MDI area.
        EXPECT_TRUE(program.form->MdiArea->subWindowList().isEmpty());
    }
    // A master-data key and the invoices' key open their windows inside the main window.
    program.form->RunForm(QStringLiteral("7"));
    ASSERT_EQ(program.form->MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(program.form->MdiArea->subWindowList().front()->widget()->windowTitle(), QStringLiteral("Materials 1.3"));
    program.form->RunForm(QStringLiteral("20"));
    ASSERT_EQ(program.form->MdiArea->subWindowList().size(), 2);
    EXPECT_EQ(program.form->MdiArea->activeSubWindow()->widget()->windowTitle(), QStringLiteral("Invoice 1.2"));
    // So do the dictionary's.
    program.form->RunForm(QStringLiteral("4"));
    ASSERT_EQ(program.form->MdiArea->subWindowList().size(), 3);
    EXPECT_EQ(program.form->MdiArea->activeSubWindow()->widget()->windowTitle(), QStringLiteral("Field Names 1 "));
}

TEST(MainFormTest, AChildWindowOpensOnceAndASecondChoiceBringsItToTheFront)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    QMdiArea *area = program.form->MdiArea;

    program.form->RunForm(QStringLiteral("8"));
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow *config = area->subWindowList().first();
    EXPECT_EQ(config->widget()->windowTitle(), QStringLiteral("Config 1.1"));

    // Choosing key 8 again must not open a second copy: the minimized window is restored and made
    // active.
    config->showMinimized();
    program.form->RunForm(QStringLiteral("8"));
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->activeSubWindow(), config);
    EXPECT_FALSE(config->isMinimized());

    config->close();
    // Removal from the list is awaited rather than checked at once; after it, key 8 opens a new
    // window.
    EXPECT_TRUE(waitFor([&] { return area->subWindowList().isEmpty(); }));
    program.form->RunForm(QStringLiteral("8"));
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST(MainFormTest, ClickOnAMenuEntryRunsItsKey)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    QModelIndex backup;
    for (const QModelIndex &entry : program.menuEntries())
        if (entry.data().toString() == QLatin1String("Backup 1.1"))
            backup = entry;
    ASSERT_TRUE(backup.isValid());
    program.driver.expect({[](QWidget *window) { window->close(); }});
    widgets::GridBandedTableView *grid = program.form->cxMenuGridDBBandedTableView;
    // Scrolling first puts the entry on screen, so its visual rectangle gives a real point to
    // click.
    grid->scrollTo(backup);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(backup).center());
    EXPECT_TRUE(waitFor([&] { return program.driver.done(); }));
    EXPECT_EQ(program.driver.titles(), QStringList({"Backup 1.1"}));
}

TEST(MainFormTest, EnterOnAMenuEntryRunsItsKey)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    widgets::GridBandedTableView *grid = program.form->cxMenuGridDBBandedTableView;
    // The entry is found by its shown text and made current, then Return on the focused grid runs
    // its key.
    for (const QModelIndex &entry : program.menuEntries())
        if (entry.data().toString() == QLatin1String("IB Server 1.1"))
            grid->setCurrentIndex(entry);
    ASSERT_EQ(grid->currentIndex().data().toString(), QStringLiteral("IB Server 1.1"));
    program.driver.expect({[](QWidget *window) { window->close(); }});
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return program.driver.done(); }));
    EXPECT_EQ(program.driver.titles(), QStringList({"IB Server 1.1"}));
}

TEST(MainFormTest, EntriesAskedForAtStartOpenAfterTheLoginWithinTheUsersMenu)
{
    auto database = support::TestDatabase::embedded();
    addUsersAndRights(*database);
    struct Case
    {
        const char *login;
        const char *password;
        QStringList keys;
        QStringList titles;
    };
    const Case cases[] = {
        // A broadcast is no window: it is not sent from the command line.
        {"MASTER", "master", {"18", "11"}, {"Backup 1.1"}},
        // Backup is not in ANNA's menu; the settings are for everybody.
        {"ANNA", "", {"18", " 2"}, {"IB Server 1.1"}},
        {"MASTER", "wrong", {"18"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.login);
        app::ProgramEnd::reset();
        Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
        QList<ModalDriver::Step> steps = {
            Program::login(QString::fromLatin1(c.login), QString::fromLatin1(c.password))};
        // Only a refused password brings the warning that needs its own waitToClose step.
        if (QLatin1String(c.password) == QLatin1String("wrong"))
            steps << ModalDriver::waitToClose();
        for (qsizetype i = 0; i < c.titles.size(); ++i)
            steps << [](QWidget *window) { window->close(); };
        program.driver.expect(steps);
        program.create();
        // The keys are handed over before show(), so they wait until the login has been handled.
        program.form->openAfterLogin(c.keys);
        program.form->show();
        // Done means every step was used, the menu is loaded and MenuTimer has stopped; the extra
        // 200 ms lets a late window appear.
        ASSERT_TRUE(waitFor([&] {
            return program.driver.done() && program.form->MenuIBQuery->isActive() &&
                !program.form->MenuTimer->isActive();
        }));
        QTest::qWait(200);
        // The first title is the login window's and is dropped; the refused-password warning is
        // removed too, so only the windows the keys opened are compared.
        QStringList titles = program.driver.titles().mid(1);
        titles.removeAll(QStringLiteral(" Warning."));
        EXPECT_EQ(titles, c.titles);
        // The login window, still closing behind a refused password's warning, may be met again.
        QStringList others = program.driver.unexpected();
        others.removeAll(QStringLiteral("User Select"));
        EXPECT_TRUE(others.isEmpty()) << others.join(',').toStdString();
    }
}

TEST(MainFormTest, IncrementalSearchFindsAnEntryByItsFirstLetters)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    widgets::GridBandedTableView *grid = program.form->cxMenuGridDBBandedTableView;
    grid->setFocus();
    // Typing the first letters moves the current row to the first entry whose text starts with
    // them.
    QTest::keyClicks(grid, QStringLiteral("Driv"));
    EXPECT_EQ(grid->currentIndex().data().toString(), QStringLiteral("Drivers 1.1"));
}

} // namespace
