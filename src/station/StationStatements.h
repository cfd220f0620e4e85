#pragma once

#include <QString>

namespace station {

// The statements of the station row and of the weighing records.
struct StationStatements
{
    static QString configSelect();
    static QString configRefresh();
    static QString configModify();

    static QString recordsSelect();
    static QString recordsRefresh();
    static QString recordsInsert();
    static QString recordsModify();
    static QString recordsDelete();

    static QString standardTare();
};

} // namespace station
