#include "query/MenuWindows.h"

#include "query/TSQLCreatorForm.h"

namespace query {

QWidget *makeMenuWindow(const QString &key, context::AppContext &context)
{
    if (key == QLatin1String("4"))
        return new TSQLCreatorForm(context);
    return nullptr;
}

} // namespace query
