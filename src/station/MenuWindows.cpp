/*
 * Maps menu keys "8" and "16" to newly built station windows; every other key gives nullptr.
 */
#include "station/MenuWindows.h"

#include "station/TConfigTanimForm.h"
#include "station/TVelmorForm.h"

namespace station {

QWidget *makeMenuWindow(const QString &key, context::AppContext &context)
{
    if (key == QLatin1String("8"))
        return new TConfigTanimForm(context);
    if (key == QLatin1String("16"))
        return new TVelmorForm(context);
    return nullptr;
}

} // namespace station
