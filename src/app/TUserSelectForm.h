#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace context {
class AppContext;
} // namespace context

namespace db {
class DataSet;
} // namespace db

namespace widgets {
class DataGrid;
class GridTableView;
} // namespace widgets

namespace app {

// The login window over the user list, whose current row is the program's current user.
class TUserSelectForm : public QDialog
{
    Q_OBJECT
public:
    // The list shows the context's user list; "Ok" logs its current row in.
    explicit TUserSelectForm(context::AppContext &context, QWidget *parent = nullptr);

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

    context::AppContext &m_context;
    db::DataSet &m_userQuery;
    bool m_captionsSet = false;
};

} // namespace app
