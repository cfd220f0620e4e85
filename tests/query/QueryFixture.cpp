#include "QueryFixture.h"

#include "db/Statement.h"

#include <QDir>

namespace query::test {

namespace {

QVariant firstRow(db::Transaction &transaction, const QString &sql)
{
    db::Statement query(transaction, sql);
    query.execute();
    if (!query.fetch())
        return {};
    QVariant value = query.value(0);
    if (query.columnCount() > 1) {
        QStringList texts;
        for (int column = 0; column < query.columnCount(); ++column) {
            const QVariant field = query.value(column);
            texts << (field.isNull() ? QStringLiteral("null") : field.toString());
        }
        value = texts.join(QLatin1Char('/'));
    }
    query.close();
    return value;
}

} // namespace

void QueryFixture::open(bool throughServer, bool master)
{
    database = throughServer ? support::TestDatabase::server() : support::TestDatabase::embedded();
    exec({QStringLiteral(
        "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_ADI, SYS01_SIFRE, "
        "SYS01_KULLANICI_TIPI, SYS01_AKTIV) VALUES (77, 'WEIGHER', 'Weigher', 'gate42', 'USER', 'E')")});
    context.setConnection(database->connectionParams(throughServer));
    context.IBDatabase.open();
    context.UserIBQuery.open();
    ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"),
                                           master ? QStringLiteral("MASTER") : QStringLiteral("WEIGHER")));
    ASSERT_TRUE(context.logIn(master ? support::TestDatabase::masterPassword() : QStringLiteral("gate42")));
    ASSERT_EQ(context.isMaster(), master);
}

void QueryFixture::exec(const QStringList &statements)
{
    for (const QString &sql : statements)
        db::Statement::executeImmediate(database->transaction(), sql);
    database->transaction().commit();
}

QVariant QueryFixture::read(const QString &sql)
{
    return firstRow(context.IBTransaction, sql);
}

QVariant QueryFixture::otherStationReads(const QString &sql)
{
    db::Database other(database->name(), database->params());
    other.open();
    db::Transaction transaction(other);
    const QVariant value = firstRow(transaction, sql);
    transaction.commit();
    return value;
}

void QueryFixture::snapshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELMOR_SNAPSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace query::test
