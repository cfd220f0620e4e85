/*
 * A dialog that edits filter criteria for a report group and saves them under a name. FormShow
 * reads the group's script from SQL04_WIZARDHEADER and pulls out its table names. It then loads
 * the matching SQL03_WIZARDFIELDS rows as the editor's field catalogue and opens the group's saved
 * filters from SQL02_FILTERS. Opening or scrolling the filters loads the row's stored criteria
 * into FilterEditor, and Save writes the editor's criteria back into the row. SetReportGroupKey
 * and SetMasterMode only store values that FormShow reads, so they must be called before the
 * dialog is shown.
 */
#include "query/TFiltersForm.h"

#include "context/AppContext.h"
#include "core/filter/FilterCriteria.h"
#include "widgets/captions/FieldCaptions.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/FilterControl.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/kit/DataSetPreset.h"
#include "widgets/kit/GridPreset.h"
#include "widgets/kit/Guard.h"
#include "widgets/messages/MessageWindows.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace query {

namespace {

using widgets::FilterControl;
using widgets::GridColumn;

// The group column, which also names the :SQL04_KEY parameter of both the header select and the
// filters select.
const QString kGroupKey = QStringLiteral("SQL04_KEY");
// Holds the criteria in the serialised form that FilterCriteria::load and save use.
const QString kCriteria = QStringLiteral("SQL02_BIN");
// Only "E" lets Save overwrite a filter's criteria. The grid edits this column as an E/H check
// box.
const QString kUpdatable = QStringLiteral("SQL02_UPDATE_ENBL");
const QString kFilterKey = QStringLiteral("SQL02_KEY");

// The editor knows only the dictionary's text, number, date and time fields.
std::optional<FilterControl::FieldKind> kindOf(const QString &letter)
{
    if (letter == QLatin1String("A"))
        return FilterControl::FieldKind::Text;
    if (letter == QLatin1String("N"))
        return FilterControl::FieldKind::Number;
    if (letter == QLatin1String("D"))
        return FilterControl::FieldKind::Date;
    if (letter == QLatin1String("T"))
        return FilterControl::FieldKind::Time;
    return std::nullopt;
}

} // namespace

