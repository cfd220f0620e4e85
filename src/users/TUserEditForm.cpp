/*
 * Edits the user table in a filterable grid above two read-only lists of the current user's menu
 * and report rights, which are detail sets of the user row. Each list has a "+" button that opens
 * a chooser preloaded with the granted keys, replaces the user's rights with the chosen ones,
 * commits and reopens the list. The buttons are re-enabled on every cursor or data change, and are
 * off when there is no user row or the user is a master. The password field is run through
 * PasswordHash before each post.
 */
#include "users/TUserEditForm.h"

#include "context/AppContext.h"
#include "core/users/PasswordHash.h"
#include "reports/TReportChoForm.h"
#include "users/TMenuChoForm.h"
#include "users/UserRights.h"
#include "widgets/captions/FieldCaptions.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GridNavigator.h"

#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace users {

namespace {

using widgets::GridColumn;

const QString kPassword = QStringLiteral("SYS01_SIFRE");
const QString kType = QStringLiteral("SYS01_KULLANICI_TIPI");

// Lists one user's menu rights, with SYS01_KEY taken from the user row; only entries whose
// SYS02_FOREVER is 'H' appear.
const QString kMenuRights = QStringLiteral(
    "SELECT SYS03_MENUERISIM.SYS03_KEY, SYS02_MENULER.SYS02_KEY, SYS02_ICERIK, SYS02_GRUP, SYS02_ALTGRUP\n"
    "FROM SYS02_MENULER\n"
    "INNER JOIN SYS03_MENUERISIM ON (SYS02_MENULER.SYS02_KEY = SYS03_MENUERISIM.SYS02_KEY)\n"
    "WHERE  SYS03_MENUERISIM.SYS01_KEY=:SYS01_KEY AND SYS02_FOREVER='H'\n"
    "ORDER BY SYS02_GRUP, SYS02_ALTGRUP, SYS02_ICERIK");

// The inner joins drop any granted report that has no wizard header row.
const QString kReportRights =
    QStringLiteral("SELECT SQL01_FRREPORTS.SQL01_KEY, SQL01_REPORT_NAME, SQL05_FRREPORTSERISIM.SQL05_KEY,\n"
                   "  SQL04_WIZARDHEADER.SQL04_SQL_GRP, SQL04_SQL_NAME\n"
                   "FROM SQL05_FRREPORTSERISIM\n"
                   "INNER JOIN SQL01_FRREPORTS ON (SQL05_FRREPORTSERISIM.SQL01_KEY = SQL01_FRREPORTS.SQL01_KEY)\n"
                   "INNER JOIN SQL04_WIZARDHEADER ON (SQL01_FRREPORTS.SQL04_KEY = SQL04_WIZARDHEADER.SQL04_KEY)\n"
                   "WHERE  SQL05_FRREPORTSERISIM.SYS01_KEY=:SYS01_KEY\n"
                   "ORDER BY SQL04_SQL_GRP, SQL04_SQL_NAME, SQL01_REPORT_NAME");

// A rights list: read-only, without column captions, grouped by its two group columns, which
// are not shown.
widgets::DataGrid *rightsGrid(db::DataSet &query, const QString &band, const QStringList &columns,
                              const QStringList &groups, QWidget *parent)
{
    auto *grid = new widgets::DataGrid(widgets::DataGrid::ViewKind::BandedTable, parent);
    grid->setDataSet(&query);
    widgets::GridBandedTableView *view = grid->bandedTableView();
    view->addBand(band);
    // The group columns are added as well so that the view can group by them, and the next loop
    // hides them.
    for (const QString &field : columns + groups)
        view->addBandColumn(field);
    for (const QString &field : groups)
        view->column(field)->setVisible(false);
    view->setGroupedBy(groups);
    view->setReadOnly(true);
    view->setGroupByBoxVisible(false);
    view->gridHeader()->setCaptionsVisible(false);
    view->setColumnAutoWidth(true);
    grid->navigator()->hide();
    return grid;
}

} // namespace

