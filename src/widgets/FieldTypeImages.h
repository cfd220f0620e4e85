#pragma once

#include <QIcon>
#include <QList>

namespace widgets {

// The field-type icons of the dictionary: text, number, date, other, time, in the order
// the image-choice cells refer to them ("A" 0, "N" 1, "D" 2, "O" 3, "T" 4).
class FieldTypeImages
{
public:
    static constexpr int kSize = 18;

    static QList<QIcon> make();
};

} // namespace widgets
