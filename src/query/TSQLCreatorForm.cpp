/*
 * Maintains the dictionary of table columns and their captions, grouped in the grid by table name.
 * Rows are added through a field chooser dialog, which is made when the window shows and which
 * follows the table of the current row so that it opens there. For each chosen column, a
 * parameterised look-up on BulQuery checks whether the table and field pair is already present.
 * New pairs are appended and posted one at a time; then the query is read again and the cursor is
 * placed on the last one added.
 */
#include "query/TSQLCreatorForm.h"

#include "context/AppContext.h"
#include "query/TAlanSecmeForm.h"
#include "widgets/FieldTypeImages.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/messages/MessageWindows.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

namespace {

using widgets::GridColumn;

const QString kTable = QStringLiteral("SQL03_TABLE_NAME");
const QString kField = QStringLiteral("SQL03_FLD_NAME");
const QString kKey = QStringLiteral("SQL03_KEY");
const int kWarningMilliseconds = 2000;

} // namespace

TSQLCreatorForm::TSQLCreatorForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Field Names 1 "), parent)
    , SQLAlanQuery(context.IBTransaction)
    , BulQuery(context.IBTransaction)
    , AddTableButton(new QPushButton(QStringLiteral("+ Table"), this))
{
    setObjectName(QStringLiteral("TSQLCreatorForm"));
    preset(SQLAlanQuery,
           {.table = QStringLiteral("SQL03_WIZARDFIELDS"),
            .key = kKey,
            .stored = {"SQL03_KEY", "SYS01_KEY", "SQL03_DEFAULT_CHO", "SQL03_FLD_DISPLAY", "SQL03_FLD_TYPE", kField,
                       "SQL03_VISIBLE", "SQL03_ENTER_MASK", kTable},
            .select = QStringLiteral("SELECT *\nFROM  SQL03_WIZARDFIELDS\nORDER BY SQL03_TABLE_NAME,SQL03_FLD_DISPLAY"),
            .commitAfterDelete = true});
    // Used only by isInDictionary to test one table and field pair; its parameters are named after
    // the columns they match.
    BulQuery.setSelectSql(QStringLiteral(" SELECT * FROM  SQL03_WIZARDFIELDS \n WHERE SQL03_FLD_NAME=:SQL03_FLD_NAME\n"
                                         " AND SQL03_TABLE_NAME=:SQL03_TABLE_NAME"));

    SQLAlanGrid = addGrid(SQLAlanQuery, {.band = QStringLiteral("Tables & Fields"), .confirmDelete = true});
    SQLAlanGrid->setObjectName(QStringLiteral("SQLAlanGrid"));
    widgets::GridBandedTableView *view = SQLAlanGrid->bandedTableView();
    GridColumn *type = view->addBandColumn(QStringLiteral("SQL03_FLD_TYPE"));
    widgets::FieldTypeImages::applyTo(*type, widgets::FieldTypeImages::Descriptions::Shown);
    type->setWidth(130);
    view->addBandColumn(QStringLiteral("SQL03_FLD_DISPLAY"))->setWidth(220);
    GridColumn *name = view->addBandColumn(kField);
    // The button on the name cell opens the same chooser as the + Table button.
    name->setButtons({GridColumn::Button{}});
    name->setWidth(200);
    GridColumn *visible = view->addBandColumn(QStringLiteral("SQL03_VISIBLE"));
    visible->setEditorKind(GridColumn::EditorKind::CheckBox);
    // The visible flag is stored as E when ticked and H when unticked; the query builder offers
    // only fields marked E.
    visible->setCheckValues(QStringLiteral("E"), QStringLiteral("H"));
    visible->setWidth(80);
    view->addBandColumn(QStringLiteral("SQL03_DEFAULT_CHO"))->setWidth(140);
    view->addBandColumn(QStringLiteral("SQL03_ENTER_MASK"))->setWidth(140);
    view->addBandColumn(kTable)->setVisible(false);
    view->setGroupedBy({kTable});

    AddTableButton->setObjectName(QStringLiteral("AddTableButton"));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 4, 6, 4);
    buttons->addWidget(AddTableButton);
    buttons->addStretch();
    // Puts the button row above the grid; this cast relies on the window's layout being a vertical
    // box.
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, buttons);

    connect(AddTableButton, &QPushButton::clicked, this, &TSQLCreatorForm::AddFields);
    connect(SQLAlanGrid, &widgets::DataGrid::buttonClicked, this, [this](GridColumn *column, int) {
        if (column->fieldName() == kField)
            AddFields();
    });
    // Keeps the chooser's starting table in step with the row under the cursor. It does nothing
    // before the chooser exists or when the query has no rows.
    connect(&SQLAlanQuery, &db::DataSet::afterScroll, this, [this] {
        if (m_chooser && !SQLAlanQuery.isEmpty())
            m_chooser->SelectedTable = SQLAlanQuery.value(kTable).toString();
    });
}

