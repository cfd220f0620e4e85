#include "invoicing/MenuWindows.h"

#include "invoicing/TInvoicetTanimForm.h"

namespace invoicing {

// Builds a new invoice window for menu key "20" and returns null for any other key.
QWidget *makeMenuWindow(const QString &key, context::AppContext &context)
{
    if (key == QLatin1String("20"))
        return new TInvoicetTanimForm(context);
    return nullptr;
}

} // namespace invoicing
