#pragma once

class QWidget;

namespace db {
class DataSet;
} // namespace db

namespace widgets {

// Reads every row a data set has left, with a progress window that counts the rows and
// offers Cancel once the reading takes more than a moment.
class ReadProgress
{
public:
    // False when Cancel was pressed; the rows read so far stay.
    static bool readAll(db::DataSet &dataSet, QWidget *parent);
};

} // namespace widgets
