#include "reports/MenuWindows.h"

namespace reports {

QWidget *makeMenuWindow(const QString &, context::AppContext &)
{
    return nullptr;
}

} // namespace reports
