#include "widgets/grid/FilterBox.h"

#include "widgets/grid/GridTableView.h"
#include "widgets/grid/GridTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace widgets {

FilterBox::FilterBox(GridTableView *view, QWidget *parent)
    : QWidget(parent), m_view(view), m_clear(new QToolButton(this)), m_text(new QLabel(this)),
      m_customize(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    m_clear->setText(QStringLiteral("✖"));
    m_clear->setAutoRaise(true);
    m_customize->setText(gridText(QStringLiteral("Customize...")));
    layout->addWidget(m_clear);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_customize);
    connect(m_clear, &QToolButton::clicked, view, &GridTableView::clearFilter);
    connect(m_customize, &QToolButton::clicked, this, &FilterBox::customizeRequested);
    connect(view, &GridTableView::filterChanged, this, &FilterBox::refresh);
    refresh();
}

void FilterBox::refresh()
{
    const auto criteria = m_view->filterCriteria();
    m_text->setText(criteria.isEmpty() ? gridText(QStringLiteral("<Filter is Empty>")) : criteria.toCaption());
    m_clear->setEnabled(!criteria.isEmpty());
}

} // namespace widgets
