#pragma once

#include <QIcon>
#include <QList>

namespace widgets {

class GridColumn;

// The field-type icons of the dictionary: text, number, date, other, time, in the order
// the image-choice cells refer to them ("A" 0, "N" 1, "D" 2, "O" 3, "T" 4).
class FieldTypeImages
{
public:
    static constexpr int kSize = 18;
    // Whether a cell names its type beside the icon.
    enum class Descriptions { Shown, Hidden };

    static QList<QIcon> make();
    // Shows a column of type letters as these icons.
    static void applyTo(GridColumn &column, Descriptions descriptions);
};

} // namespace widgets
