#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

namespace widgets {
class DataGrid;
}

namespace masterdata {

// The drivers the vehicles and the weighing station choose from.
class TDriversKartTanimForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TDriversKartTanimForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet DriversKartIBQuery;
    widgets::DataGrid *DriversKartGrid;
};

} // namespace masterdata
