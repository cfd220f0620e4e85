/*
 * A report window with two linked grids and a result pane. The first grid lists report groups from
 * SQL04_WIZARDHEADER, and the second lists the templates of the current group from
 * SQL01_FRREPORTS; the result pane shows the rows of the last run in VeriKaynagi. FormShow creates
 * the condition windows and script functions, then setMode picks the admin or user statements and
 * hides editing for users. A click on a template-name cell button goes through pressTemplateButton
 * to runTemplateButton. That either runs the group statement with a condition from
 * ConditionWindows, or loads the stored template into m_engineTemplate and previews or designs it
 * over resultSource. setMode uses m_conditions, so FormShow must create m_conditions before
 * calling it.
 */
#include "reports/TReportorForm.h"

#include "reports/ConditionWindows.h"
#include "reports/TSQLEditorForm.h"

#include "context/AppContext.h"
#include "core/files/TemplateFileName.h"
#include "core/sql/SqlTextUtils.h"
#include "report/DataSetSource.h"
#include "report/MemoryDataSource.h"
#include "report/PreparingProgress.h"
#include "report/PreviewWindow.h"
#include "report/ReportDesigner.h"
#include "report/ReportEngine.h"
#include "report/ReportWindowFunctions.h"
#include "report/TemplateStorage.h"
#include "widgets/captions/WaitCursor.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/messages/MessageWindows.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace reports {

namespace {

using widgets::GridColumn;
using widgets::GridNavigator;
using Button = GridNavigator::Button;

// In admin mode every group is listed, sorted by category (SQL04_SQL_GRP) and then by name, so the
// grid's grouping by category shows the groups in a stable order.
const QString kAdminGroups =
    QStringList{
        QStringLiteral(" SELECT *  FROM   SQL04_WIZARDHEADER  "),
        QStringLiteral(" ORDER BY SQL04_SQL_GRP,SQL04_SQL_NAME"),
    }
        .join(QLatin1Char('\n'));

// This selects the templates of one group through the :SQL04_KEY parameter, which is named after
// the group list's key field. The templates are sorted by template name.
const QString kAdminTemplates =
    QStringList{
        QStringLiteral("SELECT * FROM SQL01_FRREPORTS"),
        QStringLiteral("WHERE SQL01_FRREPORTS.SQL04_KEY=:SQL04_KEY"),
        QStringLiteral("ORDER BY SQL01_FRREPORTS.SQL01_REPORT_NAME"),
    }
        .join(QLatin1Char('\n'));

// For ordinary users, a group is listed only when at least one of its templates has an
// SQL05_FRREPORTSERISIM row for the :SYS01_KEY user. setMode binds that parameter.
const QString kUserGroups =
    QStringList{
        QStringLiteral(" SELECT *  FROM   SQL04_WIZARDHEADER  "),
        QStringLiteral(" WHERE EXISTS( "),
        QStringLiteral(" SELECT SQL05_KEY "),
        QStringLiteral(" FROM   SQL01_FRREPORTS "),
        QStringLiteral(" RIGHT OUTER JOIN SQL05_FRREPORTSERISIM ON (SQL01_FRREPORTS.SQL01_KEY = "
                       "SQL05_FRREPORTSERISIM.SQL01_KEY) "),
        QStringLiteral(" WHERE SQL01_FRREPORTS.SQL04_KEY=SQL04_WIZARDHEADER.SQL04_KEY AND "
                       "SQL05_FRREPORTSERISIM.SYS01_KEY=:SYS01_KEY "),
        QStringLiteral(" ) "),
        QStringLiteral(" ORDER BY SQL04_SQL_GRP,SQL04_SQL_NAME"),
    }
        .join(QLatin1Char('\n'));

// This selects the templates of the current group that have a SQL05_FRREPORTSERISIM row for the
// :SYS01_KEY user, so a user sees exactly the templates granted to them.
const QString kUserTemplates =
    QStringList{
        QStringLiteral("SELECT SQL01_FRREPORTS.* "),
        QStringLiteral("FROM SQL01_FRREPORTS"),
        QStringLiteral("WHERE SQL01_FRREPORTS.SQL04_KEY=:SQL04_KEY "),
        QStringLiteral("AND EXISTS(SELECT SQL05_FRREPORTSERISIM.SQL05_KEY FROM SQL05_FRREPORTSERISIM WHERE "
                       "SQL05_FRREPORTSERISIM.SQL01_KEY=SQL01_FRREPORTS.SQL01_KEY "),
        QStringLiteral(" AND SQL05_FRREPORTSERISIM.SYS01_KEY=:SYS01_KEY "),
        QStringLiteral(")"),
        QStringLiteral("ORDER BY SQL01_FRREPORTS.SQL01_REPORT_NAME"),
    }
        .join(QLatin1Char('\n'));

const QString kGroupKey = QStringLiteral("SQL04_KEY");
const QString kScript = QStringLiteral("SQL04_SQL_SCRIPT");
const QString kTemplateName = QStringLiteral("SQL01_REPORT_NAME");
const QString kTemplateBin = QStringLiteral("SQL01_REPORT_BIN");

QString ruler(const QString &head)
{
    return head + QString(80, QLatin1Char('-')) + QStringLiteral("*/");
}

// Maps each template button to a standard style icon. A value outside the four enumerators gets an
// empty icon.
QIcon buttonIcon(TReportorForm::TemplateButton button)
{
    QStyle *style = QApplication::style();
    switch (button) {
    case TReportorForm::TemplateButton::Preview: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case TReportorForm::TemplateButton::Design: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case TReportorForm::TemplateButton::RunQuery: return style->standardIcon(QStyle::SP_MediaPlay);
    case TReportorForm::TemplateButton::Filter: return style->standardIcon(QStyle::SP_FileDialogListView);
    }
    return {};
}

} // namespace

