/*
 * A dialog that builds a WHERE condition step by step and keeps conditions as named templates. On
 * the first tab the user picks a dictionary field of the given tables, then an operator, a value
 * and a connector. Each pick is appended as a cached row of m_secilenMemData, and the readable
 * text in the memo is rebuilt. The second tab lists a group's templates from m_headerQuery and
 * shows their rows as edit controls in ConditionForm; the third tab, shown only in master mode,
 * edits those rows directly. SetSQLName opens the dictionary and header queries, and callers later
 * read the built texts through GetEngWhereFields, ReplaceMarkerInSQL and ReplaceParameters.
 */
#include "query/TSorguForm.h"

#include "context/AppContext.h"
#include "core/query/CaptionSearch.h"
#include "core/query/ConditionSteps.h"
#include "core/query/SqlLiteral.h"
#include "core/query/TemplateForm.h"
#include "core/query/ValueLookup.h"
#include "core/sql/SqlTextUtils.h"
#include "core/sql/UpdateStatements.h"
#include "db/Metadata.h"
#include "db/Statement.h"
#include "query/ConditionForm.h"
#include "query/TAlanSecmeForm.h"
#include "widgets/FieldTypeImages.h"
#include "widgets/captions/FieldCaptions.h"
#include "widgets/captions/WaitCursor.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/kit/DataSetPreset.h"
#include "widgets/kit/Guard.h"
#include "widgets/lookup/LookupRequest.h"
#include "widgets/messages/MessageWindows.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace query {

namespace {

using core::query::ConditionRow;
using widgets::GridNavigator;

// The value meaning yes in the E/H flag columns of templates and dictionary rows.
const QString kYes = QStringLiteral("E");
const QString kShown = QStringLiteral("SHOWN");
const QString kStored = QStringLiteral("STORED");
const QStringList kHeaderColumns = {"SQL02_HEADER_NAME", "SQL02_KEY", "SQL02_TEMP_CREATE_ENBL",
                                    "SQL02_UPDATE_ENBL", "SQL04_KEY", "SYS01_KEY"};
const QStringList kRowColumns = {"SQL06_KEY",      "SQL03_KEY",        "SQL02_KEY",
                                 "SYS01_KEY",      "SQL06_DATA_TIPI",  "SQL06_DATA",
                                 "SQL06_TRK_DATA", "SQL06_GIRIS_TIPI", "SQL06_READ_ONLY"};
constexpr int kChoiceListWidth = 90;
const QList<GridNavigator::Button> kNavigatorButtons = {GridNavigator::Button::First,  GridNavigator::Button::Prior,
                                                        GridNavigator::Button::Next,   GridNavigator::Button::Last,
                                                        GridNavigator::Button::Insert, GridNavigator::Button::Delete,
                                                        GridNavigator::Button::Edit,   GridNavigator::Button::Post,
                                                        GridNavigator::Button::Cancel, GridNavigator::Button::Refresh};
// The upper bound in pixels that SerCxGrid applies to every column width.
constexpr int kCaptionWidthLimit = 150;

// Builds a read-only, single-column pick list with no header or navigator. It is used for the
// operator and connector lists, whose choice is taken when a row is activated.
widgets::DataGrid *listGrid(db::DataSet &dataSet, const QString &field, QWidget *parent)
{
    auto *grid = new widgets::DataGrid(widgets::DataGrid::ViewKind::Table, parent);
    grid->setDataSet(&dataSet);
    grid->setAutoEdit(false);
    grid->navigator()->hide();
    widgets::GridTableView *view = grid->tableView();
    view->addColumn(field);
    view->setReadOnly(true);
    view->setColumnAutoWidth(true);
    view->setHeaderHidden(true);
    view->setGroupingAllowed(false);
    view->setGroupByBoxVisible(false);
    view->setToolTip(QStringLiteral("Çift Tık"));
    return grid;
}

void checkColumn(widgets::GridTableView *view, const QString &field)
{
    widgets::GridColumn *column = view->addColumn(field);
    column->setEditorKind(widgets::GridColumn::EditorKind::CheckBox);
    column->setCheckValues(QStringLiteral("E"), QStringLiteral("H"));
    column->setWidth(130);
}

QPushButton *button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TSorguForm::TSorguForm(context::AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , m_context(context)
    , m_sorguTable(context.IBTransaction)
    , m_headerQuery(context.IBTransaction)
    , m_secilenMemData(context.IBTransaction)
{
    setWindowTitle(QStringLiteral("SQL Menager 12.02"));
    // The parser's message tells a privileged user where the script went wrong.
    m_queryParser.onWarning = [this](const QString &text, int milliseconds) {
        widgets::ShowWarningMsg(text + QLatin1Char('\n') + m_queryParser.lastError(), milliseconds);
    };

    widgets::kit::DataSetPreset *header = widgets::kit::DataSetPreset::apply(
        m_headerQuery,
        {.table = "SQL02_OLDHEADER",
         .key = "SQL02_KEY",
         .stored = kHeaderColumns,
         .select = "SELECT * FROM  SQL02_OLDHEADER\nWHERE SQL04_KEY=:SQL04_KEY\nORDER BY SQL02_HEADER_NAME",
         .commitAfterDelete = true},
        context);
    // A new template belongs to the group set by SetGrupCode.
    header->setNewRowDefaults([this] { m_headerQuery.setValue(QStringLiteral("SQL04_KEY"), m_grupCode); });

    const QString rowsSelect =
        QStringLiteral("SELECT * FROM SQL06_OLDHEADER_DETAILS\nWHERE SQL02_KEY=:SQL02_KEY\nORDER BY SQL06_KEY");
    const auto rowStatements =
        core::sql::UpdateStatements::make("SQL06_OLDHEADER_DETAILS", "SQL06_KEY", kRowColumns, rowsSelect);
    m_secilenMemData.setSelectSql(rowsSelect);
    m_secilenMemData.setInsertSql(rowStatements.insertSql);
    m_secilenMemData.setModifySql(rowStatements.modifySql);
    m_secilenMemData.setDeleteSql(rowStatements.deleteSql);
    m_secilenMemData.setRefreshSql(rowStatements.refreshSql);
    m_secilenMemData.setGenerator(QStringLiteral("SQL06_KEY"), QStringLiteral("SQL06_KEY"),
                                  db::DataSet::GeneratorTiming::OnNewRecord);
    // Cached updates keep the builder rows out of the database until applyUpdates; newTemplate
    // drops them with cancelUpdates.
    m_secilenMemData.setCachedUpdates(true);
    m_secilenMemData.setMaster(&m_headerQuery);
    // Ties each new row to the template under the header cursor, or leaves the key null when there
    // is none. newTemplate relies on this to place the copied rows under the template it has just
    // posted.
    connect(&m_secilenMemData, &db::DataSet::afterInsert, this, [this] {
        m_secilenMemData.setValue(QStringLiteral("SQL02_KEY"),
                                  m_headerQuery.isActive() && !m_headerQuery.isEmpty()
                                      ? m_headerQuery.value(QStringLiteral("SQL02_KEY"))
                                      : QVariant());
    });

    // Both pick lists are data sets with no statement of their own and two short text columns: the
    // caption that is shown and the SQL text that is stored.
    for (db::DataSet *list : {&m_operators, &m_connectors}) {
        list->addField(kShown, db::ColumnType::Text, 10);
        list->addField(kStored, db::ColumnType::Text, 10);
    }
    buildWindow();

    // Moving between templates or reopening them refreshes the tabs and buttons that the
    // template's flags allow, and rebuilds the condition form.
    connect(&m_headerQuery, &db::DataSet::afterScroll, this, [this] { guarded([this] { templateChanged(); }); });
    connect(&m_headerQuery, &db::DataSet::afterOpen, this, [this] { guarded([this] { templateChanged(); }); });
}

// Member data sets are destroyed before the QDialog base deletes its children, so the tab widget
// that holds the grids is deleted here first.
TSorguForm::~TSorguForm()
{
    // The grids' models refer to the data sets; they go first.
    delete m_tabs;
}

bool TSorguForm::guarded(const std::function<void()> &action)
{
    // Every user action runs through Guard::run with the three data sets. The builder steps throw
    // on a value they cannot take and rely on this wrapper around them.
    return widgets::kit::Guard::run(this, {&m_sorguTable, &m_headerQuery, &m_secilenMemData}, action);
}

void TSorguForm::buildWindow()
{
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildNewFilterTab(), QStringLiteral("Нов Филтир"));
    m_tabs->addTab(buildFiltersTab(), QStringLiteral("Филтри"));
    m_tabs->addTab(buildFieldsTab(), QStringLiteral("Мод. Полета"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tabs);
    // Only leaving the fields tab rebuilds the condition form, because rows may have been edited
    // there; m_lastTab remembers which tab is being left.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        const int left = m_lastTab;
        m_lastTab = index;
        if (left == m_tabs->indexOf(m_fieldsTab) && index != left)
            guarded([this] { CreateEditComponents(); });
    });
    resize(900, 600);
}

