/*
 * Builds the widget stack for the chosen view kind and routes each child's errors and button
 * presses out through DataGrid's own signals. The view and the navigator share one GridModel, and
 * the model reads through ReadProgress::readAll with this widget as parent. Card grids get no
 * group-by box, footer or filter box, so those pointers stay null; updateStrips and
 * showFilterBuilder check m_table and return early for them.
 */
#include "widgets/grid/DataGrid.h"

#include "db/DataSet.h"
#include "widgets/grid/FilterBox.h"
#include "widgets/grid/FilterBuilderDialog.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridFooter.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/grid/GroupByBox.h"
#include "widgets/grid/ReadProgress.h"

#include <QMessageBox>
#include <QVBoxLayout>

namespace widgets {

DataGrid::DataGrid(ViewKind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_model(new GridModel(this))
    , m_navigator(new GridNavigator(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (kind == ViewKind::Card) {
        m_card = new GridCardView(m_model, this);
        layout->addWidget(m_card, 1);
        connect(m_card, &GridCardView::buttonClicked, this, &DataGrid::buttonClicked);
        connect(m_card, &GridCardView::dataError, this, &DataGrid::reportError);
    } else {
        m_table =
            kind == ViewKind::BandedTable ? new GridBandedTableView(m_model, this) : new GridTableView(m_model, this);
        m_groupByBox = new GroupByBox(m_table, this);
        m_footer = new GridFooter(m_table, this);
        m_filterBox = new FilterBox(m_table, this);
        layout->addWidget(m_groupByBox);
        layout->addWidget(m_table, 1);
        layout->addWidget(m_footer);
        layout->addWidget(m_filterBox);
        connect(m_table, &GridTableView::buttonClicked, this, &DataGrid::buttonClicked);
        connect(m_table, &GridTableView::dataError, this, &DataGrid::reportError);
        connect(m_table, &GridTableView::groupByBoxVisibilityChanged, this, &DataGrid::updateStrips);
        connect(m_table, &GridTableView::footerVisibilityChanged, this, &DataGrid::updateStrips);
        connect(m_table, &GridTableView::filterChanged, this, &DataGrid::updateStrips);
        connect(m_filterBox, &FilterBox::customizeRequested, this, &DataGrid::showFilterBuilder);
        // The lambda captures the view pointer, not this, and asks the view for the selected
        // source rows each time the navigator calls it.
        m_navigator->setSelectedRows([table = m_table] { return table->selectedSourceRows(); });
    }
    layout->addWidget(m_navigator);
    // The reader is set before any data set is given, so every read the model starts goes through
    // the progress reader.
    m_model->setReader([this](db::DataSet &dataSet) { return ReadProgress::readAll(dataSet, this); });
    m_navigator->setModel(m_model);
    connect(m_navigator, &GridNavigator::filterRequested, this, &DataGrid::showFilterBuilder);
    connect(m_navigator, &GridNavigator::dataError, this, &DataGrid::reportError);
    // Called once so the strips match the view's starting settings before any signal fires.
    updateStrips();
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataSet(db::DataSet *dataSet)
{
    m_model->setDataSet(dataSet);
}

db::DataSet *DataGrid::dataSet() const
{
    return m_model->dataSet();
}

void DataGrid::setAutoEdit(bool on)
{
    m_model->setAutoEdit(on);
}

bool DataGrid::autoEdit() const
{
    return m_model->autoEdit();
}

GridBandedTableView *DataGrid::bandedTableView() const
{
    return qobject_cast<GridBandedTableView *>(m_table);
}

void DataGrid::setFilterBoxVisible(bool on, bool always)
{
    m_filterBoxOn = on;
    m_filterBoxAlways = always;
    updateStrips();
}

void DataGrid::updateStrips()
{
    if (!m_table)
        return;
    m_groupByBox->setVisible(m_table->groupByBoxVisible());
    // The group-by box is rebuilt on each call, whichever signal triggered it.
    m_groupByBox->rebuild();
    m_footer->setVisible(m_table->footerVisible());
    // The filter box shows only when it is switched on and either forced or a filter is set. For
    // example, on with always off and an empty filter hides it.
    m_filterBox->setVisible(m_filterBoxOn && (m_filterBoxAlways || !m_table->filterCriteria().isEmpty()));
}

void DataGrid::showFilterBuilder()
{
    if (!m_table)
        return;
    FilterControl::FieldList fields;
    // The builder offers the view's columns in column order, each as its field name and caption.
    for (GridColumn *column : m_table->columns())
        fields.append({column->fieldName(), column->caption()});
    FilterBuilderDialog dialog(fields, this);
    dialog.setCriteria(m_table->customFilter());
    // Apply sets the filter while the modal dialog stays open. OK sets the final criteria again
    // after exec returns. Cancel keeps whatever Apply had already set.
    connect(&dialog, &FilterBuilderDialog::applied, m_table, &GridTableView::setCustomFilter);
    if (dialog.exec() == QDialog::Accepted)
        m_table->setCustomFilter(dialog.criteria());
}

void DataGrid::reportError(const QString &message)
{
    emit dataError(message);
    // receivers counts the connections to dataError. Any connected slot therefore takes over the
    // reporting, and the box below appears only when none is connected.
    if (receivers(SIGNAL(dataError(QString))) > 0)
        return;
    auto *box = new QMessageBox(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open shows the box window-modal without blocking, and WA_DeleteOnClose frees it once
    // dismissed.
    box->open();
}

} // namespace widgets