const QString TReportorForm::kNoReport = QStringLiteral("No Report.");
const QString TReportorForm::kEmptySql = QStringLiteral(" SQL is Empty.");
const QString TReportorForm::kEmptyFilter = QStringLiteral(" SQL Boş");
const QString TReportorForm::kUnnamed = QStringLiteral("isimsiz");

TReportorForm::TReportorForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Report 1.1"), parent)
    , SQL_HeaderQuery(context.IBTransaction)
    , ReportQuery(context.IBTransaction)
    , VeriKaynagi(context.IBTransaction)
    , BulQuery(context.IBTransaction)
    , m_engineTemplate(report::ReportDesigner::newTemplate())
{
    setObjectName(QStringLiteral("TReportorForm"));
    // Groups and templates have no user stamp; a deleted one is gone for every station at once.
    preset(SQL_HeaderQuery,
           {.table = "SQL04_WIZARDHEADER",
            .key = kGroupKey,
            .stored = {"SQL04_KEY", "SQL04_SQL_NAME", "SQL04_SQL_SCRIPT", "SQL04_SQL_SEMA", "SQL04_SQL_GRP",
                       "SQL04_MASTERICIN"},
            .select = kAdminGroups,
            .stampUser = false,
            .commitAfterDelete = true})
        ->setNewRowDefaults(
            [this] { SQL_HeaderQuery.setValue(QStringLiteral("SQL04_MASTERICIN"), QStringLiteral("H")); });
    // A new template row takes the key of the group under the cursor, so the row is stored in the
    // group the user is looking at.
    preset(ReportQuery,
           {.table = "SQL01_FRREPORTS",
            .key = "SQL01_KEY",
            .stored = {"SQL01_KEY", "SQL04_KEY", "SQL01_REPORT_NAME", "SQL01_REPORT_BIN", "SQL01_F_TUS_NO",
                       "SQL01_MASTERICIN"},
            .select = kAdminTemplates,
            .stampUser = false,
            .commitAfterDelete = true})
        ->setNewRowDefaults([this] { ReportQuery.setValue(kGroupKey, SQL_HeaderQuery.value(kGroupKey)); });
    // Makes the template list follow the group cursor, so the template grid shows only the current
    // group's templates.
    ReportQuery.setMaster(&SQL_HeaderQuery);

    // The group grid asks before deleting. Its filter row, new-item row and navigator filter
    // button are turned off.
    SQLcxGrid = addGrid(SQL_HeaderQuery,
                        {.band = QStringLiteral("Reports"),
                         .filterRow = false,
                         .newItemRow = false,
                         .confirmDelete = true,
                         .navigatorFilterButton = false});
    SQLcxGrid->setObjectName(QStringLiteral("SQLcxGrid"));
    // Room for several categories of groups above the few templates of one group.
    SQLcxGrid->setMinimumHeight(210);
    ReportcxGrid = addGrid(ReportQuery,
                           {.band = QStringLiteral("Report"),
                            .filterRow = false,
                            .newItemRow = false,
                            .incrementalSearch = false,
                            .confirmDelete = true,
                            .navigatorFilterButton = false});
    ReportcxGrid->setObjectName(QStringLiteral("ReportcxGrid"));
    // Columns are added before setMode runs in FormShow, because setMode looks them up by field
    // name and changes their visibility and buttons.
    addGroupColumns();
    addTemplateColumns();
    buildResultPane();

    // Every scroll of the group list reaches groupMoved, and groupMoved discards the result only
    // when the group key really changes.
    connect(&SQL_HeaderQuery, &db::DataSet::afterScroll, this, &TReportorForm::groupMoved);
    // Only the script column's button opens the statement editor. guard wraps the call so that a
    // failure there does not end the click handler abruptly.
    connect(SQLcxGrid, &widgets::DataGrid::buttonClicked, this, [this](GridColumn *column, int) {
        if (column->fieldName() == kScript)
            guard([this] { openScriptEditor(); });
    });
    connect(ReportcxGrid, &widgets::DataGrid::buttonClicked, this, &TReportorForm::templateButtonClicked);
    // The window takes Esc before any of its controls.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // When the form sits inside an MDI subwindow, the frame is closed so the subwindow goes
        // away too. Otherwise the form closes itself.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->close();
        else
            close();
    });
}

