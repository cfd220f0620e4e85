/*
 * A page's paper size in millimetres and the items placed on it.
 */
#pragma once

#include "report/PreparedItem.h"

#include <QList>
#include <QSizeF>

namespace report {

struct PreparedPage
{
    QSizeF sizeMm;
    QList<PreparedItem> items;
};

} // namespace report
