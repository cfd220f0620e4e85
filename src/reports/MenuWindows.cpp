/*
 * Maps a menu key to a new window; any key except "6" gives null.
 */
#include "reports/MenuWindows.h"

#include "reports/TReportorForm.h"

namespace reports {

QWidget *makeMenuWindow(const QString &key, context::AppContext &context)
{
    if (key == QLatin1String("6"))
        return new TReportorForm(context);
    return nullptr;
}

} // namespace reports
