/*
 * Drives the backup window, TBackupForm, against embedded and server test databases. A one-row
 * parameter data set gives the form its server name and database path. A backup is expected to
 * write the file named by BackupFileName for today. The file is then restored with the gbak tool
 * into a temporary database, whose row counts are compared with the source. Separate tests cover a
 * failed attach and a database that was never opened.
 */
#include "ModalDriver.h"
#include "TestDatabase.h"

#include "core/params/ConnectionParams.h"
#include "core/params/ServerPassword.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "maintenance/BackupFileName.h"
#include "maintenance/TBackupForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridModel.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The parameter record as the data module holds it: a one-row memory data set.
std::unique_ptr<db::DataSet> paramsFor(const support::TestDatabase &database, bool throughServer)
{
    auto params = std::make_unique<db::DataSet>();
    params->addField(QStringLiteral("ServerName"), db::ColumnType::Text, 100);
    params->addField(QStringLiteral("ServerPath"), db::ColumnType::Text, 200);
    params->open();
    params->append();
    // An empty server name stands for the embedded connection; the test below expects the card to
    // show kEmbeddedServerText for it.
    params->field(QStringLiteral("ServerName")) = throughServer ? QStringLiteral("localhost") : QString();
    params->field(QStringLiteral("ServerPath")) = database.path();
    params->post();
    return params;
}

// Reads row 0 of the card's model, since the parameter data set holds a single record.
QString cellText(widgets::GridCardView *card, const QString &field)
{
    const widgets::GridModel *model = card->gridModel();
    return model->index(0, model->columnOfField(field)).data().toString();
}

// Opens a separate connection as SYSDBA, so the count does not depend on the form's or the
// fixture's connection.
int countRows(const QString &database, const QString &table)
{
    db::Database connection(
        database, {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + core::params::serverPassword()});
    connection.open();
    db::Transaction transaction(connection);
    db::Statement count(transaction, QStringLiteral("SELECT COUNT(*) FROM ") + table);
    count.execute();
    count.fetch();
    return count.value(0).toInt();
}

TEST(BackupTest, BackupFileRestoresIntoADatabaseWithTheRows)
{
    // The whole scenario runs once embedded and once through the server; SCOPED_TRACE marks which
    // pass a failure belongs to.
    for (const bool throughServer : {false, true}) {
        SCOPED_TRACE(throughServer ? "server" : "embedded");
        auto database = throughServer ? support::TestDatabase::server() : support::TestDatabase::embedded();
        // A known store row is committed first, so the backup output must name GEN05_STORE and the
        // restored copy must hold the row.
        db::Statement::executeImmediate(
            database->transaction(),
            QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (900, 'Yard 9')"));
        database->transaction().commit();

        const QString target = maintenance::BackupFileName::forDatabase(database->path(), QDate::currentDate());
        // The name depends only on day and month, so a file left by an earlier run on the same day
        // is removed first.
        QFile::remove(target);
        const auto params = paramsFor(*database, throughServer);
        maintenance::TBackupForm form(*params, database->database());
        form.show();
        ASSERT_TRUE(form.BackupcxButton->isEnabled());
        widgets::GridCardView *card = form.ParamcxGrid->cardView();
        EXPECT_EQ(cellText(card, QStringLiteral("ServerPath")), database->path());
        EXPECT_EQ(cellText(card, QStringLiteral("ServerName")),
                  throughServer ? QStringLiteral("localhost")
                                : QString::fromLatin1(core::params::ConnectionParams::kEmbeddedServerText));
        // Read-only: typing into the card changes nothing.
        QTest::mouseClick(card->viewport(), Qt::LeftButton, {},
                          card->valueRect(0, card->row(QStringLiteral("ServerPath"))).center());
        QTest::keyClicks(card, QStringLiteral("x"));
        EXPECT_EQ(card->editor(), nullptr);
        EXPECT_EQ(params->state(), db::DataSet::State::Browse);
        // Twice in one window: the same single file.
        for (int press = 0; press < 2; ++press) {
            QTest::mouseClick(form.BackupcxButton, Qt::LeftButton);
            const QString output = form.MSGMemo->toPlainText();
            EXPECT_TRUE(output.contains(QLatin1String("GEN05_STORE"))) << output.toStdString();
            EXPECT_TRUE(QFile::exists(target));
        }

        // The restored copy lives in a temporary directory that is deleted when restored goes out
        // of scope.
        QTemporaryDir restored;
        const QString copy = restored.filePath(QStringLiteral("restored.fdb"));
        QProcess gbak;
        gbak.start(QStringLiteral("gbak"),
                   {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                    QStringLiteral("-password"), core::params::serverPassword(), target, copy});
        // gbak -c creates a new database from the backup file. The test allows 60000 ms and prints
        // gbak's standard error if the exit code is not 0.
        ASSERT_TRUE(gbak.waitForFinished(60000));
        ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
        EXPECT_EQ(countRows(copy, QStringLiteral("GEN05_STORE")),
                  countRows(database->name(), QStringLiteral("GEN05_STORE")));
        // The restored menu table is expected to hold 18 rows, as in the test database.
        EXPECT_EQ(countRows(copy, QStringLiteral("SYS02_MENULER")), 18);
        // The backup file is removed again so the next pass, or a later run, starts without it.
        QFile::remove(target);
    }
}

TEST(BackupTest, FailureToAttachIsReportedAndTheOutputKept)
{
    auto database = support::TestDatabase::server();
    const auto params = paramsFor(*database, true);
    maintenance::TBackupForm form(*params, database->database());
    form.show();
    // Output already in the memo must survive a failed backup.
    form.MSGMemo->setPlainText(QStringLiteral("earlier output"));
    const QByteArray configured = qgetenv("VELMOR_FB_PASSWORD");
    // A wrong value in VELMOR_FB_PASSWORD is expected to make the attach fail with a message about
    // the password.
    qputenv("VELMOR_FB_PASSWORD", "not-the-password");
    QString message;
    ModalDriver driver;
    // The handler captures the message box text and closes the box, so the modal loop started by
    // the click returns.
    driver.expect({[&message](QWidget *window) {
        message = static_cast<QMessageBox *>(window)->text();
        window->close();
    }});
    QTest::mouseClick(form.BackupcxButton, Qt::LeftButton);
    // The variable is restored right after the click, before any check. When it was empty or unset
    // it is removed rather than set to an empty value.
    if (configured.isEmpty())
        qunsetenv("VELMOR_FB_PASSWORD");
    else
        qputenv("VELMOR_FB_PASSWORD", configured);
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(message.contains(QLatin1String("password"), Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_EQ(form.MSGMemo->toPlainText(), QStringLiteral("earlier output"));
    // A failed attach must leave no backup file for today.
    EXPECT_FALSE(QFile::exists(maintenance::BackupFileName::forDatabase(database->path(), QDate::currentDate())));
}

TEST(BackupTest, ButtonIsDisabledWithoutAConnection)
{
    auto database = support::TestDatabase::embedded();
    // This Database object is never opened, so the form has no live connection and must disable
    // the backup button.
    db::Database closed(database->path(), database->params());
    const auto params = paramsFor(*database, false);
    maintenance::TBackupForm form(*params, closed);
    form.show();
    EXPECT_FALSE(form.BackupcxButton->isEnabled());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Backup 1.1"));
}

} // namespace
