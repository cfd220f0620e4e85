#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace db {
class Database;
class DataSet;
} // namespace db

namespace widgets {
class DataGrid;
}

namespace maintenance {

// Online backup of the program's database through the server's backup service, into a
// file beside the database on the server. Shows the parameter record's ServerPath and
// ServerName on a read-only card.
class TBackupForm : public QDialog
{
    Q_OBJECT
public:
    TBackupForm(db::DataSet &params, db::Database &database, QWidget *parent = nullptr);

    widgets::DataGrid *ParamcxGrid;
    QPlainTextEdit *MSGMemo;
    QPushButton *BackupcxButton;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BackupcxButtonClick();

    db::DataSet &m_params;
    db::Database &m_database;
};

} // namespace maintenance
