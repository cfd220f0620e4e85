/*
 * Edits the menu table in a grid grouped by group and subgroup. When an edit starts, the row's key
 * is remembered as it was read; at each post, if the key was changed, the users' rights rows are
 * moved from the old key to the new one. New rows start with both flags at "H", and the grid's
 * insert button appends rows instead of inserting them.
 */
#include "users/TMenuConfigForm.h"

#include "context/AppContext.h"
#include "db/Statement.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridNavigator.h"

namespace users {

namespace {

using widgets::GridColumn;

const QString kKey = QStringLiteral("SYS02_KEY");

} // namespace

TMenuConfigForm::TMenuConfigForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Menu Config 1.1"), parent)
    , ConfigTanimQuery(context.IBTransaction)
{
    setObjectName(QStringLiteral("TMenuConfigForm"));
    widgets::kit::DataSetPreset *preset =
        this->preset(ConfigTanimQuery,
                     {.table = QStringLiteral("SYS02_MENULER"),
                      .key = kKey,
                      .stored = {kKey, QStringLiteral("SYS01_KEY"), QStringLiteral("SYS02_GRUP"),
                                 QStringLiteral("SYS02_ALTGRUP"), QStringLiteral("SYS02_ICERIK"),
                                 QStringLiteral("SYS02_MASTERICIN"), QStringLiteral("SYS02_FOREVER")},
                      .select = QStringLiteral("SELECT \n  SYS02_MENULER.*\n FROM\n  SYS02_MENULER")});
    // An entry nobody marked is shown unchecked; it holds the "H" it shows, so that the
    // rights chooser offers it.
    preset->setNewRowDefaults([this] {
        ConfigTanimQuery.setValue(QStringLiteral("SYS02_MASTERICIN"), QStringLiteral("H"));
        ConfigTanimQuery.setValue(QStringLiteral("SYS02_FOREVER"), QStringLiteral("H"));
    });
    preset->setWithEachPost([this] { carryRightsToNewKey(); });
    // The key is captured at the moment editing begins, before the user can change it. Entering
    // insert clears it, so a new row never moves any rights.
    connect(&ConfigTanimQuery, &db::DataSet::stateChanged, this, [this](db::DataSet::State state) {
        if (state == db::DataSet::State::Edit)
            m_keyAsRead = ConfigTanimQuery.value(kKey);
        else if (state == db::DataSet::State::Insert)
            m_keyAsRead.clear();
    });

    Menu_cxGrid = addGrid(ConfigTanimQuery, {.band = QStringLiteral("Menu"), .confirmDelete = true});
    Menu_cxGrid->setObjectName(QStringLiteral("Menu_cxGrid"));
    Menu_cxGridDBBandedTableView = Menu_cxGrid->bandedTableView();
    widgets::GridBandedTableView *view = Menu_cxGridDBBandedTableView;
    // Room for the key beside the indentation of the two group levels.
    view->addBandColumn(kKey)->setWidth(70 + 3 * view->indentation());
    view->addBandColumn(QStringLiteral("SYS02_ICERIK"))->setWidth(220);
    for (const char *flag : {"SYS02_FOREVER", "SYS02_MASTERICIN"}) {
        GridColumn *column = view->addBandColumn(QString::fromLatin1(flag));
        column->setEditorKind(GridColumn::EditorKind::CheckBox);
        // A checked box stores "E" and an unchecked one stores "H".
        column->setCheckValues(QStringLiteral("E"), QStringLiteral("H"));
        column->setWidth(100);
    }
    for (const char *group : {"SYS02_GRUP", "SYS02_ALTGRUP"})
        view->addBandColumn(QString::fromLatin1(group))->setVisible(false);
    view->setGroupedBy({QStringLiteral("SYS02_GRUP"), QStringLiteral("SYS02_ALTGRUP")});
    // New entries go to the end of the table, not in front of the current one.
    Menu_cxGrid->navigator()->setButtonHandler(widgets::GridNavigator::Button::Insert, [this] {
        guard([this] { ConfigTanimQuery.append(); });
        return true;
    });
}

void TMenuConfigForm::carryRightsToNewKey()
{
    const QVariant key = ConfigTanimQuery.value(kKey);
    // A null remembered key (a new row, or no edit started) or an unchanged key leaves the rights
    // alone.
    if (m_keyAsRead.isNull() || key == m_keyAsRead)
        return;
    // Runs in the same transaction as the menu row's post, so the moved rights and the new key are
    // committed together by that transaction.
    db::Statement carry(context().IBTransaction,
                        QStringLiteral("UPDATE SYS03_MENUERISIM SET SYS02_KEY = :NEW_KEY WHERE SYS02_KEY = :OLD_KEY"));
    carry.setParameter(QStringLiteral("NEW_KEY"), key);
    carry.setParameter(QStringLiteral("OLD_KEY"), m_keyAsRead);
    // With the key changed from 12 to 40, every SYS03_MENUERISIM row for 12 is moved to 40.
    carry.execute();
    // Remembering the new key means a later post of the same row does not try to move the rights
    // again.
    m_keyAsRead = key;
}

} // namespace users
