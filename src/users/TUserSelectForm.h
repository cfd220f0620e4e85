#pragma once

#include "users/LoginFlags.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class DataSet;
class DataSetModel;
} // namespace db

namespace users {

class CaptionProxyModel;

// The login window over the user list, whose current row is the program's current user.
class TUserSelectForm : public QDialog
{
    Q_OBJECT
public:
    // The list shows userDataSource, a model over the program's user query.
    TUserSelectForm(db::DataSetModel &userDataSource, LoginFlags &flags, QWidget *parent = nullptr);

    QTableView *UserGrid;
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
    void setCaptions();
    void showCurrentRow();

    db::DataSet &m_userQuery;
    LoginFlags &m_flags;
    CaptionProxyModel *m_view;
    bool m_columnsSet = false;
};

} // namespace users
