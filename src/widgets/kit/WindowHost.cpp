/*
 * Places windows either as keyed MDI subwindows, found again through a dynamic property on the
 * subwindow, or modally inside a HostDialog, after which the window is detached and its posted
 * insert key read.
 */
#include "widgets/kit/WindowHost.h"

#include "widgets/kit/HostDialog.h"
#include "widgets/kit/MasterWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace widgets::kit {

namespace {

const char *const kKeyProperty = "velmorMenuKey";

} // namespace

QWidget *WindowHost::openChild(QMdiArea *area, const QString &key, const std::function<QWidget *()> &make)
{
    for (QMdiSubWindow *sub : area->subWindowList()) {
        // A window already open under this key is restored and raised instead of being made a
        // second time.
        if (sub->property(kKeyProperty).toString() == key) {
            if (sub->isMinimized())
                sub->showNormal();
            area->setActiveSubWindow(sub);
            return sub->widget();
        }
    }
    QWidget *window = make();
    if (!window)
        return nullptr;
    QMdiSubWindow *sub = area->addSubWindow(window);
    sub->setProperty(kKeyProperty, key);
    // Closing the subwindow deletes it, so the next openChild with this key finds nothing and
    // calls make again.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A grid's own size hint is a thumbnail; a list window wants room for its rows.
    sub->resize(window->sizeHint().expandedTo(QSize(760, 440)).boundedTo(area->viewport()->size()));
    window->show();
    area->setActiveSubWindow(sub);
    return window;
}

QVariant WindowHost::runModal(MasterWindow &window, QWidget *caller)
{
    {
        HostDialog dialog(&window, caller);
        dialog.exec();
        // Hidden and unparented inside the block, so it is no longer the dialog's child when the
        // dialog is destroyed at the closing brace and still exists for the read below.
        window.hide();
        window.setParent(nullptr);
    }
    return window.LastRecordInsert();
}

} // namespace widgets::kit