TReportorForm::~TReportorForm() = default;

// The group key and the script start visible and editable-looking; setMode hides both for users.
// The script column has one button and no in-cell editing. The category column is hidden, and the
// grid groups by it.
void TReportorForm::addGroupColumns()
{
    widgets::GridBandedTableView *view = SQLcxGrid->bandedTableView();
    GridColumn *key = view->addBandColumn(kGroupKey);
    key->setReadOnly(true);
    key->setWidth(150);
    view->addBandColumn(QStringLiteral("SQL04_SQL_NAME"))->setWidth(195);
    GridColumn *script = view->addBandColumn(kScript);
    script->setEditorKind(GridColumn::EditorKind::ButtonEdit);
    script->setButtons({GridColumn::Button{}});
    // The statement is edited in the script editor only.
    script->setReadOnly(true);
    script->setWidth(67);
    view->addBandColumn(QStringLiteral("SQL04_SQL_GRP"))->setVisible(false);
    view->setGroupedBy({QStringLiteral("SQL04_SQL_GRP")});
}

// SQL01_F_TUS_NO chooses from a blank entry or F1 to F9. The master column is a checkbox whose two
// stored values are "E" and "H". The name cell gets its buttons later in setMode, because which
// buttons it shows depends on the mode.
void TReportorForm::addTemplateColumns()
{
    widgets::GridBandedTableView *view = ReportcxGrid->bandedTableView();
    view->addBandColumn(QStringLiteral("SQL01_KEY"))->setReadOnly(true);
    GridColumn *key = view->addBandColumn(QStringLiteral("SQL01_F_TUS_NO"));
    key->setEditorKind(GridColumn::EditorKind::ComboBox);
    key->setWidth(90);
    key->setItems({QString(), QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4"),
                   QStringLiteral("F5"), QStringLiteral("F6"), QStringLiteral("F7"), QStringLiteral("F8"),
                   QStringLiteral("F9")},
                  false);
    GridColumn *master = view->addBandColumn(QStringLiteral("SQL01_MASTERICIN"));
    master->setWidth(130);
    master->setEditorKind(GridColumn::EditorKind::CheckBox);
    master->setCheckValues(QStringLiteral("E"), QStringLiteral("H"));
    GridColumn *name = view->addBandColumn(kTemplateName);
    name->setEditorKind(GridColumn::EditorKind::ButtonEdit);
    name->setWidth(320);
}

