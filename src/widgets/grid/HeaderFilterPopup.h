#pragma once

#include "core/filter/FilterNode.h"

#include <QFrame>
#include <QVariantList>

class QListWidget;
class QPushButton;

namespace widgets {

class GridColumn;

// The drop-down of a column header: (All), (Custom...), (Blanks), (NonBlanks) and the
// column's distinct values, at most 20 in sight at once. A special entry applies at once;
// values ticked are applied together by the button.
class HeaderFilterPopup : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kVisibleItems = 20;

    HeaderFilterPopup(const QVariantList &values, GridColumn *column, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    QPushButton *applyButton() const { return m_apply; }
    // Rows of values start after the special entries.
    static constexpr int kFirstValueRow = 4;

signals:
    void filterChosen(const core::filter::FilterNode &condition);
    void filterCleared();

private:
    void special(int row);
    void applyChecked();

    QListWidget *m_list;
    QPushButton *m_apply;
    GridColumn *m_column;
    QVariantList m_values;
};

} // namespace widgets
