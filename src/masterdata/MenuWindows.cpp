/*
 * Maps a menu key to a new master-data window built over the shared context: 7 TStokKartTanimForm,
 * 9 TCarsKartTanimForm, 10 TDriversKartTanimForm, 14 TStoreKartTanimForm, 15 TCariTanimForm. Any
 * other key gives null, and the window has no parent, so the caller owns it.
 */
#include "masterdata/MenuWindows.h"

#include "masterdata/TCariTanimForm.h"
#include "masterdata/TCarsKartTanimForm.h"
#include "masterdata/TDriversKartTanimForm.h"
#include "masterdata/TStokKartTanimForm.h"
#include "masterdata/TStoreKartTanimForm.h"

namespace masterdata {

QWidget *makeMenuWindow(const QString &key, context::AppContext &context)
{
    if (key == QLatin1String("7"))
        return new TStokKartTanimForm(context);
    if (key == QLatin1String("9"))
        return new TCarsKartTanimForm(context);
    if (key == QLatin1String("10"))
        return new TDriversKartTanimForm(context);
    if (key == QLatin1String("14"))
        return new TStoreKartTanimForm(context);
    if (key == QLatin1String("15"))
        return new TCariTanimForm(context);
    return nullptr;
}

} // namespace masterdata
