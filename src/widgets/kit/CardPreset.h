#pragma once

#include <QString>

class QWidget;

namespace db {
class DataSet;
}

namespace widgets {
class DataGrid;
}

namespace widgets::kit {

// A data window's card grid: one card per row, a caption column beside the values, the
// navigator under it with its info panel. Typing into a card starts the row's edit.
struct CardPreset
{
    int cardWidth = 400;
    int captionWidth = 140;
    bool infoPanel = true;
    // A station card edits one row in place and has no navigator at all.
    bool navigator = true;
    // The navigator's delete asks first.
    bool confirmDelete = false;

    widgets::DataGrid *make(db::DataSet &dataSet, QWidget *parent) const;
};

} // namespace widgets::kit
