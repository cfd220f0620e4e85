#pragma once

#include <QBrush>
#include <QStyledItemDelegate>

#include <functional>

namespace widgets {

class GridColumn;
class GridModel;

// Paints the cells of a grid view and makes their editors from the column's editor kind.
// Check boxes toggle in place and cell buttons are always drawn and pressed in place, so
// neither needs an open editor.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(GridModel *model, QObject *parent = nullptr);

    // A window paints a cell's background (an invalid brush keeps the default).
    void setCellBackground(std::function<QBrush(const QModelIndex &)> painter) { m_background = std::move(painter); }

    // The rectangles of a cell's buttons, right-aligned inside the cell.
    QList<QRect> buttonRects(const QRect &cell, const GridColumn *column) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

signals:
    void buttonClicked(const QModelIndex &index, int button);

private:
    GridColumn *columnOf(const QModelIndex &index) const;

    GridModel *m_model;
    std::function<QBrush(const QModelIndex &)> m_background;
};

} // namespace widgets
