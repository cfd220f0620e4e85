#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

namespace widgets {
class DataGrid;
}

namespace kittest {

// A small vehicle list with the driver as a look-up cell, written with the kit only.
class TTruckListForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TTruckListForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet TruckIBQuery;
    widgets::DataGrid *TruckGrid;
};

} // namespace kittest
