#pragma once

#include "widgets/grid/GridHeader.h"

#include <QString>

class QWidget;

namespace db {
class DataSet;
}

namespace widgets {
class DataGrid;
}

namespace widgets::kit {

// The main grid of a master-data window: one banded table view with one band, auto-edit
// off (a row is edited only through the navigator or by starting a new one), Enter to
// the next cell, incremental search, no group-by box, quick customisation, cell buttons
// always drawn, the navigator shown. Captions come from the dictionary when the window
// shows (MasterWindow does that).
struct GridPreset
{
    QString band{};
    bool filterRow = true;
    bool newItemRow = true;
    GridHeader::NewRowStart newRowStart = GridHeader::NewRowStart::OnTyping;
    bool incrementalSearch = true;
    // The navigator's delete asks first.
    bool confirmDelete = false;
    bool navigatorFilterButton = true;

    DataGrid *make(db::DataSet &dataSet, QWidget *parent) const;
};

} // namespace widgets::kit
