/*
 * Edits a filter as a tree of widget rows. Group rows carry a link combo box in column 0.
 * Condition rows carry field and operator combo boxes and two value line edits. A custom role on
 * column 0 tells the two kinds apart. The root group is created in the constructor, and
 * removeCurrentRow skips it; clearAll empties it and resets its link. criteria walks the tree into
 * FilterNode values through nodeOf, parsing each text by its field's kind, and setCriteria
 * rebuilds the tree from a FilterNode through fill. Changing a row's field refills its operators
 * and validators through fitToField.
 */
#include "widgets/grid/FilterControl.h"

#include "widgets/grid/GridTexts.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace widgets {

using namespace core::filter;

namespace {

// makeGroup stores true and makeCondition stores false under this role on column 0; groupFor and
// nodeOf read it back.
constexpr int kGroupRole = Qt::UserRole + 1;
// The order in which the link combo lists its entries. Each entry's data is the link's int value,
// which findData and nodeOf rely on.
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

FilterControl::FilterControl(const FieldList &fields, QWidget *parent) : QWidget(parent), m_tree(new QTreeWidget(this))
{
    // Fields given as name and label pairs start as FieldKind::Any, so every operator is offered
    // until setFields supplies kinds.
    for (const auto &[name, label] : fields)
        m_fields.append({name, label, FieldKind::Any});
    auto *layout = new QVBoxLayout(this);
    m_tree->setColumnCount(4);
    m_tree->setHeaderHidden(true);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_tree);
    auto *buttons = new QHBoxLayout;
    // The two add buttons have a null slot pointer; the loop tells them apart by the word
    // "Condition" in the key and connects a lambda to each.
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
    // The root is a top-level And group, and its column 3 carries the hint shown for an empty
    // filter.
    m_root = makeGroup(nullptr, FilterLink::And);
    m_root->setText(3, gridText(QStringLiteral("press the button to add a new condition")));
}

QTreeWidgetItem *FilterControl::makeGroup(QTreeWidgetItem *parent, FilterLink link)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setData(0, kGroupRole, true);
    // The combo box is parented to the tree and then handed to setItemWidget, which shows it in
    // the item's first cell.
    auto *combo = new QComboBox(m_tree);
    for (FilterLink l : kLinks)
        combo->addItem(linkCaption(l), int(l));
    combo->setCurrentIndex(combo->findData(int(link)));
    m_tree->setItemWidget(item, 0, combo);
    item->setText(1,
                  parent ? gridText(QStringLiteral("applies to the following conditions"))
                         : gridText(QStringLiteral("<root>")));
    item->setExpanded(true);
    // Expanding the parent makes the new group visible at once.
    if (parent)
        parent->setExpanded(true);
    return item;
}

QTreeWidgetItem *FilterControl::makeCondition(QTreeWidgetItem *parent)
{
    // A condition always takes a parent item. addCondition passes the group found by groupFor, and
    // fill passes the group being filled.
    auto *item = new QTreeWidgetItem(parent);
    item->setData(0, kGroupRole, false);
    auto *field = new QComboBox(m_tree);
    field->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const TypedField &typed : m_fields)
        field->addItem(typed.label.isEmpty() ? typed.name : typed.label, typed.name);
    auto *op = new QComboBox(m_tree);
    auto *value = new QLineEdit(m_tree);
    value->setPlaceholderText(gridText(QStringLiteral("<empty>")));
    auto *value2 = new QLineEdit(m_tree);
    value2->setPlaceholderText(gridText(QStringLiteral("<empty>")));
    m_tree->setItemWidget(item, 0, field);
    m_tree->setItemWidget(item, 1, op);
    m_tree->setItemWidget(item, 2, value);
    m_tree->setItemWidget(item, 3, value2);
    // operatorValueCount gives 0 for no value, 2 for a range and -1 for a list (nodeOf reads any
    // other count as one value). A list shows only the first box, where its values are typed
    // separated by commas.
    auto update = [op, value, value2] {
        const int count = operatorValueCount(FilterOperator(op->currentData().toInt()));
        value->setVisible(count != 0);
        value2->setVisible(count == 2);
        // The view shows its cell widgets again whenever it lays them out; a box that takes
        // no value is at least closed to typing.
        value->setEnabled(count != 0);
        value2->setEnabled(count == 2);
    };
    connect(op, &QComboBox::currentIndexChanged, this, update);
    connect(field, &QComboBox::currentIndexChanged, this, [this, item] { fitToField(item); });
    // fitToField fills the operator list for the first field and emits the operator signal, which
    // already runs update; the direct call below runs it once more.
    fitToField(item);
    update();
    // The column is as wide as its items say, not as their widgets would need.
    item->setSizeHint(0, field->sizeHint());
    parent->setExpanded(true);
    return item;
}

