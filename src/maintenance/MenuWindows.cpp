/*
 * Maps a menu key to the dialog it opens. Only key 18 builds one, the backup form over the shared
 * parameter record and database; the caller owns the returned dialog.
 */
#include "maintenance/MenuWindows.h"

#include "context/AppContext.h"
#include "maintenance/TBackupForm.h"

namespace maintenance {

std::unique_ptr<QDialog> makeMenuDialog(const QString &key, context::AppContext &context, QWidget *parent)
{
    if (key == QLatin1String("18"))
        return std::make_unique<TBackupForm>(context.ParamMemData, context.IBDatabase, parent);
    return nullptr;
}

} // namespace maintenance
