#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

namespace widgets {
class DataGrid;
class GridCardView;
class GridColumn;
} // namespace widgets

namespace station {

// The station rows, one card each: how a station reaches its indicator and where the
// weight stands in its packets, the station's own company and address, and the condition
// that limits a plain user's view of the weighing records.
class TConfigTanimForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TConfigTanimForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet ConfigTanimQuery;
    db::DataSet TempIBQuery;
    widgets::DataGrid *Config_cxGrid;
    widgets::GridCardView *Config_cxGridDBCardView;

    // What the card's buttons do, also for callers that press them themselves.
    void mainCompanyLookup();
    void mainAddressLookup();

protected:
    void FormShow() override;

private:
    void addRows();
    void newRowDefaults();
    void showLinkRows();
    void cardButtonClick(widgets::GridColumn *row, int button);
};

} // namespace station
