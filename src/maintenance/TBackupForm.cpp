/*
 * Builds the backup dialog: a read-only card showing the parameter record, a message log and a
 * Backup button. The button is re-enabled on each show only while the database is connected. A
 * click sets up a backup service from the record's ServerPath and ServerName, runs it, and streams
 * its verbose output line by line into the log. Any std::exception along the way detaches the
 * service and is shown in an error box.
 */
#include "maintenance/TBackupForm.h"

#include "core/params/ConnectionParams.h"
#include "core/params/ServerPassword.h"
#include "db/BackupService.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "maintenance/BackupFileName.h"
#include "widgets/captions/WaitCursor.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/messages/DefaultErrorBox.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

TBackupForm::TBackupForm(db::DataSet &params, db::Database &database, QWidget *parent)
    : QDialog(parent)
    , m_params(params)
    , m_database(database)
{
    setObjectName(QStringLiteral("TBackupForm"));
    setWindowTitle(QStringLiteral("Backup 1.1"));
    resize(560, 420);

    ParamcxGrid = new widgets::DataGrid(widgets::DataGrid::ViewKind::Card, this);
    ParamcxGrid->setObjectName(QStringLiteral("ParamcxGrid"));
    ParamcxGrid->navigator()->hide();
    ParamcxGrid->setAutoEdit(false);
    widgets::GridCardView *card = ParamcxGrid->cardView();
    card->setObjectName(QStringLiteral("ParamcxGridCardView"));
    card->addRow(QStringLiteral("ServerPath"), QStringLiteral("Server Path"))->setReadOnly(true);
    widgets::GridColumn *server = card->addRow(QStringLiteral("ServerName"), QStringLiteral("Server Name"));
    server->setReadOnly(true);
    // A blank ServerName is shown with the embedded-server text instead of an empty cell.
    server->setEmptyText(QString::fromLatin1(core::params::ConnectionParams::kEmbeddedServerText));
    card->setReadOnly(true);
    card->setCaptionWidth(120);
    card->setCardWidth(500);
    // The card reads the same record the click handler later takes the path and server from, so
    // what is shown is what gets backed up.
    ParamcxGrid->setDataSet(&params);
    ParamcxGrid->setMaximumHeight(110);

    MSGMemo = new QPlainTextEdit(this);
    MSGMemo->setObjectName(QStringLiteral("MSGMemo"));
    MSGMemo->setReadOnly(true);
    MSGMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    MSGMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MSGMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    BackupcxButton = new QPushButton(QStringLiteral("Backup"), this);
    BackupcxButton->setObjectName(QStringLiteral("BackupcxButton"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ParamcxGrid);
    layout->addWidget(MSGMemo, 1);
    layout->addWidget(BackupcxButton, 0, Qt::AlignRight);

    connect(BackupcxButton, &QPushButton::clicked, this, &TBackupForm::BackupcxButtonClick);
}

void TBackupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Checked on every show rather than once in the constructor, so reopening the dialog after the
    // connection state changes updates the button.
    BackupcxButton->setEnabled(m_database.isConnected());
}

void TBackupForm::BackupcxButtonClick()
{
    // The wait cursor lasts until this object leaves scope at the end of the method, covering the
    // whole run.
    widgets::WaitCursor wait;
    const QString serverPath = m_params.value(QStringLiteral("ServerPath")).toString();
    db::BackupService service;
    service.setServerName(m_params.value(QStringLiteral("ServerName")).toString());
    service.setDatabaseName(serverPath);
    // The file goes beside the database with today's day and month as its extension. For example,
    // /data/SCALE.GDB on 11 December becomes /data/SCALE.BK1112, so a second backup on the same
    // day gets the same name.
    service.setBackupFile(BackupFileName::forDatabase(serverPath, QDate::currentDate()));
    service.setOptions(db::BackupService::kIgnoreLimbo | db::BackupService::kNonTransportable);
    service.setVerbose(true);
    // The service runs as the server's administrator, not as the connection's user.
    service.setUser(QStringLiteral("SYSDBA"));
    service.setPassword(core::params::serverPassword());
    try {
        service.attach();
        service.start();
        // The log is cleared only after the service has started, so a failed attach or start
        // leaves the previous run's output in view.
        MSGMemo->clear();
        QString line;
        while (service.nextLine(line)) {
            MSGMemo->appendPlainText(line);
            // Repaints between lines so output appears as it arrives, while user input waits until
            // the loop ends and cannot start a second run.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        service.detach();
    } catch (const std::exception &error) {
        // Detached here too, because the detach in the try block is skipped when any step before
        // it throws.
        service.detach();
        // Pauses the wait cursor so the error box shows the normal pointer.
        wait.pause();
        widgets::ShowDefaultError(error, this);
    }
}

} // namespace maintenance
