/*
 * Edits the choice lists of the free text fields in a grid grouped by each field's display
 * caption, with the list name column merged over equal cells. A new row joins the list of the row
 * the user was on: beforeInsert saves that row's GEN01_FLT and SQL03_FLD_DISPLAY, and the new row
 * defaults write them back. After an insert is posted, the query is read again on a queued call
 * and the cursor is moved to the new key.
 */
#include "query/TListeCreatorForm.h"

#include "context/AppContext.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"

namespace query {

namespace {

const QString kList = QStringLiteral("GEN01_FLT");
const QString kDisplay = QStringLiteral("SQL03_FLD_DISPLAY");

} // namespace

TListeCreatorForm::TListeCreatorForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Choice 1.0"), parent)
    , SQLAlanQuery(context.IBTransaction)
{
    setObjectName(QStringLiteral("TListeCreatorForm"));
    widgets::kit::DataSetPreset *choices =
        preset(SQLAlanQuery,
               {.table = QStringLiteral("GEN01_SECIM"),
                .key = QStringLiteral("GEN01_KEY"),
                .stored = {kList, "GEN01_KEY", "GEN01_LISTE"},
                .select = QStringLiteral("SELECT \n"
                                         "  GEN01_SECIM.GEN01_KEY,\n"
                                         "  GEN01_SECIM.GEN01_LISTE,\n"
                                         "  GEN01_SECIM.GEN01_FLT,\n"
                                         "  SQL03_FLD_DISPLAY\n"
                                         "FROM\n"
                                         "  GEN01_SECIM\n"
                                         "  INNER JOIN SQL03_WIZARDFIELDS ON (GEN01_SECIM.GEN01_FLT = "
                                         "SQL03_WIZARDFIELDS.SQL03_FLD_NAME)\n"
                                         " ORDER BY GEN01_FLT,GEN01_FLT"),
                .stampUser = false,
                .commitAfterDelete = true});
    // Runs for each new row. Both values are null when the query was empty before the insert, so
    // the first row of an empty table starts with no list.
    choices->setNewRowDefaults([this] {
        SQLAlanQuery.setValue(kList, m_listField);
        SQLAlanQuery.setValue(kDisplay, m_listDisplay);
    });
    // The grid keeps a new row where it was started; read again once the post is over, so
    // that it stands in its list.
    connect(choices, &widgets::kit::DataSetPreset::insertPosted, this, [this](const QVariant &key) {
        // Queued so that the refresh runs after the post and its signal handlers have finished. It
        // is skipped when the query has been closed or the user is already editing again.
        QMetaObject::invokeMethod(
            this,
            [this, key] {
                if (SQLAlanQuery.isActive() && !SQLAlanQuery.isEditing()) {
                    SQLAlanQuery.refresh();
                    SQLAlanQuery.locate(QStringLiteral("GEN01_KEY"), key);
                }
            },
            Qt::QueuedConnection);
    });
    connect(&SQLAlanQuery, &db::DataSet::beforeInsert, this, [this] {
        // Read before the insert leaves the current row. An empty query has no row to copy from,
        // so both values stay null.
        m_listField = SQLAlanQuery.isEmpty() ? QVariant() : SQLAlanQuery.value(kList);
        m_listDisplay = SQLAlanQuery.isEmpty() ? QVariant() : SQLAlanQuery.value(kDisplay);
    });

    SQLAlanGrid =
        addGrid(SQLAlanQuery, {.band = QStringLiteral("Groups & Choices"), .filterRow = false, .confirmDelete = true});
    SQLAlanGrid->setObjectName(QStringLiteral("SQLAlanGrid"));
    widgets::GridBandedTableView *view = SQLAlanGrid->bandedTableView();
    view->setEmptyText(QStringLiteral("<?>"));
    widgets::GridColumn *list = view->addBandColumn(kList);
    list->setGroupable(false);
    list->setSortable(false);
    list->setMergeEqualCells(true);
    list->setWidth(220);
    widgets::GridColumn *value = view->addBandColumn(QStringLiteral("GEN01_LISTE"));
    value->setGroupable(false);
    value->setWidth(320);
    widgets::GridColumn *display = view->addBandColumn(kDisplay);
    display->setVisible(false);
    display->setMergeEqualCells(true);
    // Grouping by the hidden display column puts each list under its field's caption.
    view->setGroupedBy({kDisplay});
}

void TListeCreatorForm::FormShow()
{
    MasterWindow::FormShow();
    // Only a master user may change which list a row belongs to; other users can edit only the
    // values.
    SQLAlanGrid->bandedTableView()->column(kList)->setReadOnly(!context().isMaster());
}

} // namespace query