TUserEditForm::TUserEditForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("User Define & Acess"), parent)
    , UserIBQuery(context.IBTransaction)
    , MErisimIBQuery(context.IBTransaction)
    , RErisimIBQuery(context.IBTransaction)
{
    setObjectName(QStringLiteral("TUserEditForm"));
    // The key of this table is the user; no row here is stamped with the editor's key.
    preset(UserIBQuery,
           {.table = QStringLiteral("SYS01_USERS"),
            .key = QStringLiteral("SYS01_KEY"),
            .stored = {QStringLiteral("SYS01_KEY"), QStringLiteral("SYS01_ADI"), QStringLiteral("SYS01_SOYADI"),
                       QStringLiteral("SYS01_UNVANI"), kPassword, QStringLiteral("SYS01_KULLANICI_ADI"), kType,
                       QStringLiteral("SYS01_AKTIV")},
            .select = QStringLiteral("SELECT  SYS01_USERS.*\nFROM   SYS01_USERS\n"
                                     "ORDER BY   SYS01_KULLANICI_ADI"),
            .stampUser = false,
            .commitAfterDelete = true})
        ->setNewRowDefaults([this] { UserIBQuery.setValue(QStringLiteral("SYS01_AKTIV"), QStringLiteral("E")); });
    // Runs before every post of a user row and replaces the password text with what
    // PasswordHash::forStorage makes of it.
    UserIBQuery.addBeforePost([this] {
        UserIBQuery.setValue(kPassword, core::users::PasswordHash::forStorage(UserIBQuery.value(kPassword).toString()));
    });
    MErisimIBQuery.setSelectSql(kMenuRights);
    // The master link keeps both rights sets on the current user.
    MErisimIBQuery.setMaster(&UserIBQuery);
    RErisimIBQuery.setSelectSql(kReportRights);
    RErisimIBQuery.setMaster(&UserIBQuery);

    UserGrid = addGrid(
        UserIBQuery,
        {.band = QStringLiteral("Users"), .newItemRow = false, .confirmDelete = true, .navigatorFilterButton = false});
    UserGrid->setObjectName(QStringLiteral("UserGrid"));
    UserGridView = UserGrid->bandedTableView();
    UserGridView->setFilterRowVisible(true, QStringLiteral("Filtre ..."));
    addUserColumns();

    MenuGrid = rightsGrid(MErisimIBQuery, QStringLiteral("Menu"),
                          {QStringLiteral("SYS03_KEY"), QStringLiteral("SYS02_ICERIK")},
                          {QStringLiteral("SYS02_GRUP"), QStringLiteral("SYS02_ALTGRUP")}, this);
    MenuGrid->setObjectName(QStringLiteral("MenuGrid"));
    ReportGrid = rightsGrid(RErisimIBQuery, QStringLiteral("Report"),
                            {QStringLiteral("SQL01_KEY"), QStringLiteral("SQL01_REPORT_NAME")},
                            {QStringLiteral("SQL04_SQL_GRP"), QStringLiteral("SQL04_SQL_NAME")}, this);
    ReportGrid->setObjectName(QStringLiteral("ReportGrid"));
    cxButton1 = new QPushButton(QStringLiteral("+"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("+"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));

    auto *rights = new QSplitter(Qt::Horizontal, this);
    rights->addWidget(rightsPanel(MenuGrid, cxButton1));
    rights->addWidget(rightsPanel(ReportGrid, cxButton2));
    // The kit stacks the users grid in its splitter; the rights go under it.
    auto *stack = findChild<QSplitter *>(QString(), Qt::FindDirectChildrenOnly);
    stack->addWidget(rights);
    // The extra height is split 3:2, so 500 extra pixels give 300 to the users grid and 200 to the
    // rights.
    stack->setStretchFactor(0, 3);
    stack->setStretchFactor(1, 2);

    // Each of these signals can change the current user or its row, so the buttons are checked
    // again after every one.
    for (auto signal :
         {&db::DataSet::afterOpen, &db::DataSet::afterScroll, &db::DataSet::afterInsert, &db::DataSet::afterPost,
          &db::DataSet::afterCancel, &db::DataSet::afterDelete, &db::DataSet::afterClose})
        connect(&UserIBQuery, signal, this, &TUserEditForm::enableRightsButtons);
    // A field edit such as setting the type to MASTER disables the buttons before the row is
    // posted.
    connect(&UserIBQuery, &db::DataSet::dataChanged, this, &TUserEditForm::enableRightsButtons);
    connect(UserGridView, &widgets::GridBandedTableView::bandHeaderClicked, this,
            &TUserEditForm::showWhetherPasswordSet);
    connect(cxButton1, &QPushButton::clicked, this, [this] { guard([this] { menuRightsClick(); }); });
    connect(cxButton2, &QPushButton::clicked, this, [this] { guard([this] { reportRightsClick(); }); });
    // Sets the starting state; before the user set is open both buttons are disabled.
    enableRightsButtons();
    resize(900, 600);
}

void TUserEditForm::addUserColumns()
{
    widgets::GridBandedTableView *view = UserGridView;
    GridColumn *key = view->addBandColumn(QStringLiteral("SYS01_KEY"));
    key->setReadOnly(true);
    key->setFocusable(false);
    key->setWidth(60);
    view->addBandColumn(QStringLiteral("SYS01_KULLANICI_ADI"))->setWidth(120);
    view->addBandColumn(QStringLiteral("SYS01_ADI"))->setWidth(120);
    view->addBandColumn(QStringLiteral("SYS01_SOYADI"))->setWidth(120);
    GridColumn *type = view->addBandColumn(kType);
    type->setEditorKind(GridColumn::EditorKind::ComboBox);
    type->setItems({QStringLiteral("USER"), QStringLiteral("MASTER"), QStringLiteral("POWER")}, false);
    type->setWidth(90);
    view->addBandColumn(QStringLiteral("SYS01_UNVANI"))->setWidth(110);
    GridColumn *password = view->addBandColumn(kPassword);
    // The password editor masks what is typed.
    password->setPassword(true);
    password->setWidth(90);
    GridColumn *active = view->addBandColumn(QStringLiteral("SYS01_AKTIV"));
    active->setEditorKind(GridColumn::EditorKind::CheckBox);
    active->setCheckValues(QStringLiteral("E"), QStringLiteral("H"));
    active->setWidth(60);
}

QWidget *TUserEditForm::rightsPanel(widgets::DataGrid *grid, QPushButton *button)
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid, 1);
    layout->addWidget(button);
    return panel;
}