TSQLCreatorForm::~TSQLCreatorForm() = default;

void TSQLCreatorForm::FormShow()
{
    // The chooser is made before the base FormShow runs, so any afterScroll from then on finds a
    // chooser to update.
    m_chooser = std::make_unique<TAlanSecmeForm>(context().IBTransaction, this);
    MasterWindow::FormShow();
    if (SQLAlanQuery.isActive() && !SQLAlanQuery.isEmpty())
        m_chooser->SelectedTable = SQLAlanQuery.value(kTable).toString();
}

void TSQLCreatorForm::AddFields()
{
    // Before the window has been shown there is no chooser, and the call does nothing.
    if (!m_chooser)
        return;
    guard([this] {
        // Posts any pending edit first, so that the appends below start from browse mode.
        SQLAlanQuery.checkBrowseMode();
        if (m_chooser->exec() != QDialog::Accepted)
            return;
        const QString table = m_chooser->chosenTable();
        if (table.isEmpty())
            return;
        // Stays null when every chosen column was already listed, and in that case nothing is read
        // again.
        QVariant lastAdded;
        // Example: choosing A and B for table T, where T.A is already listed, shows a warning for
        // A, adds B, and leaves lastAdded at B's key.
        for (const TAlanSecmeForm::ChosenField &field : m_chooser->chosenFields()) {
            if (isInDictionary(table, field.name)) {
                widgets::ShowWarningMsg(table + QStringLiteral(".\"") + field.name + QStringLiteral("\" Mevcut. "),
                                        kWarningMilliseconds);
                continue;
            }
            addField(table, field.name, field.typeLetter);
            lastAdded = SQLAlanQuery.value(kKey);
        }
        // Read again, so that the new rows stand sorted under their table.
        if (!lastAdded.isNull()) {
            SQLAlanQuery.refresh();
            SQLAlanQuery.locate(kKey, lastAdded);
        }
    });
}

bool TSQLCreatorForm::isInDictionary(const QString &table, const QString &field)
{
    // Closed before the parameters change so that the next open runs with the new pair, and closed
    // again afterwards so the query holds no rows between checks.
    BulQuery.close();
    BulQuery.setParameter(kField, field);
    BulQuery.setParameter(kTable, table);
    BulQuery.open();
    const bool found = !BulQuery.isEmpty();
    BulQuery.close();
    return found;
}

void TSQLCreatorForm::addField(const QString &table, const QString &field, const QString &typeLetter)
{
    SQLAlanQuery.append();
    SQLAlanQuery.setValue(kTable, table);
    SQLAlanQuery.setValue(kField, field);
    // The caption starts as the raw column name. An empty type letter is stored as null rather
    // than as an empty string.
    SQLAlanQuery.setValue(QStringLiteral("SQL03_FLD_DISPLAY"), field);
    SQLAlanQuery.setValue(QStringLiteral("SQL03_VISIBLE"), QStringLiteral("E"));
    SQLAlanQuery.setValue(QStringLiteral("SQL03_FLD_TYPE"), typeLetter.isEmpty() ? QVariant() : QVariant(typeLetter));
    SQLAlanQuery.post();
}

} // namespace query
