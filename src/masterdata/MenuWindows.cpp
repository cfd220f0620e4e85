#include "masterdata/MenuWindows.h"

namespace masterdata {

QWidget *makeMenuWindow(const QString &, context::AppContext &)
{
    return nullptr;
}

} // namespace masterdata
