#pragma once

#include "report/ReportTemplate.h"

#include <QUndoCommand>

#include <functional>

namespace report {

// One designer edit as the template before and after it. Templates are small plain data,
// so whole snapshots keep undo simple and exact. Edits of the same property of the same
// object in a row merge into one step.
class TemplateSnapshotCommand : public QUndoCommand
{
public:
    using Apply = std::function<void(const ReportTemplate &)>;

    TemplateSnapshotCommand(const QString &text, ReportTemplate before, ReportTemplate after, Apply apply,
                            QString mergeKey = {});

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    ReportTemplate m_before;
    ReportTemplate m_after;
    Apply m_apply;
    QString m_mergeKey;
    bool m_first = true;
};

} // namespace report
