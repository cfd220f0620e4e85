#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

namespace widgets {
class DataGrid;
}

namespace masterdata {

// The companies, and under them the addresses of the company under the cursor.
class TCariTanimForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TCariTanimForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet CariTanimQuery;
    db::DataSet AdresIBQuery;
    widgets::DataGrid *CariGrid;
    widgets::DataGrid *AdresGrid;

private:
    void addCompanyColumns();
    void addAddressColumns();
};

} // namespace masterdata
