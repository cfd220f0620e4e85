#include "station/MenuWindows.h"

#include "station/TConfigTanimForm.h"

namespace station {

QWidget *makeMenuWindow(const QString &key, context::AppContext &context)
{
    if (key == QLatin1String("8"))
        return new TConfigTanimForm(context);
    return nullptr;
}

} // namespace station
