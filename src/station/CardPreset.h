#pragma once

#include <QString>

class QWidget;

namespace db {
class DataSet;
}

namespace widgets {
class DataGrid;
}

namespace station {

// A data window's card grid: one card per row, a caption column beside the values, the
// navigator under it with its info panel. Typing into a card starts the row's edit.
struct CardPreset
{
    int cardWidth = 400;
    int captionWidth = 140;
    bool infoPanel = true;
    // The navigator's delete asks first.
    bool confirmDelete = false;

    widgets::DataGrid *make(db::DataSet &dataSet, QWidget *parent) const;
};

} // namespace station
