/*
 * Implements SorguFixture. SetUp seeds three companies and report group 60 on an embedded
 * database, and openWindow() logs in as the master and shows TSorguForm for that group, with the
 * table names taken from kScript. openWindow() must run before any helper that touches the window.
 * The helpers find controls by object name, pick grid rows, switch tabs, and build a condition
 * through the field, operator and connector grids and the value box. run() queries through the
 * window's transaction, while committed() reads over a separate connection.
 */
#include "SorguFixture.h"

#include "GridDriver.h"

#include "db/Statement.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace querytest {

const QString SorguFixture::kScript =
    QStringLiteral("SELECT CAR01_NAME, CAR01_KOD, CAR01_VALUE1 FROM CAR01_FIRMALAR\n"
                   "WHERE [| CAR01_AKTIV = 'Y' |] AND CAR01_NAME [1] <1>\n"
                   "AND CAR01_KOD IN (SELECT CAR01_KOD FROM CAR01_FIRMALAR WHERE [||])\n"
                   "ORDER BY CAR01_NAME");

void SorguFixture::SetUp()
{
    database = support::TestDatabase::embedded();
    // Two companies are named Acme, with different codes and CAR01_AKTIV values, so results can
    // tell them apart by code.
    for (const char *sql : {
             "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_KOD, CAR01_VALUE1, CAR01_AKTIV) "
             "VALUES (901, 'Acme', 'A1', 5, 'Y')",
             "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_KOD, CAR01_VALUE1, CAR01_AKTIV) "
             "VALUES (902, 'Beta', 'B1', 1, 'Y')",
             "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_KOD, CAR01_VALUE1, CAR01_AKTIV) "
             "VALUES (903, 'Acme', 'A2', 2, 'N')",
             "INSERT INTO SQL04_WIZARDHEADER (SQL04_KEY, SQL04_SQL_NAME, SQL04_SQL_GRP, SQL04_MASTERICIN) "
             "VALUES (60, 'Companies', 'Lists', 'H')",
         })
        exec(QString::fromLatin1(sql));
    // Committing makes the seed visible to the window's separate connection.
    database->transaction().commit();
}

void SorguFixture::TearDown()
{
    // Destroys the window while the context and database it was built on still exist.
    window.reset();
}

void SorguFixture::openWindow(bool masterMode)
{
    context.setConnection(database->connectionParams(false));
    context.IBDatabase.open();
    context.UserIBQuery.open();
    ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QStringLiteral("MASTER")));
    ASSERT_TRUE(context.logIn(support::TestDatabase::masterPassword()));
    window = std::make_unique<query::TSorguForm>(context);
    window->SetGrupCode(60);
    window->SetMasterMode(masterMode);
    // Passes SetSQLName the table names that GetTableNamesInSQL extracts from kScript.
    window->SetSQLName(window->GetTableNamesInSQL(kScript));
    window->resize(900, 600);
    window->show();
    window->activateWindow();
    // The window must be active for the keyboard-focus checks in buildCondition to hold.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void SorguFixture::exec(const QString &sql)
{
    db::Statement::executeImmediate(database->transaction(), sql);
}

QStringList SorguFixture::committed(const QString &sql)
{
    // A second Database with the same name and parameters has its own transaction, so rows the
    // window has not committed do not appear. Only the first column of each row is collected.
    db::Database other(database->name(), database->params());
    other.open();
    db::Transaction transaction(other);
    db::Statement query(transaction, sql);
    query.execute();
    QStringList values;
    while (query.fetch())
        values << query.value(0).toString();
    query.close();
    transaction.commit();
    return values;
}

widgets::DataGrid *SorguFixture::grid(const char *name) const
{
    // findChild returns null when no child has this object name; pick() asserts on that, while the
    // other callers do not.
    return window->findChild<widgets::DataGrid *>(QString::fromLatin1(name));
}

QPushButton *SorguFixture::button(const char *name) const
{
    return window->findChild<QPushButton *>(QString::fromLatin1(name));
}

QWidget *SorguFixture::formControl(const QString &name) const
{
    return window->findChild<QWidget *>(name);
}

void SorguFixture::pick(const char *gridName, const char *field, const QString &text, bool doubleClick)
{
    widgets::DataGrid *list = grid(gridName);
    ASSERT_NE(list, nullptr) << gridName;
    support::GridDriver::pickRow(list, field, text, doubleClick);
}

void SorguFixture::showTab(const QString &caption)
{
    auto *tabs = window->findChild<QTabWidget *>();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption && tabs->isTabVisible(i)) {
            // Clicks the middle of the tab's rectangle on the tab bar, as a mouse user would,
            // rather than setting the index directly.
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
            ASSERT_EQ(tabs->currentIndex(), i);
            return;
        }
    FAIL() << "no tab " << caption.toStdString();
}

bool SorguFixture::tabVisible(const QString &caption) const
{
    auto *tabs = window->findChild<QTabWidget *>();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption)
            return tabs->isTabVisible(i);
    return false;
}

void SorguFixture::buildCondition(const QString &field, const QString &op, const QString &value,
                                  const QString &connector)
{
    ASSERT_NO_FATAL_FAILURE(pick("FieldGrid", "SQL03_FLD_DISPLAY", field));
    ASSERT_NO_FATAL_FAILURE(pick("OperatorGrid", "SHOWN", op));
    auto *valueBox = window->findChild<QLineEdit *>(QStringLiteral("NAT_Edit"));
    // Picking an operator must enable the value box and give it focus; selectAll lets the typed
    // value replace any earlier text.
    ASSERT_TRUE(valueBox->isEnabled());
    ASSERT_TRUE(valueBox->hasFocus());
    valueBox->selectAll();
    QTest::keyClicks(valueBox, value);
    // Return confirms the value; the connector step is skipped when no connector is given.
    QTest::keyClick(valueBox, Qt::Key_Return);
    if (!connector.isEmpty())
        ASSERT_NO_FATAL_FAILURE(pick("ConnectorGrid", "SHOWN", connector));
}

QStringList SorguFixture::run(const QString &statement)
{
    // Runs on the window's own transaction, so its uncommitted work is visible; only the first
    // column of each row is collected.
    db::Statement query(context.IBTransaction, statement);
    query.execute();
    QStringList names;
    while (query.fetch())
        names << query.value(0).toString();
    query.close();
    return names;
}

} // namespace querytest
