#include "widgets/grid/FilterControl.h"

#include "widgets/grid/GridTexts.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace widgets {

using namespace core::filter;

namespace {

constexpr int kGroupRole = Qt::UserRole + 1;
const FilterLink kLinks[] = {FilterLink::And, FilterLink::Or, FilterLink::NotAnd, FilterLink::NotOr};

QString linkCaption(FilterLink link)
{
    switch (link) {
    case FilterLink::And: return gridText(QStringLiteral("AND@filterdialog"));
    case FilterLink::Or: return gridText(QStringLiteral("OR@filterdialog"));
    case FilterLink::NotAnd: return gridText(QStringLiteral("NOT AND"));
    case FilterLink::NotOr: return gridText(QStringLiteral("NOT OR"));
    }
    return {};
}

} // namespace

FilterControl::FilterControl(const FieldList &fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(fields)
    , m_tree(new QTreeWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    m_tree->setColumnCount(4);
    m_tree->setHeaderHidden(true);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_tree);
    auto *buttons = new QHBoxLayout;
    const std::pair<const char *, void (FilterControl::*)()> actions[] = {
        {"Add &Condition", nullptr},
        {"Add &Group", nullptr},
        {"&Remove Row", &FilterControl::removeCurrentRow},
        {"Clear &All", &FilterControl::clearAll}};
    for (const auto &[key, slot] : actions) {
        auto *button = new QPushButton(gridText(QString::fromLatin1(key)), this);
        button->setObjectName(QString::fromLatin1(key));
        buttons->addWidget(button);
        if (slot)
            connect(button, &QPushButton::clicked, this, slot);
        else if (QString::fromLatin1(key).contains(QLatin1String("Condition")))
            connect(button, &QPushButton::clicked, this, [this] { addCondition(); });
        else
            connect(button, &QPushButton::clicked, this, [this] { addGroup(); });
    }
    layout->addLayout(buttons);
    m_root = makeGroup(nullptr, FilterLink::And);
    m_root->setText(3, gridText(QStringLiteral("press the button to add a new condition")));
}

QTreeWidgetItem *FilterControl::makeGroup(QTreeWidgetItem *parent, FilterLink link)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setData(0, kGroupRole, true);
    auto *combo = new QComboBox(m_tree);
    for (FilterLink l : kLinks)
        combo->addItem(linkCaption(l), int(l));
    combo->setCurrentIndex(combo->findData(int(link)));
    m_tree->setItemWidget(item, 0, combo);
    item->setText(1,
                  parent ? gridText(QStringLiteral("applies to the following conditions"))
                         : gridText(QStringLiteral("<root>")));
    item->setExpanded(true);
    if (parent)
        parent->setExpanded(true);
    return item;
}

QTreeWidgetItem *FilterControl::makeCondition(QTreeWidgetItem *parent)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setData(0, kGroupRole, false);
    auto *field = new QComboBox(m_tree);
    for (const auto &[name, label] : m_fields)
        field->addItem(label.isEmpty() ? name : label, name);
    auto *op = new QComboBox(m_tree);
    for (int i = 0; i < kFilterOperatorCount; ++i)
        op->addItem(gridText(operatorText(FilterOperator(i))), i);
    auto *value = new QLineEdit(m_tree);
    value->setPlaceholderText(gridText(QStringLiteral("<empty>")));
    auto *value2 = new QLineEdit(m_tree);
    value2->setPlaceholderText(gridText(QStringLiteral("<empty>")));
    m_tree->setItemWidget(item, 0, field);
    m_tree->setItemWidget(item, 1, op);
    m_tree->setItemWidget(item, 2, value);
    m_tree->setItemWidget(item, 3, value2);
    auto update = [op, value, value2] {
        const int count = operatorValueCount(FilterOperator(op->currentData().toInt()));
        value->setVisible(count != 0);
        value2->setVisible(count == 2);
    };
    connect(op, &QComboBox::currentIndexChanged, this, update);
    update();
    parent->setExpanded(true);
    return item;
}

QTreeWidgetItem *FilterControl::groupFor(QTreeWidgetItem *item) const
{
    if (!item)
        return m_root;
    return item->data(0, kGroupRole).toBool() ? item : item->parent();
}

