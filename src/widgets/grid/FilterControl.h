#pragma once

#include "core/filter/FilterCriteria.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace widgets {

// Builds filter criteria as a tree: groups joined by AND, OR, NOT AND or NOT OR and
// conditions of a field, an operator and its values.
class FilterControl : public QWidget
{
    Q_OBJECT
public:
    using FieldList = QList<QPair<QString, QString>>; // field name, shown label
    // What a field holds decides the operators offered and how a typed value is read;
    // Any offers every operator and reads a value by its look.
    enum class FieldKind { Any, Text, Number, Date, Time };
    struct TypedField
    {
        QString name;
        QString label;
        FieldKind kind = FieldKind::Any;
    };

    explicit FilterControl(const FieldList &fields, QWidget *parent = nullptr);
    // Replaces the fields offered; the criteria are cleared.
    void setFields(const QList<TypedField> &fields);
    QList<TypedField> fields() const { return m_fields; }
    static QList<core::filter::FilterOperator> operatorsFor(FieldKind kind);

    core::filter::FilterCriteria criteria() const;
    void setCriteria(const core::filter::FilterCriteria &criteria);

    QTreeWidget *tree() const { return m_tree; }
    // Adds to the group of the current row (the root when none).
    QTreeWidgetItem *addCondition();
    QTreeWidgetItem *addGroup();
    void removeCurrentRow();
    void clearAll();
    // Sets a condition row's parts, as a user would pick them.
    void setCondition(QTreeWidgetItem *item, const QString &field, core::filter::FilterOperator op,
                      const QString &value, const QString &value2 = QString());
    void setLink(QTreeWidgetItem *group, core::filter::FilterLink link);

    // A typed value: a date "dd.mm.yyyy", a number, or text.
    static QVariant parseValue(const QString &text);
    // A value for a field of the kind: text stays text, a number, a date "dd.mm.yyyy" and
    // a time "hh:mm[:ss]" are read as such; what does not read stays text.
    static QVariant parseValue(const QString &text, FieldKind kind);

private:
    QTreeWidgetItem *groupFor(QTreeWidgetItem *item) const;
    QTreeWidgetItem *makeGroup(QTreeWidgetItem *parent, core::filter::FilterLink link);
    QTreeWidgetItem *makeCondition(QTreeWidgetItem *parent);
    core::filter::FilterNode nodeOf(QTreeWidgetItem *item) const;
    void fill(QTreeWidgetItem *parent, const core::filter::FilterNode &node);

    FieldKind kindOf(const QString &field) const;
    // Offers the operators and value editors that fit the row's field.
    void fitToField(QTreeWidgetItem *item);

    QList<TypedField> m_fields;
    QTreeWidget *m_tree;
    QTreeWidgetItem *m_root;
};

} // namespace widgets
