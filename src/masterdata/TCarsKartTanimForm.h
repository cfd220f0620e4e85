#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

namespace widgets {
class DataGrid;
}

namespace masterdata {

// The vehicles with their usual driver, company and company address.
class TCarsKartTanimForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TCarsKartTanimForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet CarsKartIBQuery;
    widgets::DataGrid *CarsKartGrid;
};

} // namespace masterdata
