/*
 * Exports one C-linkage function that returns a pointer to a static table of each library's menu
 * window and dialog makers.
 */
#include "windows/MenuMakers.h"

#include "invoicing/MenuWindows.h"
#include "maintenance/MenuWindows.h"
#include "masterdata/MenuWindows.h"
#include "query/MenuWindows.h"
#include "reports/MenuWindows.h"
#include "station/MenuWindows.h"
#include "users/MenuWindows.h"

#include <QDialog>
#include <QtGlobal>

extern "C" Q_DECL_EXPORT const windows::MenuMakers *velmorMenuMakers()
{
    // Positional, so the order must match MenuMakers: six window makers, then the users and
    // maintenance dialog makers. The table is a function-local static, so the returned pointer
    // stays valid for the rest of the program.
    static const windows::MenuMakers makers = {
        query::makeMenuWindow, reports::makeMenuWindow,   masterdata::makeMenuWindow, station::makeMenuWindow,
        users::makeMenuWindow, invoicing::makeMenuWindow, users::makeMenuDialog,      maintenance::makeMenuDialog,
    };
    return &makers;
}
