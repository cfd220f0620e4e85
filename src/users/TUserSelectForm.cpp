/*
 * The login dialog shows a read-only, single-row grid over the user query through a caption proxy,
 * a masked password field and an Ok button. Moving the grid's current row moves the query's
 * current record, and Ok reads that record, so the two stay in step. Each showing centres the
 * window, opens and fully fetches the query, sets column visibility and captions once, and then
 * puts the grid on the query's current record. Ok fills the shared login flags from that record
 * and the typed password, and closes the dialog whether or not the check passed.
 */
#include "users/TUserSelectForm.h"

#include "core/users/PasswordHash.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "users/CaptionProxyModel.h"
#include "widgets/messages/MessageWindows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace users {

namespace {
// Only these three fields of the user list are shown; every other column is hidden.
const QStringList kColumns = {QStringLiteral("SYS01_KULLANICI_ADI"), QStringLiteral("SYS01_ADI"),
                              QStringLiteral("SYS01_SOYADI")};
}

TUserSelectForm::TUserSelectForm(db::DataSetModel &userDataSource, LoginFlags &flags, QWidget *parent)
    : QDialog(parent), m_userQuery(userDataSource.dataSet()), m_flags(flags), m_view(new CaptionProxyModel(this))
{
    m_view->setSourceModel(&userDataSource);
    setObjectName(QStringLiteral("TUserSelectForm"));
    setWindowTitle(QStringLiteral("User Select"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(420, 300);

    UserGrid = new QTableView(this);
    UserGrid->setObjectName(QStringLiteral("UserGrid"));
    UserGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UserGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    UserGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    UserGrid->verticalHeader()->hide();
    UserGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    UserGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    UserGrid->setModel(m_view);

    PswMaskEdit = new QLineEdit(QStringLiteral("*"), this);
    PswMaskEdit->setObjectName(QStringLiteral("PswMaskEdit"));
    PswMaskEdit->setEchoMode(QLineEdit::Password);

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
    // The guard skips the move when grid and query already agree, as after showCurrentRow puts the
    // grid on the query's own record.
    connect(UserGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && current.row() != m_userQuery.recNo())
            m_userQuery.moveTo(current.row());
    });
}

void TUserSelectForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TUserSelectForm::FormShow()
{
    // Centres the dialog on the available area of its screen.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // An open list keeps its current row, so a later login starts on the last user.
    if (!m_userQuery.isActive())
        m_userQuery.open();
    // The list is short; all of it takes part in the incremental search.
    m_userQuery.fetchAll();
    if (!m_columnsSet) {
        m_columnsSet = true;
        // Columns are matched to field names by position; a column beyond the field list gets an
        // empty name and is hidden.
        for (int column = 0; column < m_view->columnCount(); ++column)
            UserGrid->setColumnHidden(column, !kColumns.contains(m_userQuery.fieldNames().value(column)));
        setCaptions();
    }
    showCurrentRow();
    cxOkeyButton->setFocus();
}

void TUserSelectForm::setCaptions()
{
    // Captions come from the caption dictionary rows for SYS01_USERS, read in the user query's
    // transaction; a row whose trimmed field name is not in the query is skipped.
    db::DataSet captions(m_userQuery.transaction());
    captions.setSelectSql(QStringLiteral("SELECT SQL03_FLD_NAME, SQL03_FLD_DISPLAY FROM SQL03_WIZARDFIELDS "
                                         "WHERE SQL03_TABLE_NAME = 'SYS01_USERS'"));
    captions.open();
    for (; !captions.eof(); captions.next()) {
        const int column = m_userQuery.fieldIndex(captions.value(QStringLiteral("SQL03_FLD_NAME")).toString().trimmed());
        if (column >= 0)
            m_view->setHeaderData(column, Qt::Horizontal, captions.value(QStringLiteral("SQL03_FLD_DISPLAY")));
    }
}

void TUserSelectForm::showCurrentRow()
{
    const int row = m_userQuery.recNo();
    if (row < 0)
        return;
    const int column = m_userQuery.fieldIndex(kColumns.first());
    // Falls back to column 0 when the login-name field is absent, so a current index is still set.
    UserGrid->setCurrentIndex(m_view->index(row, qMax(column, 0)));
}

void TUserSelectForm::cxOkeyButtonClick()
{
    if (m_userQuery.isActive() && !m_userQuery.isEmpty()) {
        emit userChosen(m_userQuery.value(QStringLiteral("SYS01_KULLANICI_ADI")).toString());
        const QString type = m_userQuery.value(QStringLiteral("SYS01_KULLANICI_TIPI")).toString();
        // A type of MASTER, POWER or USER sets exactly one of the three flags; any other type
        // clears all three.
        m_flags.IsMasterUser = type == QLatin1String("MASTER");
        m_flags.IsPowerUser = type == QLatin1String("POWER");
        m_flags.IsPlainUser = type == QLatin1String("USER");
        // The password is compared trimmed, and the field then shows the trimmed text.
        const QString entry = PswMaskEdit->text().trimmed();
        PswMaskEdit->setText(entry);
        const QString stored = m_userQuery.value(QStringLiteral("SYS01_SIFRE")).toString();
        m_flags.IsLoggedIn = core::users::PasswordHash::verify(stored, entry);
        // A stored value that is neither empty nor in hash form is rewritten as the hash of the
        // typed text, but only after a successful login with it.
        if (m_flags.IsLoggedIn && !stored.isEmpty() && !core::users::PasswordHash::isHash(stored))
            replaceLegacyPassword(entry);
    } else {
        m_flags.IsLoggedIn = false;
    }
    if (!m_flags.IsLoggedIn)
        widgets::ShowWarningMsg(QStringLiteral("İnvalid Password."), 1000);
    // The dialog is accepted even on failure, so callers learn the outcome from IsLoggedIn and not
    // from the dialog result.
    accept();
}

void TUserSelectForm::replaceLegacyPassword(const QString &plain)
{
    try {
        m_userQuery.edit();
        m_userQuery.setValue(QStringLiteral("SYS01_SIFRE"), core::users::PasswordHash::hash(plain));
        m_userQuery.post();
        // commitRetaining makes the new hash permanent while keeping the transaction and the open
        // user list in use.
        m_userQuery.transaction().commitRetaining();
    } catch (const std::exception &) {
        // The login stands; the plain value stays and is replaced at a later login.
        if (m_userQuery.isEditing())
            m_userQuery.cancel();
    }
}

} // namespace users
