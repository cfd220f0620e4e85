/*
 * Opens each kind of master-data window modally over a calling window and returns whatever the
 * window host's modal run yields. All five entry points share one template, differing only in the
 * window class they construct from the context.
 */
#include "masterdata/NewEntries.h"

#include "masterdata/TCariTanimForm.h"
#include "masterdata/TCarsKartTanimForm.h"
#include "masterdata/TDriversKartTanimForm.h"
#include "masterdata/TStokKartTanimForm.h"
#include "masterdata/TStoreKartTanimForm.h"
#include "widgets/kit/WindowHost.h"

namespace masterdata {

namespace {

template<typename Window>
QVariant runModal(context::AppContext &context, QWidget *caller)
{
    // The window lives on the stack, so it is destroyed as soon as the modal run returns and
    // nothing of it outlives the call.
    Window window(context);
    return widgets::kit::WindowHost::runModal(window, caller);
}

} // namespace

QVariant addCompany(context::AppContext &context, QWidget *caller)
{
    return runModal<TCariTanimForm>(context, caller);
}

QVariant addVehicle(context::AppContext &context, QWidget *caller)
{
    return runModal<TCarsKartTanimForm>(context, caller);
}

QVariant addDriver(context::AppContext &context, QWidget *caller)
{
    return runModal<TDriversKartTanimForm>(context, caller);
}

QVariant addStore(context::AppContext &context, QWidget *caller)
{
    return runModal<TStoreKartTanimForm>(context, caller);
}

QVariant addMaterial(context::AppContext &context, QWidget *caller)
{
    return runModal<TStokKartTanimForm>(context, caller);
}

} // namespace masterdata
