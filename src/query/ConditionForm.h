#pragma once

#include "core/query/ConditionRow.h"
#include "core/query/TemplateForm.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

namespace query {

// The small form a saved template shows as: a check box, a number and the field's name per
// condition, its operator and a value editor fitting the field's type. Controls carry the
// names of their rows ("CB"/"XX"/"XF"/"XE" + record number). Changing a value ticks its
// condition; F4 or the button of a text value asks for the field's values.
class ConditionForm : public QWidget
{
    Q_OBJECT
public:
    explicit ConditionForm(QWidget *parent = nullptr);

    // Replaces the controls by those of the rows. Field hints show only to privileged users.
    void build(const QList<core::query::ConditionRow> &rows, bool showHints);
    void clear();
    bool isEmpty() const { return m_controls.isEmpty(); }

    QWidget *control(const QString &name) const { return m_controls.value(name); }
    // The value of the row's control as the condition takes it (a date as dd.mm.yyyy, a time
    // as hh:mm); none when the row has no control.
    std::optional<QString> valueText(int recNo) const;
    // The row's check box state; none when the row has no check box.
    std::optional<bool> ticked(int recNo) const;
    void setValueText(int recNo, const QString &text);

    int GetSizeStr(const QString &text) const;

signals:
    void lookupRequested(int recNo);

private:
    void editorChanged(const QString &editorName);
    QWidget *makeControl(const core::query::TemplateForm::Control &control, bool showHints);

    QHash<QString, QWidget *> m_controls;
    bool m_building = false;
};

} // namespace query
