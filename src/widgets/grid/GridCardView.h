#pragma once

#include "widgets/grid/GridColumn.h"

#include <QAbstractItemDelegate>
#include <QAbstractScrollArea>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>

class QSettings;

namespace db {
class DataSet;
}

namespace widgets {

class GridDelegate;
class GridModel;

// The card view of a grid: one card per data set row, each a column of captions and a
// column of values. Rows are fields; the user may move rows (drag a caption onto
// another) and hide them (caption menu). Only the cards in sight are painted.
class GridCardView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit GridCardView(GridModel *model, QWidget *parent = nullptr);

    GridModel *gridModel() const { return m_model; }
    GridDelegate *gridDelegate() const { return m_delegate; }
    db::DataSet *dataSet() const;

    GridColumn *addRow(const QString &fieldName, const QString &caption = QString());
    // The rows in their shown order, hidden ones included.
    QList<GridColumn *> rows() const { return m_order; }
    GridColumn *row(const QString &fieldName) const;
    void moveRow(GridColumn *row, int position);

    void setCardWidth(int width);
    void setCaptionWidth(int width);
    void setReadOnly(bool on);
    void setEnterMovesToNextRow(bool on) { m_enterNext = on; }
    void setEmptyText(const QString &text);
    QString emptyText() const;
    void setCellBackground(std::function<QBrush(int sourceRow, const GridColumn *row)> painter);

    int currentCard() const { return m_currentCard; }
    GridColumn *currentRow() const { return m_currentRow; }
    void setCurrentRow(GridColumn *row);
    // Where a card's row shows its caption and its value, in viewport coordinates.
    QRect captionRect(int card, GridColumn *row) const;
    QRect valueRect(int card, GridColumn *row) const;
    bool editCurrent(const QString &typed = QString());
    // Hands an open editor's value to the data set and closes the editor, as leaving the
    // cell does; for a button that acts on the record.
    void postEditor();
    QWidget *editor() const { return m_editor; }

    void storeLayout(QSettings &settings, const QString &key) const;
    void restoreLayout(QSettings &settings, const QString &key);

signals:
    void buttonClicked(widgets::GridColumn *row, int button);
    void dataError(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QList<GridColumn *> visibleRows() const;
    int rowHeight() const;
    int cardHeight() const;
    // The card width set, narrowed to the view so that the values' buttons stay in sight.
    int shownCardWidth() const;
    int cardTop(int card) const;
    QModelIndex modelIndex(int card, GridColumn *row) const;
    bool hitTest(const QPoint &pos, int *card, GridColumn **row, bool *caption) const;
    QStyleOptionViewItem optionFor(int card, GridColumn *row) const;
    void setCurrent(int card, GridColumn *row);
    void followCursor();
    void updateScrollBars();
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);
    void moveCurrentRow(int step);

    GridModel *m_model;
    GridDelegate *m_delegate;
    QList<GridColumn *> m_order;
    int m_cardWidth = 400;
    int m_captionWidth = 140;
    bool m_readOnly = false;
    bool m_enterNext = false;
    QString m_emptyText;
    int m_currentCard = -1;
    GridColumn *m_currentRow = nullptr;
    GridColumn *m_dragRow = nullptr;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editorIndex;
};

} // namespace widgets
