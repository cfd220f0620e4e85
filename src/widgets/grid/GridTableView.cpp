/*
 * Shows a GridModel as a flat or grouped tree with a GridHeader, a GridDelegate and an optional
 * GridRowIndicator strip, and keeps the view's current index and the model's current source row in
 * step in both directions. The filter is held in four pieces: filter-row texts, filter-row
 * operators, popup column filters and a custom criteria. composeFilter joins them into one
 * FilterCriteria after every change and hands it to the model. Columns are GridColumn objects
 * parented to the model; each column's changed signal reapplies its visibility and width to the
 * header. Grouping, sorting, stored layouts and the header menu all address a column by its index
 * in the model's column list, which must match the header's logical sections.
 */
#include "widgets/grid/GridTableView.h"

#include "db/DataSetModel.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridRowIndicator.h"
#include "widgets/grid/GridTexts.h"
#include "widgets/grid/HeaderFilterPopup.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace widgets {

using core::filter::FilterCriteria;
using core::filter::FilterLink;
using core::filter::FilterNode;
using core::filter::FilterOperator;

GridTableView::GridTableView(GridModel *model, QWidget *parent)
    : QTreeView(parent)
    , m_model(model)
    , m_header(new GridHeader(this))
    , m_delegate(new GridDelegate(model, this))
    , m_indicator(new GridRowIndicator(this))
{
    // The indicator stays hidden until setRowIndicatorVisible is called; updateGeometries only
    // reserves its strip while m_rowIndicatorOn is set.
    m_indicator->hide();
    setHeader(m_header);
    m_header->setGridModel(model);
    setModel(model);
    setItemDelegate(m_delegate);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
    m_header->setSortIndicatorShown(false);
    // A button click on a cell that is not current first moves the cursor there, so buttonClicked
    // handlers see the clicked row as current.
    connect(m_delegate, &GridDelegate::buttonClicked, this, [this](const QModelIndex &index, int button) {
        if (index != currentIndex())
            setCurrentIndex(index);
        emit buttonClicked(m_model->column(index.column()), button);
    });
    connect(m_header, &QHeaderView::sectionClicked, this, &GridTableView::headerClicked);
    connect(m_header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showHeaderMenu(m_header->logicalIndexAt(pos), m_header->mapToGlobal(pos)); });
    connect(m_header, &GridHeader::filterRowEdited, this,
            [this](int logical, const QString &text) { setFilterRowText(m_model->column(logical), text); });
    connect(m_header, &GridHeader::filterRowOperatorChosen, this,
            [this](int logical, FilterOperator op) { setFilterRowOperator(m_model->column(logical), op); });
    connect(m_header, &GridHeader::filterButtonClicked, this, &GridTableView::showFilterPopup);
    connect(model, &GridModel::groupingDropped, this, &GridTableView::groupingChanged);
    connect(m_header, &GridHeader::newRowRequested, this, &GridTableView::startNewRow);
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridTableView::afterReset);
    connect(m_model, &GridModel::currentRowChanged, this, &GridTableView::followCursor);
    // A state change (browse, edit or insert) only needs the indicator repainted, because its
    // marker reads the model's state.
    connect(m_model, &GridModel::stateChanged, m_indicator, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::headerDataChanged, m_header->viewport(), qOverload<>(&QWidget::update));
    updateEditTriggers();
    // Applies grouping decoration, header filter marks and the cursor to a model that already
    // holds data.
    afterReset();
}

void GridTableView::doItemsLayout()
{
    // The tree view fetches another batch on every layout. Rows that fill the viewport
    // are enough; scrolling to the last of them fetches more.
    m_model->setFetchHeld(m_model->rowCount() * fontMetrics().height() >= viewport()->height());
    // Example: 20 loaded rows at 18 px cover 360 ≥ a 300 px viewport, so fetching is held during
    // the layout; 10 rows cover only 180, so this layout may fetch.
    QTreeView::doItemsLayout();
    // The hold is released at once, so fetches started later by scrolling still run.
    m_model->setFetchHeld(false);
}

db::DataSet *GridTableView::dataSet() const
{
    return m_model->dataSet();
}

GridColumn *GridTableView::addColumn(const QString &fieldName, const QString &caption)
{
    // The column is parented to the model, and the whole list is passed back through setColumns.
    auto *column = new GridColumn(fieldName, m_model);
    // A null caption keeps the column's own default, while an empty non-null caption sets an empty
    // caption.
    if (!caption.isNull())
        column->setCaption(caption);
    QList<GridColumn *> list = m_model->columns();
    list.append(column);
    m_model->setColumns(list);
    // The column's index is looked up again on each change, so reordering the list later does not
    // break this connection.
    connect(column, &GridColumn::changed, this, [this, column] { applyColumn(column); });
    // Every column is reapplied, not only the new one, so each header section again matches its
    // column after the list changes.
    applyAllColumns();
    return column;
}

QList<GridColumn *> GridTableView::columns() const
{
    return m_model->columns();
}

