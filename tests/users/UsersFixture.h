#pragma once

#include "ModalDriver.h"
#include "TestDatabase.h"

#include "context/AppContext.h"
#include "core/params/ServerPassword.h"
#include "db/Statement.h"
#include "users/TUserEditForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridModel.h"
#include "widgets/kit/KeyChooser.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QToolButton>
#include <QTest>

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
        database->transaction().commit();
    }

    void logInMaster()
    {
        core::params::ConnectionParams record;
        record.serverPath = database->path();
        record.userName = QStringLiteral("SYSDBA");
        record.password = core::params::serverPassword();
        context.setConnection(record);
        context.IBDatabase.open();
        context.UserIBQuery.open();
        ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QStringLiteral("MASTER")));
        ASSERT_TRUE(context.logIn(support::TestDatabase::masterPassword()));
    }

    void openWindow()
    {
        ASSERT_NO_FATAL_FAILURE(logInMaster());
        window = std::make_unique<users::TUserEditForm>(context);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void exec(const char *sql) { db::Statement::executeImmediate(database->transaction(), QString::fromLatin1(sql)); }

    // What is committed, read over a connection of its own.
    QVariantList committed(const QString &sql)
    {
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
        for (const QVariant &value : committed(sql))
            keys << value.toString();
        return keys;
    }

    db::DataSet &users() { return window->UserIBQuery; }
    widgets::GridModel *userModel() { return window->UserGrid->gridModel(); }

    // Makes the user of this login name the current row, as a click on it does.
    void chooseUser(const QString &login)
    {
        const int field = users().fieldIndex(QStringLiteral("SYS01_KULLANICI_ADI"));
        for (int row = 0; row < users().recordCount(); ++row)
            if (users().valueAt(row, field).toString() == login) {
                const QModelIndex cell = userModel()->indexOfSourceRow(row, userModel()->columnOfField("SYS01_ADI"));
                QTest::mouseClick(window->UserGridView->viewport(), Qt::LeftButton, {},
                                  window->UserGridView->visualRect(cell).center());
            }
        ASSERT_EQ(users().value(QStringLiteral("SYS01_KULLANICI_ADI")).toString(), login);
    }

    // In a chooser: double-clicks the row of each key, as the operator picks entries.
    static void pick(widgets::kit::KeyChooser *chooser, const QString &keyField, const QStringList &keys)
    {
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

    std::unique_ptr<support::TestDatabase> database;
    context::AppContext context;
    std::unique_ptr<users::TUserEditForm> window;
};

} // namespace userstest
