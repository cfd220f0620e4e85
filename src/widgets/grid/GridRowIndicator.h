#pragma once

#include <QWidget>

namespace widgets {

class GridTableView;

// The narrow column at the left of a table view: one cell per shown row, the current
// row's cell marked by the data set's state (an arrow while browsing, an edit mark, an
// asterisk on a new row). Pressing a cell makes its row current.
class GridRowIndicator : public QWidget
{
    Q_OBJECT
public:
    enum class Marker { None, Browse, Edit, Insert };

    explicit GridRowIndicator(GridTableView *view);

    Marker marker() const;
    // The current row's cell in this widget's coordinates; empty when no row is current
    // or the current row is scrolled out of sight.
    QRect markerRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The rows' cells start under the header.
    int headerHeight() const;
    QRect cellOf(const QModelIndex &index) const;
    QModelIndex rowAt(int y) const;
    void drawMarker(QPainter &painter, const QRect &cell, Marker marker) const;

    GridTableView *m_view;
};

} // namespace widgets