GridColumn *GridTableView::column(const QString &fieldName) const
{
    return m_model->column(m_model->columnOfField(fieldName));
}

void GridTableView::addColumnsForAllFields()
{
    // Only fills a grid that has no columns yet, so a second call adds nothing; without a source
    // model it also does nothing.
    if (!m_model->sourceModel() || !m_model->columns().isEmpty())
        return;
    for (const QString &name : m_model->sourceModel()->fieldNames())
        addColumn(name);
}

void GridTableView::applyColumn(GridColumn *column)
{
    const int i = m_model->columns().indexOf(column);
    // Columns beyond the header's current section count are skipped. A width of 0 or less keeps
    // the section's present size.
    if (i < 0 || i >= m_header->count())
        return;
    m_header->setSectionHidden(i, !column->isVisible());
    if (column->width() > 0)
        m_header->resizeSection(i, column->width());
    viewport()->update();
}

void GridTableView::applyAllColumns()
{
    for (GridColumn *column : m_model->columns())
        applyColumn(column);
}

void GridTableView::afterReset()
{
    // Branch decoration is shown only while rows are grouped.
    setRootIsDecorated(!m_model->grouping().isEmpty());
    // Expanding lays out every row, so a hidden view does it when it shows.
    const bool expand = !m_model->grouping().isEmpty() && m_expandGroups;
    m_expandOnShow = expand && !isVisible();
    if (expand && !m_expandOnShow)
        expandAll();
    QSet<int> filtered;
    // Only popup column filters mark header sections; filter-row texts are not in this set.
    for (auto it = m_columnFilters.cbegin(); it != m_columnFilters.cend(); ++it)
        filtered.insert(m_model->columns().indexOf(it.key()));
    m_header->setFilteredColumns(filtered);
    // A reset may leave the view without a current index, so the model's cursor is applied again.
    followCursor();
}

void GridTableView::showEvent(QShowEvent *event)
{
    // The flag is cleared before expanding so this runs once. The current row is scrolled to
    // because expanding moves rows.
    if (m_expandOnShow) {
        m_expandOnShow = false;
        expandAll();
        if (currentIndex().isValid())
            scrollTo(currentIndex());
    }
    QTreeView::showEvent(event);
}

void GridTableView::followCursor()
{
    // When the model has no current row, the view's current index is left as it is.
    if (m_model->currentSourceRow() < 0)
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    // Stays in the user's column when that column can take focus; otherwise the first focusable
    // column in visual order is used, and column 0 if there is none.
    if (column < 0 || !canFocusColumn(column))
        column = visualNeighbour(-1, 1);
    const QModelIndex index = m_model->currentIndex(qMax(column, 0));
    if (!index.isValid() || index == currentIndex())
        return;
    // m_following keeps currentChanged from writing this same move back to the model.
    m_following = true;
    setCurrentIndex(index);
    scrollTo(index);
    m_following = false;
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    viewport()->update();
    if (m_following)
        return;
    // Only user moves onto a different data row reach the model; indices with no source row give a
    // negative row and are ignored.
    const int row = m_model->sourceRow(current);
    if (row < 0 || row == m_model->currentSourceRow())
        return;
    // If setCurrent throws, the message goes out through dataError and followCursor is queued to
    // put the view back on the model's row. The call is queued so it runs after the current change
    // has finished, not inside it.
    try {
        m_model->setCurrent(row);
    } catch (const std::exception &error) {
        emit dataError(QString::fromUtf8(error.what()));
        QMetaObject::invokeMethod(this, &GridTableView::followCursor, Qt::QueuedConnection);
    }
}

void GridTableView::setGroupedBy(const QStringList &fields)
{
    QList<int> grouping;
    // Unknown field names are dropped without notice; groupingChanged is emitted even when nothing
    // changed.
    for (const QString &field : fields) {
        const int c = m_model->columnOfField(field);
        if (c >= 0)
            grouping.append(c);
    }
    m_model->setGrouping(grouping);
    emit groupingChanged();
}

void GridTableView::groupBy(GridColumn *column, int level)
{
    const int c = m_model->columns().indexOf(column);
    if (c < 0 || !column->isGroupable())
        return;
    QList<int> grouping = m_model->grouping();
    // Moving a column that is already grouped: removing it shifts the later levels down by one, so
    // a target past its old level is lowered. Example: [3,5,7] with 3 moved to level 2 becomes
    // [5,7], then level 1, giving [5,3,7].
    const int was = int(grouping.indexOf(c));
    if (was >= 0) {
        grouping.removeAt(was);
        if (level > was)
            --level;
    }
    // A negative or too-large level appends the column as the innermost group. An unchanged list
    // returns before the model or the signal is touched.
    grouping.insert(level < 0 || level > grouping.size() ? grouping.size() : level, c);
    if (grouping == m_model->grouping())
        return;
    m_model->setGrouping(grouping);
    emit groupingChanged();
}

