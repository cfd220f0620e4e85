/*
 * Hosts another window inside a margin-free modal dialog titled like it. Both reject (Escape) and
 * closing the frame go through the window's close(), so the window can refuse and keep the dialog
 * open.
 */
#include "widgets/kit/HostDialog.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace widgets::kit {

HostDialog::HostDialog(QWidget *window, QWidget *caller) : QDialog(caller), m_window(window)
{
    setWindowTitle(window->windowTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
    window->show();
    // The dialog opens at least 640 by 400, even when the window's size hint is smaller.
    resize(window->sizeHint().expandedTo(QSize(640, 400)));
}

void HostDialog::reject()
{
    if (m_window->close())
        QDialog::reject();
}

void HostDialog::closeEvent(QCloseEvent *event)
{
    if (!m_window->close()) {
        // Ignoring the event keeps the dialog open when the window refuses to close.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace widgets::kit
