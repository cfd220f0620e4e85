/*
 * Lays out a frameless line edit followed by one tool button per column button, and reports every
 * press through buttonClicked with the button's index. An event filter on the editor turns the
 * column's key into a press of button 0.
 */
#include "widgets/grid/ButtonEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace widgets {

ButtonEdit::ButtonEdit(const QList<GridColumn::Button> &buttons, QKeyCombination buttonKey, QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_buttonKey(buttonKey)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit->setFrame(false);
    layout->addWidget(m_edit, 1);
    for (int i = 0; i < buttons.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setText(buttons[i].text());
        if (!buttons[i].icon.isNull())
            button->setIcon(buttons[i].icon);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
        layout->addWidget(button);
        // Each lambda captures its own index, so the third button's click emits buttonClicked(2).
        connect(button, &QToolButton::clicked, this, [this, i] { emit buttonClicked(i); });
    }
    // Focus given to this widget passes to the editor, and the filter installed next sees the
    // editor's key presses.
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
}

void ButtonEdit::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

bool ButtonEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress &&
        GridColumn::keyMatches(static_cast<QKeyEvent *>(event)->keyCombination(), m_buttonKey)) {
        emit buttonClicked(0);
        // Returning true consumes the key, so the editor does not also type it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace widgets