void FilterControl::setFields(const QList<TypedField> &fields)
{
    // Clearing first drops every row, because the existing field combo boxes list the old fields;
    // rows added later list the new ones.
    clearAll();
    m_fields = fields;
}

QList<FilterOperator> FilterControl::operatorsFor(FieldKind kind)
{
    QList<FilterOperator> offered;
    for (int i = 0; i < kFilterOperatorCount; ++i) {
        const auto op = FilterOperator(i);
        // Like, NotLike and the operators from BeginsWith to NotContains by enum value count as
        // text-only.
        const bool textOnly = op == FilterOperator::Like || op == FilterOperator::NotLike ||
            (op >= FilterOperator::BeginsWith && op <= FilterOperator::NotContains);
        const bool list = operatorValueCount(op) == -1;
        // Any gets every operator. Text drops date operators. Number drops text-only and date
        // operators. Date drops text-only ones. Time drops text-only, list and date operators.
        switch (kind) {
        case FieldKind::Any: offered << op; break;
        case FieldKind::Text:
            if (!isDateOperator(op))
                offered << op;
            break;
        case FieldKind::Number:
            if (!textOnly && !isDateOperator(op))
                offered << op;
            break;
        case FieldKind::Date:
            if (!textOnly)
                offered << op;
            break;
        case FieldKind::Time:
            if (!textOnly && !list && !isDateOperator(op))
                offered << op;
            break;
        }
    }
    return offered;
}

FilterControl::FieldKind FilterControl::kindOf(const QString &field) const
{
    for (const TypedField &typed : m_fields)
        if (typed.name == field)
            return typed.kind;
    // The first entry with a matching name wins, and an unknown name means Any.
    return FieldKind::Any;
}

void FilterControl::fitToField(QTreeWidgetItem *item)
{
    const FieldKind kind = kindOf(qobject_cast<QComboBox *>(m_tree->itemWidget(item, 0))->currentData().toString());
    auto *op = qobject_cast<QComboBox *>(m_tree->itemWidget(item, 1));
    const QVariant chosen = op->currentData();
    {
        // Signals are blocked while the list is refilled, so update does not run on the in-between
        // indices; the emit after the block runs it once for the final choice.
        const QSignalBlocker quiet(op);
        op->clear();
        for (FilterOperator offered : operatorsFor(kind))
            op->addItem(gridText(operatorText(offered)), int(offered));
        // The previously chosen operator is kept if the new field offers it. Otherwise findData
        // returns -1, which becomes 0, the first operator offered.
        op->setCurrentIndex(std::max(0, op->findData(chosen)));
    }
    emit op->currentIndexChanged(op->currentIndex());
    static const QRegularExpression number(QStringLiteral("[-+0-9., ]*"));
    static const QRegularExpression date(QStringLiteral("[0-9., ]*"));
    static const QRegularExpression time(QStringLiteral("[0-9:, ]*"));
    // Number allows digits, signs, dots, commas and spaces. Date allows digits, dots, commas and
    // spaces. Time allows digits, colons, commas and spaces. Commas and spaces let list operators
    // take several values. Text and Any get no validator.
    const QRegularExpression *allowed = kind == FieldKind::Number ? &number
        : kind == FieldKind::Date                                 ? &date
        : kind == FieldKind::Time                                 ? &time
                                                                  : nullptr;
    const QString hint = kind == FieldKind::Date ? QStringLiteral("dd.mm.yyyy")
        : kind == FieldKind::Time                ? QStringLiteral("hh:mm")
                                                 : gridText(QStringLiteral("<empty>"));
    for (int column : {2, 3}) {
        auto *value = qobject_cast<QLineEdit *>(m_tree->itemWidget(item, column));
        // Each validator is parented to its line edit, which keeps it alive, because setValidator
        // does not take ownership.
        value->setValidator(allowed ? new QRegularExpressionValidator(*allowed, value) : nullptr);
        value->setPlaceholderText(hint);
    }
}

QTreeWidgetItem *FilterControl::groupFor(QTreeWidgetItem *item) const
{
    if (!item)
        return m_root;
    // A condition yields its enclosing group, so adding while a condition is selected adds a
    // sibling of it.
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
    // The root is never deleted here; deleting a group also deletes its child items.
    if (item && item != m_root)
        delete item;
}

void FilterControl::clearAll()
{
    // takeChildren detaches every child, and qDeleteAll then frees them, leaving the root alone.
    qDeleteAll(m_root->takeChildren());
    setLink(m_root, FilterLink::And);
}