void GridTableView::ungroup(GridColumn *column)
{
    QList<int> grouping = m_model->grouping();
    // A column that is not grouped is simply not found, but the model is still reset and the
    // signal still emitted.
    grouping.removeAll(m_model->columns().indexOf(column));
    m_model->setGrouping(grouping);
    emit groupingChanged();
}

QList<GridColumn *> GridTableView::groupedColumns() const
{
    QList<GridColumn *> result;
    for (int c : m_model->grouping())
        result.append(m_model->column(c));
    return result;
}

void GridTableView::setGroupingAllowed(bool on)
{
    m_groupingAllowed = on;
    // Dragging headers into groups needs both the box shown and grouping allowed.
    m_header->setGroupDragEnabled(m_groupByBox && on);
}

void GridTableView::setGroupByBoxVisible(bool on)
{
    m_groupByBox = on;
    m_header->setGroupDragEnabled(on && m_groupingAllowed);
    emit groupByBoxVisibilityChanged(on);
}

void GridTableView::sortBy(GridColumn *column, Qt::SortOrder order)
{
    const int c = m_model->columns().indexOf(column);
    if (c < 0 || !column->isSortable())
        return;
    // The model's sort is replaced by this one column, which also becomes the header's indicator.
    m_model->sort(c, order);
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(c, order);
}

void GridTableView::clearSorting()
{
    m_model->setSortOrder({});
    m_header->setSortIndicatorShown(false);
}

