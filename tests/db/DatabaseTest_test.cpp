/*
 * Exercises the database layer and the database tool against live databases from
 * support::TestDatabase. Connection failures must throw db::Error with a telling message.
 * Commit-retaining and rollback-retaining on one connection are checked for how they look from a
 * second connection. The tool's create and params commands are run as child processes, and their
 * effects are verified by opening the resulting files through db::Database.
 */
#include "TestDatabase.h"

#include "core/params/ParamsFile.h"
#include "core/params/ServerPassword.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Builds the SYSDBA login list with the given password and the UNICODE_FSS character set, in the
// form db::Database takes as its parameter list.
QStringList params(const QString &password)
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password,
            QStringLiteral("lc_ctype=UNICODE_FSS")};
}

// Each case must make open() throw a db::Error whose message contains the case's fragment,
// ignoring case, and must leave the database unconnected.
TEST(DatabaseTest, ConnectionFailuresSayWhy)
{
    auto server = support::TestDatabase::server();
    struct Case
    {
        const char *name;
        QString database;
        QStringList params;
        const char *messagePart;
    };
    const Case cases[] = {
        {"wrong password", server->name(), params(QStringLiteral("wrong-password")), "password"},
        {"unreachable server", QStringLiteral("127.0.0.1/3999:") + server->path(), params(QStringLiteral("x")),
         "Unable to complete network request"},
        {"missing file", QDir::tempPath() + QStringLiteral("/velmor-no-such-dir/none.fdb"), params(QStringLiteral("x")),
         "none.fdb"},
        {"unknown connection parameter",
         server->path(),
         {QStringLiteral("colour=blue")},
         "Unknown connection parameter \"colour\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Database database(c.database, c.params);
        try {
            database.open();
            // A successful open only records a failure, so the remaining cases still run.
            ADD_FAILURE() << "connected";
        } catch (const db::Error &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.messagePart), Qt::CaseInsensitive))
                << error.message().toStdString();
            EXPECT_FALSE(database.isConnected());
        }
    }
}

