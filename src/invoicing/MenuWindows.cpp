#include "invoicing/MenuWindows.h"

namespace invoicing {

QWidget *makeMenuWindow(const QString &, context::AppContext &)
{
    return nullptr;
}

} // namespace invoicing
