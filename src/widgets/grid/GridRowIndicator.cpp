/*
 * Paints a strip of header-styled cells beside a GridTableView, one per row the view shows, and
 * turns presses on that strip into changes of the view's current index. All geometry comes from
 * the view: each cell takes the vertical span of the view's visual rect for a row, shifted down by
 * the view's header height. The shift is needed because the strip's top lines up with the header
 * while the view's rects are in viewport coordinates. paintEvent walks from the topmost visible
 * row downward with indexBelow, and the current row's marker follows the model's data-set state.
 */
#include "widgets/grid/GridRowIndicator.h"

#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace widgets {

GridRowIndicator::GridRowIndicator(GridTableView *view) : QWidget(view), m_view(view)
{
    setObjectName(QStringLiteral("rowIndicator"));
}

QSize GridRowIndicator::sizeHint() const
{
    // The width is at least 12 pixels and grows with the font. A height of 0 leaves the vertical
    // size to the view, which places this widget itself.
    return {qMax(12, fontMetrics().height()), 0};
}

int GridRowIndicator::headerHeight() const
{
    return m_view->header()->isHidden() ? 0 : m_view->header()->height();
}

QRect GridRowIndicator::cellOf(const QModelIndex &index) const
{
    // An empty visual rect, for a row that is not laid out, gives an empty cell, and that empty
    // cell is what stops paintEvent's walk.
    const QRect row = m_view->visualRect(index);
    if (row.isEmpty())
        return {};
    return {0, row.top() + headerHeight(), width(), row.height()};
}

QModelIndex GridRowIndicator::rowAt(int y) const
{
    // Any shown column finds the row; the one at the left edge is always there.
    const int column = m_view->header()->logicalIndexAt(0);
    if (column < 0)
        return {};
    // The probe sits one pixel inside the leftmost section so it never lands on a section
    // boundary. y is in viewport coordinates, so callers subtract the header height first.
    return m_view->indexAt(QPoint(m_view->header()->sectionViewportPosition(column) + 1, y));
}

GridRowIndicator::Marker GridRowIndicator::marker() const
{
    // With no current index there is no marker, even while the data set is editing.
    if (!m_view->currentIndex().isValid())
        return Marker::None;
    const db::DataSet::State state = m_view->gridModel()->state();
    if (state == db::DataSet::State::Insert)
        return Marker::Insert;
    if (state == db::DataSet::State::Edit)
        return Marker::Edit;
    return Marker::Browse;
}

QRect GridRowIndicator::markerRect() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return {};
    const QRect cell = cellOf(current);
    // A cell that ends above the header's bottom has scrolled up out of sight. A cell that starts
    // at or below this widget's bottom has scrolled down out of sight.
    return cell.bottom() < headerHeight() || cell.top() >= height() ? QRect() : cell;
}

void GridRowIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionHeader section;
    section.initFrom(this);
    // The same option draws the blank corner above the row cells first and is then reused for each
    // row cell, with only its rect replaced.
    section.state = QStyle::State_Enabled | QStyle::State_Raised;
    section.rect = QRect(0, 0, width(), headerHeight());
    style()->drawControl(QStyle::CE_HeaderSection, &section, &painter, this);
    // The clip keeps a partly scrolled top row from painting over the corner section.
    painter.setClipRect(QRect(0, headerHeight(), width(), height() - headerHeight()));
    const QModelIndex current = m_view->currentIndex();
    const int viewportHeight = m_view->viewport()->height();
    for (QModelIndex index = rowAt(0); index.isValid(); index = m_view->indexBelow(index)) {
        const QRect cell = cellOf(index);
        // Stops at the first row below the viewport. With a header of 24 and a viewport of 300, a
        // cell whose top is 330 gives 306 > 300 and ends the loop.
        if (cell.isEmpty() || cell.top() - headerHeight() > viewportHeight)
            break;
        section.rect = cell;
        style()->drawControl(QStyle::CE_HeaderSection, &section, &painter, this);
        // Row and parent are compared because the walked indices are in the probe column, while
        // the current index may be in another column.
        if (current.isValid() && index.row() == current.row() && index.parent() == current.parent())
            drawMarker(painter, cell, marker());
    }
}

void GridRowIndicator::drawMarker(QPainter &painter, const QRect &cell, Marker marker) const
{
    const QPointF c = QRectF(cell).center();
    // r is a quarter of the cell's shorter side, so a 16x22 cell gives r = 4, and marks reaching
    // 1.3r stay inside the cell.
    const qreal r = qMin(cell.width(), cell.height()) / 4.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1.5));
    painter.setBrush(palette().color(QPalette::ButtonText));
    switch (marker) {
    case Marker::None: break;
    case Marker::Browse: {
        const QPointF arrow[] = {{c.x() - r * 0.7, c.y() - r}, {c.x() + r * 0.8, c.y()}, {c.x() - r * 0.7, c.y() + r}};
        painter.drawPolygon(arrow, 3);
        break;
    }
    case Marker::Edit:
        // A text cursor: the row's values are being typed.
        painter.drawLine(QPointF(c.x(), c.y() - r * 1.3), QPointF(c.x(), c.y() + r * 1.3));
        painter.drawLine(QPointF(c.x() - r * 0.6, c.y() - r * 1.3), QPointF(c.x() + r * 0.6, c.y() - r * 1.3));
        painter.drawLine(QPointF(c.x() - r * 0.6, c.y() + r * 1.3), QPointF(c.x() + r * 0.6, c.y() + r * 1.3));
        break;
    case Marker::Insert:
        // Three lines through the centre at 0, 60 and 120 degrees form a six-pointed asterisk.
        // Each save and restore undoes that line's translate and rotate.
        for (int angle : {0, 60, 120}) {
            painter.save();
            painter.translate(c);
            painter.rotate(angle);
            painter.drawLine(QPointF(0, -r * 1.2), QPointF(0, r * 1.2));
            painter.restore();
        }
        break;
    }
    painter.restore();
}

void GridRowIndicator::mousePressEvent(QMouseEvent *event)
{
    // Moves the press into viewport coordinates for rowAt. Presses on the corner section give y <
    // 0 and are ignored.
    const int y = event->position().toPoint().y() - headerHeight();
    if (event->button() != Qt::LeftButton || y < 0)
        return;
    const QModelIndex row = rowAt(y);
    if (!row.isValid())
        return;
    const QModelIndex current = m_view->currentIndex();
    // Keeps the current column, so a press here changes only the row. Focus then goes back to the
    // view so that keys keep navigating.
    m_view->setCurrentIndex(current.isValid() ? row.siblingAtColumn(current.column()) : row);
    m_view->setFocus();
}

} // namespace widgets