void TUserEditForm::FormShow()
{
    MasterWindow::FormShow();
    // The rights sets are opened after the base class's show.
    MErisimIBQuery.open();
    RErisimIBQuery.open();
    // Captions are set after the sets are open, using the same transaction.
    widgets::SetBandedTableViewCaptions(MenuGrid->bandedTableView(), &context().IBTransaction);
    widgets::SetBandedTableViewCaptions(ReportGrid->bandedTableView(), &context().IBTransaction);
}

void TUserEditForm::enableRightsButtons()
{
    // A master needs no rights.
    const bool grantable = UserIBQuery.isActive() && !UserIBQuery.isEmpty() &&
        UserIBQuery.value(kType).toString() != QLatin1String("MASTER");
    cxButton1->setEnabled(grantable);
    cxButton2->setEnabled(grantable);
}

void TUserEditForm::showWhetherPasswordSet()
{
    const bool set =
        UserIBQuery.isActive() && !UserIBQuery.isEmpty() && !UserIBQuery.value(kPassword).toString().isEmpty();
    // Clicking the band header shows the mask in brackets when the password field holds text, and
    // "[]" when it does not.
    UserGridView->setBandCaption(0, QStringLiteral("[%1]").arg(set ? GridColumn::passwordMask() : QString()));
}

template<class Chooser>
void TUserEditForm::chooseRights(db::DataSet &granted, const QString &keyField,
                                 void (*replace)(db::Transaction &, const QVariant &, const QStringList &))
{
    // A row still being typed is saved first, so its rights point at a stored user.
    UserIBQuery.checkBrowseMode();
    // The chooser is modal and lives on the stack; its SelectedMemo list is filled with the
    // granted keys as text.
    Chooser chooser(context().IBTransaction, this);
    chooser.SelectedMemo.clear();
    // Fetching every row first makes recordCount cover the whole list, not only the rows already
    // fetched.
    granted.fetchAll();
    const int field = granted.fieldIndex(keyField);
    for (int row = 0; row < granted.recordCount(); ++row)
        chooser.SelectedMemo << granted.valueAt(row, field).toString();
    // A cancelled chooser changes nothing.
    if (chooser.exec() != QDialog::Accepted)
        return;
    // The user's whole set of rights is replaced with the chosen keys, and the commit below makes
    // the change visible.
    replace(context().IBTransaction, UserIBQuery.value(QStringLiteral("SYS01_KEY")), chooser.SelectedMemo);
    context().IBTransaction.commitRetaining();
    // Reopening reads the new rights for the same user.
    granted.close();
    granted.open();
}

void TUserEditForm::menuRightsClick()
{
    // Menu rights are keyed by SYS02_KEY.
    chooseRights<TMenuChoForm>(MErisimIBQuery, QStringLiteral("SYS02_KEY"), &UserRights::replaceMenuRights);
}

void TUserEditForm::reportRightsClick()
{
    // Report rights are keyed by SQL01_KEY.
    chooseRights<reports::TReportChoForm>(RErisimIBQuery, QStringLiteral("SQL01_KEY"),
                                          &UserRights::replaceReportRights);
}

} // namespace users
