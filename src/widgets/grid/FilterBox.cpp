/*
 * Keeps a label in step with the table view's filter. refresh runs once at construction and again
 * on each filterChanged, and it turns the criteria tree into words through inWords. The clear
 * button calls the view's clearFilter directly and is disabled while the filter is empty. The
 * customize button only emits customizeRequested for the owner to act on.
 */
#include "widgets/grid/FilterBox.h"

#include "widgets/grid/GridTableView.h"
#include "widgets/grid/GridTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QToolButton>

namespace widgets {

namespace {

using core::filter::FilterLink;
using core::filter::FilterNode;

// The filter in the operators' words: "Company Като 'A%' И Value Мечжду 10, 20".
QString inWords(const FilterNode &node, bool top)
{
    if (!node.isGroup) {
        QStringList values;
        for (const QVariant &value : node.values)
            values << core::filter::FilterCriteria::sqlLiteral(value);
        const QString label = node.label.isEmpty() ? node.field : node.label;
        const QString text = label + QLatin1Char(' ') + gridText(core::filter::operatorText(node.op));
        return values.isEmpty() ? text : text + QLatin1Char(' ') + values.join(QStringLiteral(", "));
    }
    // Empty children are skipped, so a group left with a single child reads as that child alone.
    std::vector<const FilterNode *> children;
    for (const FilterNode &child : node.children) {
        if (!child.isEmpty())
            children.push_back(&child);
    }
    const bool negated = node.link == FilterLink::NotAnd || node.link == FilterLink::NotOr;
    // A lone, non-negated child keeps the parent's top flag, so no brackets are added around it.
    if (children.size() == 1 && !negated)
        return inWords(*children.front(), top);
    QStringList parts;
    for (const FilterNode *child : children)
        parts << inWords(*child, false);
    const bool orJoin = node.link == FilterLink::Or || node.link == FilterLink::NotOr;
    const QString joined = parts.join(
        QLatin1Char(' ') + gridText(orJoin ? QStringLiteral("OR@filterbox") : QStringLiteral("AND@filterbox")) +
        QLatin1Char(' '));
    if (negated)
        return gridText(QStringLiteral("not")) + QStringLiteral(" (") + joined + QLatin1Char(')');
    // Brackets go around nested groups of two or more parts, while the top level stays bare. For
    // example, an And root holding a condition and an Or group reads "A AND (B OR C)" with the
    // translated joiners.
    return top || parts.size() < 2 ? joined : QLatin1Char('(') + joined + QLatin1Char(')');
}

} // namespace

FilterBox::FilterBox(GridTableView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_clear(new QToolButton(this))
    , m_text(new QLabel(this))
    , m_customize(new QToolButton(this))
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
    m_text->setText(criteria.isEmpty() ? gridText(QStringLiteral("<Filter is Empty>"))
                                       : inWords(criteria.root(), true));
    m_clear->setEnabled(!criteria.isEmpty());
}

} // namespace widgets