void GridTableView::headerClicked(int logicalIndex)
{
    const auto order = m_model->sortOrder();
    // Only a click on the sole ascending key gives descending. Example: order [(2, Asc)] and a
    // click on 2 gives descending; a second click finds [(2, Desc)] and goes back to ascending.
    const bool ascending =
        order.size() == 1 && order.first().first == logicalIndex && order.first().second == Qt::AscendingOrder;
    sortBy(m_model->column(logicalIndex), ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void GridTableView::setMultiSelect(bool on)
{
    // The old selection is dropped before the selection behaviour and mode change.
    clearSelection();
    setSelectionBehavior(on ? SelectRows : SelectItems);
    setSelectionMode(on ? ExtendedSelection : SingleSelection);
}

std::vector<int> GridTableView::selectedSourceRows() const
{
    std::vector<int> rows;
    // Each range's left column stands for its rows. Sorting and unique count a row once even if
    // several ranges cover it; indices without a source row are skipped.
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const int row = m_model->sourceRow(m_model->index(r, range.left(), range.parent()));
            if (row >= 0)
                rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void GridTableView::setReadOnly(bool on)
{
    m_readOnly = on;
    m_model->setReadOnly(on);
    updateEditTriggers();
}

void GridTableView::setIncrementalSearch(bool on)
{
    m_incrementalSearch = on;
    updateEditTriggers();
}

void GridTableView::updateEditTriggers()
{
    if (m_readOnly) {
        setEditTriggers(NoEditTriggers);
        return;
    }
    // With incremental search on, typed keys go to keyboardSearch instead of opening an editor, so
    // AnyKeyPressed is left out.
    EditTriggers triggers = DoubleClicked | EditKeyPressed | SelectedClicked;
    if (!m_incrementalSearch)
        triggers |= AnyKeyPressed;
    setEditTriggers(triggers);
}

void GridTableView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

QString GridTableView::emptyText() const
{
    // A null text falls back to the translated default, while an empty non-null text shows
    // nothing.
    return m_emptyText.isNull() ? gridText(QStringLiteral("<No data to display>")) : m_emptyText;
}

void GridTableView::setColumnAutoWidth(bool on)
{
    m_header->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void GridTableView::setHeaderFiltering(bool on)
{
    m_header->setFilterArrows(on);
}

void GridTableView::setFooterVisible(bool on)
{
    m_footer = on;
    emit footerVisibilityChanged(on);
}

void GridTableView::setGroupFootersVisible(bool on)
{
    m_groupFooters = on;
    viewport()->update();
}

void GridTableView::setFilterRowVisible(bool on, const QString &prompt)
{
    // A null prompt keeps the header's current prompt.
    if (!prompt.isNull())
        m_header->setFilterRowPrompt(prompt);
    m_header->setFilterRowVisible(on);
}

void GridTableView::setNewItemRowVisible(bool on, const QString &prompt, GridHeader::NewRowStart start)
{
    if (!prompt.isNull())
        m_header->setNewRowPrompt(prompt);
    m_header->setNewRowStart(start);
    m_header->setNewRowVisible(on);
}

void GridTableView::setFilterRowText(GridColumn *column, const QString &text)
{
    if (!column)
        return;
    const int c = m_model->columns().indexOf(column);
    // The editor is only written when its text differs, so text the header has just reported
    // through filterRowEdited is not set back into it.
    if (m_header->filterEditor(c) && m_header->filterEditor(c)->text() != text)
        m_header->setFilterRowText(c, text);
    // Empty text removes the entry, so the column adds no filter-row condition.
    if (text.isEmpty())
        m_rowFilterTexts.remove(column);
    else
        m_rowFilterTexts.insert(column, text);
    composeFilter();
}

void GridTableView::setFilterRowOperator(GridColumn *column, FilterOperator op)
{
    const int c = m_model->columns().indexOf(column);
    if (c < 0)
        return;
    m_header->setFilterRowOperator(c, op);
    // Like is the default and is stored by absence, which is why filterRowOperator returns Like
    // for columns that are not listed.
    if (op == FilterOperator::Like)
        m_rowFilterOperators.remove(column);
    else
        m_rowFilterOperators.insert(column, op);
    composeFilter();
}

FilterOperator GridTableView::filterRowOperator(GridColumn *column) const
{
    return m_rowFilterOperators.value(column, FilterOperator::Like);
}

void GridTableView::setColumnFilter(GridColumn *column, const FilterNode &condition)
{
    m_columnFilters.insert(column, condition);
    composeFilter();
}

void GridTableView::clearColumnFilter(GridColumn *column)
{
    m_columnFilters.remove(column);
    composeFilter();
}

void GridTableView::setCustomFilter(const FilterCriteria &criteria)
{
    m_customFilter = criteria;
    composeFilter();
}

void GridTableView::clearFilter()
{
    m_columnFilters.clear();
    m_customFilter.clear();
    // Header editors are reset from the maps' keys before the maps are emptied.
    for (auto it = m_rowFilterTexts.cbegin(); it != m_rowFilterTexts.cend(); ++it)
        m_header->setFilterRowText(m_model->columns().indexOf(it.key()), QString());
    for (auto it = m_rowFilterOperators.cbegin(); it != m_rowFilterOperators.cend(); ++it)
        m_header->setFilterRowOperator(m_model->columns().indexOf(it.key()), FilterOperator::Like);
    m_rowFilterTexts.clear();
    m_rowFilterOperators.clear();
    composeFilter();
}

FilterCriteria GridTableView::filterCriteria() const
{
    FilterCriteria criteria;
    // Conditions are collected in column order, each column's filter-row condition before its
    // popup filter. The custom criteria comes last as one child node.
    for (GridColumn *column : m_model->columns()) {
        if (const auto condition = filterRowCondition(column))
            criteria.root().children.push_back(*condition);
        const auto node = m_columnFilters.constFind(column);
        if (node != m_columnFilters.constEnd())
            criteria.root().children.push_back(*node);
    }
    if (!m_customFilter.isEmpty())
        criteria.root().children.push_back(m_customFilter.root());
    return criteria;
}

std::optional<FilterNode> GridTableView::filterRowCondition(GridColumn *column) const
{
    const FilterOperator op = filterRowOperator(column);
    const QString text = m_rowFilterTexts.value(column);
    // Operators that take no value make a condition even with empty text.
    if (core::filter::operatorValueCount(op) == 0)
        return FilterNode::condition(column->fieldName(), op, {}, column->caption());
    if (text.isEmpty())
        return std::nullopt;
    // Example: "Sm" under Like becomes "Sm%", while "S_m" is kept as typed.
    if (op == FilterOperator::Like || op == FilterOperator::NotLike) {
        // Typed text matches what begins with it; a typed "%" or "_" is a pattern of its own.
        const bool pattern = text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'));
        return FilterNode::condition(column->fieldName(), op, {pattern ? text : text + QLatin1Char('%')},
                                     column->caption());
    }
    const int count = core::filter::operatorValueCount(op);
    QVariantList values;
    if (count == 1) {
        // Operators ordered before Like in FilterOperator compare the field's typed value; those
        // after it compare the plain text.
        values << (op < FilterOperator::Like ? typedValue(column, text) : QVariant(text));
    } else {
        // Values are split on ';', trimmed and blanks dropped. A two-value operator needs exactly
        // two: "1;10" gives {1, 10}, while "1" or "1;5;10" gives no condition.
        for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!part.trimmed().isEmpty())
                values << typedValue(column, part.trimmed());
        }
        if (values.isEmpty() || (count == 2 && values.size() != 2))
            return std::nullopt;
    }
    return FilterNode::condition(column->fieldName(), op, values, column->caption());
}

QVariant GridTableView::typedValue(GridColumn *column, const QString &text) const
{
    // Compared as the field's own type, so "5" is a number and "01.02.2026" a date.
    const auto type = m_model->fieldType(int(m_model->columns().indexOf(column)));
    if (!type)
        return text;
    switch (*type) {
    case db::ColumnType::SmallInt:
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt:
    case db::ColumnType::Numeric:
    case db::ColumnType::Float:
    case db::ColumnType::Double: {
        bool ok = false;
        // A comma is taken as the decimal point, so "3,5" gives 3.5; text that does not parse
        // passes through as a string.
        const double number = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        return ok ? QVariant(number) : QVariant(text);
    }
    case db::ColumnType::Date:
    case db::ColumnType::Timestamp: {
        // Only day.month.year is read, for timestamps too; any other text stays a string.
        const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
        return date.isValid() ? QVariant(date) : QVariant(text);
    }
    default: return text;
    }
}

void GridTableView::composeFilter()
{
    // Every change rebuilds the whole criteria from all four pieces and sets it on the model.
    m_model->setFilter(filterCriteria());
    emit filterChanged();
}

void GridTableView::setCellBackground(std::function<QBrush(int, const GridColumn *)> painter)
{
    // The caller's painter gets the source row and the column, not the view index, so its answer
    // does not depend on grouping or sort order.
    m_delegate->setCellBackground([this, painter = std::move(painter)](const QModelIndex &index) {
        return painter(m_model->sourceRow(index), m_model->column(index.column()));
    });
    viewport()->update();
}

bool GridTableView::canFocusColumn(int logicalIndex) const
{
    GridColumn *column = m_model->column(logicalIndex);
    // A column takes focus only if it exists, is focusable and its section is shown.
    return column && column->isFocusable() && !m_header->isSectionHidden(logicalIndex);
}

int GridTableView::visualNeighbour(int logicalIndex, int step) const
{
    // A logical index of -1 starts just outside an end: before the first visual section when
    // stepping right, after the last when stepping left. Example: visual order [2,0,1] with 0 not
    // focusable: (-1, 1) gives 2, (2, 1) skips 0 and gives 1, and -1 means none.
    const int from = logicalIndex < 0 ? (step > 0 ? -1 : m_header->count()) : m_header->visualIndex(logicalIndex);
    for (int v = from + step; v >= 0 && v < m_header->count(); v += step) {
        const int logical = m_header->logicalIndex(v);
        if (canFocusColumn(logical))
            return logical;
    }
    return -1;
}

QModelIndex GridTableView::nextCell(const QModelIndex &current, int step) const
{
    const int column = visualNeighbour(current.column(), step);
    if (column >= 0)
        return current.siblingAtColumn(column);
    // Past the last focusable column the move goes to the next row, skipping group rows. It lands
    // in the first focusable column, or the last one when stepping back, and returns empty at
    // either end of the tree.
    QModelIndex row = step > 0 ? indexBelow(current) : indexAbove(current);
    while (row.isValid() && m_model->isGroupRow(row))
        row = step > 0 ? indexBelow(row) : indexAbove(row);
    const int wrapped = visualNeighbour(-1, step);
    if (!row.isValid() || wrapped < 0)
        return {};
    return row.siblingAtColumn(wrapped);
}

void GridTableView::moveToNextCell()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const QModelIndex next = nextCell(current, 1);
    if (next.isValid())
        setCurrentIndex(next);
}

QModelIndex GridTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // Group rows, and a view with no current index, keep the tree's own navigation.
    if (!current.isValid() || m_model->isGroupRow(current))
        return QTreeView::moveCursor(cursorAction, modifiers);
    switch (cursorAction) {
    case MoveNext:
    case MovePrevious: {
        const QModelIndex next = nextCell(current, cursorAction == MoveNext ? 1 : -1);
        // At either end of the grid the current cell is returned, so the cursor stays where it is.
        return next.isValid() ? next : current;
    }
    case MoveLeft:
    case MoveRight: {
        const int column = visualNeighbour(current.column(), cursorAction == MoveRight ? 1 : -1);
        return column >= 0 ? current.siblingAtColumn(column) : current;
    }
    default: return QTreeView::moveCursor(cursorAction, modifiers);
    }
}