QWidget *TSorguForm::buildNewFilterTab()
{
    m_newFilterTab = new QWidget;
    m_trkMemo = new QPlainTextEdit(m_newFilterTab);
    m_trkMemo->setObjectName(QStringLiteral("TrkMemo"));
    m_trkMemo->setReadOnly(true);
    m_trkMemo->setFocusPolicy(Qt::NoFocus);
    m_trkMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Two text lines high plus a small margin. Wrapping is off, and NextBuildStep scrolls the memo
    // to its end.
    m_trkMemo->setFixedHeight(m_trkMemo->fontMetrics().height() * 2 + 8);

    m_fieldGrid = new widgets::DataGrid(widgets::DataGrid::ViewKind::Table, m_newFilterTab);
    m_fieldGrid->setObjectName(QStringLiteral("FieldGrid"));
    m_fieldGrid->setDataSet(&m_sorguTable);
    m_fieldGrid->setAutoEdit(false);
    m_fieldGrid->navigator()->hide();
    widgets::GridTableView *fields = m_fieldGrid->tableView();
    fields->addColumn(QStringLiteral("SQL03_TABLE_NAME"))->setVisible(false);
    widgets::GridColumn *type = fields->addColumn(QStringLiteral("SQL03_FLD_TYPE"), QStringLiteral("Tip"));
    widgets::FieldTypeImages::applyTo(*type, widgets::FieldTypeImages::Descriptions::Hidden);
    type->setWidth(30);
    fields->addColumn(QStringLiteral("SQL03_FLD_DISPLAY"), QStringLiteral("Alan Adı"))->setWidth(440);
    // Fields are shown under their table names, which come from the hidden first column.
    fields->setGroupedBy({QStringLiteral("SQL03_TABLE_NAME")});
    fields->setReadOnly(true);
    fields->setHeaderHidden(true);
    fields->setGroupByBoxVisible(false);
    fields->setToolTip(QStringLiteral("Çift Tık"));

    m_operatorGrid = listGrid(m_operators, kShown, m_newFilterTab);
    m_operatorGrid->setObjectName(QStringLiteral("OperatorGrid"));
    m_connectorGrid = listGrid(m_connectors, kShown, m_newFilterTab);
    m_connectorGrid->setObjectName(QStringLiteral("ConnectorGrid"));
    m_connectorGrid->tableView()->setToolTip(QString());

    m_natEdit = new QLineEdit(m_newFilterTab);
    m_natEdit->setObjectName(QStringLiteral("NAT_Edit"));
    m_natOk = new QToolButton(m_newFilterTab);
    m_natOk->setObjectName(QStringLiteral("NAT_EditOk"));
    m_natOk->setText(QStringLiteral("ok"));
    m_natLookup = new QToolButton(m_newFilterTab);
    m_natLookup->setObjectName(QStringLiteral("NAT_EditLookup"));
    m_natLookup->setText(QStringLiteral("..."));

    m_newButton = button(QStringLiteral("Нов"), m_newFilterTab);
    m_newButton->setObjectName(QStringLiteral("NewButton"));
    m_newFilterOk = button(QStringLiteral("Ok"), m_newFilterTab);
    m_newFilterOk->setObjectName(QStringLiteral("NewFilterOk"));

    auto *valueRow = new QHBoxLayout;
    valueRow->setSpacing(2);
    valueRow->addWidget(m_natEdit, 1);
    valueRow->addWidget(m_natOk);
    valueRow->addWidget(m_natLookup);

    auto *steps = new QVBoxLayout;
    steps->addWidget(new QLabel(QStringLiteral("Оператор"), m_newFilterTab));
    steps->addWidget(m_operatorGrid, 2);
    steps->addWidget(new QLabel(QStringLiteral("Стойност"), m_newFilterTab));
    steps->addLayout(valueRow);
    steps->addWidget(new QLabel(QStringLiteral("Връзка"), m_newFilterTab));
    steps->addWidget(m_connectorGrid, 1);
    m_operatorGrid->setMinimumWidth(kChoiceListWidth);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_fieldGrid, 3);
    lists->addLayout(steps, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_newButton);
    buttons->addStretch();
    buttons->addWidget(m_newFilterOk);

    auto *layout = new QVBoxLayout(m_newFilterTab);
    layout->addWidget(m_trkMemo);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    // Connects a grid's activation to one step method. Group header rows and a disabled grid are
    // ignored, so a pick is taken only from the grid that matches the current stage.
    const auto onActivated = [this](widgets::DataGrid *grid, void (TSorguForm::*step)()) {
        connect(grid->tableView(), &QAbstractItemView::activated, this, [this, grid, step](const QModelIndex &index) {
            if (grid->isEnabled() && !grid->gridModel()->isGroupRow(index))
                guarded([this, step] { (this->*step)(); });
        });
    };
    onActivated(m_fieldGrid, &TSorguForm::fieldStep);
    onActivated(m_operatorGrid, &TSorguForm::operatorStep);
    onActivated(m_connectorGrid, &TSorguForm::connectorStep);
    connect(m_natEdit, &QLineEdit::returnPressed, this, [this] { guarded([this] { valueStep(); }); });
    connect(m_natOk, &QToolButton::clicked, this, [this] { guarded([this] { valueStep(); }); });
    connect(m_natLookup, &QToolButton::clicked, this, [this] { guarded([this] { valueLookup(); }); });
    connect(m_newButton, &QPushButton::clicked, this, [this] { guarded([this] { BeginSQL(); }); });
    // This button is enabled only when a connector is due and the condition text is not empty.
    connect(m_newFilterOk, &QPushButton::clicked, this, &QDialog::accept);
    return m_newFilterTab;
}

