/*
 * An undo step holds whole template snapshots and restores them through the apply callback: undo
 * applies the state before, redo the state after. Commands in a row with the same non-empty merge
 * key fold into one.
 */
#include "report/TemplateSnapshotCommand.h"

namespace report {

namespace {

constexpr int kMergeableId = 0x7601;

} // namespace

TemplateSnapshotCommand::TemplateSnapshotCommand(const QString &text, ReportTemplate before, ReportTemplate after,
                                                 Apply apply, QString mergeKey)
    : QUndoCommand(text)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_apply(std::move(apply))
    , m_mergeKey(std::move(mergeKey))
{}

void TemplateSnapshotCommand::undo()
{
    m_apply(m_before);
}

void TemplateSnapshotCommand::redo()
{
    // The edit is already in the model when the command is pushed.
    if (m_first) {
        // QUndoStack::push calls redo at once, so only later redos apply m_after.
        m_first = false;
        return;
    }
    m_apply(m_after);
}

int TemplateSnapshotCommand::id() const
{
    // QUndoStack offers mergeWith only between commands of equal id other than -1, so an empty key
    // disables merging.
    return m_mergeKey.isEmpty() ? -1 : kMergeableId;
}

bool TemplateSnapshotCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TemplateSnapshotCommand *>(other);
    if (next->m_mergeKey != m_mergeKey)
        return false;
    // Keeping this m_before and taking the newer m_after makes one undo step span the whole run of
    // edits.
    m_after = next->m_after;
    return true;
}

} // namespace report