TFiltersForm::TFiltersForm(context::AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , HeaderIBQuery(context.IBTransaction)
    , FieldsTable(context.IBTransaction)
    , FiltersQuery(context.IBTransaction)
    , FilterEditor(new FilterControl({}, this))
    , PageControl(new QTabWidget(this))
    , OkButton(new QPushButton(QStringLiteral("OK"), this))
    , SaveButton(new QPushButton(QStringLiteral("Запиши"), this))
    , m_context(context)
{
    setObjectName(QStringLiteral("TFiltersForm"));
    setWindowTitle(QStringLiteral("SQL  Menager 1.1"));
    // The group parameter is filled in by buildCatalogue before each open.
    HeaderIBQuery.setSelectSql(QStringLiteral("SELECT * FROM SQL04_WIZARDHEADER WHERE SQL04_KEY =:SQL04_KEY"));
    widgets::kit::DataSetPreset *filters = widgets::kit::DataSetPreset::apply(
        FiltersQuery,
        {.table = QStringLiteral("SQL02_FILTERS"),
         .key = kFilterKey,
         .stored = {kFilterKey, kGroupKey, "SQL02_FILTER_NAME", kUpdatable, kCriteria},
         .select = QStringLiteral("SELECT * FROM SQL02_FILTERS\nWHERE SQL04_KEY=:SQL04_KEY"),
         .stampUser = false,
         .commitAfterDelete = true},
        context);
    // A new filter belongs to the current group and starts out updatable. The editor is emptied so
    // the new row does not inherit the criteria of the previous one.
    filters->setNewRowDefaults([this] {
        FiltersQuery.setValue(kGroupKey, m_groupKey);
        FiltersQuery.setValue(kUpdatable, QStringLiteral("E"));
        FilterEditor->clearAll();
    });
    // Both opening and scrolling reload the editor, so it always shows the criteria of the current
    // row.
    connect(&FiltersQuery, &db::DataSet::afterOpen, this, &TFiltersForm::loadFilter);
    connect(&FiltersQuery, &db::DataSet::afterScroll, this, &TFiltersForm::loadFilter);
    connect(&FiltersQuery, &db::DataSet::afterDelete, this, [this] { FilterEditor->clearAll(); });
    // Save visibility depends on the state, the current row and the values, so all three signals
    // recompute it.
    connect(&FiltersQuery, &db::DataSet::stateChanged, this, &TFiltersForm::updateSaveButton);
    connect(&FiltersQuery, &db::DataSet::afterScroll, this, &TFiltersForm::updateSaveButton);
    connect(&FiltersQuery, &db::DataSet::dataChanged, this, &TFiltersForm::updateSaveButton);
    // Warnings from the table-name parser appear as timed warning messages.
    QueryParser.onWarning = [](const QString &text, int milliseconds) { widgets::ShowWarningMsg(text, milliseconds); };

    FiltersGrid = widgets::kit::GridPreset{.band = QStringLiteral("Filters"),
                                           .filterRow = false,
                                           .newItemRow = false,
                                           .incrementalSearch = true,
                                           .confirmDelete = true,
                                           .navigatorFilterButton = false}
                      .make(FiltersQuery, this);
    FiltersGrid->setObjectName(QStringLiteral("FiltersGrid"));
    widgets::GridBandedTableView *filterView = FiltersGrid->bandedTableView();
    GridColumn *key = filterView->addBandColumn(kFilterKey);
    key->setReadOnly(true);
    key->setWidth(60);
    filterView->addBandColumn(QStringLiteral("SQL02_FILTER_NAME"))->setWidth(200);
    GridColumn *updatable = filterView->addBandColumn(kUpdatable);
    updatable->setEditorKind(GridColumn::EditorKind::CheckBox);
    // Checked stores "E" and unchecked stores "H". Only an "E" row shows the Save button.
    updatable->setCheckValues(QStringLiteral("E"), QStringLiteral("H"));
    updatable->setWidth(50);

    FieldsGrid =
        widgets::kit::GridPreset{.band = QStringLiteral("Fields"), .filterRow = false, .newItemRow = false}.make(
            FieldsTable, this);
    FieldsGrid->setObjectName(QStringLiteral("FieldsGrid"));
    widgets::GridBandedTableView *fieldView = FieldsGrid->bandedTableView();
    fieldView->setReadOnly(true);
    fieldView->addBandColumn(QStringLiteral("SQL03_FLD_TYPE"))->setWidth(80);
    fieldView->addBandColumn(QStringLiteral("SQL03_FLD_NAME"))->setWidth(200);
    fieldView->addBandColumn(QStringLiteral("SQL03_FLD_DISPLAY"))->setWidth(240);
    // The hidden table column exists so that the rows can be grouped by table.
    fieldView->addBandColumn(QStringLiteral("SQL03_TABLE_NAME"))->setVisible(false);
    fieldView->setGroupedBy({QStringLiteral("SQL03_TABLE_NAME")});
    FieldsGrid->navigator()->setVisible(false);

    FilterEditor->setObjectName(QStringLiteral("FilterEditor"));
    OkButton->setObjectName(QStringLiteral("OkButton"));
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    // Without autoDefault, Enter typed in the filter editor presses neither button.
    OkButton->setAutoDefault(false);
    SaveButton->setAutoDefault(false);
    auto *filterPage = new QWidget;
    auto *split = new QSplitter(Qt::Horizontal, filterPage);
    split->addWidget(FiltersGrid);
    split->addWidget(FilterEditor);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(OkButton);
    auto *filterLayout = new QVBoxLayout(filterPage);
    filterLayout->addWidget(split, 1);
    filterLayout->addLayout(buttons);
    PageControl->addTab(filterPage, QStringLiteral("Filter"));
    PageControl->addTab(FieldsGrid, QStringLiteral("Fields"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);

    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(SaveButton, &QPushButton::clicked, this, [this] { guard([this] { saveFilter(); }); });
    // Fires on clicks on either tab, including the current one. Each click refreshes the field
    // captions and rewinds FieldsTable.
    connect(PageControl, &QTabWidget::tabBarClicked, this, [this] {
        guard([this] {
            widgets::SetBandedTableViewCaptions(FieldsGrid->bandedTableView(), &m_context.IBTransaction);
            if (FieldsTable.isActive())
                FieldsTable.first();
        });
    });
    resize(900, 520);
}

TFiltersForm::~TFiltersForm()
{
    // The grids' models refer to the data sets; they go first.
    delete FiltersGrid;
    delete FieldsGrid;
}

void TFiltersForm::SetReportGroupKey(int key)
{
    m_groupKey = key;
}

void TFiltersForm::SetMasterMode(bool on)
{
    MasterMode = on;
}

int TFiltersForm::exec()
{
    return QDialog::exec();
}

QString TFiltersForm::filterText() const
{
    // The condition over field names. filterCaption returns the same condition with the captions.
    return FilterEditor->criteria().toSql();
}

QString TFiltersForm::filterCaption() const
{
    return FilterEditor->criteria().toCaption();
}

void TFiltersForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool TFiltersForm::guard(const std::function<void()> &action)
{
    // FiltersQuery is handed to Guard::run together with the action.
    return widgets::kit::Guard::run(this, {&FiltersQuery}, action);
}

void TFiltersForm::FormShow()
{
    // The catalogue is set before FiltersQuery opens. Its afterOpen runs loadFilter, so saved
    // criteria reach an editor that already knows the group's fields.
    guard([this] {
        widgets::SetBandedTableViewCaptions(FiltersGrid->bandedTableView(), &m_context.IBTransaction);
        buildCatalogue();
        // Close, then set the parameter, then open, so the select runs again for the current
        // group.
        FiltersQuery.close();
        FiltersQuery.setParameter(kGroupKey, m_groupKey);
        FiltersQuery.open();
    });
    widgets::GridBandedTableView *filterView = FiltersGrid->bandedTableView();
    // Users without the privilege get a read-only list of filters, with no key or updatable
    // column, no navigator and no Fields tab.
    filterView->setReadOnly(!MasterMode);
    filterView->column(kUpdatable)->setVisible(MasterMode);
    filterView->column(kFilterKey)->setVisible(MasterMode);
    FiltersGrid->navigator()->setVisible(MasterMode);
    PageControl->setTabVisible(1, MasterMode);
    PageControl->setCurrentIndex(0);
    updateSaveButton();
}

void TFiltersForm::buildCatalogue()
{
    HeaderIBQuery.close();
    HeaderIBQuery.setParameter(kGroupKey, m_groupKey);
    HeaderIBQuery.open();
    // A group without a header row gives no table names. The parser's result is inserted verbatim
    // into the IN list.
    const QString tables = HeaderIBQuery.isEmpty()
        ? QString()
        : QueryParser.GetTableNamesInSQL(HeaderIBQuery.value(QStringLiteral("SQL04_SQL_SCRIPT")).toString());
    HeaderIBQuery.close();
    FieldsTable.close();
    // A script without readable tables offers no fields, rather than an empty IN list
    // that the server refuses.
    FieldsTable.setSelectSql(tables.isEmpty()
                                 ? QStringLiteral("SELECT * FROM SQL03_WIZARDFIELDS WHERE 1 = 0")
                                 : QStringLiteral("SELECT * FROM SQL03_WIZARDFIELDS WHERE SQL03_TABLE_NAME IN( ") +
                                     tables + QStringLiteral(")"));
    FieldsTable.open();
    QList<FilterControl::TypedField> catalogue;
    QStringList names;
    // Walks every field row, dropping types the editor does not know and names already taken from
    // another table.
    for (FieldsTable.first(); !FieldsTable.eof(); FieldsTable.next()) {
        const QString name = FieldsTable.value(QStringLiteral("SQL03_FLD_NAME")).toString();
        const auto kind = kindOf(FieldsTable.value(QStringLiteral("SQL03_FLD_TYPE")).toString());
        // A column registered under several of the tables is offered once.
        if (!kind || names.contains(name))
            continue;
        names << name;
        catalogue.append({name, FieldsTable.value(QStringLiteral("SQL03_FLD_DISPLAY")).toString(), *kind});
    }
    // Rewinds so the Fields grid starts at its first row after the walk.
    FieldsTable.first();
    // Fields are sorted by caption with locale-aware comparison, not by column name.
    std::sort(catalogue.begin(), catalogue.end(),
              [](const FilterControl::TypedField &a, const FilterControl::TypedField &b) {
                  return QString::localeAwareCompare(a.label, b.label) < 0;
              });
    FilterEditor->setFields(catalogue);
}

void TFiltersForm::loadFilter()
{
    FilterEditor->clearAll();
    // An empty set, or a row still being inserted, has no stored criteria. The editor stays
    // cleared.
    if (FiltersQuery.isEmpty() || FiltersQuery.state() == db::DataSet::State::Insert)
        return;
    const QByteArray saved = FiltersQuery.value(kCriteria).toByteArray();
    core::filter::FilterCriteria criteria;
    // An empty or unreadable value leaves the editor cleared rather than half filled.
    if (!saved.isEmpty() && criteria.load(saved))
        FilterEditor->setCriteria(criteria);
}

void TFiltersForm::saveFilter()
{
    if (!FiltersQuery.isActive() || FiltersQuery.isEmpty())
        return;
    // A row already in insert or edit state is posted as it is. Otherwise it is put into edit
    // first.
    if (!FiltersQuery.isEditing())
        FiltersQuery.edit();
    FiltersQuery.setValue(kCriteria, FilterEditor->criteria().save());
    // post writes the row, including any other pending edits on it.
    FiltersQuery.post();
}

void TFiltersForm::updateSaveButton()
{
    // Example: a current row whose flag is "H" hides Save, and so does a closed or empty data set.
    const bool updatable = FiltersQuery.isActive() && !FiltersQuery.isEmpty() &&
        FiltersQuery.value(kUpdatable).toString() == QLatin1String("E");
    SaveButton->setVisible(updatable);
}

} // namespace query