// Builds the lower pane: a read-only result grid over VeriKaynagi with a filter row and
// incremental search, and a memo below it limited to five text lines plus 12 pixels.
void TReportorForm::buildResultPane()
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    OutcxGrid = new widgets::DataGrid(widgets::DataGrid::ViewKind::Table, pane);
    OutcxGrid->setObjectName(QStringLiteral("OutcxGrid"));
    OutcxGrid->setDataSet(&VeriKaynagi);
    widgets::GridTableView *view = OutcxGrid->tableView();
    view->setReadOnly(true);
    view->setFilterRowVisible(true, QStringLiteral("Filte..."));
    view->setIncrementalSearch(true);
    view->setQuickCustomization(true);
    view->setQuickCustomizationLimit(20);
    view->setGroupByBoxVisible(false);
    OutcxGrid->navigator()->setVisibleButtons({Button::Prior, Button::Next, Button::GotoBookmark, Button::SetBookmark});
    OutcxGrid->navigator()->setInfoPanelVisible(true);
    layout->addWidget(OutcxGrid, 1);

    cxMemo1 = new QPlainTextEdit(QStringLiteral("?"), pane);
    cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
    cxMemo1->setReadOnly(true);
    cxMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    cxMemo1->setMaximumHeight(cxMemo1->fontMetrics().lineSpacing() * 5 + 12);
    // The filter sits on the viewport because a QPlainTextEdit receives its mouse events there.
    // eventFilter turns a double click on it into showStatement.
    cxMemo1->viewport()->installEventFilter(this);
    layout->addWidget(cxMemo1);
    addPane(pane);
}

// Each show empties the table names and builds new condition windows and window functions.
// m_functions takes the registry of the new functions object.
void TReportorForm::FormShow()
{
    TableNamesStr.clear();
    m_conditions = std::make_unique<ConditionWindows>(context(), this);
    m_answers = std::make_unique<report::ReportWindowFunctions>(context().IBTransaction, VeriKaynagi, BulQuery,
                                                                [this] { return context().loginName(); });
    m_functions = m_answers->registry();
    // Runs before MasterWindow::FormShow, so the statements, the user parameter and the grid modes
    // are in place before the base class's show logic runs.
    setMode(context().isMasterOrPower());
    MasterWindow::FormShow();
}

// Chooses the statements for the mode and binds SYS01_KEY only in user mode, because the admin
// statements have no such parameter. It also hides the keys, headers and navigators from users.
void TReportorForm::setMode(bool admin)
{
    m_adminMode = admin;
    m_conditions->setMasterMode(admin);
    SQL_HeaderQuery.setSelectSql(admin ? kAdminGroups : kUserGroups);
    ReportQuery.setSelectSql(admin ? kAdminTemplates : kUserTemplates);
    if (!admin) {
        SQL_HeaderQuery.setParameter(QStringLiteral("SYS01_KEY"), context().userKey());
        ReportQuery.setParameter(QStringLiteral("SYS01_KEY"), context().userKey());
    }

    widgets::GridBandedTableView *groups = SQLcxGrid->bandedTableView();
    groups->setReadOnly(!admin);
    groups->setGroupingAllowed(admin);
    groups->setGroupByBoxVisible(admin);
    groups->column(kGroupKey)->setVisible(admin);
    groups->column(kScript)->setVisible(admin);
    SQLcxGrid->navigator()->setVisible(admin);
    SQLcxGrid->navigator()->setVisibleButtons(
        {Button::Prior, Button::Next, Button::Insert, Button::Delete, Button::Edit, Button::Post, Button::Cancel});

    widgets::GridBandedTableView *templates = ReportcxGrid->bandedTableView();
    templates->setReadOnly(!admin);
    templates->header()->setVisible(admin);
    templates->column(QStringLiteral("SQL01_KEY"))->setVisible(admin);
    templates->column(QStringLiteral("SQL01_MASTERICIN"))->setVisible(admin);
    templates->column(kTemplateName)->setReadOnly(!admin);
    ReportcxGrid->navigator()->setVisible(admin);
    ReportcxGrid->navigator()->setVisibleButtons(
        {Button::Insert, Button::Delete, Button::Edit, Button::Post, Button::Cancel});

    // The name-cell buttons are Preview, RunQuery and Filter. In admin mode Design is inserted at
    // index 1, giving Preview, Design, RunQuery, Filter. A cell button's index is looked up in
    // m_buttons, so index 1 means Design for admins and RunQuery for users.
    m_buttons = {TemplateButton::Preview, TemplateButton::RunQuery, TemplateButton::Filter};
    if (admin)
        m_buttons.insert(1, TemplateButton::Design);
    QList<GridColumn::Button> cell;
    for (const TemplateButton button : m_buttons)
        cell << GridColumn::Button{GridColumn::ButtonKind::Caption, QString(), buttonIcon(button)};
    templates->column(kTemplateName)->setButtons(cell);
}