TEST(DatabaseTest, CommitRetainingIsSeenByASecondConnectionAtOnce)
{
    auto first = support::TestDatabase::server();
    // A separate connection with its own transaction, opened with the same name and parameters, so
    // it can observe what the first connection's transaction publishes.
    db::Database secondDb(first->name(), first->params());
    secondDb.open();
    db::Transaction second(secondDb);

    // Each call prepares a fresh COUNT in the second transaction. Seeing 1 after the commit
    // therefore requires that transaction to read data committed after it began.
    auto countStores = [&] {
        db::Statement count(second, QStringLiteral("SELECT COUNT(*) FROM GEN05_STORE"));
        count.execute();
        count.fetch();
        return count.value(0).toInt();
    };
    EXPECT_EQ(countStores(), 0);
    db::Statement insert(first->transaction(),
                         QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (1, 'North')"));
    insert.execute();
    EXPECT_EQ(countStores(), 0) << "uncommitted row must not be visible";

    // A cursor open across the commit-retaining stays usable.
    db::Statement open(first->transaction(), QStringLiteral("SELECT GEN05_NAME FROM GEN05_STORE"));
    // The cursor is executed before commitRetaining and fetched after it, so the retained
    // transaction context must keep the open result set valid.
    open.execute();
    first->transaction().commitRetaining();
    EXPECT_EQ(countStores(), 1);
    ASSERT_TRUE(open.fetch());
    EXPECT_EQ(open.value(0).toString(), QStringLiteral("North"));

    db::Statement rolledBack(first->transaction(),
                             QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (2, 'South')"));
    rolledBack.execute();
    // Row 2 is undone by rollbackRetaining, so the following commitRetaining publishes nothing new
    // and the count stays 1.
    first->transaction().rollbackRetaining();
    first->transaction().commitRetaining();
    EXPECT_EQ(countStores(), 1);
}

TEST(DatabaseTest, CreationToolRefusesToOverwriteAndReportsErrors)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("made.fdb"));
    // Runs the tool, waits up to 120 s, and collects stdout and stderr as UTF-8 into the caller's
    // strings. It returns the exit code, with 0 meaning success and 1 meaning a reported error in
    // these checks.
    auto runTool = [](const QStringList &args, QString *out, QString *err) {
        QProcess tool;
        tool.start(QStringLiteral(VELMOR_DB_TOOL), args);
        tool.waitForFinished(120000);
        *out = QString::fromUtf8(tool.readAllStandardOutput());
        *err = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitCode();
    };
    QString out, err;
    ASSERT_EQ(runTool({QStringLiteral("create"), file, QStringLiteral("--master-login"), QStringLiteral("boss"),
                       QStringLiteral("--master-password"), QStringLiteral("s3cret"), QStringLiteral("--language"),
                       QStringLiteral("bg"), QStringLiteral("--demo")},
                      &out, &err),
              0)
        << err.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("menu entries:"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("master user: boss"))) << out.toStdString();

    // Opening with core::params::serverPassword() shows the tool creates a database reachable with
    // the program's own server login.
    db::Database made(file, params(core::params::serverPassword()));
    made.open();
    db::Transaction tr(made);
    db::Statement user(
        tr, QStringLiteral("SELECT SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI FROM SYS01_USERS"));
    user.execute();
    ASSERT_TRUE(user.fetch());
    EXPECT_EQ(user.value(0).toString(), QStringLiteral("boss"));
    EXPECT_NE(user.value(1).toString(), QStringLiteral("s3cret")) << "password stored in the clear";
    EXPECT_EQ(user.value(2).toString(), QStringLiteral("MASTER"));
    db::Statement station(tr,
                          QStringLiteral("SELECT GEN02_ACTIVE_PORT, GEN02_TCP_PORTNO, GEN_ID(GEN02_KEY, 0) "
                                         "FROM GEN02_CONFIG WHERE GEN02_KEY = 1"));
    station.execute();
    ASSERT_TRUE(station.fetch()) << "the demo station row";
    EXPECT_EQ(station.value(0).toString(), QStringLiteral("T"));
    EXPECT_EQ(station.value(1).toInt(), 4001);
    // GEN_ID with step 0 reads the generator without advancing it. A value of 1 means the next
    // generated key is 2, past the demo row.
    EXPECT_EQ(station.value(2).toLongLong(), 1) << "new stations must not take the demo's key";
    // The statement, transaction and connection are all released before the file is snapshotted,
    // so the byte comparison reflects only what the second create run does.
    station.close();
    tr.commit();
    made.close();

    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A create on an existing file must fail with "already exists" and leave its bytes exactly as
    // before.
    EXPECT_EQ(runTool({QStringLiteral("create"), file}, &out, &err), 1);
    EXPECT_TRUE(err.contains(QLatin1String("already exists"))) << err.toStdString();
    const QByteArray after = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(before, after);

    // An unknown caption language must fail before any file is created.
    EXPECT_EQ(runTool({QStringLiteral("create"), dir.filePath(QStringLiteral("x.fdb")), QStringLiteral("--language"),
                       QStringLiteral("xx")},
                      &out, &err),
              1);
    EXPECT_TRUE(err.contains(QLatin1String("Unknown caption language"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.fdb"))));
    EXPECT_EQ(runTool({QStringLiteral("drop"), file}, &out, &err), 1);
}

TEST(DatabaseTest, ParamsCommandWritesAFileThatOpensTheDatabase)
{
    auto made = support::TestDatabase::embedded();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("XParams.dat"));
    QProcess tool;
    // Writes a params file naming no server and pointing at the embedded database's path, with
    // event flag E and config number 3.
    tool.start(QStringLiteral(VELMOR_DB_TOOL),
               {QStringLiteral("params"), file, QStringLiteral("--server-name"), QString(),
                QStringLiteral("--server-path"), made->path(), QStringLiteral("--use-event"), QStringLiteral("E"),
                QStringLiteral("--config-no"), QStringLiteral("3")});
    tool.waitForFinished(60000);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    const auto record = core::params::ParamsFile::load(file);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->useEvent, QStringLiteral("E"));
    EXPECT_EQ(record->configNo, 3);
    // The login is taken entirely from the loaded record, so opening proves the written file alone
    // is enough to reach the database.
    db::Database database(db::Database::connectionString(record->serverName, record->serverPath),
                          {QStringLiteral("user_name=") + record->userName,
                           QStringLiteral("password=") + record->password, QStringLiteral("lc_ctype=UNICODE_FSS")});
    EXPECT_NO_THROW(database.open());

    QProcess bad;
    // Rerunning params without --server-path must exit with 1 and name that option on stderr.
    bad.start(QStringLiteral(VELMOR_DB_TOOL),
              {QStringLiteral("params"), file, QStringLiteral("--use-event"), QStringLiteral("E")});
    bad.waitForFinished(60000);
    EXPECT_EQ(bad.exitCode(), 1);
    EXPECT_TRUE(bad.readAllStandardError().contains("--server-path"));
}

} // namespace
