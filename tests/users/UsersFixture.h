/*
 * Test fixture for the user-editing window: SetUp builds an embedded database and commits report
 * groups and templates, and openWindow logs the master into an application context, then builds
 * and shows the window on it. Tests put in extra rows with exec and commit them before opening the
 * window. The helpers then drive the window as an operator would (clicking rows, typing into the
 * password cell, answering choosers registered with whenModalShows before the button is pressed).
 * Results are read back either from the window's data sets or, through committed, from a
 * connection of its own that sees only committed data.
 */
#pragma once

#include "ModalDriver.h"
#include "TestDatabase.h"

#include "context/AppContext.h"
#include "db/Statement.h"
#include "users/TUserEditForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/kit/KeyChooser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace userstest {

// A fresh database with report groups and templates of every kind, and a master logged in.
// Group 50 is offered in the report chooser; template 503 and all of group 51 are kept for
// masters.
class UsersFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh database, so rows added by one test never reach another.
        database = support::TestDatabase::embedded();
        for (const char *sql : {
                 "INSERT INTO SQL04_WIZARDHEADER (SQL04_KEY, SQL04_SQL_NAME, SQL04_SQL_GRP, SQL04_MASTERICIN, "
                 "SQL04_SQL_SCRIPT) VALUES (50, 'Daily', 'Sales', 'H', 'SELECT * FROM MAL02_IO_RECORDS')",
                 "INSERT INTO SQL04_WIZARDHEADER (SQL04_KEY, SQL04_SQL_NAME, SQL04_SQL_GRP, SQL04_MASTERICIN, "
                 "SQL04_SQL_SCRIPT) VALUES (51, 'Audit', 'Office', 'E', 'SELECT * FROM SYS01_USERS')",
                 "INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME, SQL01_MASTERICIN) "
                 "VALUES (501, 50, 'Day A', 'H')",
                 "INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME, SQL01_MASTERICIN) "
                 "VALUES (502, 50, 'Day B', NULL)",
                 "INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME, SQL01_MASTERICIN) "
                 "VALUES (503, 50, 'Day Secret', 'E')",
                 "INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME, SQL01_MASTERICIN) "
                 "VALUES (511, 51, 'Audit List', 'H')",
             })
            exec(sql);
        // Committed so the context's connection, opened later, sees the rows.
        database->transaction().commit();
    }

    void logInMaster()
    {
        // The context connects to the same database; here and in the tests, logIn always follows
        // locating the user's row in UserIBQuery.
        context.setConnection(database->connectionParams(false));
        context.IBDatabase.open();
        context.UserIBQuery.open();
        ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QStringLiteral("MASTER")));
        ASSERT_TRUE(context.logIn(support::TestDatabase::masterPassword()));
    }

    void openWindow()
    {
        ASSERT_NO_FATAL_FAILURE(logInMaster());
        // Built only after the login, so the window opens with the master logged in.
        window = std::make_unique<users::TUserEditForm>(context);
        window->show();
        // Waiting for exposure lets later clicks use visualRect on a laid-out, drawn window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Runs inside the fixture's transaction; neither the window nor committed sees the result
    // until that transaction commits.
    void exec(const char *sql) { db::Statement::executeImmediate(database->transaction(), QString::fromLatin1(sql)); }

    // What is committed, read over a connection of its own.
    QVariantList committed(const QString &sql)
    {
        // A separate Database and Transaction, so work still pending in the window's or the
        // fixture's transaction is not seen; only the first column of each row is kept.
        db::Database other(database->name(), database->params());
        other.open();
        db::Transaction transaction(other);
        db::Statement query(transaction, sql);
        query.execute();
        QVariantList values;
        while (query.fetch())
            values << query.value(0);
        query.close();
        transaction.commit();
        return values;
    }

    QStringList committedKeys(const QString &sql)
    {
        QStringList keys;
        // A NULL value becomes an empty QString here, so NULL and '' read the same.
        for (const QVariant &value : committed(sql))
            keys << value.toString();
        return keys;
    }

    // Both accessors need openWindow to have run first.
    db::DataSet &users() { return window->UserIBQuery; }
    widgets::GridModel *userModel() { return window->UserGrid->gridModel(); }

    // Makes the user of this login name the current row, as a click on it does.
    void chooseUser(const QString &login)
    {
        // Every row whose login matches is clicked on its SYS01_ADI cell; when none matches, the
        // current row stays elsewhere and the closing assertion fails.
        const int field = users().fieldIndex(QStringLiteral("SYS01_KULLANICI_ADI"));
        for (int row = 0; row < users().recordCount(); ++row)
            if (users().valueAt(row, field).toString() == login) {
                const QModelIndex cell = userModel()->indexOfSourceRow(row, userModel()->columnOfField("SYS01_ADI"));
                // The click lands only if the row lies inside the viewport, since visualRect is in
                // viewport coordinates.
                QTest::mouseClick(window->UserGridView->viewport(), Qt::LeftButton, {},
                                  window->UserGridView->visualRect(cell).center());
            }
        ASSERT_EQ(users().value(QStringLiteral("SYS01_KULLANICI_ADI")).toString(), login);
    }

    // In a chooser: double-clicks the row of each key, as the operator picks entries.
    static void pick(widgets::kit::KeyChooser *chooser, const QString &keyField, const QStringList &keys)
    {
        // Keys are handled in the order given; each matching row gets a click to make it current,
        // then a double-click, which toggles it in the chooser's selection.
        widgets::GridModel *model = chooser->Grid->gridModel();
        const int field = chooser->query().fieldIndex(keyField);
        for (const QString &key : keys)
            for (int row = 0; row < chooser->query().recordCount(); ++row)
                if (chooser->query().valueAt(row, field).toString() == key) {
                    const QRect cell =
                        chooser->GridView->visualRect(model->indexOfSourceRow(row, model->columnOfField(keyField)));
                    QTest::mouseClick(chooser->GridView->viewport(), Qt::LeftButton, {}, cell.center());
                    QTest::mouseDClick(chooser->GridView->viewport(), Qt::LeftButton, {}, cell.center());
                }
    }

    QStringList rightsShown(db::DataSet &rights, const char *field)
    {
        QStringList keys;
        // fetchAll first, so recordCount counts every row and not only those fetched so far.
        rights.fetchAll();
        for (int row = 0; row < rights.recordCount(); ++row)
            keys << rights.valueAt(row, rights.fieldIndex(QString::fromLatin1(field))).toString();
        return keys;
    }

    // Presses a "+" and answers its chooser: picks the keys, then Ok. Gives the keys offered.
    QStringList grant(QPushButton *plus, const QString &keyField, const QStringList &keys)
    {
        QStringList offered;
        // Registered before the click because the chooser is modal and the click does not return
        // until it closes; a modal that is not a KeyChooser is ignored by this handler.
        whenModalShows([&](QWidget *modal) {
            auto *chooser = qobject_cast<widgets::kit::KeyChooser *>(modal);
            if (!chooser)
                return;
            const int field = chooser->query().fieldIndex(keyField);
            for (int row = 0; row < chooser->query().recordCount(); ++row)
                offered << chooser->query().valueAt(row, field).toString();
            pick(chooser, keyField, keys);
            chooser->SeccxButton->click();
        });
        QTest::mouseClick(plus, Qt::LeftButton);
        // offered is filled by the time mouseClick has returned.
        return offered;
    }

    // Types into the current row's password cell, as the operator does.
    void typePassword(const QString &password)
    {
        const QModelIndex cell =
            userModel()->indexOfSourceRow(users().recNo(), userModel()->columnOfField("SYS01_SIFRE"));
        window->UserGridView->setCurrentIndex(cell);
        window->UserGridView->setFocus();
        QTest::keyClick(window->UserGridView, Qt::Key_F2);
        // After F2 the editor is whatever widget holds the focus; anything but a line edit fails
        // the test.
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(line->text().isEmpty());
        QTest::keyClicks(line, password);
        QTest::keyClick(line, Qt::Key_Return);
        // The editor commits after its key, so pending events run before the row is posted.
        QCoreApplication::processEvents();
    }

    // A new user through the navigator and the grid; the key it was given.
    QVariant addUser(const QString &login, const QString &type, const QString &password)
    {
        QTest::mouseClick(window->UserGrid->navigator()->button(widgets::GridNavigator::Button::Insert),
                          Qt::LeftButton);
        // Insert makes a new row current, so recNo below gives its row.
        EXPECT_EQ(users().state(), db::DataSet::State::Insert);
        widgets::GridModel *model = userModel();
        const int row = users().recNo();
        // Login and type go straight through the model; the password is typed through the editor
        // so that it takes the same path as an operator's input.
        EXPECT_TRUE(model->setData(model->indexOfSourceRow(row, model->columnOfField("SYS01_KULLANICI_ADI")), login));
        EXPECT_TRUE(model->setData(model->indexOfSourceRow(row, model->columnOfField("SYS01_KULLANICI_TIPI")), type));
        typePassword(password);
        QTest::mouseClick(window->UserGrid->navigator()->button(widgets::GridNavigator::Button::Post), Qt::LeftButton);
        EXPECT_EQ(users().state(), db::DataSet::State::Browse);
        // Read after Post, with the data set back in Browse on the new row.
        return users().value(QStringLiteral("SYS01_KEY"));
    }

    // Declared in this order so destruction runs window, context, database: the window goes before
    // the context it was built on, and the database outlives both.
    std::unique_ptr<support::TestDatabase> database;
    context::AppContext context;
    std::unique_ptr<users::TUserEditForm> window;
};

} // namespace userstest
