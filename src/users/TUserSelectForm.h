#pragma once

#include "users/LoginFlags.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
} // namespace db

namespace widgets {
class DataGrid;
class GridTableView;
} // namespace widgets

namespace users {

// The login window over the user list, whose current row is the program's current user.
class TUserSelectForm : public QDialog
{
    Q_OBJECT
public:
    // The list shows userDataSource, a model over the program's user query.
    TUserSelectForm(db::DataSet &userQuery, LoginFlags &flags, QWidget *parent = nullptr);

    widgets::DataGrid *UserGrid;
    widgets::GridTableView *UserGridDBTableView;
    QLineEdit *PswMaskEdit;
    QPushButton *cxOkeyButton;

signals:
    // The chosen login name, for the main window's "User" panel.
    void userChosen(const QString &loginName);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void cxOkeyButtonClick();
    void replaceLegacyPassword(const QString &plain);

    db::DataSet &m_userQuery;
    LoginFlags &m_flags;
    bool m_captionsSet = false;
};

} // namespace users