bool TReportorForm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the memo shows the whole statement, and the event is consumed so the memo
    // does not react to it.
    if (watched == cxMemo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        showStatement();
        return true;
    }
    return MasterWindow::eventFilter(watched, event);
}

void TReportorForm::groupMoved()
{
    // An empty group list counts as a null key, so leaving the last group also clears the result.
    const QVariant group = SQL_HeaderQuery.isEmpty() ? QVariant() : SQL_HeaderQuery.value(kGroupKey);
    if (group == m_shownGroup)
        return;
    m_shownGroup = group;
    // The result is closed and its columns dropped, so the pane never shows rows that belong to
    // another group's statement.
    VeriKaynagi.close();
    OutcxGrid->gridModel()->setColumns({});
}

QString TReportorForm::groupScript() const
{
    return SQL_HeaderQuery.value(kScript).toString();
}

void TReportorForm::templateButtonClicked(GridColumn *column, int index)
{
    // Ignores buttons from other columns and indexes outside the list built by setMode.
    if (column->fieldName() == kTemplateName && index >= 0 && index < m_buttons.size())
        pressTemplateButton(m_buttons.at(index));
}

void TReportorForm::pressTemplateButton(TemplateButton button)
{
    guard([this, button] { runTemplateButton(button); });
    // The result grid comes back also when the button failed.
    OutcxGrid->show();
}

// Does nothing before FormShow has run or when there is no current group. When the group statement
// names tables, Filter and RunQuery always go to the condition windows, and Preview or Design
// first run the query if no result is open. That click then ends after the query. Otherwise the
// current template is loaded. Only Preview and Design go on from there; Design also requires a
// master or power user.
void TReportorForm::runTemplateButton(TemplateButton button)
{
    if (!m_conditions || !SQL_HeaderQuery.isActive() || SQL_HeaderQuery.isEmpty())
        return;
    TableNamesStr = m_conditions->tableNames(groupScript());
    if (!TableNamesStr.isEmpty()) {
        if (button == TemplateButton::Filter)
            return runFilter();
        if (button == TemplateButton::RunQuery)
            return runQuery();
        if (!VeriKaynagi.isActive())
            return runQuery();
    }
    if (ReportQuery.isEmpty())
        return;
    widgets::WaitCursor wait;
    OutcxGrid->hide();
    const QByteArray stored = ReportQuery.value(kTemplateBin).toByteArray();
    // A template never saved starts from the one the engine holds.
    if (!stored.isEmpty())
        m_engineTemplate = report::TemplateStorage::load(stored);
    const QString name = ReportQuery.value(kTemplateName).toString();
    m_engineTemplate.name = name.isEmpty() ? kUnnamed : name;
    // The busy cursor pauses before the preview or the designer opens, so the cursor is normal
    // while they are up.
    wait.pause();
    if (button == TemplateButton::Preview) {
        preview();
        update();
    } else if (button == TemplateButton::Design && context().isMasterOrPower()) {
        design();
    }
}

