/*
 * A row of tool buttons that works a GridModel's cursor and its source rows: stepping through
 * shown rows, inserting, deleting, editing, posting, cancelling, refreshing, keeping a bookmark of
 * one source row, and asking for a filter. A press is first offered to a handler registered for
 * that button, and the default action runs only when there is none or it returns false; any
 * std::exception on the way is emitted as dataError. The model's state, current-row, reset and row
 * signals call updateState, which enables the buttons from the model's state and sets the position
 * text.
 */
#include "widgets/grid/GridNavigator.h"

#include "db/DataSetModel.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

namespace widgets {

GridNavigator::GridNavigator(QWidget *parent) : QWidget(parent), m_info(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The Filter button has no glyph and takes its text from gridText instead; every other button
    // shows its symbol.
    const std::pair<Button, const char *> glyphs[] = {
        {Button::First, "|◀"},     {Button::Prior, "◀"},   {Button::Next, "▶"},       {Button::Last, "▶|"},
        {Button::Insert, "+"},     {Button::Delete, "−"},  {Button::Edit, "▲"},       {Button::Post, "✔"},
        {Button::Cancel, "✖"},     {Button::Refresh, "↻"}, {Button::Filter, nullptr}, {Button::GotoBookmark, "⇥★"},
        {Button::SetBookmark, "★"}};
    for (const auto &[button, glyph] : glyphs) {
        auto *tool = new QToolButton(this);
        tool->setText(glyph ? QString::fromUtf8(glyph) : gridText(QStringLiteral("Filter")));
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(tool);
        // Buttons are keyed by the enum's int value, the same numbers setVisibleButtons walks from
        // 0 up to kButtonCount.
        m_buttons.insert(int(button), tool);
        connect(tool, &QToolButton::clicked, this, [this, button = button] { press(button); });
    }
    layout->addWidget(m_info);
    layout->addStretch();
    m_info->hide();
    // Run while there is no model, so every button but Filter starts disabled; updateState never
    // touches Filter.
    updateState();
}

void GridNavigator::setModel(GridModel *model)
{
    // Cuts every connection from the old model to this widget, so its signals stop driving these
    // buttons.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        connect(model, &GridModel::stateChanged, this, &GridNavigator::updateState);
        connect(model, &GridModel::currentRowChanged, this, &GridNavigator::updateState);
        connect(model, &QAbstractItemModel::modelReset, this, &GridNavigator::updateState);
        connect(model, &QAbstractItemModel::rowsInserted, this, &GridNavigator::updateState);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &GridNavigator::updateState);
    }
    updateState();
}

void GridNavigator::setButtonVisible(Button button, bool visible)
{
    if (QToolButton *tool = m_buttons.value(int(button)))
        tool->setVisible(visible);
}

void GridNavigator::setVisibleButtons(const QList<Button> &buttons)
{
    for (int i = 0; i < kButtonCount; ++i)
        setButtonVisible(Button(i), buttons.contains(Button(i)));
}

bool GridNavigator::isButtonVisible(Button button) const
{
    QToolButton *tool = m_buttons.value(int(button));
    return tool && !tool->isHidden();
}

void GridNavigator::setInfoPanelVisible(bool on)
{
    m_info->setVisible(on);
}

void GridNavigator::press(Button button)
{
    try {
        const auto handler = m_handlers.constFind(int(button));
        if (handler != m_handlers.constEnd() && (*handler)())
            return;
        runDefault(button);
    } catch (const std::exception &error) {
        emit dataError(QString::fromUtf8(error.what()));
    }
    // Not reached when a handler took the press; after a default action or a caught error it
    // brings the buttons up to date.
    updateState();
}

