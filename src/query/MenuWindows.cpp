/*
 * Builds the query window that belongs to a menu key. The widget is created without a parent, so
 * the caller takes ownership of it.
 */
#include "query/MenuWindows.h"

#include "query/TListeCreatorForm.h"
#include "query/TSQLCreatorForm.h"

namespace query {

QWidget *makeMenuWindow(const QString &key, context::AppContext &context)
{
    if (key == QLatin1String("4"))
        return new TSQLCreatorForm(context);
    if (key == QLatin1String("5"))
        return new TListeCreatorForm(context);
    return nullptr;
}

} // namespace query