void GridTableView::mousePressEvent(QMouseEvent *event)
{
    // A click on a column that takes no focus makes its row current in the focused column.
    const QModelIndex index = indexAt(event->position().toPoint());
    // With multi-select on, clicks with modifiers go to the tree to extend the selection.
    const bool choosingRows = multiSelect() && event->modifiers() != Qt::NoModifier;
    if (event->button() == Qt::LeftButton && !choosingRows && index.isValid() && !m_model->isGroupRow(index) &&
        !canFocusColumn(index.column())) {
        const int current = currentIndex().isValid() ? currentIndex().column() : -1;
        // The row comes from the click and the column from the current one when it can take focus,
        // otherwise from the first focusable column. With no focusable column the click only gives
        // focus.
        const int column = current >= 0 && canFocusColumn(current) ? current : visualNeighbour(-1, 1);
        if (column >= 0)
            setCurrentIndex(index.siblingAtColumn(column));
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void GridTableView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (state() != EditingState && current.isValid() && !m_model->isGroupRow(current)) {
        GridColumn *column = m_model->column(current.column());
        // Outside editing, a column's button key fires its first button (0) instead of opening an
        // editor.
        if (column && !column->buttons().isEmpty() && column->isButtonKey(event->keyCombination())) {
            emit buttonClicked(column, 0);
            return;
        }
        // With m_enterNext set, Enter moves to the next cell instead of the tree's default.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_enterNext) {
            moveToNextCell();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void GridTableView::keyboardSearch(const QString &search)
{
    if (!m_incrementalSearch)
        return QTreeView::keyboardSearch(search);
    // Keys typed within keyboardInputInterval add to one search, and a longer pause starts a new
    // one. With 400 ms, "a" then "b" after 200 ms searches "ab", while "b" after 600 ms searches
    // "b".
    if (!m_searchTimer.isValid() || m_searchTimer.elapsed() > QApplication::keyboardInputInterval())
        m_searchText.clear();
    m_searchText += search;
    m_searchTimer.start();
    int column = currentIndex().isValid() ? currentIndex().column() : visualNeighbour(-1, 1);
    if (column < 0)
        column = 0;
    GridColumn *col = m_model->column(column);
    // A column that has no field cannot be searched.
    if (!col || m_model->fieldOf(column) < 0)
        return;
    // Matches the display text by case-insensitive prefix, in display order. With no match, all
    // remaining rows are fetched and the search runs again, and it stops once nothing more can be
    // fetched.
    for (;;) {
        for (int row : m_model->sourceRowsInOrder()) {
            if (col->displayText(m_model->value(row, column)).startsWith(m_searchText, Qt::CaseInsensitive)) {
                const QModelIndex found = m_model->indexOfSourceRow(row, column);
                setCurrentIndex(found);
                scrollTo(found);
                return;
            }
        }
        if (!m_model->canFetchMore({}))
            return;
        m_model->sourceModel()->fetchAll();
    }
}

void GridTableView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    // Each view repaint repaints the indicator too, so the strip follows scrolling.
    if (m_rowIndicatorOn)
        m_indicator->update();
    // The placeholder is drawn only when there are no rows, centred 8 px below the top.
    if (m_model->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, emptyText());
}

QString GridTableView::groupSummaryText(const QModelIndex &group) const
{
    QStringList parts;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        GridColumn *column = m_model->column(c);
        if (column->summary() == GridColumn::SummaryKind::None)
            continue;
        const QVariant value = m_model->summary(c, column->summary(), group);
        // A missing summary shows as 0; each entry reads "Caption=value", joined by two spaces.
        parts << column->caption() + QStringLiteral("=") + column->displayText(value.isValid() ? value : QVariant(0));
    }
    return parts.join(QStringLiteral("  "));
}

void GridTableView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QModelIndex current = currentIndex();
    if (!m_model->isGroupRow(index)) {
        // The current row is tinted across all columns before the normal drawing; row and parent
        // are compared so every column counts.
        if (current.isValid() && current.row() == index.row() && current.parent() == index.parent())
            painter->fillRect(option.rect, palette().color(QPalette::Highlight).lighter(180));
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const int level = index.data(GridModel::GroupLevelRole).toInt();
    const QRect row = option.rect;
    painter->fillRect(row, palette().color(QPalette::Button));
    // Group rows span all columns. The branch area widens with each level, and the header offset
    // makes it scroll sideways. With indentation 20 at level 1, the branch is 40 px wide and the
    // text starts at left + 44.
    const int left = row.left() - m_header->offset();
    drawBranches(painter, QRect(left, row.top(), indentation() * (level + 1), row.height()), index);
    QString text = index.data(Qt::DisplayRole).toString();
    if (m_groupFooters)
        text += QStringLiteral("   ") + groupSummaryText(index);
    painter->setPen(palette().color(QPalette::ButtonText));
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->drawText(QRect(left + indentation() * (level + 1) + 4, row.top(), row.width(), row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    if (current.isValid() && current.row() == index.row() && current.parent() == index.parent()) {
        QStyleOptionFocusRect focus;
        focus.rect = row;
        focus.state = QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
}

void GridTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in an editor closes it with SubmitModelCache. With m_enterNext set, it is closed with
    // no hint so the tree does not move on its own, and then the cursor goes to the next cell.
    if (hint == QAbstractItemDelegate::SubmitModelCache && m_enterNext) {
        QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        moveToNextCell();
        return;
    }
    QTreeView::closeEditor(editor, hint);
}

void GridTableView::setRowIndicatorVisible(bool on)
{
    m_rowIndicatorOn = on;
    m_indicator->setVisible(on);
    // Lays the view out again so updateGeometries places or skips the strip.
    updateGeometries();
}

void GridTableView::updateGeometries()
{
    // The tree view lays out its header over the whole width; the indicator takes a strip
    // at the left, so the viewport and the header move right after the tree's layout.
    if (m_placingIndicator)
        return;
    // setViewportMargins and setGeometry can call this method again, and the flag makes those
    // nested calls return at once.
    m_placingIndicator = true;
    QTreeView::updateGeometries();
    if (m_rowIndicatorOn) {
        // The top margin is the header height the tree reserved, kept as it is; the left margin
        // reserves the strip.
        const int top = viewportMargins().top();
        const int width = m_indicator->sizeHint().width();
        setViewportMargins(width, top, 0, 0);
        const QRect area = viewport()->geometry();
        m_header->setGeometry(area.left(), area.top() - top, area.width(), top);
        m_indicator->setGeometry(area.left() - width, area.top() - top, width, area.height() + top);
        horizontalScrollBar()->setPageStep(area.width());
        // The viewport is narrower now, so the scroll range is recomputed: a header 900 long in a
        // 700 viewport gives 0..200.
        horizontalScrollBar()->setRange(0, qMax(0, m_header->length() - area.width()));
    }
    m_placingIndicator = false;
}

void GridTableView::startNewRow(const QString &typed)
{
    // No row is added when read-only or when the model is not active. If appendRow throws, the
    // message is reported and nothing else happens.
    if (m_readOnly || !m_model->isActive())
        return;
    try {
        m_model->sourceModel()->appendRow();
    } catch (const std::exception &error) {
        emit dataError(QString::fromUtf8(error.what()));
        return;
    }
    followCursor();
    // After followCursor moves to the new row, editing starts in the first shown editable column
    // in visual order, or in the current index if there is none.
    QModelIndex index = currentIndex();
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        const QModelIndex candidate = index.siblingAtColumn(logical);
        if (!m_header->isSectionHidden(logical) && (m_model->flags(candidate) & Qt::ItemIsEditable)) {
            index = candidate;
            break;
        }
    }
    setCurrentIndex(index);
    setFocus();
    edit(index);
    // Text typed into the new-row prompt is put into the editor only when that editor is a line
    // edit that now has focus.
    if (auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget()); line && !typed.isEmpty())
        line->setText(typed);
}

void GridTableView::bestFit(GridColumn *column)
{
    const int c = m_model->columns().indexOf(column);
    if (c >= 0)
        resizeColumnToContents(c);
}

void GridTableView::bestFitAll()
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        resizeColumnToContents(c);
}

