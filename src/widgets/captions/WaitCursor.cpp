#include "widgets/captions/WaitCursor.h"

#include <QApplication>

namespace widgets {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace widgets