void TReportorForm::runQuery()
{
    // A group without templates gets a two-second warning, and no condition window opens.
    if (ReportQuery.isEmpty()) {
        widgets::ShowWarningMsg(kNoReport, 2000);
        return;
    }
    // Shows the condition window for the group key and the table names. The answer decides the
    // next step: Cancelled stops silently, Empty warns, and anything else opens the statement
    // built from the group script.
    const ConditionWindows::Answer answer =
        m_conditions->askQuery(SQL_HeaderQuery.value(kGroupKey).toInt(), TableNamesStr);
    update();
    if (answer == ConditionWindows::Answer::Cancelled)
        return;
    if (answer == ConditionWindows::Answer::Empty) {
        widgets::ShowWarningMsg(kEmptySql, 2000);
        return;
    }
    const widgets::WaitCursor wait;
    openResult(m_conditions->queryStatement(groupScript()));
    const ConditionWindows::Condition condition = m_conditions->queryCondition();
    // The readable and SQL forms of the condition are kept as the last run for the report
    // functions. The memo then shows the readable form.
    report::ReportWindowFunctions::rememberLastRun(condition.readable, condition.sql);
    showRun(condition.readable);
}

void TReportorForm::runFilter()
{
    ConditionWindows::Condition filter;
    // The filter window is told whether the user is a master or power user and fills filter with
    // the chosen condition.
    const ConditionWindows::Answer answer =
        m_conditions->askFilter(SQL_HeaderQuery.value(kGroupKey).toInt(),
                                context().flags().IsMasterUser || context().flags().IsPowerUser, filter);
    if (answer == ConditionWindows::Answer::Cancelled)
        return;
    if (answer == ConditionWindows::Answer::Empty) {
        widgets::ShowWarningMsg(kEmptyFilter, 4000);
        return;
    }
    const widgets::WaitCursor wait;
    // "[||]" is the WHERE marker listed by the SQL editor. It is removed from the marked
    // statement, and SetWhereInSQL then adds the filter's condition to the statement's WHERE
    // clause.
    QString statement = m_conditions->markedStatement(groupScript()).remove(QStringLiteral("[||]"));
    openResult(core::sql::SetWhereInSQL(statement, filter.sql, true));
    QString readable = filter.readable;
    // Only the remembered text has LIKE replaced; the memo shows filter.readable as the window
    // returned it.
    readable.replace(QStringLiteral("LIKE"), QStringLiteral(" İçerir "));
    report::ReportWindowFunctions::rememberLastRun(readable, filter.sql);
    showRun(filter.readable);
}

void TReportorForm::openResult(const QString &statement)
{
    // The result is closed before its statement changes, and then opened on the new statement.
    VeriKaynagi.close();
    VeriKaynagi.setSelectSql(statement);
    VeriKaynagi.open();
}

void TReportorForm::showRun(const QString &readableCondition)
{
    // The memo gets a divider, the readable condition indented by one space, a blank line and a
    // closing divider.
    cxMemo1->setPlainText(QStringList{ruler(QStringLiteral("/* SQL: ")), QLatin1Char(' ') + readableCondition,
                                      QStringLiteral(" "), ruler(QStringLiteral("/*      : "))}
                              .join(QLatin1Char('\n')));
    // The columns are rebuilt from the condition windows while the grid is hidden, and the grid is
    // shown again afterwards.
    OutcxGrid->hide();
    m_conditions->buildColumns(*OutcxGrid);
    OutcxGrid->show();
    update();
}

void TReportorForm::showStatement()
{
    // Shows three sections, each under its own divider: the table names, the SQL of the query
    // condition, and the statement the result was opened with.
    cxMemo1->setPlainText(QStringList{ruler(QStringLiteral("/* TABLE: ")), TableNamesStr, QString(),
                                      ruler(QStringLiteral("/* WHERE:")), m_conditions->queryCondition().sql, QString(),
                                      ruler(QStringLiteral("/* SQL:")), VeriKaynagi.selectSql()}
                              .join(QLatin1Char('\n')));
}

