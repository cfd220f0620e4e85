#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

namespace widgets {
class DataGrid;
}

namespace masterdata {

// The stores the weighing station chooses from.
class TStoreKartTanimForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TStoreKartTanimForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet StoreKartIBQuery;
    widgets::DataGrid *StoreKartGrid;
};

} // namespace masterdata
