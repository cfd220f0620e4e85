/*
 * Pushes the wait cursor when constructed and pops it in pause, which the destructor also calls.
 * The m_shown flag keeps pushes and pops paired, so a repeated pause or resume does nothing.
 */
#include "widgets/captions/WaitCursor.h"

#include <QApplication>

namespace widgets {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    pause();
}

void WaitCursor::pause()
{
    if (!m_shown)
        return;
    m_shown = false;
    QApplication::restoreOverrideCursor();
}

void WaitCursor::resume()
{
    if (m_shown)
        return;
    m_shown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

} // namespace widgets
