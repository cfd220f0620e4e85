/*
 * Paints a strip under a grid table view with each visible column's summary, lined up with that
 * column's header section, and offers a context menu for choosing the summary kind. It repaints
 * whenever the model's rows, data or headers change and whenever the header's sections are
 * resized, moved or scrolled, so both numbers and positions follow the view. The values come from
 * the grid model's summary for the column's position in its column list.
 */
#include "widgets/grid/GridFooter.h"

#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/grid/GridTexts.h"

#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

namespace widgets {

using Kind = GridColumn::SummaryKind;

GridFooter::GridFooter(GridTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    auto repaint = [this] { update(); };
    GridModel *model = view->gridModel();
    connect(model, &QAbstractItemModel::modelReset, this, repaint);
    connect(model, &QAbstractItemModel::dataChanged, this, repaint);
    connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
    connect(model, &QAbstractItemModel::headerDataChanged, this, repaint);
    connect(view->header(), &QHeaderView::sectionResized, this, repaint);
    connect(view->header(), &QHeaderView::sectionMoved, this, repaint);
    // Horizontal scrolling shifts every section's position, so it needs a repaint too.
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize GridFooter::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 8);
}

QString GridFooter::summaryText(GridColumn *column) const
{
    if (!column || column->summary() == Kind::None)
        return {};
    GridModel *model = m_view->gridModel();
    // The column's index is its place in the model's column list.
    const QVariant value = model->summary(model->columns().indexOf(column), column->summary());
    // Count always shows a number, an invalid result as 0; the other kinds show nothing for an
    // invalid result.
    if (column->summary() == Kind::Count)
        return QString::number(value.toInt());
    if (!value.isValid())
        return {};
    // Sum and Average show two decimals in the default locale, so 3.14159 reads 3.14 with the
    // locale's separator. Min and Max reuse the column's own display text, so dates and look-ups
    // read as they do in the cells.
    if (column->summary() == Kind::Sum || column->summary() == Kind::Average)
        return QLocale().toString(value.toDouble(), 'f', 2);
    return column->displayText(value);
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    QHeaderView *header = m_view->header();
    // Offsetting by the viewport's position in the footer lines each rectangle up with its header
    // section, whose viewport position already reflects scrolling and moved sections.
    const int left = m_view->viewport()->mapTo(this, QPoint(0, 0)).x();
    GridModel *model = m_view->gridModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString text = summaryText(model->column(c));
        if (text.isEmpty())
            continue;
        const QRect cell(left + header->sectionViewportPosition(c), 1, header->sectionSize(c), height() - 2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

void GridFooter::fillMenu(QMenu *menu, GridColumn *column)
{
    // Each key is both the translation key passed to gridText and the action's object name.
    const std::pair<const char *, Kind> kinds[] = {{"Sum", Kind::Sum},         {"Min", Kind::Min},
                                                   {"Max", Kind::Max},         {"Count", Kind::Count},
                                                   {"Average", Kind::Average}, {"None@footer", Kind::None}};
    for (const auto &[key, kind] : kinds) {
        QAction *action = menu->addAction(gridText(QString::fromLatin1(key)));
        action->setObjectName(QString::fromLatin1(key));
        action->setCheckable(true);
        action->setChecked(column->summary() == kind);
        // The column is the connection's context, so the action stops acting if the column is
        // destroyed first.
        connect(action, &QAction::triggered, column, [column, kind = kind] { column->setSummary(kind); });
    }
    // UniqueConnection keeps repeated menu openings from stacking repaint connections for the same
    // column.
    connect(column, &GridColumn::changed, this, qOverload<>(&QWidget::update), Qt::UniqueConnection);
}

void GridFooter::contextMenuEvent(QContextMenuEvent *event)
{
    const int left = m_view->viewport()->mapTo(this, QPoint(0, 0)).x();
    // The click's x is made relative to the viewport before the header resolves it to a logical
    // column.
    const int logical = m_view->header()->logicalIndexAt(event->pos().x() - left);
    GridColumn *column = m_view->gridModel()->column(logical);
    if (!column)
        return;
    QMenu menu(this);
    fillMenu(&menu, column);
    menu.exec(event->globalPos());
}

} // namespace widgets
