#pragma once

#include "widgets/grid/FilterControl.h"

#include <QDialog>

namespace widgets {

// The filter builder: a filter control with open, save as, apply, OK and cancel.
// Filters are saved to files as the criteria's stream.
class FilterBuilderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FilterBuilderDialog(const FilterControl::FieldList &fields, QWidget *parent = nullptr);

    FilterControl *control() const { return m_control; }
    core::filter::FilterCriteria criteria() const { return m_control->criteria(); }
    void setCriteria(const core::filter::FilterCriteria &criteria) { m_control->setCriteria(criteria); }
    void addCondition() { m_control->addCondition(); }

    bool saveToFile(const QString &path) const;
    bool loadFromFile(const QString &path);

signals:
    void applied(const core::filter::FilterCriteria &criteria);

private:
    FilterControl *m_control;
};

} // namespace widgets