void GridTableView::showHeaderMenu(int logicalIndex, const QPoint &globalPos)
{
    GridColumn *column = m_model->column(logicalIndex);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("headerMenu"));
    // Each action is named by its untranslated key so it can be found by objectName, while its
    // text is translated.
    auto add = [&menu](const QString &key, auto handler) {
        QAction *action = menu.addAction(gridText(key));
        action->setObjectName(key);
        QObject::connect(action, &QAction::triggered, handler);
        return action;
    };
    // Column entries appear only for a press on a section; elsewhere on the header only the
    // general ones appear.
    if (column) {
        if (column->isSortable()) {
            add(QStringLiteral("Sort Ascending"), [this, column] { sortBy(column, Qt::AscendingOrder); });
            add(QStringLiteral("Sort Descending"), [this, column] { sortBy(column, Qt::DescendingOrder); });
        }
        add(QStringLiteral("Clear Sorting"), [this] { clearSorting(); });
        menu.addSeparator();
        if (m_groupingAllowed && column->isGroupable()) {
            if (groupedColumns().contains(column))
                add(QStringLiteral("Remove from grouping"), [this, column] { ungroup(column); });
            else
                add(QStringLiteral("Group By This Field"), [this, column] { groupBy(column); });
        }
    }
    if (m_groupingAllowed) {
        // Checkable actions pass their checked state to the handler.
        QAction *box = add(QStringLiteral("Group By Box"), [this](bool on) { setGroupByBoxVisible(on); });
        box->setCheckable(true);
        box->setChecked(m_groupByBox);
    }
    if (column) {
        menu.addSeparator();
        QMenu *alignment = menu.addMenu(gridText(QStringLiteral("Alignment")));
        alignment->setObjectName(QStringLiteral("Alignment"));
        const std::pair<const char *, Qt::Alignment> aligns[] = {
            {"Align Left", Qt::AlignLeft}, {"Align Right", Qt::AlignRight}, {"Align Center", Qt::AlignHCenter}};
        for (const auto &[key, align] : aligns) {
            QAction *action = alignment->addAction(gridText(QString::fromLatin1(key)));
            action->setObjectName(QString::fromLatin1(key));
            connect(action, &QAction::triggered, this,
                    [column, align = align] { column->setAlignment(align | Qt::AlignVCenter); });
        }
        add(QStringLiteral("Remove This Column"), [column] { column->setVisible(false); });
    }
    add(QStringLiteral("Field Chooser"), [this] { showFieldChooser(); });
    if (m_quickCustomization) {
        QMenu *quick = menu.addMenu(gridText(QStringLiteral("Columns")));
        quick->setObjectName(QStringLiteral("Columns"));
        // A positive limit lists only the first columns; toggling calls setVisible directly, and
        // the column's changed signal then updates the header.
        const QList<GridColumn *> listed =
            m_quickCustomizationLimit > 0 ? m_model->columns().mid(0, m_quickCustomizationLimit) : m_model->columns();
        for (GridColumn *each : listed) {
            QAction *action = quick->addAction(each->caption());
            action->setCheckable(true);
            action->setChecked(each->isVisible());
            connect(action, &QAction::toggled, each, &GridColumn::setVisible);
        }
    }
    menu.addSeparator();
    if (column)
        add(QStringLiteral("Best Fit"), [this, column] { bestFit(column); });
    add(QStringLiteral("Best Fit (all columns)"), [this] { bestFitAll(); });
    menu.addSeparator();
    QAction *footer = add(QStringLiteral("Footer"), [this](bool on) { setFooterVisible(on); });
    footer->setCheckable(true);
    footer->setChecked(m_footer);
    QAction *groupFooters = add(QStringLiteral("Group Footers"), [this](bool on) { setGroupFootersVisible(on); });
    groupFooters->setCheckable(true);
    groupFooters->setChecked(m_groupFooters);
    menu.exec(globalPos);
}

