#include "maintenance/TBackupForm.h"

#include "core/params/ServerPassword.h"
#include "db/BackupService.h"
#include "db/Database.h"
#include "maintenance/BackupFileName.h"
#include "widgets/messages/DefaultErrorBox.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

TBackupForm::TBackupForm(const core::params::ConnectionParams &params, db::Database &database, QWidget *parent)
    : QDialog(parent), m_params(params), m_database(database)
{
    setObjectName(QStringLiteral("TBackupForm"));
    setWindowTitle(QStringLiteral("Backup 1.1"));
    resize(560, 420);

    ServerPathEdit = new QLineEdit(params.serverPath, this);
    ServerPathEdit->setObjectName(QStringLiteral("ServerPathEdit"));
    ServerNameEdit = new QLineEdit(params.serverName, this);
    ServerNameEdit->setObjectName(QStringLiteral("ServerNameEdit"));
    for (QLineEdit *edit : {ServerPathEdit, ServerNameEdit})
        edit->setReadOnly(true);
    auto *card = new QFormLayout;
    card->addRow(QStringLiteral("Server Path"), ServerPathEdit);
    card->addRow(QStringLiteral("Server Name"), ServerNameEdit);

    MSGMemo = new QPlainTextEdit(this);
    MSGMemo->setObjectName(QStringLiteral("MSGMemo"));
    MSGMemo->setReadOnly(true);
    MSGMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    MSGMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MSGMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    BackupcxButton = new QPushButton(QStringLiteral("Backup"), this);
    BackupcxButton->setObjectName(QStringLiteral("BackupcxButton"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(card);
    layout->addWidget(MSGMemo, 1);
    layout->addWidget(BackupcxButton, 0, Qt::AlignRight);

    connect(BackupcxButton, &QPushButton::clicked, this, &TBackupForm::BackupcxButtonClick);
}

void TBackupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    BackupcxButton->setEnabled(m_database.isConnected());
}

void TBackupForm::BackupcxButtonClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::BackupService service;
    service.setServerName(m_params.serverName);
    service.setDatabaseName(m_params.serverPath);
    service.setBackupFile(BackupFileName::forDatabase(m_params.serverPath, QDate::currentDate()));
    service.setOptions(db::BackupService::kIgnoreLimbo | db::BackupService::kNonTransportable);
    service.setVerbose(true);
    // The service runs as the server's administrator, not as the connection's user.
    service.setUser(QStringLiteral("SYSDBA"));
    service.setPassword(core::params::serverPassword());
    try {
        service.attach();
        service.start();
        MSGMemo->clear();
        QString line;
        while (service.nextLine(line)) {
            MSGMemo->appendPlainText(line);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        service.detach();
    } catch (const std::exception &error) {
        service.detach();
        QApplication::restoreOverrideCursor();
        widgets::ShowDefaultError(error, this);
        return;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace maintenance