void TReportorForm::openScriptEditor()
{
    // Only admins can edit a statement, and only when a group is selected. The editor is modal and
    // writes to the group list itself.
    if (!m_adminMode || SQL_HeaderQuery.isEmpty())
        return;
    TSQLEditorForm editor(this);
    editor.SetTemplate(m_conditions->conditionRows(), SQL_HeaderQuery);
    editor.exec();
}

std::unique_ptr<report::DataSource> TReportorForm::resultSource()
{
    // Before the first run of a group the result has no statement: the report gets no rows.
    if (!VeriKaynagi.isActive() && VeriKaynagi.selectSql().trimmed().isEmpty())
        return std::make_unique<report::MemoryDataSource>(QStringList{}, QList<QVariantList>{});
    // Otherwise the report reads VeriKaynagi as it stands, including a result that was closed
    // after its statement was set.
    return std::make_unique<report::DataSetSource>(VeriKaynagi);
}

void TReportorForm::preview()
{
    // Every preparation builds its own progress window, engine and data source, so a preparation
    // started from the preview reads the result as it is at that moment.
    const auto prepare = [this](const report::ReportTemplate &tmpl) {
        report::PreparingProgress progress(this, tr("Preparing the report..."));
        report::ReportEngine engine(&m_functions);
        engine.setCheckpoint(progress.checkpoint());
        const std::unique_ptr<report::DataSource> data = resultSource();
        return engine.prepare(tmpl, *data);
    };
    // The preview works on a copy. A page-settings change from the preview window prepares a
    // changed copy of it and leaves m_engineTemplate untouched.
    const report::ReportTemplate shown = m_engineTemplate;
    report::PreviewWindow window(
        prepare(shown),
        [&](const report::PageSettings &page) {
            report::ReportTemplate changed = shown;
            changed.page = page;
            return prepare(changed);
        },
        this);
    window.setWindowTitle(shown.name);
    window.exec();
}

void TReportorForm::design()
{
    // The designer is created on first use and reused afterwards. It receives the current
    // template, the result's field names when the result is open, the functions, and callbacks for
    // saving and for data.
    if (!m_designer)
        m_designer = std::make_unique<report::ReportDesigner>(this);
    report::ReportDesigner &designer = *m_designer;
    designer.setTemplate(m_engineTemplate);
    designer.setFieldNames(VeriKaynagi.isActive() ? VeriKaynagi.fieldNames() : QStringList{});
    designer.setScriptFunctions(&m_functions);
    designer.setSaveHandler(
        [this](const QByteArray &stored, const report::ReportTemplate &tmpl) { saveFromDesigner(stored, tmpl); });
    designer.setDataProvider([this] { return resultSource(); });
    designer.exec();
    // After the designer closes, the form keeps whatever template the designer holds, whether or
    // not it was saved.
    m_engineTemplate = designer.currentTemplate();
    // The callbacks and the function pointer are cleared, so the reused designer holds no route
    // back into this window between runs.
    designer.setSaveHandler({});
    designer.setDataProvider({});
    designer.setScriptFunctions(nullptr);
}

void TReportorForm::saveFromDesigner(const QByteArray &stored, const report::ReportTemplate &tmpl)
{
    // Reported here, so that the designer takes the save as handled either way; the row
    // keeps the template it had when writing fails.
    guard([&] {
        // The Save As dialog opens over the designer. If a file is chosen, the template goes to
        // that file under the template extension, and the database row is left as it is.
        QFileDialog dialog(m_designer.get(), tr("Save As"));
        dialog.setObjectName(QStringLiteral("SaveAsDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilter(QStringLiteral("Report (*.fr4 *.FR4)"));
        dialog.selectFile(QString());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            report::TemplateStorage::saveToFile(
                tmpl, core::files::withTemplateExtension(dialog.selectedFiles().constFirst()));
            return;
        }
        // If the dialog is cancelled, the designer's stored bytes are written into the current
        // template row instead.
        const widgets::WaitCursor wait;
        ReportQuery.edit();
        ReportQuery.setValue(kTemplateBin, stored);
        ReportQuery.post();
    });
}

} // namespace reports
