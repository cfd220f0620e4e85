#include "widgets/grid/GridNavigator.h"

#include "db/DataSet.h"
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
        m_buttons.insert(int(button), tool);
        connect(tool, &QToolButton::clicked, this, [this, button = button] { press(button); });
    }
    layout->addWidget(m_info);
    layout->addStretch();
    m_info->hide();
    updateState();
}

void GridNavigator::setDataSet(db::DataSet *dataSet)
{
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &db::DataSet::stateChanged, this, &GridNavigator::updateState);
        connect(dataSet, &db::DataSet::afterScroll, this, &GridNavigator::updateState);
        connect(dataSet, &db::DataSet::afterOpen, this, &GridNavigator::updateState);
        connect(dataSet, &db::DataSet::rowsFetched, this, &GridNavigator::updateState);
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
    updateState();
}

void GridNavigator::runDefault(Button button)
{
    if (button == Button::Filter) {
        emit filterRequested();
        return;
    }
    if (!m_dataSet || !m_dataSet->isActive())
        return;
    db::DataSet &ds = *m_dataSet;
    switch (button) {
    case Button::First: ds.first(); break;
    case Button::Prior: ds.prior(); break;
    case Button::Next: ds.next(); break;
    case Button::Last: ds.last(); break;
    case Button::Insert: ds.insert(); break;
    case Button::Delete: removeRows(); break;
    case Button::Edit: ds.edit(); break;
    case Button::Post:
        if (ds.isEditing())
            ds.post();
        break;
    case Button::Cancel:
        if (ds.isEditing())
            ds.cancel();
        break;
    case Button::Refresh: ds.refresh(); break;
    case Button::SetBookmark: m_bookmark = ds.recNo(); break;
    case Button::GotoBookmark:
        if (m_bookmark >= 0)
            ds.moveTo(m_bookmark);
        break;
    case Button::Filter: break;
    }
}

void GridNavigator::removeRows()
{
    db::DataSet &ds = *m_dataSet;
    if (ds.recordCount() == 0)
        return;
    std::vector<int> rows = m_selectedRows ? m_selectedRows() : std::vector<int>();
    const QString question =
        rows.size() > 1 ? QStringLiteral("Delete all selected records?") : QStringLiteral("Delete record?");
    if (m_confirmDelete &&
        QMessageBox::question(this, QString(), gridText(question), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    if (rows.empty() || (rows.size() == 1 && rows.front() == ds.recNo())) {
        ds.remove();
        return;
    }
    if (ds.isEditing()) {
        // Dropped, as deleting its own row would; an inserted row goes and the rows renumber.
        ds.cancel();
        rows = m_selectedRows();
    }
    // From the bottom up, so the rows still to go keep their numbers.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        ds.moveTo(*row);
        ds.remove();
    }
}

void GridNavigator::updateState()
{
    const bool active = m_dataSet && m_dataSet->isActive();
    const bool editing = active && m_dataSet->isEditing();
    const bool hasRows = active && m_dataSet->recordCount() > 0;
    auto enable = [this](Button b, bool on) { m_buttons.value(int(b))->setEnabled(on); };
    for (Button b : {Button::First, Button::Prior, Button::Next, Button::Last, Button::SetBookmark})
        enable(b, hasRows);
    enable(Button::GotoBookmark, hasRows && m_bookmark >= 0);
    enable(Button::Insert, active);
    enable(Button::Delete, hasRows);
    enable(Button::Edit, hasRows && !editing);
    enable(Button::Post, editing);
    enable(Button::Cancel, editing);
    enable(Button::Refresh, active);
    if (active)
        m_info->setText(QStringLiteral("%1 / %2").arg(m_dataSet->recNo() + 1).arg(m_dataSet->recordCount()));
}

} // namespace widgets