void GridNavigator::runDefault(Button button)
{
    if (button == Button::Filter) {
        emit filterRequested();
        return;
    }
    // Filter is dealt with above, so it works with no model or an inactive data set; every other
    // button does nothing then.
    if (!m_model || !m_model->isActive())
        return;
    db::DataSetModel &rows = *m_model->sourceModel();
    switch (button) {
    case Button::First: m_model->step(GridModel::Step::First); break;
    case Button::Prior: m_model->step(GridModel::Step::Prior); break;
    case Button::Next: m_model->step(GridModel::Step::Next); break;
    case Button::Last: m_model->step(GridModel::Step::Last); break;
    case Button::Insert: rows.insertAtCurrent(); break;
    case Button::Delete: removeRows(); break;
    case Button::Edit:
        if (m_model->currentIndex().isValid())
            rows.editCurrent();
        break;
    case Button::Post:
        if (rows.isEditing())
            rows.post();
        break;
    case Button::Cancel:
        if (rows.isEditing())
            rows.cancel();
        break;
    case Button::Refresh: rows.refresh(); break;
    // Keeps the source row number, not the shown position; GotoBookmark goes back to it only while
    // it is 0 or more.
    case Button::SetBookmark: m_bookmark = m_model->currentSourceRow(); break;
    case Button::GotoBookmark:
        if (m_bookmark >= 0)
            m_model->setCurrent(m_bookmark);
        break;
    case Button::Filter: break;
    }
}

void GridNavigator::removeRows()
{
    db::DataSetModel &source = *m_model->sourceModel();
    // Only a row the user sees is deleted.
    if (!m_model->currentIndex().isValid())
        return;
    // Without a selection callback the delete falls back to the current row alone.
    std::vector<int> rows = m_selectedRows ? m_selectedRows() : std::vector<int>();
    const QString question =
        rows.size() > 1 ? QStringLiteral("Delete all selected records?") : QStringLiteral("Delete record?");
    if (m_confirmDelete &&
        QMessageBox::question(this, QString(), gridText(question), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    // For example a selection of just {7} with row 7 current removes it in one call, like an empty
    // selection does.
    if (rows.empty() || (rows.size() == 1 && rows.front() == source.currentRow())) {
        source.removeCurrent();
        return;
    }
    if (source.isEditing()) {
        // Dropped, as deleting its own row would; an inserted row goes and the rows renumber.
        source.cancel();
        // The callback is set here, since rows could only be non-empty through it.
        rows = m_selectedRows();
    }
    // From the last data set row up, so the rows still to go keep their numbers.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // removeCurrent deletes only the current row, so each row is made current first; a
        // selection {2, 5, 9} goes 9, then 5, then 2.
        m_model->setCurrent(*row);
        source.removeCurrent();
    }
}

void GridNavigator::updateState()
{
    const bool active = m_model && m_model->isActive();
    const bool editing = active && m_model->isEditing();
    // Navigation and the bookmark need at least one shown data row, counted below the group rows.
    const bool hasRows = active && m_model->dataRowCount() > 0;
    // Delete and Edit need a current row that is shown; a filter that hides it disables both.
    const bool onShownRow = active && m_model->currentIndex().isValid();
    auto enable = [this](Button b, bool on) { m_buttons.value(int(b))->setEnabled(on); };
    for (Button b : {Button::First, Button::Prior, Button::Next, Button::Last, Button::SetBookmark})
        enable(b, hasRows);
    enable(Button::GotoBookmark, hasRows && m_bookmark >= 0);
    enable(Button::Insert, active);
    enable(Button::Delete, onShownRow);
    enable(Button::Edit, onShownRow && !editing);
    enable(Button::Post, editing);
    enable(Button::Cancel, editing);
    enable(Button::Refresh, active);
    // Positions count from one: the third of ten shown rows reads 3 / 10, and a current row that
    // isn't shown reads 0 / 10, since currentPosition then gives -1.
    if (active)
        m_info->setText(QStringLiteral("%1 / %2").arg(m_model->currentPosition() + 1).arg(m_model->dataRowCount()));
}

} // namespace widgets
