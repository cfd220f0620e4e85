#include "app/TUserSelectForm.h"

#include "context/AppContext.h"
#include "db/DataSet.h"
#include "widgets/captions/FieldCaptions.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/messages/DefaultErrorBox.h"
#include "widgets/messages/MessageWindows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace app {

TUserSelectForm::TUserSelectForm(context::AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_userQuery(context.UserIBQuery)
{
    setObjectName(QStringLiteral("TUserSelectForm"));
    setWindowTitle(QStringLiteral("User Select"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(420, 300);

    UserGrid = new widgets::DataGrid(widgets::DataGrid::ViewKind::Table, this);
    UserGrid->setObjectName(QStringLiteral("UserGrid"));
    UserGrid->setDataSet(&m_userQuery);
    UserGrid->navigator()->hide();
    UserGrid->setFilterBoxVisible(false);
    UserGridDBTableView = UserGrid->tableView();
    UserGridDBTableView->setObjectName(QStringLiteral("UserGridDBTableView"));
    UserGridDBTableView->setReadOnly(true);
    UserGridDBTableView->setIncrementalSearch(true);
    UserGridDBTableView->setGroupByBoxVisible(false);
    UserGridDBTableView->setGroupingAllowed(false);
    UserGridDBTableView->setHeaderFiltering(false);
    UserGridDBTableView->setColumnAutoWidth(true);
    for (const char *field : {"SYS01_KULLANICI_ADI", "SYS01_ADI", "SYS01_SOYADI"})
        UserGridDBTableView->addColumn(QString::fromLatin1(field));
    UserGridDBTableView->header()->setDefaultAlignment(Qt::AlignCenter);

    PswMaskEdit = new QLineEdit(QStringLiteral("*"), this);
    PswMaskEdit->setObjectName(QStringLiteral("PswMaskEdit"));
    PswMaskEdit->setEchoMode(QLineEdit::Password);
    // One "*" for each character typed, whatever the style's own mask.
    PswMaskEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    cxOkeyButton = new QPushButton(QStringLiteral("Ok"), this);
    cxOkeyButton->setObjectName(QStringLiteral("cxOkeyButton"));
    // Enter in the password field presses "Ok".
    cxOkeyButton->setDefault(true);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Pass ..."), this));
    bottom->addWidget(PswMaskEdit, 1);
    bottom->addWidget(cxOkeyButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(UserGrid, 1);
    layout->addLayout(bottom);

    connect(cxOkeyButton, &QPushButton::clicked, this, &TUserSelectForm::cxOkeyButtonClick);
}

void TUserSelectForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TUserSelectForm::FormShow()
{
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    cxOkeyButton->setFocus();
    // A list that cannot be read (an empty or foreign database) is reported, and the
    // window stays for the operator to close; nobody can log in.
    try {
        // An open list keeps its current row, so a later login starts on the last user.
        if (!m_userQuery.isActive())
            m_userQuery.open();
        // The list is short; all of it takes part in the incremental search.
        m_userQuery.fetchAll();
        if (!m_captionsSet) {
            m_captionsSet = true;
            widgets::SetTableViewCaptions(UserGridDBTableView);
        }
    } catch (const std::exception &error) {
        widgets::ShowDefaultError(error, this);
    }
}

void TUserSelectForm::cxOkeyButtonClick()
{
    if (m_userQuery.isActive() && !m_userQuery.isEmpty())
        emit userChosen(m_userQuery.value(QStringLiteral("SYS01_KULLANICI_ADI")).toString());
    const QString entry = PswMaskEdit->text().trimmed();
    PswMaskEdit->setText(entry);
    if (!m_context.logIn(entry))
        widgets::ShowWarningMsg(QStringLiteral("İnvalid Password."), 1000);
    accept();
}

} // namespace app
