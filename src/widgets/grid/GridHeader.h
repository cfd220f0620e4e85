#pragma once

#include "core/filter/FilterOperator.h"

#include <QHeaderView>
#include <QList>
#include <QSet>

class QLineEdit;
class QToolButton;

namespace widgets {

class GridModel;

// The column header of a table view. Above the captions it may draw bands; below them
// it holds the filter row and the new-item row, so both stay in place while the rows
// scroll. Each caption may carry a filter drop-down arrow.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    enum class NewRowStart { OnFocus, OnTyping };

    explicit GridHeader(QWidget *parent = nullptr);

    void setGridModel(GridModel *model) { m_gridModel = model; }

    void setBands(const QStringList &captions);
    QStringList bands() const { return m_bands; }
    void setBandsVisible(bool on);
    // Where a band is drawn, spanning its shown columns; empty when it shows none.
    QRect bandRect(int band) const;

    // Without captions the header holds only its bands and rows.
    void setCaptionsVisible(bool on);
    bool captionsVisible() const { return m_captionsVisible; }

    // Captions wrap and the header grows to fit them, instead of ending with an ellipsis.
    void setAutoHeight(bool on);
    bool autoHeight() const { return m_autoHeight; }

    void setFilterArrows(bool on);
    void setFilteredColumns(const QSet<int> &columns);

    void setFilterRowVisible(bool on);
    bool filterRowVisible() const { return m_filterRow; }
    void setFilterRowPrompt(const QString &prompt);
    QString filterRowPrompt() const { return m_filterPrompt; }
    QLineEdit *filterEditor(int logicalIndex);
    void setFilterRowText(int logicalIndex, const QString &text);
    // Each filter row cell starts with a drop-down of the operator its text is applied with.
    QToolButton *filterOperatorButton(int logicalIndex);
    void setFilterRowOperator(int logicalIndex, core::filter::FilterOperator op);
    // The operators the drop-down offers, in the order of the grid texts; "like" is chosen
    // until another is, and then typed text means "begins with". Between and in take
    // their values separated by ";".
    static const QList<core::filter::FilterOperator> &filterRowOperators();

    void setNewRowVisible(bool on);
    bool newRowVisible() const { return m_newRow; }
    void setNewRowPrompt(const QString &prompt);
    void setNewRowStart(NewRowStart start) { m_newRowStart = start; }
    QLineEdit *newRowEditor() const { return m_newRowEdit; }

    // A caption dragged out of the header is offered to the group-by box instead of
    // being moved among the columns.
    void setGroupDragEnabled(bool on) { m_groupDrag = on; }
    bool groupDragEnabled() const { return m_groupDrag; }

    QRect filterArrowRect(int logicalIndex) const;
    QSize sizeHint() const override;

signals:
    void filterRowEdited(int logicalIndex, const QString &text);
    void filterRowOperatorChosen(int logicalIndex, core::filter::FilterOperator op);
    void filterButtonClicked(int logicalIndex, const QPoint &globalPos);
    void bandClicked(int band);
    // The user focused or typed into the new-item row; typed holds what was typed.
    void newRowRequested(const QString &typed);
    // A caption is being dragged, or was dropped, outside the header.
    void sectionDraggedOut(int logicalIndex, const QPoint &globalPos);
    void sectionDroppedOut(int logicalIndex, const QPoint &globalPos);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int bandHeight() const;
    int captionHeight() const;
    int rowHeight() const;
    bool inCaptions(const QPoint &pos) const;
    bool onResizeHandle(int logicalIndex, const QPoint &pos) const;
    void layoutRows();
    void showOperator(QToolButton *button, core::filter::FilterOperator op);
    bool isDateColumn(int logicalIndex) const;
    void relayout();

    GridModel *m_gridModel = nullptr;
    QStringList m_bands;
    bool m_bandsVisible = false;
    bool m_captionsVisible = true;
    bool m_autoHeight = false;
    bool m_filterArrows = false;
    QSet<int> m_filtered;
    bool m_filterRow = false;
    QString m_filterPrompt;
    QList<QLineEdit *> m_filterEdits;
    QList<QToolButton *> m_filterOperators;
    bool m_newRow = false;
    QLineEdit *m_newRowEdit = nullptr;
    NewRowStart m_newRowStart = NewRowStart::OnTyping;
    bool m_groupDrag = false;
    int m_pressedSection = -1;
    int m_pressedVisual = -1;
    bool m_draggingOut = false;
};

} // namespace widgets