void GridTableView::showFilterPopup(int logicalIndex, const QPoint &globalPos)
{
    GridColumn *column = m_model->column(logicalIndex);
    // A password column never lists its values.
    if (!column || column->isPassword() || !m_model->readAll())
        return;
    // Choosing or clearing in the popup replaces or removes this column's popup filter.
    auto *popup = new HeaderFilterPopup(m_model->distinctValues(logicalIndex), column, this);
    connect(popup, &HeaderFilterPopup::filterChosen, this,
            [this, column](const FilterNode &node) { setColumnFilter(column, node); });
    connect(popup, &HeaderFilterPopup::filterCleared, this, [this, column] { clearColumnFilter(column); });
    popup->move(globalPos);
    popup->show();
}

void GridTableView::showFieldChooser()
{
    // The dialog is not modal and deletes itself on close; a list row equals a model column index
    // because the list is filled in column order.
    auto *dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("fieldChooser"));
    dialog->setWindowTitle(gridText(QStringLiteral("Customization")));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(gridText(QStringLiteral("Columns")), dialog));
    auto *list = new QListWidget(dialog);
    for (GridColumn *column : m_model->columns()) {
        auto *item = new QListWidgetItem(column->caption(), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(column->isVisible() ? Qt::Checked : Qt::Unchecked);
    }
    connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem *item) {
        if (GridColumn *column = m_model->column(list->row(item)))
            column->setVisible(item->checkState() == Qt::Checked);
    });
    layout->addWidget(list);
    dialog->show();
}

