#pragma once

#include "report/DirektPrintUnit.h"
#include "widgets/kit/MasterWindow.h"

#include <functional>
#include <memory>

class QPushButton;

namespace db {
class DataSet;
}

namespace widgets {
class DataGrid;
class GridBandedTableView;
class GridCardView;
class GridColumn;
class WeightDisplay;
} // namespace widgets

namespace station {

class StationLink;
class Weighing;

// The weighing station: the indicator's live weight, the card of this station's row with
// the choices the next weighing takes over and the two weighing buttons, the weighing
// records below it and the ticket button.
class TVelmorForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TVelmorForm(context::AppContext &context, QWidget *parent = nullptr);
    ~TVelmorForm() override;

    Weighing &weighing() { return *m_weighing; }
    StationLink &link() { return *m_link; }
    db::DataSet &ConfigTanimQuery();
    db::DataSet &IOIBQuery();

    widgets::WeightDisplay *WeightLabel;
    widgets::DataGrid *Konfig_cxGrid;
    widgets::GridCardView *Konfig_cxGridDBCardView1;
    widgets::DataGrid *IO_cxGrid;
    widgets::GridBandedTableView *IO_cxGridDBBandedTableView1;
    QPushButton *cxPrintButton;
    QPushButton *cxLayoutButton;

    // Shows the master-data window of a card's new-entry button (menu key 15, 9 or 10) over
    // the station and hands back the key of the row posted there, null when none was.
    std::function<QVariant(const QString &menuKey)> addNewEntry;
    // Adjusts how a ticket reaches the screen or the printer (tests send it to a file).
    std::function<void(report::TDirektPrintForm::Environment &)> ticketRoute;

    // What the buttons do, also for callers that press them themselves.
    void firstWeighingClick();
    void secondWeighingClick();
    void printClick();
    void storeLayouts();
    void refreshRecords();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addCardRows();
    void addRecordColumns();
    void bindRecordLookups();
    void wireLink();
    void updatePrintButton();
    bool run(const std::function<void()> &action);

    void cardButtonClick(widgets::GridColumn *row, int button);
    void recordButtonClick(widgets::GridColumn *column, int button);
    void chooseIntoStation(const widgets::kit::StandardLookup &lookup,
                           const std::function<void(db::DataSet &row, const QVariantMap &chosen)> &copy, bool reopen);
    void newEntry(const QString &menuKey);
    QVariant firstAddress(const QVariant &company);
    void reopenStation();

    std::unique_ptr<Weighing> m_weighing;
    std::unique_ptr<StationLink> m_link;
    std::unique_ptr<db::DataSet> m_temp;
    bool m_linkStarted = false;
};

} // namespace station
