#pragma once

#include "widgets/kit/MasterWindow.h"

#include "db/DataSet.h"

namespace widgets {
class DataGrid;
class GridBandedTableView;
} // namespace widgets

namespace users {

// The menu entries: keys, groups, captions and who sees them. The key is what the main
// window dispatches on, so it may be changed here; the rights granted for an entry move
// with its key.
class TMenuConfigForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TMenuConfigForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet ConfigTanimQuery;
    widgets::DataGrid *Menu_cxGrid;
    widgets::GridBandedTableView *Menu_cxGridDBBandedTableView;

private:
    void carryRightsToNewKey();

    QVariant m_keyAsRead;
};

} // namespace users
