/*
 * Implements QueryFixture. open() picks a server or embedded test database, adds a second,
 * non-master user, connects the shared AppContext and logs in as either the master or that user.
 * exec() runs statements on the test's own transaction and commits them. read() and
 * otherStationReads() return the first row through the window's transaction or a separate
 * connection, and snapshot() saves a picture of a widget when a folder is configured.
 */
#include "QueryFixture.h"

#include "FirstRow.h"

#include "db/Statement.h"

#include <QDir>

namespace query::test {

using support::firstRow;

void QueryFixture::open(bool throughServer, bool master)
{
    database = throughServer ? support::TestDatabase::server() : support::TestDatabase::embedded();
    // The user is committed before the context connects, so UserIBQuery can find it below.
    exec({QStringLiteral(
        "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_ADI, SYS01_SIFRE, "
        "SYS01_KULLANICI_TIPI, SYS01_AKTIV) VALUES (77, 'WEIGHER', 'Weigher', 'gate42', 'USER', 'E')")});
    context.setConnection(database->connectionParams(throughServer));
    context.IBDatabase.open();
    context.UserIBQuery.open();
    // Finds the user row by login name; the non-master branch logs in with the password written in
    // the row above.
    ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"),
                                           master ? QStringLiteral("MASTER") : QStringLiteral("WEIGHER")));
    ASSERT_TRUE(context.logIn(master ? support::TestDatabase::masterPassword() : QStringLiteral("gate42")));
    // Checks that the login produced the requested mode.
    ASSERT_EQ(context.isMaster(), master);
}

void QueryFixture::exec(const QStringList &statements)
{
    for (const QString &sql : statements)
        db::Statement::executeImmediate(database->transaction(), sql);
    // A single commit after all the statements makes them visible to the window's own connection.
    database->transaction().commit();
}

QVariant QueryFixture::read(const QString &sql)
{
    return firstRow(context.IBTransaction, sql);
}

QVariant QueryFixture::otherStationReads(const QString &sql)
{
    return support::firstRowSeenElsewhere(*database, sql);
}

void QueryFixture::snapshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELMOR_SNAPSHOTS");
    // Without the environment variable, nothing is written.
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace query::test
