#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

namespace widgets {
class DataGrid;
}

namespace masterdata {

// The materials, and under them the prices of the material under the cursor per company.
class TStokKartTanimForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TStokKartTanimForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet StokKartIBQuery;
    db::DataSet FiyatlarIBQuery;
    widgets::DataGrid *StokKartGrid;
    widgets::DataGrid *FiyatGrid;

private:
    void addMaterialColumns();
    void addPriceColumns();
    void reopenPrices();
};

} // namespace masterdata
