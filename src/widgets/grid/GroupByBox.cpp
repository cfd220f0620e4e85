#include "widgets/grid/GroupByBox.h"

#include "widgets/grid/GridTableView.h"
#include "widgets/grid/GridTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace widgets {

GroupByBox::GroupByBox(GridTableView *view, QWidget *parent)
    : QWidget(parent), m_view(view), m_layout(new QHBoxLayout(this)), m_prompt(new QLabel(this))
{
    m_layout->setContentsMargins(4, 2, 4, 2);
    m_prompt->setText(gridText(QStringLiteral("Drag a column header here to group by that column")));
    m_prompt->setForegroundRole(QPalette::PlaceholderText);
    m_layout->addWidget(m_prompt);
    m_layout->addStretch();
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    connect(view, &GridTableView::groupingChanged, this, &GroupByBox::rebuild);
}

void GroupByBox::rebuild()
{
    // Later: a button's own menu may be what asked for the rebuild.
    for (QToolButton *button : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        m_layout->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    const QList<GridColumn *> grouped = m_view->groupedColumns();
    m_prompt->setVisible(grouped.isEmpty());
    int at = 0;
    for (GridColumn *column : grouped) {
        auto *button = new QToolButton(this);
        button->setText(column->caption());
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(button);
        QAction *remove = menu->addAction(gridText(QStringLiteral("Remove from grouping")));
        connect(remove, &QAction::triggered, m_view, [this, column] { m_view->ungroup(column); });
        button->setMenu(menu);
        m_layout->insertWidget(at++, button);
    }
}

} // namespace widgets
