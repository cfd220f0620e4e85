#pragma once

#include "core/params/ConnectionParams.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Database;
}

namespace maintenance {

// Online backup of the program's database through the server's backup service, into a
// file beside the database on the server.
class TBackupForm : public QDialog
{
    Q_OBJECT
public:
    TBackupForm(const core::params::ConnectionParams &params, db::Database &database, QWidget *parent = nullptr);

    QLineEdit *ServerPathEdit;
    QLineEdit *ServerNameEdit;
    QPlainTextEdit *MSGMemo;
    QPushButton *BackupcxButton;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BackupcxButtonClick();

    core::params::ConnectionParams m_params;
    db::Database &m_database;
};

} // namespace maintenance
