#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

class QPushButton;

namespace widgets {
class DataGrid;
class GridBandedTableView;
} // namespace widgets

namespace users {

// The users of the system, and for each user who is not a master the menu entries and
// the reports that user may open. A password typed here is kept only as its hash, and
// the window shows neither.
class TUserEditForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TUserEditForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet UserIBQuery;
    db::DataSet MErisimIBQuery;
    db::DataSet RErisimIBQuery;
    widgets::DataGrid *UserGrid;
    widgets::GridBandedTableView *UserGridView;
    widgets::DataGrid *MenuGrid;
    widgets::DataGrid *ReportGrid;
    QPushButton *cxButton1;
    QPushButton *cxButton2;

    // What the two "+" buttons do, also for callers that press them themselves.
    void menuRightsClick();
    void reportRightsClick();

protected:
    void FormShow() override;

private:
    void addUserColumns();
    QWidget *rightsPanel(widgets::DataGrid *grid, QPushButton *button);
    void enableRightsButtons();
    void showWhetherPasswordSet();
    // Runs the chooser over the keys already granted; on Ok replaces the user's rights
    // with what was chosen, all or nothing, and commits.
    template<class Chooser>
    void chooseRights(db::DataSet &granted, const QString &keyField,
                      void (*replace)(db::Transaction &, const QVariant &, const QStringList &));
};

} // namespace users
