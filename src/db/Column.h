#pragma once

#include <QString>

namespace db {

enum class ColumnType {
    Text, // CHAR, VARCHAR
    SmallInt,
    Integer,
    BigInt,
    Numeric, // scaled SMALLINT/INTEGER/BIGINT: NUMERIC and DECIMAL
    Float,
    Double,
    Date,
    Time,
    Timestamp,
    Boolean,
    TextBlob,
    BinaryBlob,
    Unsupported
};

// What the server said of one result column.
struct Column
{
    QString name; // the column's own name
    QString alias; // the name in the result, as a data set's field is called
    QString relation; // the table it comes from, empty for expressions
    ColumnType type = ColumnType::Unsupported;
    short sqlType = 0; // without the nullable bit
    short scale = 0;
    short subType = 0;
    short length = 0; // bytes reserved by the server for one value
    bool nullable = true;
};

QString columnTypeName(ColumnType type);

} // namespace db