void FilterControl::setCondition(QTreeWidgetItem *item, const QString &field, FilterOperator op, const QString &value,
                                 const QString &value2)
{
    auto *fieldBox = qobject_cast<QComboBox *>(m_tree->itemWidget(item, 0));
    auto *opBox = qobject_cast<QComboBox *>(m_tree->itemWidget(item, 1));
    // The field is set first because that change runs fitToField, which refills the operator list
    // for the field's kind; the operator is then chosen from the refilled list. Both lookups go by
    // item data (the field's name and the operator's int value), and a missing entry makes
    // findData return -1, which leaves the combo box with no current item.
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

QVariant FilterControl::parseValue(const QString &text, FieldKind kind)
{
    const QString t = text.trimmed();
    switch (kind) {
    // Any falls through to the untyped overload, which guesses a date, an integer or a decimal
    // from the text's shape.
    case FieldKind::Any: return parseValue(text);
    // Text keeps the untrimmed text, surrounding spaces included.
    case FieldKind::Text: return text;
    case FieldKind::Number: {
        bool whole = false;
        // Integers are tried first, so "12" stays a qlonglong. "12.5" fails toLongLong and becomes
        // a double, and anything else stays the raw text.
        const qlonglong integer = t.toLongLong(&whole);
        if (whole)
            return integer;
        bool real = false;
        const double number = t.toDouble(&real);
        return real ? QVariant(number) : QVariant(text);
    }
    case FieldKind::Date: {
        const QDate date = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        return date.isValid() ? QVariant(date) : QVariant(text);
    }
    case FieldKind::Time:
        // Formats are tried shortest first: "08:30" matches hh:mm, and "08:30:15" matches the
        // second format.
        for (const char *format : {"hh:mm", "hh:mm:ss", "hh:mm:ss.zzz"}) {
            const QTime time = QTime::fromString(t, QString::fromLatin1(format));
            if (time.isValid())
                return time;
        }
        return text;
    }
    return text;
}

QVariant FilterControl::parseValue(const QString &text)
{
    const QString t = text.trimmed();
    const QDate date = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
        return date;
    // At most 18 digits are taken, so the value fits a qlonglong, and a longer run of digits stays
    // text. A decimal needs digits on both sides of a dot, so "3.5" becomes a double while ".5"
    // stays text.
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
        // The combo box's data is the link's int value set by makeGroup, and it is cast straight
        // back to FilterLink.
        FilterNode group = FilterNode::group(FilterLink(combo->currentData().toInt()));
        for (int i = 0; i < item->childCount(); ++i)
            group.children.push_back(nodeOf(item->child(i)));
        return group;
    }
    auto *fieldBox = qobject_cast<QComboBox *>(m_tree->itemWidget(item, 0));
    const auto op = FilterOperator(qobject_cast<QComboBox *>(m_tree->itemWidget(item, 1))->currentData().toInt());
    const QString v1 = qobject_cast<QLineEdit *>(m_tree->itemWidget(item, 2))->text();
    const QString v2 = qobject_cast<QLineEdit *>(m_tree->itemWidget(item, 3))->text();
    const FieldKind kind = kindOf(fieldBox->currentData().toString());
    QVariantList values;
    // A count of 0 takes no value, and 2 reads both boxes. A count of -1 splits the first box at
    // commas and drops empty parts, so "1,,3" gives two values. Any other count reads the first
    // box only.
    switch (operatorValueCount(op)) {
    case 0: break;
    case 2: values << parseValue(v1, kind) << parseValue(v2, kind); break;
    case -1:
        for (const QString &part : v1.split(QLatin1Char(','), Qt::SkipEmptyParts))
            values << parseValue(part.trimmed(), kind);
        break;
    default: values << parseValue(v1, kind); break;
    }
    // The field combo box's shown text becomes the node's label, which FilterBox prints in place
    // of the field name.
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
        // Dates and times are written in formats that parseValue reads back (dd.MM.yyyy and
        // hh:mm:ss); other values use their string form.
        for (const QVariant &v : child.values)
            texts << (v.typeId() == QMetaType::QDate       ? v.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                          : v.typeId() == QMetaType::QTime ? v.toTime().toString(QStringLiteral("hh:mm:ss"))
                                                           : v.toString());
        const bool list = operatorValueCount(child.op) == -1;
        // List values are joined with commas into the first box, matching the split in nodeOf.
        // Otherwise the first two values fill the two boxes, and a missing value gives an empty
        // string.
        setCondition(item, child.field, child.op, list ? texts.join(QStringLiteral(", ")) : texts.value(0),
                     texts.value(1));
    }
}

void FilterControl::setCriteria(const FilterCriteria &criteria)
{
    // clearAll resets the root to And before the loaded root link is set, and fill then rebuilds
    // each nested group with its own link.
    clearAll();
    setLink(m_root, criteria.root().link);
    fill(m_root, criteria.root());
}

} // namespace widgets