void GridTableView::storeLayout(QSettings &settings, const QString &key) const
{
    settings.beginGroup(key);
    // Clearing the group first drops entries for fields that are no longer columns. Sort keys are
    // stored in priority order as "field:A" or "field:D".
    settings.remove(QString());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        GridColumn *column = m_model->column(c);
        settings.beginGroup(QStringLiteral("Columns/") + column->fieldName());
        settings.setValue(QStringLiteral("Position"), m_header->visualIndex(c));
        settings.setValue(QStringLiteral("Width"), m_header->sectionSize(c));
        settings.setValue(QStringLiteral("Visible"), column->isVisible());
        settings.endGroup();
    }
    QStringList sort;
    for (const auto &[c, order] : m_model->sortOrder())
        sort << m_model->column(c)->fieldName() + (order == Qt::AscendingOrder ? ":A" : ":D");
    settings.setValue(QStringLiteral("Sort"), sort);
    settings.endGroup();
}

void GridTableView::restoreLayout(QSettings &settings, const QString &key)
{
    settings.beginGroup(key);
    QList<QPair<int, int>> positions; // stored position, logical index
    for (int c = 0; c < m_model->columnCount(); ++c) {
        GridColumn *column = m_model->column(c);
        const QString group = QStringLiteral("Columns/") + column->fieldName() + QLatin1Char('/');
        // A column with no stored position is skipped entirely, width and visibility included.
        if (!settings.contains(group + QStringLiteral("Position")))
            continue;
        positions.append({settings.value(group + QStringLiteral("Position")).toInt(), c});
        const int width = settings.value(group + QStringLiteral("Width")).toInt();
        if (width > 0)
            m_header->resizeSection(c, width);
        column->setVisible(settings.value(group + QStringLiteral("Visible"), true).toBool());
    }
    // Moves are made in ascending stored position, so each section lands in its slot before later
    // moves; positions are clamped to the current section count. Example: b at 0 and a at 2 moves
    // b first, then a.
    std::sort(positions.begin(), positions.end());
    for (const auto &[position, logical] : positions) {
        const int target = qBound(0, position, m_header->count() - 1);
        m_header->moveSection(m_header->visualIndex(logical), target);
    }
    QList<QPair<int, Qt::SortOrder>> order;
    for (const QString &entry : settings.value(QStringLiteral("Sort")).toStringList()) {
        // The field is the text before the first ':'. Unknown fields are dropped, and anything not
        // ending in ":D" is ascending.
        const int c = m_model->columnOfField(entry.section(':', 0, 0));
        if (c >= 0)
            order.append({c, entry.endsWith(QLatin1String(":D")) ? Qt::DescendingOrder : Qt::AscendingOrder});
    }
    settings.endGroup();
    m_model->setSortOrder(order);
    // The header shows only the first sort key.
    m_header->setSortIndicatorShown(!order.isEmpty());
    if (!order.isEmpty())
        m_header->setSortIndicator(order.first().first, order.first().second);
}

} // namespace widgets
