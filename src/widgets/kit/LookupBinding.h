#pragma once

#include "widgets/kit/StandardLookup.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <Qt>

#include <functional>

namespace db {
class DataSet;
}

namespace widgets::kit {

// A look-up cell: the column carrying the buttons, the look-up, and the row's field that
// takes the chosen row's read-back value. A column other than the target shows a joined
// name and takes no typing. The ellipsis button (or its key) opens the
// look-up; on Ok the row goes to edit (a new row on an empty list), the value is copied,
// alsoCleared emptied, and the row posted at once. With a clear question the cell also
// has a "-" button: on yes it empties target and alsoCleared and posts.
struct LookupBinding
{
    QString column{};
    QString target{};
    StandardLookup lookup{};
    // Made from the row when the look-up depends on it (an address of the row's company).
    std::function<StandardLookup(db::DataSet &row)> lookupForRow{};
    QStringList alsoCleared{};
    QString clearQuestion{};
    QKeyCombination key = Qt::Key_F4;
    // Runs after the chosen value was copied, before the post: fields that follow from
    // the choice (a company's first address, a material's price).
    std::function<void(db::DataSet &row, const QVariantMap &chosen)> alsoSet{};
    // Runs after a chosen value was posted (a list re-read to show the new name, say).
    std::function<void()> afterChosen{};
};

} // namespace widgets::kit
