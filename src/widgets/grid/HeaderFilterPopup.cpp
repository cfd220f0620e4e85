/*
 * Pops up a list for one column: four fixed entries, then one checkable entry per distinct value
 * passed in, and turns the choice into filterChosen with a filter node or into filterCleared. The
 * fixed entries act as soon as they are clicked, while checked values take effect only through the
 * OK button. Value rows map to m_values by subtracting kFirstValueRow. The popup deletes itself
 * once closed.
 */
#include "widgets/grid/HeaderFilterPopup.h"

#include "widgets/grid/FilterBuilderDialog.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridTexts.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgets {

using core::filter::FilterNode;
using core::filter::FilterOperator;

HeaderFilterPopup::HeaderFilterPopup(const QVariantList &values, GridColumn *column, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_list(new QListWidget(this))
    , m_apply(new QPushButton(this))
    , m_column(column)
    , m_values(values)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // This order fixes the rows special() switches on: 0 clears, 1 opens the builder, 2 is Blank
    // and any other fixed row is NotBlank.
    for (const char *key : {"(All)", "(Custom...)", "(Blanks)", "(NonBlanks)"})
        m_list->addItem(gridText(QString::fromLatin1(key)));
    for (const QVariant &value : values) {
        auto *item = new QListWidgetItem(
            column->displayText(value).isEmpty() ? value.toString() : column->displayText(value), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const int rowHeight = m_list->count() > 0 ? m_list->sizeHintForRow(0) : fontMetrics().height();
    // Height fits at most kVisibleItems rows plus the frame; the list scrolls past that.
    m_list->setFixedHeight(rowHeight * qMin(kVisibleItems, m_list->count()) + 2 * m_list->frameWidth());
    m_list->setMinimumWidth(qMax(160, m_list->sizeHintForColumn(0) + 30));
    layout->addWidget(m_list);
    m_apply->setText(gridText(QStringLiteral("OK")));
    layout->addWidget(m_apply);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        // Clicks on value rows only toggle their check boxes here.
        if (row < kFirstValueRow)
            special(row);
    });
    connect(m_apply, &QPushButton::clicked, this, &HeaderFilterPopup::applyChecked);
}

void HeaderFilterPopup::special(int row)
{
    switch (row) {
    case 0: emit filterCleared(); break;
    case 1: {
        // The popup is closed before the modal dialog runs, and emits afterwards only if the
        // dialog is accepted.
        close();
        FilterBuilderDialog dialog({{m_column->fieldName(), m_column->caption()}}, parentWidget());
        dialog.setWindowTitle(gridText(QStringLiteral("Custom Filter")));
        dialog.addCondition();
        // An accepted but empty criteria emits nothing, so the column's filter is left as it was.
        if (dialog.exec() == QDialog::Accepted && !dialog.criteria().isEmpty())
            emit filterChosen(dialog.criteria().root());
        return;
    }
    case 2:
        emit filterChosen(FilterNode::condition(m_column->fieldName(), FilterOperator::Blank, {}, m_column->caption()));
        break;
    default:
        emit filterChosen(
            FilterNode::condition(m_column->fieldName(), FilterOperator::NotBlank, {}, m_column->caption()));
        break;
    }
    close();
}

void HeaderFilterPopup::applyChecked()
{
    QVariantList chosen;
    for (int row = kFirstValueRow; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked)
            chosen << m_values.value(row - kFirstValueRow);
    }
    // No checked value clears the filter, one gives an Equal condition and several give In with
    // all chosen values.
    if (chosen.isEmpty())
        emit filterCleared();
    else if (chosen.size() == 1)
        emit filterChosen(
            FilterNode::condition(m_column->fieldName(), FilterOperator::Equal, chosen, m_column->caption()));
    else
        emit filterChosen(
            FilterNode::condition(m_column->fieldName(), FilterOperator::In, chosen, m_column->caption()));
    close();
}

} // namespace widgets