QWidget *TSorguForm::buildFiltersTab()
{
    m_filtersTab = new QWidget;
    m_templateGrid = new widgets::DataGrid(widgets::DataGrid::ViewKind::Table, m_filtersTab);
    m_templateGrid->setObjectName(QStringLiteral("TemplateGrid"));
    m_templateGrid->setDataSet(&m_headerQuery);
    m_templateGrid->setAutoEdit(true);
    widgets::GridTableView *templates = m_templateGrid->tableView();
    templates->addColumn(QStringLiteral("SQL02_KEY"))->setReadOnly(true);
    templates->column(QStringLiteral("SQL02_KEY"))->setWidth(90);
    templates->addColumn(QStringLiteral("SQL02_HEADER_NAME"))->setWidth(260);
    checkColumn(templates, QStringLiteral("SQL02_TEMP_CREATE_ENBL"));
    checkColumn(templates, QStringLiteral("SQL02_UPDATE_ENBL"));
    templates->setGroupByBoxVisible(false);
    templates->setGroupingAllowed(false);
    GridNavigator *navigator = m_templateGrid->navigator();
    navigator->setVisibleButtons(kNavigatorButtons);
    navigator->setConfirmDelete(false);
    // Insert creates a template through newTemplate, which carries over any rows built on the
    // first tab.
    navigator->setButtonHandler(GridNavigator::Button::Insert, [this] {
        guarded([this] { newTemplate(); });
        return true;
    });
    // The result is the opposite of the answer: yes gives false, while no, or having no template
    // to delete, gives true. The navigator's own confirmation is off, so this is the only question
    // asked.
    navigator->setButtonHandler(GridNavigator::Button::Delete, [this] { return !askDeleteTemplate(); });

    m_form = new ConditionForm;
    m_form->setObjectName(QStringLiteral("ConditionForm"));
    // The form reports the condition row number it was built with, counted from 1.
    connect(m_form, &ConditionForm::lookupRequested, this,
            [this](int recNo) { guarded([this, recNo] { editorLookup(recNo); }); });
    m_formArea = new QScrollArea(m_filtersTab);
    m_formArea->setWidget(m_form);
    m_formArea->setWidgetResizable(true);

    m_newConditionButton = button(QStringLiteral("Ново Условие"), m_filtersTab);
    m_newConditionButton->setObjectName(QStringLiteral("NewConditionButton"));
    m_saveValuesButton = button(QStringLiteral("Запиши"), m_filtersTab);
    m_saveValuesButton->setObjectName(QStringLiteral("SaveValuesButton"));
    m_filtersOk = button(QStringLiteral("Ok"), m_filtersTab);
    m_filtersOk->setObjectName(QStringLiteral("FiltersOk"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_newConditionButton);
    buttons->addWidget(m_saveValuesButton);
    buttons->addStretch();
    buttons->addWidget(m_filtersOk);

    auto *layout = new QVBoxLayout(m_filtersTab);
    layout->addWidget(m_templateGrid, 2);
    layout->addWidget(m_formArea, 3);
    layout->addLayout(buttons);

    connect(m_newConditionButton, &QPushButton::clicked, this, [this] { guarded([this] { NewConditionClick(); }); });
    connect(m_saveValuesButton, &QPushButton::clicked, this, [this] { guarded([this] { SaveValuesClick(); }); });
    connect(m_filtersOk, &QPushButton::clicked, this, [this] { guarded([this] { filtersOk(); }); });
    return m_filtersTab;
}

QWidget *TSorguForm::buildFieldsTab()
{
    m_fieldsTab = new QWidget;
    m_rowsGrid = new widgets::DataGrid(widgets::DataGrid::ViewKind::Table, m_fieldsTab);
    m_rowsGrid->setObjectName(QStringLiteral("RowsGrid"));
    m_rowsGrid->setDataSet(&m_secilenMemData);
    m_rowsGrid->setAutoEdit(true);
    widgets::GridTableView *rows = m_rowsGrid->tableView();
    rows->addColumn(QStringLiteral("SQL06_DATA_TIPI"))->setWidth(110);
    rows->addColumn(QStringLiteral("SQL06_DATA"))->setWidth(260);
    rows->addColumn(QStringLiteral("SQL06_TRK_DATA"))->setWidth(200);
    checkColumn(rows, QStringLiteral("SQL06_READ_ONLY"));
    rows->addColumn(QStringLiteral("SQL06_GIRIS_TIPI"))->setWidth(100);
    rows->setGroupByBoxVisible(false);
    rows->setGroupingAllowed(false);
    GridNavigator *navigator = m_rowsGrid->navigator();
    navigator->setVisibleButtons(kNavigatorButtons);
    navigator->setConfirmDelete(false);
    navigator->setButtonHandler(GridNavigator::Button::Insert, [this] {
        guarded([this] { newTemplate(); });
        return true;
    });
    m_applyRowsButton = button(QStringLiteral("Güncelle"), m_fieldsTab);
    m_applyRowsButton->setObjectName(QStringLiteral("ApplyRowsButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_applyRowsButton);
    auto *layout = new QVBoxLayout(m_fieldsTab);
    layout->addWidget(m_rowsGrid, 1);
    layout->addLayout(buttons);
    connect(m_applyRowsButton, &QPushButton::clicked, this, [this] { guarded([this] { ApplyRowsClick(); }); });
    return m_fieldsTab;
}

void TSorguForm::SetGrupCode(int grupCode)
{
    m_grupCode = grupCode;
}

void TSorguForm::SetMasterMode(bool masterMode)
{
    m_masterMode = masterMode;
}

void TSorguForm::SetSQLName(const QString &tableList)
{
    // Each name is quoted again by us: nothing but names reaches the statement.
    QStringList names;
    // When the list does not parse or is empty, names stays empty and the filter becomes 1=0,
    // which matches no rows.
    if (const std::optional<QStringList> tables = core::query::SqlLiteral::quotedItems(tableList))
        for (const QString &table : *tables)
            names << core::query::SqlLiteral::quoted(table);
    const QString within = names.isEmpty() ? QStringLiteral("1=0") : "SQL03_TABLE_NAME IN (" + names.join(',') + ")";
    widgets::WaitCursor wait;
    m_sorguTable.close();
    // Only fields marked visible (E) are offered.
    m_sorguTable.setSelectSql("SELECT * FROM  SQL03_WIZARDFIELDS\nWHERE " + within +
                              " AND SQL03_VISIBLE ='E'\nORDER BY  SQL03_FLD_DISPLAY,SQL03_TABLE_NAME");
    m_sorguTable.open();

    m_headerQuery.close();
    // Templates are read for the group set by SetGrupCode, so that call must come before this one.
    m_headerQuery.setParameter(QStringLiteral("SQL04_KEY"), m_grupCode);
    m_headerQuery.open();
    widgets::SetTableViewCaptions(m_fieldGrid->tableView(), &m_context.IBTransaction);
    widgets::SetTableViewCaptions(m_templateGrid->tableView(), &m_context.IBTransaction);
    widgets::SetTableViewCaptions(m_rowsGrid->tableView(), &m_context.IBTransaction);
    // The builder is reset after both queries are open, so templateChanged sees the new header
    // rows.
    showInitialState();
}

int TSorguForm::exec()
{
    // Every run starts on the filters tab with no step in progress.
    showInitialState();
    return QDialog::exec();
}

void TSorguForm::reject()
{
    // Only the memo is cleared here; m_texts keeps the last built condition.
    m_trkMemo->clear();
    QDialog::reject();
}

void TSorguForm::fillChoiceLists()
{
    // Reopens the list and appends each pair, then moves to the first row so that each new pick
    // starts at the top item.
    const auto fill = [](db::DataSet &list, const QList<std::pair<QString, QString>> &items) {
        list.close();
        list.open();
        for (const auto &[shown, stored] : items) {
            list.append();
            list.setValue(kShown, shown);
            list.setValue(kStored, stored);
            list.post();
        }
        list.first();
    };
    fill(m_operators, {{"<=", "<="}, {">=", ">="}, {">", ">"}, {"<>", "<>"}, {"=", "="}});
    // The user sees the captions, while the stored values are the SQL operators and keywords.
    fill(m_connectors, {{"ИЛИ", "OR"}, {"И", "AND"}});
}

void TSorguForm::showInitialState()
{
    fillChoiceLists();
    m_tabs->setTabVisible(m_tabs->indexOf(m_filtersTab), true);
    m_tabs->setCurrentWidget(m_filtersTab);
    // Master mode decides whether the fields tab, the new condition button and the key and flag
    // columns are shown, and whether templates can be edited.
    m_tabs->setTabVisible(m_tabs->indexOf(m_fieldsTab), m_masterMode);
    m_newConditionButton->setVisible(m_masterMode);
    widgets::GridTableView *templates = m_templateGrid->tableView();
    for (const char *field : {"SQL02_TEMP_CREATE_ENBL", "SQL02_UPDATE_ENBL", "SQL02_KEY"})
        templates->column(QString::fromLatin1(field))->setVisible(m_masterMode);
    m_templateGrid->navigator()->setVisible(m_masterMode);
    templates->setReadOnly(!m_masterMode);

    m_trkMemo->clear();
    // Stage 0 with every step control disabled: nothing can be picked until BeginSQL moves the
    // stage to 1.
    m_countCh = 0;
    m_fieldGrid->setEnabled(false);
    m_operatorGrid->setEnabled(false);
    m_connectorGrid->setEnabled(false);
    m_natEdit->setEnabled(false);
    m_natOk->setEnabled(false);
    m_natLookup->setEnabled(false);
    m_selectedFieldNames.clear();
    m_texts = {};
    templateChanged();
}

void TSorguForm::templateChanged()
{
    const bool any = m_headerQuery.isActive() && !m_headerQuery.isEmpty();
    const auto flag = [&](const char *field) {
        // A flag counts only when a template is under the cursor and its value is exactly E.
        return any && m_headerQuery.value(QString::fromLatin1(field)).toString() == kYes;
    };
    m_tabs->setTabVisible(m_tabs->indexOf(m_newFilterTab), m_masterMode || flag("SQL02_TEMP_CREATE_ENBL"));
    m_saveValuesButton->setVisible(m_masterMode || flag("SQL02_UPDATE_ENBL"));
    // Skipped while a template is being inserted or edited, so the form is not rebuilt while the
    // user is working in it.
    if (m_headerQuery.state() == db::DataSet::State::Browse)
        CreateEditComponents();
}

// Maps the stage to the single control group that is live: 1 the field grid, 2 the operator list,
// 3 the value edit and its buttons, 4 the connector list.
void TSorguForm::setStepControls()
{
    m_fieldGrid->setEnabled(m_countCh == 1);
    m_operatorGrid->setEnabled(m_countCh == 2);
    m_connectorGrid->setEnabled(m_countCh == 4);
    const bool value = m_countCh == 3;
    m_natEdit->setEnabled(value);
    m_natOk->setEnabled(value);
    m_natLookup->setEnabled(value);
    const bool ok = m_countCh == 4 && !m_trkMemo->toPlainText().isEmpty();
    m_newFilterOk->setEnabled(ok);
    switch (m_countCh) {
    case 1: m_fieldGrid->tableView()->setFocus(); break;
    case 2: m_operatorGrid->tableView()->setFocus(); break;
    case 3:
        m_natEdit->setFocus();
        m_natEdit->selectAll();
        break;
    case 4: m_connectorGrid->tableView()->setFocus(); break;
    default: break;
    }
    // At stage 4 a condition is complete, and the filters tab comes back only when its text is not
    // empty.
    if (m_countCh == 4)
        m_tabs->setTabVisible(m_tabs->indexOf(m_filtersTab), ok);
}

void TSorguForm::NextBuildStep()
{
    // Trace: BeginSQL sets the stage to 0 and calls this, giving 1. The field, operator and value
    // steps each call it again, giving 2, 3 and 4. At 4 the connector controls are set and the
    // stage drops to 0, which is what connectorStep waits for; its own call then gives 1 again.
    ++m_countCh;
    // Scrolls the memo to its end so the part just added is in view.
    m_trkMemo->verticalScrollBar()->setValue(m_trkMemo->verticalScrollBar()->maximum());
    m_trkMemo->horizontalScrollBar()->setValue(m_trkMemo->horizontalScrollBar()->maximum());
    setStepControls();
    if (m_countCh == 4)
        m_countCh = 0;
}

void TSorguForm::BeginSQL()
{
    if (!m_secilenMemData.isActive())
        m_secilenMemData.open();
    m_secilenMemData.checkBrowseMode();
    // Empties the builder rows one at a time, then clears the form and the texts, so a new
    // condition starts again from stage 1.
    m_secilenMemData.first();
    while (!m_secilenMemData.isEmpty())
        m_secilenMemData.remove();
    ClearEditComponents();
    m_trkMemo->clear();
    m_texts = {};
    m_countCh = 0;
    NextBuildStep();
    // The filters tab stays visible until the first field is picked; fieldStep hides it again.
    m_tabs->setTabVisible(m_tabs->indexOf(m_filtersTab), true);
}

void TSorguForm::addRow(const ConditionRow &row, const QVariant &fieldKey)
{
    if (!m_secilenMemData.isActive())
        m_secilenMemData.open();
    m_secilenMemData.append();
    m_secilenMemData.setValue(QStringLiteral("SQL06_DATA_TIPI"), row.SQL06_DATA_TIPI);
    m_secilenMemData.setValue(QStringLiteral("SQL06_GIRIS_TIPI"), row.SQL06_GIRIS_TIPI);
    // Operator and connector rows pass a null key and leave SQL03_KEY unset.
    if (!fieldKey.isNull())
        m_secilenMemData.setValue(QStringLiteral("SQL03_KEY"), fieldKey);
    m_secilenMemData.setValue(QStringLiteral("SQL06_DATA"), row.SQL06_DATA);
    m_secilenMemData.setValue(QStringLiteral("SQL06_TRK_DATA"), row.SQL06_TRK_DATA);
    m_secilenMemData.post();
}

void TSorguForm::appendRow(const QString &kind, const QString &inputType, const QVariant &fieldKey, const QString &data,
                           const QString &text)
{
    addRow({kind, data, text, inputType}, fieldKey);
    // The texts are rebuilt after every row, so a value the condition builder rejects is caught
    // straight away.
    try {
        BuildWhereTexts();
    } catch (...) {
        // A value the condition cannot take is not kept: the step may be done again.
        m_secilenMemData.last();
        m_secilenMemData.remove();
        throw;
    }
    showConditionText();
    NextBuildStep();
}

void TSorguForm::showConditionText()
{
    m_trkMemo->setPlainText(GetTrkWhereFields());
}

void TSorguForm::fieldStep()
{
    // Acts only at stage 1 and only when a dictionary row is under the cursor.
    if (m_countCh != 1 || m_sorguTable.isEmpty())
        return;
    // Puts the operator and connector lists back on their first rows for the new field.
    fillChoiceLists();
    m_tabs->setTabVisible(m_tabs->indexOf(m_filtersTab), false);
    const QString name = m_sorguTable.value(QStringLiteral("SQL03_FLD_NAME")).toString();
    m_selectedFieldNames << name;
    // The field's type letter is kept and passed as the input type of the operator, value and
    // connector rows that follow.
    m_lastDataTipe = m_sorguTable.value(QStringLiteral("SQL03_FLD_TYPE")).toString();
    appendRow(QString(ConditionRow::kField), m_lastDataTipe, m_sorguTable.value(QStringLiteral("SQL03_KEY")),
              core::query::ConditionSteps::fieldExpression(
                  m_sorguTable.value(QStringLiteral("SQL03_TABLE_NAME")).toString(), name),
              m_sorguTable.value(QStringLiteral("SQL03_FLD_DISPLAY")).toString());
}

void TSorguForm::operatorStep()
{
    if (m_countCh != 2 || m_operators.isEmpty())
        return;
    // Fills the value edit in advance with a value suited to the field's type, worked out from the
    // current date and time.
    m_natEdit->setText(core::query::ConditionSteps::presetValue(
        m_sorguTable.value(QStringLiteral("SQL03_FLD_TYPE")).toString(), QDateTime::currentDateTime()));
    m_tabs->setTabVisible(m_tabs->indexOf(m_filtersTab), false);
    appendRow(QString(ConditionRow::kOperator), m_lastDataTipe, QVariant(), m_operators.value(kStored).toString(),
              m_operators.value(kShown).toString());
}

void TSorguForm::valueStep()
{
    if (m_countCh != 3)
        return;
    const QString typed = m_natEdit->text().trimmed();
    // The row kind depends on the field type. The trimmed text is used both as the stored data and
    // as the shown text.
    appendRow(core::query::ConditionSteps::valueKind(m_sorguTable.value(QStringLiteral("SQL03_FLD_TYPE")).toString()),
              m_lastDataTipe, m_sorguTable.value(QStringLiteral("SQL03_KEY")), typed, typed);
}

void TSorguForm::connectorStep()
{
    // Stage 0 alone is not enough, because it is also the state before BeginSQL; the enabled
    // connector grid tells the two cases apart.
    if (m_countCh != 0 || !m_connectorGrid->isEnabled() || m_connectors.isEmpty())
        return;
    m_tabs->setTabVisible(m_tabs->indexOf(m_filtersTab), false);
    appendRow(QString(ConditionRow::kConnector), m_lastDataTipe, QVariant(), m_connectors.value(kStored).toString(),
              m_connectors.value(kShown).toString());
}

void TSorguForm::lookUpValue(const QString &table, const QString &field,
                             const std::function<void(const QString &)> &take)
{
    widgets::WaitCursor wait;
    // The names come from the dictionary, which users edit: only the database's own
    // tables and columns may reach the statement.
    const db::Metadata metadata(m_context.IBTransaction);
    bool known = false;
    // Example: for table T and field F, the statement is built only when T is among the database's
    // tables and F is among T's columns. Any other pair gives a warning instead.
    if (metadata.tables().contains(table))
        for (const db::ColumnInfo &column : metadata.columns(table))
            known = known || column.name == field;
    if (!known) {
        // The wait cursor is paused so that the message shows with a normal cursor.
        wait.pause();
        widgets::ShowWarningMsg(QStringLiteral("%1.%2 ?").arg(table, field), 2000);
        return;
    }
    const core::query::ValueLookup lookup{table, field};
    const widgets::LookupRequest request{QStringLiteral(" Choice "), lookup.sql(), {}, {{field, 100}}, 180};
    wait.pause();
    // take receives the chosen row's value only when the look-up returns a row.
    if (const auto row = request.run(m_context.IBTransaction, this))
        take(row->value(field).toString());
}

void TSorguForm::valueLookup()
{
    if (m_sorguTable.isEmpty())
        return;
    lookUpValue(m_sorguTable.value(QStringLiteral("SQL03_TABLE_NAME")).toString().trimmed(),
                m_sorguTable.value(QStringLiteral("SQL03_FLD_NAME")).toString().trimmed(),
                [this](const QString &value) { m_natEdit->setText(value); });
}

void TSorguForm::editorLookup(int recNo)
{
    // Finds the label of the field row that belongs to condition row recNo. Its hint property
    // holds the field expression from which the table and field are parsed.
    auto *fieldLabel = qobject_cast<QLabel *>(
        m_form->control(core::query::TemplateForm::fieldLabelName(core::query::TemplateForm::fieldRowOf(recNo))));
    if (!fieldLabel)
        return;
    const auto lookup = core::query::ValueLookup::fromFieldExpression(fieldLabel->property("hint").toString());
    // Nothing happens when the hint does not parse as a table and field expression.
    if (!lookup)
        return;
    lookUpValue(lookup->table, lookup->field,
                [this, recNo](const QString &value) { m_form->setValueText(recNo, value); });
}

void TSorguForm::newTemplate()
{
    widgets::WaitCursor wait;
    QList<ConditionRow> rows;
    QVariantList fieldKeys;
    // The rows and their field keys are collected in the same order, so the index i further down
    // pairs each row with its key.
    if (m_secilenMemData.isActive()) {
        m_secilenMemData.checkBrowseMode();
        m_secilenMemData.fetchAll();
        rows = conditionRows();
        for (int row = 0; row < m_secilenMemData.recordCount(); ++row)
            fieldKeys << m_secilenMemData.valueAt(row, m_secilenMemData.fieldIndex(QStringLiteral("SQL03_KEY")));
        // A trailing connector with nothing after it is dropped, together with its key.
        if (!rows.isEmpty() && rows.last().isKind(ConditionRow::kConnector)) {
            rows.removeLast();
            fieldKeys.removeLast();
        }
        // Discards the unsaved builder rows; they are added again under the new template below.
        m_secilenMemData.cancelUpdates();
    }
    m_headerQuery.checkBrowseMode();
    m_headerQuery.append();
    // The key is read straight after append, so it must already be set by then. Example: key 42
    // gives the name Yeni42.
    const QVariant key = m_headerQuery.value(QStringLiteral("SQL02_KEY"));
    m_headerQuery.setValue(QStringLiteral("SQL02_HEADER_NAME"), QStringLiteral("Yeni") + key.toString());
    m_headerQuery.setValue(QStringLiteral("SQL02_UPDATE_ENBL"), kYes);
    m_headerQuery.post();
    // The appends happen after the header post, so afterInsert stamps each row with the new
    // template's key. The rows are then saved and committed while the transaction stays open.
    if (!rows.isEmpty()) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            addRow(rows.at(i), fieldKeys.at(i));
        m_secilenMemData.applyUpdates();
        m_context.IBTransaction.commitRetaining();
    }
    CreateEditComponents();
}

bool TSorguForm::askDeleteTemplate()
{
    // With no template under the cursor, nothing is asked and false is returned.
    if (!m_headerQuery.isActive() || m_headerQuery.isEmpty())
        return false;
    return widgets::AskYesNoMsg(QLatin1Char('"') + m_headerQuery.value(QStringLiteral("SQL02_HEADER_NAME")).toString() +
                                QStringLiteral("\" Изтрий."));
}

void TSorguForm::filtersOk()
{
    // Ok does nothing while the template has no rows; otherwise the texts are rebuilt from the
    // form's current values before the dialog accepts.
    if (!m_secilenMemData.isActive() || m_secilenMemData.isEmpty())
        return;
    BuildWhereTexts();
    accept();
}

void TSorguForm::NewConditionClick()
{
    TAlanSecmeForm chooser(m_context.IBTransaction, this);
    // Only the first chosen field is used, and the table name is trimmed.
    const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.chosenFields().isEmpty() &&
        !chooser.chosenTable().trimmed().isEmpty();
    // Rows are added only when a template exists to hold them; the form is rebuilt either way.
    if (chosen && m_headerQuery.isActive() && !m_headerQuery.isEmpty()) {
        if (!m_secilenMemData.isActive())
            m_secilenMemData.open();
        m_secilenMemData.checkBrowseMode();
        // The first argument tells newCondition whether the template already has rows.
        const QList<ConditionRow> rows =
            core::query::ConditionSteps::newCondition(!m_secilenMemData.isEmpty(), chooser.chosenTable().trimmed(),
                                                      chooser.chosenFields().first().name.trimmed());
        for (const ConditionRow &row : rows)
            addRow(row);
        m_secilenMemData.applyUpdates();
        m_context.IBTransaction.commitRetaining();
    }
    CreateEditComponents();
}

void TSorguForm::SaveValuesClick()
{
    // Copies the edited values from the form into the rows, saves and commits them, then rebuilds
    // the form from what was stored.
    UpdateControlsToSQL();
    m_secilenMemData.applyUpdates();
    m_context.IBTransaction.commitRetaining();
    CreateEditComponents();
}

void TSorguForm::ApplyRowsClick()
{
    // Posts any edit still open in the rows grid before saving.
    m_secilenMemData.checkBrowseMode();
    m_secilenMemData.applyUpdates();
    m_context.IBTransaction.commitRetaining();
}

QList<ConditionRow> TSorguForm::conditionRows()
{
    QList<ConditionRow> rows;
    if (!m_secilenMemData.isActive())
        return rows;
    m_secilenMemData.fetchAll();
    const auto text = [this](int row, const char *field) {
        return m_secilenMemData.valueAt(row, m_secilenMemData.fieldIndex(QString::fromLatin1(field))).toString();
    };
    // Form rows are numbered from 1, so data row 0 reads tick 1.
    for (int row = 0; row < m_secilenMemData.recordCount(); ++row)
        rows.append({text(row, "SQL06_DATA_TIPI"), text(row, "SQL06_DATA"), text(row, "SQL06_TRK_DATA"),
                     text(row, "SQL06_GIRIS_TIPI"), m_form->ticked(row + 1)});
    return rows;
}

void TSorguForm::ClearEditComponents()
{
    m_form->clear();
}

void TSorguForm::CreateEditComponents()
{
    widgets::WaitCursor wait;
    // Closing and reopening reads the current template's rows again before the form is built from
    // them.
    m_secilenMemData.close();
    m_secilenMemData.open();
    ClearEditComponents();
    QList<ConditionRow> rows = conditionRows();
    m_form->build(rows, m_masterMode);
}

void TSorguForm::UpdateControlsToSQL()
{
    if (!m_secilenMemData.isActive() || m_form->isEmpty())
        return;
    m_secilenMemData.checkBrowseMode();
    m_secilenMemData.fetchAll();
    for (int row = 0; row < m_secilenMemData.recordCount(); ++row) {
        // A row with no value control in the form is skipped; rows are numbered from 1 there as
        // well.
        const std::optional<QString> value = m_form->valueText(row + 1);
        if (!value)
            continue;
        m_secilenMemData.moveTo(row);
        const bool field =
            m_secilenMemData.value(QStringLiteral("SQL06_DATA_TIPI")).toString() == QString(ConditionRow::kField);
        // Field rows keep their field expression in SQL06_DATA, and only their shown text follows
        // the form; other rows take the value in both columns. Example: a value row holding 10 and
        // 10 that is edited to 12 gets 12 in both.
        const bool changed = m_secilenMemData.value(QStringLiteral("SQL06_TRK_DATA")).toString() != *value ||
            (!field && m_secilenMemData.value(QStringLiteral("SQL06_DATA")).toString() != *value);
        if (!changed)
            continue;
        m_secilenMemData.edit();
        m_secilenMemData.setValue(QStringLiteral("SQL06_TRK_DATA"), *value);
        if (!field)
            m_secilenMemData.setValue(QStringLiteral("SQL06_DATA"), *value);
        m_secilenMemData.post();
    }
}

void TSorguForm::BuildWhereTexts()
{
    UpdateControlsToSQL();
    // Form values are written back first, so the texts match what is on screen.
    m_texts = core::query::BuildWhereTexts(conditionRows());
}

QString TSorguForm::GetEngWhereFields() const
{
    // The SQL condition text joined into one string; GetTrkWhereFields gives the readable text
    // shown in the memo.
    return core::query::WhereTexts::joined(m_texts.EngWhereTxt);
}

QString TSorguForm::GetTrkWhereFields() const
{
    return core::query::WhereTexts::joined(m_texts.TrkWhereTxt);
}

QString TSorguForm::ReplaceMarkerInSQL(const QString &script) const
{
    // Inserts the SQL condition text into the script at its marker.
    return core::sql::ReplaceMarkerInSQL(script, GetEngWhereFields());
}

QString TSorguForm::ReplaceParameters(const QString &text) const
{
    return core::sql::ReplaceParameters(text, m_texts.EditToParams, m_texts.EditToOperator);
}

QString TSorguForm::GetTableNamesInSQL(const QString &script) const
{
    return m_queryParser.GetTableNamesInSQL(script);
}

void TSorguForm::SerCxGrid(widgets::DataGrid &grid)
{
    widgets::WaitCursor wait;
    widgets::GridTableView *view = grid.tableView();
    widgets::GridModel *model = grid.gridModel();
    const QList<widgets::GridColumn *> old = model->columns();
    // The model lets go of its columns before they are deleted, so it never refers to a freed
    // column.
    model->setColumns({});
    qDeleteAll(old);
    db::DataSet *data = grid.dataSet();
    // Without a view or a data set, the grid is left with no columns.
    if (!view || !data)
        return;
    db::Statement caption(m_context.IBTransaction,
                          QStringLiteral("SELECT  SQL03_FLD_NAME,SQL03_FLD_DISPLAY FROM SQL03_WIZARDFIELDS WHERE  "
                                         "SQL03_FLD_NAME LIKE :PATTERN"));
    QList<widgets::GridColumn *> columns;
    for (const QString &name : data->fieldNames()) {
        widgets::GridColumn *column = view->addColumn(name);
        caption.setParameter(QStringLiteral("PATTERN"), core::query::CaptionSearch::pattern(name));
        caption.execute();
        // The first dictionary row that matches the name's pattern gives the caption; with no
        // match, the column keeps its default caption.
        if (caption.fetch())
            column->setCaption(caption.value(1).toString());
        caption.close();
        columns << column;
    }
    // The builder's field names, then the field expressions of the last condition built;
    // each run of the conversion replaces its own.
    const QStringList usedFields = m_selectedFieldNames + m_texts.SelectedFieldNames;
    QList<widgets::GridColumn *> ordered = columns;
    for (widgets::GridColumn *column : columns)
        if (const auto position = core::query::CaptionSearch::position(column->fieldName(), usedFields)) {
            ordered.removeOne(column);
            // Each column found in the used field list is moved to its position there, clamped to
            // the end of the list. Example: with three columns and position 5, the column goes
            // last.
            ordered.insert(std::min<qsizetype>(*position, ordered.size()), column);
        }
    model->setColumns(ordered);
    for (int i = 0; i < ordered.size(); ++i) {
        widgets::GridColumn *column = ordered.at(i);
        // A width that has not been set falls back to the header's section size. Either value is
        // then capped at 150, so a column 220 wide shrinks to 150.
        const int width = column->width() > 0 ? column->width() : view->header()->sectionSize(i);
        column->setWidth(std::min(width, kCaptionWidthLimit));
    }
}

} // namespace query