QTreeWidgetItem *FilterControl::addCondition()
{
    QTreeWidgetItem *item = makeCondition(groupFor(m_tree->currentItem()));
    m_tree->setCurrentItem(item);
    return item;
}

QTreeWidgetItem *FilterControl::addGroup()
{
    QTreeWidgetItem *group = makeGroup(groupFor(m_tree->currentItem()), FilterLink::And);
    m_tree->setCurrentItem(group);
    return group;
}

void FilterControl::removeCurrentRow()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (item && item != m_root)
        delete item;
}

void FilterControl::clearAll()
{
    qDeleteAll(m_root->takeChildren());
    setLink(m_root, FilterLink::And);
}

void FilterControl::setCondition(QTreeWidgetItem *item, const QString &field, FilterOperator op, const QString &value,
                                 const QString &value2)
{
    auto *fieldBox = qobject_cast<QComboBox *>(m_tree->itemWidget(item, 0));
    auto *opBox = qobject_cast<QComboBox *>(m_tree->itemWidget(item, 1));
    fieldBox->setCurrentIndex(fieldBox->findData(field));
    opBox->setCurrentIndex(opBox->findData(int(op)));
    qobject_cast<QLineEdit *>(m_tree->itemWidget(item, 2))->setText(value);
    qobject_cast<QLineEdit *>(m_tree->itemWidget(item, 3))->setText(value2);
}

void FilterControl::setLink(QTreeWidgetItem *group, FilterLink link)
{
    auto *combo = qobject_cast<QComboBox *>(m_tree->itemWidget(group, 0));
    combo->setCurrentIndex(combo->findData(int(link)));
}

QVariant FilterControl::parseValue(const QString &text)
{
    const QString t = text.trimmed();
    const QDate date = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
        return date;
    static const QRegularExpression integer(QStringLiteral("^-?\\d{1,18}$"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    if (integer.match(t).hasMatch())
        return t.toLongLong();
    if (decimal.match(t).hasMatch())
        return t.toDouble();
    return text;
}

FilterNode FilterControl::nodeOf(QTreeWidgetItem *item) const
{
    if (item->data(0, kGroupRole).toBool()) {
        auto *combo = qobject_cast<QComboBox *>(m_tree->itemWidget(item, 0));
        FilterNode group = FilterNode::group(FilterLink(combo->currentData().toInt()));
        for (int i = 0; i < item->childCount(); ++i)
            group.children.push_back(nodeOf(item->child(i)));
        return group;
    }
    auto *fieldBox = qobject_cast<QComboBox *>(m_tree->itemWidget(item, 0));
    const auto op = FilterOperator(qobject_cast<QComboBox *>(m_tree->itemWidget(item, 1))->currentData().toInt());
    const QString v1 = qobject_cast<QLineEdit *>(m_tree->itemWidget(item, 2))->text();
    const QString v2 = qobject_cast<QLineEdit *>(m_tree->itemWidget(item, 3))->text();
    QVariantList values;
    switch (operatorValueCount(op)) {
    case 0: break;
    case 2: values << parseValue(v1) << parseValue(v2); break;
    case -1:
        for (const QString &part : v1.split(QLatin1Char(','), Qt::SkipEmptyParts))
            values << parseValue(part.trimmed());
        break;
    default: values << parseValue(v1); break;
    }
    return FilterNode::condition(fieldBox->currentData().toString(), op, values, fieldBox->currentText());
}

FilterCriteria FilterControl::criteria() const
{
    return FilterCriteria(nodeOf(m_root));
}

void FilterControl::fill(QTreeWidgetItem *parent, const FilterNode &node)
{
    for (const FilterNode &child : node.children) {
        if (child.isGroup) {
            fill(makeGroup(parent, child.link), child);
            continue;
        }
        QTreeWidgetItem *item = makeCondition(parent);
        QStringList texts;
        for (const QVariant &v : child.values)
            texts << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                     : v.toString());
        const bool list = operatorValueCount(child.op) == -1;
        setCondition(item, child.field, child.op, list ? texts.join(QStringLiteral(", ")) : texts.value(0),
                     texts.value(1));
    }
}

void FilterControl::setCriteria(const FilterCriteria &criteria)
{
    clearAll();
    setLink(m_root, criteria.root().link);
    fill(m_root, criteria.root());
}

} // namespace widgets
