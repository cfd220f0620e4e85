#pragma once

#include "db/Column.h"

#include <QString>

namespace query {

// The dictionary's type letter for a database column: "D" dates and timestamps, "N"
// numbers, "A" text; empty for every other kind (time, blob, boolean ...), which the
// dictionary does not type on its own.
QString fieldTypeLetter(db::ColumnType type);

} // namespace query
